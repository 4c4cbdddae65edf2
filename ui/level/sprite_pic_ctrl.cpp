/*
 * Draws the sprite of one object code in a fixed frame. Nothing is cached: each paint looks the
 * sprite up again from the document, so the control only repaints when the data behind that lookup
 * changes.
 */
#include "level/sprite_pic_ctrl.h"

#include "document/document.h"
#include "level/level_pictures.h"
#include "level/tile_picture_choice.h"

CSpritePicCtrl::CSpritePicCtrl(Document& document, QWidget* parent)
    : QWidget(parent), m_doc(document) {
    setFixedSize(66, 66);
    // Palette, loaded data, vocabulary and page images all feed image(), so a change to any of
    // them repaints.
    m_connections.connect(m_doc.paletteChanged, [this] { update(); });
    m_connections.connect(m_doc.loadedChanged, [this](DataKind) { update(); });
    m_connections.connect(m_doc.vocabularyChanged, [this] { update(); });
    m_connections.connect(m_doc.pageImagesChanged, [this](PageKind) { update(); });
}

void CSpritePicCtrl::setObject(uint16_t code) {
    m_code = code;
    update();
}

QImage CSpritePicCtrl::image() const {
    return spritePicture(
        m_doc, spriteOfObject(m_code, m_doc.vocabulary, int(m_doc.pageFile.sprites.count())));
}

void CSpritePicCtrl::paintEvent(QPaintEvent*) {
    paintFramedPicture(*this, image());
}
