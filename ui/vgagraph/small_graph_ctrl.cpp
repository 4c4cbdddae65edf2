/*
 * Draws the device's picture inside a one-pixel black frame at the size pictureRect picks, and
 * manages two CGraphZoomWnd windows: a pop-up opened on hover and a captioned zoom window opened
 * by a click, either on the control or inside the pop-up. Both are held in QPointers, so a window
 * that is deleted, here or by itself, leaves a null pointer, and every loop over the two skips
 * null ones. The device's signals are connected in the constructor and disconnected by their
 * stored ids in the destructor. Palette changes and redraws are passed on to whichever windows
 * exist.
 */
#include "vgagraph/small_graph_ctrl.h"

#include "common/qt_images.h"
#include "vgagraph/graph_device.h"
#include "vgagraph/graph_zoom_wnd.h"

#include <QPainter>

namespace {

// Pictures this large get the full-size pop-up.
constexpr int kPopupSize = 76;

} // namespace

SmallGraphCtrl::SmallGraphCtrl(CGraphDevice& device, QSize size, QWidget* parent)
    : QWidget(parent), m_device(device), m_palette(wolfensteinPalette()) {
    setFixedSize(size);
    setMouseTracking(true);
    // The ids are kept for the destructor's disconnect, because both lambdas capture this.
    m_area = m_device.areaChanged.connect([this](int, int, int, int) { repaintAll(); });
    m_redraw = m_device.redrawn.connect([this] { repaintAll(); });
}

SmallGraphCtrl::~SmallGraphCtrl() {
    m_device.areaChanged.disconnect(m_area);
    m_device.redrawn.disconnect(m_redraw);
    // Deleting a null QPointer does nothing, so this holds whether or not either window was ever
    // opened.
    delete m_zoom;
    delete m_popup;
}

void SmallGraphCtrl::setColors(const Palette& palette) {
    m_palette = palette;
    for (CGraphZoomWnd* window : {m_zoom.data(), m_popup.data()})
        if (window)
            window->setColors(palette);
    update();
}

void SmallGraphCtrl::repaintAll() {
    update();
    for (CGraphZoomWnd* window : {m_zoom.data(), m_popup.data()})
        if (window)
            window->update();
}

void SmallGraphCtrl::pictureChanged() {
    // With no image both windows are destroyed first, so the loop below finds null pointers and
    // fits nothing.
    if (!m_device.hasImage()) {
        delete m_zoom;
        delete m_popup;
    }
    for (CGraphZoomWnd* window : {m_zoom.data(), m_popup.data()})
        if (window)
            window->fitPicture();
    update();
}

QRect SmallGraphCtrl::pictureRect() const {
    const int w = m_device.width(), h = m_device.height();
    if (w <= 0 || h <= 0)
        return {};
    // The room leaves out the one-pixel frame on each side. Example: a 130 x 100 control showing a
    // 64 x 40 picture with zoom on has room 128 x 98, so the doubled 128 x 80 fits and is placed
    // at (1, 10).
    const int room = width() - 2, roomHigh = height() - 2;
    const bool zoomed = m_zoom && m_zoom->zoomed();
    QSize shown(w, h);
    // Doubling needs the zoom window to be open and zoomed, and the doubled size to fit. Otherwise
    // a picture that fits stays 1:1, and a larger one is shrunk with its aspect ratio kept; it is
    // never enlarged.
    if (zoomed && 2 * w <= room && 2 * h <= roomHigh)
        shown = QSize(2 * w, 2 * h);
    else if (w > room || h > roomHigh)
        shown = QSize(w, h).scaled(room, roomHigh, Qt::KeepAspectRatio);
    // Integer halving centres the picture, so any odd spare pixel ends up on the right or bottom.
    return QRect(QPoint(1 + (room - shown.width()) / 2, 1 + (roomHigh - shown.height()) / 2),
                 shown);
}

void SmallGraphCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect target = pictureRect();
    // An empty rectangle (no picture, or a zero side) leaves only the background and the frame.
    if (target.isEmpty())
        return;
    painter.drawImage(target, toQImage(m_device.picture(), m_palette));
}

void SmallGraphCtrl::openZoomWindow() {
    // A click into the pop-up lands here from the pop-up's own handler: it may not be deleted
    // under it (it deletes itself once closed).
    if (m_popup)
        m_popup->close();
    if (!m_device.hasImage())
        return;
    if (!m_zoom) {
        m_zoom = new CGraphZoomWnd(m_device, true, this);
        m_zoom->setColors(m_palette);
        // The preview's own size depends on the zoom window's toggle (see pictureRect), so it
        // repaints when that changes.
        connect(m_zoom, &CGraphZoomWnd::zoomToggled, this, [this] { update(); });
        // Positioned in global coordinates, 8 pixels to the right of the control and level with
        // its top.
        m_zoom->move(mapToGlobal(QPoint(width() + 8, 0)));
    }
    m_zoom->show();
    m_zoom->raise();
}

void SmallGraphCtrl::mousePressEvent(QMouseEvent*) {
    openZoomWindow();
}

void SmallGraphCtrl::enterEvent(QEnterEvent*) {
    // No pop-up while either window is open, without an image, or when both sides are under
    // kPopupSize; one side of 76 or more is enough.
    if (m_popup || m_zoom || !m_device.hasImage() ||
        (m_device.width() < kPopupSize && m_device.height() < kPopupSize))
        return;
    m_popup = new CGraphZoomWnd(m_device, false, this);
    m_popup->setColors(m_palette);
    // A click in the pop-up goes through openZoomWindow, which closes the pop-up before it shows
    // the zoom window.
    connect(m_popup, &CGraphZoomWnd::clicked, this, &SmallGraphCtrl::openZoomWindow);
    // Covers the control from its top-left corner.
    m_popup->move(mapToGlobal(QPoint(0, 0)));
    m_popup->show();
}

void SmallGraphCtrl::hideEvent(QHideEvent*) {
    // Both windows go whenever the control is hidden.
    delete m_zoom;
    delete m_popup;
}
