/*
 * Makes the 16 x 15 button images of the 3DEdit tool bar. The three edit modes reuse the MapEdit
 * icons, and the difficulties and the floor/ceiling edit mode are coloured letters. The
 * floor/ceiling modes and the floor-symbol toggle are painted here as two stacked bands, ceiling
 * above floor. Any other id reaches roomIcon's default case and gets a transparent blank image.
 */
#include "view3d/edit3d_icons.h"

#include "level/map_edit_icons.h"
#include "view3d/edit3d_commands.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Floor and ceiling as a room seen from inside: the ceiling above, the floor below.
QIcon roomIcon(int id) {
    QPixmap pixmap(16, 15);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Each band is 14 x 6, with a one-pixel gap at row 7 between them.
    const QRect ceiling(1, 1, 14, 6), floor(1, 8, 14, 6);
    switch (id) {
    case edit3d::NoFloorCeiling:
        painter.fillRect(ceiling, QColor(112, 112, 112));
        painter.fillRect(floor, QColor(112, 112, 112));
        painter.setPen(QPen(QColor(160, 0, 0), 2));
        // A red diagonal strikes out the grey room.
        painter.drawLine(3, 3, 12, 12);
        break;
    case edit3d::FloorCeilingColours:
        painter.fillRect(ceiling, QColor(56, 56, 168));
        painter.fillRect(floor, QColor(168, 112, 56));
        break;
    case edit3d::SingleTextures:
    case edit3d::PlaneTextures:
        // One texture each, or a patchwork of them.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 7; ++x) {
                // Only the right-hand columns from 4 on change colours for plane textures, so that
                // icon shows two textures side by side where the single-texture icon shows one.
                const bool other = id == edit3d::PlaneTextures && x >= 4;
                const QColor a = other ? QColor(0, 128, 64) : QColor(96, 96, 160);
                const QColor b = other ? QColor(168, 96, 48) : QColor(160, 120, 72);
                // Cells are 2 pixels wide and 3 tall, so 7 columns by 2 rows fill each 14 x 6
                // band. They alternate between plain and darkened like a checkerboard.
                painter.fillRect(1 + 2 * x, 1 + 3 * y, 2, 3, (x + y) % 2 ? a : a.darker(130));
                painter.fillRect(1 + 2 * x, 8 + 3 * y, 2, 3, (x + y) % 2 ? b : b.darker(130));
            }
        break;
    case edit3d::ShowFloorSymbols:
        painter.fillRect(floor, QColor(0, 0, 0));
        for (int x = 0; x < 3; ++x)
            painter.fillRect(2 + 5 * x, 9, 3, 3, QColor::fromHsv(x * 110, 200, 230));
        painter.setPen(QColor(112, 112, 112));
        // A 13 x 5 drawRect with a one-pixel pen covers 14 x 6 pixels and outlines the ceiling
        // band.
        painter.drawRect(1, 1, 13, 5);
        break;
    default:
        break;
    }
    // Ends the painter so that all drawing is finished before the pixmap goes into the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon edit3DIcon(int id) {
    using namespace edit3d;
    switch (id) {
    case EditWalls:
    case EditObjects:
    case EditFloors:
        return mapEditIcon(id);
    case Difficulty1:
        return letterIcon("1", QColor(0, 128, 0));
    case Difficulty3:
        return letterIcon("3", QColor(160, 96, 0));
    case Difficulty4:
        return letterIcon("4", QColor(160, 0, 0));
    case EditFloorCeiling:
        return letterIcon("F/C", QColor(0, 96, 128));
    default:
        return roomIcon(id);
    }
}
