/*
 * Paints every 8 x 8 tile of a byte buffer at double size, in places given by tile8ListX and
 * tile8ListY, and maps a click back to a tile with tile8AtListPoint. The buffer is held by
 * reference, so a repaint always shows its current contents. The selection is only stored and
 * framed here; a click just emits tileClicked, and the frame moves only when setSelected is
 * called.
 */
#include "vgagraph/tile8_list_ctrl.h"

#include "common/qt_images.h"
#include "vgagraph/tile8.h"

#include <QMouseEvent>
#include <QPainter>

Tile8ListCtrl::Tile8ListCtrl(const Bytes& tiles, QWidget* parent)
    : QWidget(parent), m_tiles(tiles), m_palette(wolfensteinPalette()) {
    // Rounds up so that a partly filled last row still counts: 72 tiles in 24 columns give 3 rows,
    // and 73 would give 4.
    const int rows = (kTile8Count + kTile8ListColumns - 1) / kTile8ListColumns;
    setFixedSize(kTile8ListColumns * kTile8ListCell + kTile8ListMargin,
                 rows * kTile8ListCell + kTile8ListMargin);
}

void Tile8ListCtrl::setColors(const Palette& palette) {
    m_palette = palette;
    update();
}

void Tile8ListCtrl::setSelected(int tile) {
    m_selected = tile;
    update();
}

void Tile8ListCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    // An empty buffer leaves only the background, and tile8Image is never called for it.
    if (m_tiles.empty())
        return;
    constexpr int kShown = 2 * kTile8Side;
    for (int tile = 0; tile < kTile8Count; ++tile) {
        const QRect place(tile8ListX(tile), tile8ListY(tile), kShown, kShown);
        painter.drawImage(place, toQImage(tile8Image(m_tiles, tile), m_palette));
        if (tile == m_selected) {
            painter.setPen(QPen(Qt::red, 1));
            // The frame lies just outside the tile: a 16 x 16 place adjusted by (-2, -2, 1, 1)
            // gives a 19 x 19 rectangle, drawn with a one-pixel pen.
            painter.drawRect(place.adjusted(-2, -2, 1, 1));
        }
    }
}

void Tile8ListCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const int tile = tile8AtListPoint(p.x(), p.y());
    // A negative result means the point lies between or outside the tiles, so nothing is emitted.
    if (tile >= 0)
        emit tileClicked(tile);
}
