/*
 * Draws each MapEdit icon with QPainter into a 16 x 15 transparent pixmap, with no image files.
 * mapEditIcon switches on the command id. Tools and actions get small shapes, the edit modes and
 * the import/export command get letters through letter(), and any id it does not know gets "?".
 * letterIcon uses the same letter drawing for icons made from any text and colour.
 */
#include "level/map_edit_icons.h"

#include "level/map_edit_commands.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The text is centred on the whole pixmap; a single character is drawn at 11 pixels and longer
// text such as "T/B" at 8 so that it fits.
void letter(QPainter& painter, const QString& text, QColor colour) {
    QFont font = painter.font();
    font.setPixelSize(text.size() > 1 ? 8 : 11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, text);
}

// A filled triangle with its tip at x 3 (left) or 12 (right), halfway down at y 7, and its base at
// x 11 or 4, running from y 2 to 12.
void arrow(QPainter& painter, bool left) {
    QPainterPath path;
    const int tip = left ? 3 : 12, back = left ? 11 : 4;
    path.moveTo(tip, 7);
    path.lineTo(back, 2);
    path.lineTo(back, 12);
    path.closeSubpath();
    painter.fillPath(path, QColor(0, 0, 128));
}

void curvedArrow(QPainter& painter, bool undo) {
    painter.setPen(QPen(QColor(0, 0, 128), 2));
    painter.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree. Undo sweeps 180 degrees from the right end over the
    // top to the left, and Redo sweeps -180 degrees from the left to the right, so each arc ends
    // at the x where its head is drawn.
    painter.drawArc(QRect(3, 3, 10, 10), undo ? 0 : 180 * 16, undo ? 180 * 16 : -180 * 16);
    QPainterPath head;
    const int x = undo ? 3 : 13;
    // The head is a triangle 6 pixels wide at y 8, the arc's centre height, pointing down to (x,
    // 12).
    head.moveTo(x - 3, 8);
    head.lineTo(x + 3, 8);
    head.lineTo(x, 12);
    head.closeSubpath();
    painter.fillPath(head, QColor(0, 0, 128));
}

} // namespace

QIcon mapEditIcon(int id) {
    using namespace mapedit;
    QPixmap pixmap(16, 15);
    // Cleared to transparent first, so only what is painted shows.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Without antialiasing, one-pixel lines fall exactly on pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink(0, 0, 0);
    switch (id) {
    case PrevLevel:
        arrow(painter, true);
        break;
    case NextLevel:
        arrow(painter, false);
        break;
    case GotoLevel:
        letter(painter, "#", QColor(0, 0, 128));
        break;
    case Pen:
        painter.setPen(QPen(ink, 2));
        painter.drawLine(3, 12, 12, 3);
        painter.fillRect(2, 12, 2, 2, QColor(160, 0, 0));
        break;
    case SelectObject: // a pipette
        painter.setPen(QPen(ink, 2));
        painter.drawLine(3, 12, 10, 5);
        painter.fillRect(10, 1, 4, 4, ink);
        break;
    case Fill: // a bucket
        painter.setPen(ink);
        painter.setBrush(QColor(0, 96, 192));
        painter.drawRect(3, 5, 8, 8);
        painter.drawLine(11, 7, 14, 10);
        break;
    case Rectangle:
        painter.setPen(ink);
        painter.setBrush(QColor(160, 160, 160));
        painter.drawRect(2, 3, 11, 9);
        break;
    case RectangleSelection:
        painter.setPen(QPen(ink, 1, Qt::DotLine));
        painter.drawRect(2, 3, 11, 9);
        break;
    case EditWalls:
        letter(painter, "W", QColor(128, 64, 0));
        break;
    case EditObjects:
        letter(painter, "O", QColor(0, 128, 0));
        break;
    case EditFloors:
        letter(painter, "F", QColor(0, 64, 160));
        break;
    case Edit3rdPlane:
        letter(painter, "3", QColor(128, 0, 128));
        break;
    case EditTopBottom:
        letter(painter, "T/B", QColor(128, 0, 0));
        break;
    case Cut:
        painter.setPen(ink);
        painter.drawEllipse(2, 9, 4, 4);
        painter.drawEllipse(9, 9, 4, 4);
        painter.drawLine(5, 9, 11, 1);
        painter.drawLine(10, 9, 4, 1);
        break;
    case Copy:
        painter.setPen(ink);
        painter.setBrush(Qt::white);
        painter.drawRect(2, 1, 7, 9);
        painter.drawRect(6, 4, 7, 9);
        break;
    case Paste:
        painter.setPen(ink);
        painter.setBrush(QColor(192, 160, 96));
        painter.drawRect(2, 2, 10, 11);
        painter.setBrush(Qt::white);
        painter.drawRect(6, 5, 7, 8);
        break;
    case OpenSymbolbox:
        // A 3 x 3 grid of 3 x 3 squares, 4 pixels apart from (2, 2), with hues stepping by 40
        // degrees: square 4 sits at (6, 6) with hue 160.
        for (int i = 0; i < 9; ++i)
            painter.fillRect(2 + (i % 3) * 4, 2 + (i / 3) * 4, 3, 3,
                             QColor::fromHsv((i * 40) % 360, 200, 200));
        break;
    case ImportExportMap:
        letter(painter, "I/E", QColor(0, 96, 0));
        break;
    case ClearMap:
        painter.setPen(ink);
        painter.setBrush(Qt::white);
        painter.drawRect(2, 2, 11, 11);
        painter.setPen(QPen(QColor(192, 0, 0), 2));
        painter.drawLine(4, 4, 11, 11);
        break;
    case Autofloor:
        letter(painter, "A", QColor(0, 64, 160));
        break;
    case Undo:
        curvedArrow(painter, true);
        break;
    case Redo:
        curvedArrow(painter, false);
        break;
    default:
        letter(painter, "?", ink);
    }
    return QIcon(pixmap);
}

QIcon letterIcon(const QString& text, QColor colour) {
    QPixmap pixmap(16, 15);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    letter(painter, text, colour);
    // Painting ends before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}
