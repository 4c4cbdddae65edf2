/*
 * Displays a draw device's rendered view inside a one-pixel frame and forwards mouse input to the
 * tools built for that device. setDevice drops the old device's three signal connections, builds
 * the tools and connects areaChanged, redrawn and viewChanged to repaints and scroll-bar layout.
 * It also fixes the widget size. The scroll bars write their positions back into the device except
 * while layoutScrollBars is setting them, which m_settingBars marks.
 */
#include "common/draw_editor_ctrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// The height of the horizontal bar, the width of the vertical one, and the side of the corner
// square between them.
constexpr int kBarThickness = 16;

PixelPoint pointOf(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

} // namespace

CDrawEditorCtrl::CDrawEditorCtrl(QSize viewArea, QWidget* parent)
    : QWidget(parent), m_viewArea(viewArea) {
    setFocusPolicy(Qt::ClickFocus);
    // Tracking delivers moves without a button held, so tools and colorUnderCursor see hovering.
    setMouseTracking(true);
    // paintEvent fills the whole widget, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setColors(wolfensteinPalette());
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_hBar->hide();
    m_vBar->hide();
    auto scrolled = [this] {
        // setRange and setValue in layoutScrollBars emit valueChanged. The guard stops those
        // intermediate positions, with one bar updated and the other not, from reaching the
        // device.
        if (m_settingBars || !m_device)
            return;
        m_device->setScroll(m_hBar->value(), m_vBar->value());
        update();
    };
    connect(m_hBar, &QScrollBar::valueChanged, this, scrolled);
    connect(m_vBar, &QScrollBar::valueChanged, this, scrolled);
}

CDrawEditorCtrl::~CDrawEditorCtrl() {
    // Disconnecting keeps the device's signals from calling lambdas that capture this widget after
    // it is gone.
    disconnectDevice();
}

QSize CDrawEditorCtrl::sizeHint() const {
    // One pixel of frame on each side.
    return m_viewArea + QSize(2, 2);
}

void CDrawEditorCtrl::setDevice(CDrawDevice* device) {
    disconnectDevice();
    m_device = device;
    if (m_device) {
        m_tools = makeDrawTools(*m_device);
        connectDevice();
        setFixedSize(sizeHint());
    }
    // Tool 0 becomes current after every change of device, including a change to none.
    m_tool = 0;
    layoutScrollBars();
    update();
}

void CDrawEditorCtrl::connectDevice() {
    // Keep this push order, because disconnectDevice takes the ids by position.
    m_connections.push_back(m_device->areaChanged.connect(
        [this](int x1, int y1, int x2, int y2) { repaintArea(x1, y1, x2, y2); }));
    m_connections.push_back(m_device->redrawn.connect([this] { update(); }));
    m_connections.push_back(m_device->viewChanged.connect([this] {
        layoutScrollBars();
        update();
    }));
}

void CDrawEditorCtrl::disconnectDevice() {
    if (m_device) {
        // The three connections, in the order connectDevice made them.
        if (m_connections.size() == 3) {
            m_device->areaChanged.disconnect(m_connections[0]);
            m_device->redrawn.disconnect(m_connections[1]);
            m_device->viewChanged.disconnect(m_connections[2]);
        }
    }
    m_connections.clear();
}

void CDrawEditorCtrl::setColors(const Palette& palette) {
    m_colors = viewColorsOf(palette);
    update();
}

void CDrawEditorCtrl::setTool(int tool) {
    // Out-of-range numbers, or having no device, leave the tool unchanged.
    if (tool < 0 || tool >= kDrawToolCount || !m_device)
        return;
    m_device->DropSelection();
    m_tool = tool;
}

void CDrawEditorCtrl::cancelTool() {
    if (m_device)
        m_tools[size_t(m_tool)]->OnCancel();
}

QRect CDrawEditorCtrl::viewRect() const {
    if (!m_device)
        return {};
    return {m_device->originX(), m_device->originY(), m_device->viewWidth(),
            m_device->viewHeight()};
}

