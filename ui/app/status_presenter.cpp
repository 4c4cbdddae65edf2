/*
 * Keeps the status panel in step with the document by subscribing to three of its signals. Pen and
 * vocabulary changes refresh every pen name, symbol and picture. Each cursor move refreshes the
 * cursor's position text, names and symbols. The presenter holds references to both the document
 * and the panel, so both must outlive it.
 */
#include "app/status_presenter.h"

#include "app/status_panel.h"
#include "app/status_texts.h"
#include "document/document.h"
#include "level/sprite_pic_ctrl.h"
#include "level/tile_pic_ctrl.h"
#include "level/wall_texture_ctrl.h"

CStatusPresenter::CStatusPresenter(Document& document, CStatusPanel& panel)
    : m_doc(document), m_panel(panel) {
    // A vocabulary change can rename codes without moving the pens, so it needs the same full pen
    // refresh as a pen change.
    m_connections.connect(m_doc.pensChanged, [this] { showPens(); });
    m_connections.connect(m_doc.vocabularyChanged, [this] { showPens(); });
    m_connections.connect(m_doc.cursorMoved, [this](CellReport cell) { showCursor(cell); });
}

// The position text is built from cell.first and cell.y. Each of the two codes sets one name text
// and one symbol, with no picture.
void CStatusPresenter::showCursor(const CellReport& cell) {
    m_panel.setText(status::CursorPosition,
                    QString::fromStdString(cursorPositionText(cell.first, cell.y)));
    m_panel.setText(status::CursorWallName,
                    QString::fromStdString(m_doc.vocabulary.labelledWallName(cell.wallCode)));
    m_panel.setText(status::CursorObjectName,
                    QString::fromStdString(m_doc.vocabulary.labelledObjectName(cell.objectCode)));
    m_panel.tile(status::CursorWallSymbol)->setCode(cell.wallCode);
    m_panel.tile(status::CursorObjectSymbol)->setCode(cell.objectCode);
}

void CStatusPresenter::showPens() {
    // Until a pen has been chosen the panel is left untouched, so the first refresh after that
    // fills every pen control.
    if (!m_doc.penChosen)
        return;
    const TileVocabulary& names = m_doc.vocabulary;
    auto wall = [&](uint16_t code) { return QString::fromStdString(names.labelledWallName(code)); };
    auto object = [&](uint16_t code) {
        return QString::fromStdString(names.labelledObjectName(code));
    };
    const PenPair& left = m_doc.leftPen;
    const PenPair& right = m_doc.rightPen;
    m_panel.setText(status::LeftWallName, wall(left.wall));
    m_panel.setText(status::RightWallName, wall(right.wall));
    m_panel.setText(status::LeftObjectName, object(left.object));
    m_panel.setText(status::RightObjectName, object(right.object));
    // Floor codes are named through the wall lambda, so they go through labelledWallName just like
    // walls.
    m_panel.setText(status::LeftFloorName, wall(left.floor));
    m_panel.setText(status::RightFloorName, wall(right.floor));
    m_panel.tile(status::LeftWallSymbol)->setCode(left.wall);
    m_panel.tile(status::RightWallSymbol)->setCode(right.wall);
    m_panel.tile(status::LeftObjectSymbol)->setCode(left.object);
    m_panel.tile(status::RightObjectSymbol)->setCode(right.object);
    m_panel.tile(status::LeftFloorSymbol)->setCode(left.floor);
    m_panel.tile(status::RightFloorSymbol)->setCode(right.floor);
    // Only walls and objects have pictures; floors get a name and a symbol only.
    m_panel.wallPicture(status::LeftWallPicture)->setWallCode(left.wall);
    m_panel.wallPicture(status::RightWallPicture)->setWallCode(right.wall);
    m_panel.spritePicture(status::LeftSpritePicture)->setObject(left.object);
    m_panel.spritePicture(status::RightSpritePicture)->setObject(right.object);
}
