/*
 * Paints a palette as a grid of swatches and turns clicks and drags on it into colorClicked
 * signals while moving the markers. The swatch image is rebuilt only by setPalette. paintEvent
 * draws that image and then each marker that is set, and setMarker repaints only the old and new
 * swatch. click maps a point to an index, picks the marker by button and mode, and chooses what
 * the signal's first value carries.
 */
#include "common/color_click_ctrl.h"

#include "common/palette_grid_image.h"
#include "image/palette_grid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace {

QPoint swatchCorner(int index) {
    // Maps an index to its top-left pixel with 8 swatches per row. Index 19 gives column 3 and row
    // 2, so (27, 18) with 9-pixel cells.
    return {(index & 7) * kPaletteGridCell, (index / 8) * kPaletteGridCell};
}

} // namespace

ColorClickCtrl::ColorClickCtrl(Mode mode, QWidget* parent) : QWidget(parent), m_mode(mode) {
    setFixedSize(kPaletteGridWidth, kPaletteGridHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPalette(wolfensteinPalette());
    // Single mode starts with no right marker. Both modes start with the left marker on index 0
    // and no third marker.
    if (m_mode == Mode::TwoButton)
        m_markers[RightMarker] = 0;
    m_markers[LeftMarker] = 0;
}

QSize ColorClickCtrl::sizeHint() const {
    return {kPaletteGridWidth, kPaletteGridHeight};
}

void ColorClickCtrl::setPalette(const Palette& palette) {
    m_palette = palette;
    m_swatches = paletteGridImage(palette);
    update();
}

void ColorClickCtrl::setMarker(Marker marker, int index) {
    const int old = m_markers[marker];
    // Indexes outside 0..255 clear the marker, so 256 stores -1.
    m_markers[marker] = index >= 0 && index < 256 ? index : -1;
    // Only the old and new swatch are repainted, not the whole grid.
    if (old >= 0)
        update(QRect(swatchCorner(old), QSize(kPaletteGridCell, kPaletteGridCell)));
    if (m_markers[marker] >= 0)
        update(QRect(swatchCorner(m_markers[marker]), QSize(kPaletteGridCell, kPaletteGridCell)));
}

void ColorClickCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_swatches);
    // Left: a white corner at the top left; right: a black one at the bottom right; the third:
    // a frame around the swatch. Each stays visible when they share a swatch.
    if (int i = m_markers[LeftMarker]; i >= 0) {
        const QPoint c = swatchCorner(i);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygon({c, c + QPoint(5, 0), c + QPoint(0, 5)}));
    }
    // Single mode never shows the right marker, even if one is set through setMarker.
    if (int i = m_markers[RightMarker]; i >= 0 && m_mode == Mode::TwoButton) {
        const QPoint c = swatchCorner(i) + QPoint(kPaletteGridCell - 1, kPaletteGridCell - 1);
        painter.setPen(Qt::white);
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygon({c, c - QPoint(5, 0), c - QPoint(0, 5)}));
    }
    if (int i = m_markers[ThirdMarker]; i >= 0) {
        painter.setPen(QPen(Qt::yellow, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(swatchCorner(i), QSize(kPaletteGridCell - 1, kPaletteGridCell - 1)));
    }
}

void ColorClickCtrl::mousePressEvent(QMouseEvent* event) {
    click(event->position().toPoint(), event->buttons());
}

void ColorClickCtrl::mouseMoveEvent(QMouseEvent* event) {
    // Moves with no button held are ignored, so hovering does nothing.
    if (event->buttons() & (Qt::LeftButton | Qt::RightButton))
        click(event->position().toPoint(), event->buttons());
}

void ColorClickCtrl::click(const QPoint& point, Qt::MouseButtons buttons) {
    const int index = paletteGridIndexAt(point.x(), point.y());
    // A negative index from paletteGridIndexAt is ignored.
    if (index < 0)
        return;
    // Right counts only when the left button is not also down, so pressing both counts as left.
    const bool right = !(buttons & Qt::LeftButton) && (buttons & Qt::RightButton);
    if (m_mode == Mode::Single) {
        setMarker(LeftMarker, index);
        const Rgb c = m_palette[size_t(index)];
        // For r=1, g=2, b=3 this sends 1 + 512 + 196608 = 197121.
        emit colorClicked(quint32(c.r) + 256u * c.g + 65536u * c.b, index);
        return;
    }
    setMarker(right ? RightMarker : LeftMarker, index);
    emit colorClicked(right ? 1 : 0, index);
}