void CDrawEditorCtrl::layoutScrollBars() {
    if (!m_device || !m_device->scrollBarsShown()) {
        m_hBar->hide();
        m_vBar->hide();
        return;
    }
    const QRect view = viewRect();
    // A zoom below 1 is treated as 1, so the divisions below cannot divide by zero.
    const int zoom = std::max(1, m_device->zoom());
    m_settingBars = true;
    m_hBar->setGeometry(view.left(), view.bottom() + 1, view.width(), kBarThickness);
    m_vBar->setGeometry(view.right() + 1, view.top(), kBarThickness, view.height());
    // Ranges are in image pixels. A 64-pixel-wide image in a 256-wide view at zoom 8 shows 32
    // pixels, so the bar runs from 0 to 32 with a page step of 32.
    m_hBar->setRange(0, std::max(0, m_device->width() - view.width() / zoom));
    m_vBar->setRange(0, std::max(0, m_device->height() - view.height() / zoom));
    m_hBar->setPageStep(view.width() / zoom);
    m_vBar->setPageStep(view.height() / zoom);
    m_hBar->setValue(m_device->scrollX());
    m_vBar->setValue(m_device->scrollY());
    m_settingBars = false;
    m_hBar->show();
    m_vBar->show();
}

QImage CDrawEditorCtrl::viewImage() const {
    if (!m_device || m_device->viewWidth() <= 0 || m_device->viewHeight() <= 0)
        return {};
    // The buffer is reallocated only when the view size changes, and renderDrawView refills it on
    // every call with a row stride of bytesPerLine / 4 words.
    if (m_view.size() != QSize(m_device->viewWidth(), m_device->viewHeight()))
        m_view = QImage(m_device->viewWidth(), m_device->viewHeight(), QImage::Format_RGB32);
    renderDrawView(*m_device, m_colors, reinterpret_cast<uint32_t*>(m_view.bits()),
                   int(m_view.bytesPerLine() / 4), 0xFF000000u);
    return m_view;
}

void CDrawEditorCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect box(0, 0, width(), height());
    painter.fillRect(box, palette().button());
    if (!m_device)
        return;
    // The area inside the frame; devices that centre their image (fonts) place it inside.
    painter.setPen(Qt::black);
    // drawRect with a one-pixel pen covers its size plus one, so the frame spans viewArea + 2, the
    // whole sizeHint; the black fill is the inside from (1, 1).
    painter.drawRect(QRect(QPoint(0, 0), m_viewArea + QSize(1, 1)));
    painter.fillRect(QRect(QPoint(1, 1), m_viewArea), Qt::black);
    const QPoint origin(m_device->originX(), m_device->originY());
    const QImage view = viewImage();
    if (!view.isNull())
        painter.drawImage(origin, view);
    if (m_device->scrollBarsShown()) {
        // The corner between the two bars.
        const QRect v = viewRect();
        // The corner square sits just past the view's bottom-right, where neither bar reaches.
        painter.fillRect(QRect(v.right() + 1, v.bottom() + 1, kBarThickness, kBarThickness),
                         palette().button());
    }
}

void CDrawEditorCtrl::repaintArea(int x1, int y1, int x2, int y2) {
    if (!m_device)
        return;
    const int zoom = m_device->zoom();
    const QRect view = viewRect();
    // Inclusive image pixels become widget pixels. At zoom 4, scrollX 10 and view left 1, x1 = 12
    // and x2 = 13 give a left edge of 9 and a width of 8.
    const QRect area(view.left() + (x1 - m_device->scrollX()) * zoom,
                     view.top() + (y1 - m_device->scrollY()) * zoom, (x2 - x1 + 1) * zoom,
                     (y2 - y1 + 1) * zoom);
    // Clipping to the view means a change outside the visible part repaints nothing of the frame
    // or the bars.
    update(area.intersected(view));
}

void CDrawEditorCtrl::mousePressEvent(QMouseEvent* event) {
    if (!m_device)
        return;
    const int button = event->button() == Qt::LeftButton    ? 1
                       : event->button() == Qt::RightButton ? 0
                                                            : -1;
    if (button < 0)
        return;
    m_tools[size_t(m_tool)]->ButtonDown(button, pointOf(event));
}

void CDrawEditorCtrl::mouseMoveEvent(QMouseEvent* event) {
    if (!m_device)
        return;
    // Every move reaches the tool, whether or not a button is held; the pixel under the cursor is
    // then looked up in image coordinates.
    m_tools[size_t(m_tool)]->MouseMove(pointOf(event));
    const PixelPoint p = m_device->ScreenToPixel(pointOf(event));
    emit colorUnderCursor(m_device->IsInside(p) ? m_device->GetPixel(p.x, p.y) : -1);
}

void CDrawEditorCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_device)
        return;
    const int button = event->button() == Qt::LeftButton    ? 1
                       : event->button() == Qt::RightButton ? 0
                                                            : -1;
    if (button >= 0)
        m_tools[size_t(m_tool)]->ButtonUp(button, pointOf(event));
}

void CDrawEditorCtrl::leaveEvent(QEvent*) {
    // Leaving the widget clears the reported colour.
    emit colorUnderCursor(-1);
}
