/*
 * Paints the preview from the device's current picture in the page's palette, and repaints
 * whenever the device reports a changed area or a redraw. The two signal connections are undone in
 * the destructor, since their lambdas capture the widget.
 */
#include "pagefile/texture_small.h"

#include "common/qt_images.h"
#include "pagefile/tex_device.h"

#include <QPainter>

CTextureSmall::CTextureSmall(CTexDevice& device, QWidget* parent)
    : QWidget(parent), m_device(device), m_palette(wolfensteinPalette()) {
    setFixedSize(130, 130);
    m_area = m_device.areaChanged.connect([this](int, int, int, int) { update(); });
    m_redraw = m_device.redrawn.connect([this] { update(); });
}

CTextureSmall::~CTextureSmall() {
    m_device.areaChanged.disconnect(m_area);
    m_device.redrawn.disconnect(m_redraw);
}

void CTextureSmall::setColors(const Palette& palette) {
    m_palette = palette;
    update();
}

void CTextureSmall::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    if (!m_device.hasImage()) {
        painter.fillRect(QRect(64, 0, 66, 66), Qt::black);
        return;
    }
    const int side = m_device.width();
    // Right-aligned: a 128-pixel image starts at x = 1 and a 64-pixel one at x = 65, both at y =
    // 1.
    const QPoint corner(129 - side, 1);
    painter.setPen(Qt::black);
    // The frame sits one pixel outside the image on every side.
    painter.drawRect(QRect(corner - QPoint(1, 1), QSize(side + 1, side + 1)));
    painter.drawImage(corner, toQImage(m_device.picture(), m_palette));
}
