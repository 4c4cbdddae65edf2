/*
 * Shows one wall texture, chosen either by texture number or through a code. m_byCode records
 * which was used. On palette, load, vocabulary or page image changes, a texture chosen by code is
 * worked out again from the code, while a texture chosen by number stays as it is; both are
 * repainted.
 */
#include "level/wall_texture_ctrl.h"

#include "document/document.h"
#include "level/level_pictures.h"
#include "level/tile_picture_choice.h"

CWallTextureCtrl::CWallTextureCtrl(Document& document, QWidget* parent)
    : QWidget(parent), m_doc(document) {
    // 64 x 64 picture plus a one-pixel frame on each side.
    setFixedSize(66, 66);
    auto refresh = [this] {
        if (m_byCode)
            setWallCode(m_code);
        update();
    };
    m_connections.connect(m_doc.paletteChanged, refresh);
    m_connections.connect(m_doc.loadedChanged, [refresh](DataKind) { refresh(); });
    m_connections.connect(m_doc.vocabularyChanged, refresh);
    m_connections.connect(m_doc.pageImagesChanged, [refresh](PageKind) { refresh(); });
}

void CWallTextureCtrl::setTexture(int texture) {
    m_byCode = false;
    m_texture = texture;
    update();
}

void CWallTextureCtrl::setWallCode(uint16_t code) {
    m_byCode = true;
    m_code = code;
    // Which texture a code maps to depends on the vocabulary and the wall count, so it is computed
    // here and again on every refresh.
    m_texture = wallTextureOfCode(code, m_doc.vocabulary, int(m_doc.pageFile.walls.count()));
    update();
}

QImage CWallTextureCtrl::image() const {
    return wallTexturePicture(m_doc, m_texture);
}

void CWallTextureCtrl::paintEvent(QPaintEvent*) {
    paintFramedPicture(*this, image());
}
