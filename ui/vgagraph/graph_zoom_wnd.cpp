/*
 * A window that paints the device's current picture at single or double size, in one of two modes
 * fixed at construction. The frameless tooltip-style popup closes when the mouse leaves it and
 * reports clicks with clicked. The captioned tool window toggles the zoom on each click and refits
 * itself. The device is held by reference and read on every paint, so fitPicture must be called
 * when the picture's size changes.
 */
#include "vgagraph/graph_zoom_wnd.h"

#include "common/qt_images.h"
#include "image/draw_device.h"

#include <QPainter>

namespace {

constexpr int kMinimumWidth = 45;

} // namespace

CGraphZoomWnd::CGraphZoomWnd(const CDrawDevice& device, bool captioned, QWidget* parent)
    : QWidget(parent, captioned ? Qt::Tool : Qt::ToolTip | Qt::FramelessWindowHint),
      m_device(device), m_palette(wolfensteinPalette()), m_captioned(captioned) {
    // Closing also deletes the window, so the popup's close in leaveEvent frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(captioned ? "GraphZoomWnd" : "GraphPopup");
    fitPicture();
}

void CGraphZoomWnd::setColors(const Palette& palette) {
    m_palette = palette;
    update();
}

void CGraphZoomWnd::fitPicture() {
    const int scale = m_zoomed ? 2 : 1;
    // The minimum width of 45 applies only across; the height follows the picture.
    setFixedSize(std::max(kMinimumWidth, m_device.width() * scale + 2),
                 m_device.height() * scale + 2);
    if (m_captioned)
        setWindowTitle(m_zoomed ? "click to shrink" : "click to zoom");
    update();
}

void CGraphZoomWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    const QImage picture = toQImage(m_device.picture(), m_palette);
    if (picture.isNull())
        return;
    const int scale = m_zoomed ? 2 : 1;
    painter.drawImage(QRect(1, 1, picture.width() * scale, picture.height() * scale), picture);
}

void CGraphZoomWnd::mousePressEvent(QMouseEvent*) {
    if (!m_captioned) {
        emit clicked();
        return;
    }
    m_zoomed = !m_zoomed;
    fitPicture();
    emit zoomToggled();
}

void CGraphZoomWnd::leaveEvent(QEvent*) {
    if (!m_captioned)
        close();
}
