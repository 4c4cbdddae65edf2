/*
 * Lays out the status panel as one two-column grid, filled from top to bottom. Captions span both
 * columns. A picture row puts a picture on the left and a tile symbol on the right, with a
 * full-width name below them. A symbol row puts the symbol and its name side by side. Every
 * control gets its object name from objectNameFor(id), and the lookup methods find controls again
 * by that name with findChild, so callers only ever pass ids.
 */
#include "app/status_panel.h"

#include "app/status_texts.h"
#include "level/sprite_pic_ctrl.h"
#include "level/tile_pic_ctrl.h"
#include "level/wall_texture_ctrl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

QLabel* makeLabel(QWidget* parent, int id, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    // This name is what label, tile, wallPicture and spritePicture later search for.
    label->setObjectName(CStatusPanel::objectNameFor(id));
    return label;
}

QLabel* makeName(QWidget* parent, int id) {
    QLabel* label = makeLabel(parent, id, kNothingText);
    QFont small = label->font();
    // The name is drawn at 80% of the default size, for example 10 pt becomes 8 pt.
    small.setPointSizeF(small.pointSizeF() * 0.8);
    label->setFont(small);
    // Word wrap with a 60-pixel minimum width lets long names break onto new lines instead of
    // widening the panel.
    label->setWordWrap(true);
    label->setMinimumWidth(60);
    return label;
}

} // namespace

CStatusPanel::CStatusPanel(Document& document, QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    // row is the next free grid row. Each helper moves it past the rows it fills.
    int row = 0;
    auto caption = [&](int id, const char* text) {
        grid->addWidget(makeLabel(this, id, text), row++, 0, 1, 2);
    };
    auto symbol = [&](int id, CTilePicCtrl::Kind kind) {
        auto* tile = new CTilePicCtrl(document, kind, this);
        tile->setObjectName(objectNameFor(id));
        tile->setZoom(2);
        return tile;
    };
    // The picture and symbol share one row and the name takes the next one, so row advances by 2.
    auto pictureRow = [&](QWidget* picture, int symbolId, CTilePicCtrl::Kind kind, int nameId) {
        grid->addWidget(picture, row, 0);
        grid->addWidget(symbol(symbolId, kind), row, 1, Qt::AlignTop);
        grid->addWidget(makeName(this, nameId), row + 1, 0, 1, 2);
        row += 2;
    };
    auto wall = [&](int id) {
        auto* picture = new CWallTextureCtrl(document, this);
        picture->setObjectName(objectNameFor(id));
        return picture;
    };
    auto sprite = [&](int id) {
        auto* picture = new CSpritePicCtrl(document, this);
        picture->setObjectName(objectNameFor(id));
        return picture;
    };
    auto symbolRow = [&](int symbolId, CTilePicCtrl::Kind kind, int nameId) {
        auto* line = new QHBoxLayout;
        line->setSpacing(3);
        // The symbol gets stretch 0 and the name stretch 1, so the name takes whatever width is
        // left.
        line->addWidget(symbol(symbolId, kind), 0, Qt::AlignTop);
        line->addWidget(makeName(this, nameId), 1);
        grid->addLayout(line, row++, 0, 1, 2);
    };
    using Kind = CTilePicCtrl::Kind;
    caption(1076, "Walls");
    pictureRow(wall(status::LeftWallPicture), status::LeftWallSymbol, Kind::Wall,
               status::LeftWallName);
    pictureRow(wall(status::RightWallPicture), status::RightWallSymbol, Kind::Wall,
               status::RightWallName);
    caption(1077, "Objects");
    pictureRow(sprite(status::LeftSpritePicture), status::LeftObjectSymbol, Kind::Object,
               status::LeftObjectName);
    pictureRow(sprite(status::RightSpritePicture), status::RightObjectSymbol, Kind::Object,
               status::RightObjectName);
    caption(1078, "Floors");
    symbolRow(status::LeftFloorSymbol, Kind::Wall, status::LeftFloorName);
    symbolRow(status::RightFloorSymbol, Kind::Wall, status::RightFloorName);
    // The cursor label starts with the text for position (0, 0) until the map reports a cursor.
    grid->addWidget(
        makeLabel(this, status::CursorPosition, QString::fromStdString(cursorPositionText(0, 0))),
        row++, 0, 1, 2);
    symbolRow(status::CursorWallSymbol, Kind::Wall, status::CursorWallName);
    symbolRow(status::CursorObjectSymbol, Kind::Object, status::CursorObjectName);
    // Stretching the row after the last one takes up spare height and keeps the controls packed at
    // the top.
    grid->setRowStretch(row, 1);
}

QLabel* CStatusPanel::label(int controlId) const {
    return findChild<QLabel*>(objectNameFor(controlId));
}

void CStatusPanel::setText(int controlId, const QString& text) {
    // For an id with no label, setText does nothing and text returns an empty string.
    if (QLabel* target = label(controlId))
        target->setText(text);
}

QString CStatusPanel::text(int controlId) const {
    QLabel* target = label(controlId);
    return target ? target->text() : QString();
}

CTilePicCtrl* CStatusPanel::tile(int controlId) const {
    return findChild<CTilePicCtrl*>(objectNameFor(controlId));
}

CWallTextureCtrl* CStatusPanel::wallPicture(int controlId) const {
    return findChild<CWallTextureCtrl*>(objectNameFor(controlId));
}

CSpritePicCtrl* CStatusPanel::spritePicture(int controlId) const {
    return findChild<CSpritePicCtrl*>(objectNameFor(controlId));
}

QImage CStatusPanel::picture(int controlId) const {
    // The kinds are tried in the order tile, wall, sprite, and the first control found supplies
    // the image. If none is found, a null QImage is returned.
    if (CTilePicCtrl* t = tile(controlId))
        return t->image();
    if (CWallTextureCtrl* w = wallPicture(controlId))
        return w->image();
    if (CSpritePicCtrl* s = spritePicture(controlId))
        return s->image();
    return {};
}
