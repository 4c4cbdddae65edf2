#include "app/status_presenter.h"

#include "app/status_texts.h"
#include "common/qt_images.h"
#include "document/document.h"
#include "image/rgb555.h"
#include "app/status_panel.h"
#include "level/tile_picture_choice.h"

CStatusPresenter::CStatusPresenter(Document& document, CStatusPanel& panel)
    : m_doc(document), m_panel(panel) {
    m_doc.pensChanged.connect([this] { showPens(); });
    m_doc.vocabularyChanged.connect([this] { showPens(); });
    m_doc.symbolsChanged.connect([this] { showPens(); });
    m_doc.paletteChanged.connect([this] { showPictures(); });
    m_doc.loadedChanged.connect([this](DataKind kind) {
        if (kind == DataKind::Walls || kind == DataKind::Sprites)
            showPictures();
    });
    m_doc.pageImagesChanged.connect([this](PageKind) { showPictures(); });
}

void CStatusPresenter::showCursor(const CellReport& cell) {
    m_panel.setText(status::CursorPosition,
                    QString::fromStdString(cursorPositionText(cell.first, cell.y)));
    m_panel.setText(status::CursorWallName,
                    QString::fromStdString(m_doc.vocabulary.labelledWallName(cell.wallCode)));
    m_panel.setText(status::CursorObjectName,
                    QString::fromStdString(m_doc.vocabulary.labelledObjectName(cell.objectCode)));
    m_panel.setPicture(status::CursorWallSymbol, symbolPicture(wallSymbolIndex(cell.wallCode)));
    m_panel.setPicture(status::CursorObjectSymbol, symbolPicture(objectSymbolIndex(cell.objectCode)));
}

QImage CStatusPresenter::symbolPicture(int symbol) const {
    QImage image(kSymbolSize, kSymbolSize, QImage::Format_RGB32);
    for (int y = 0; y < kSymbolSize; ++y)
        for (int x = 0; x < kSymbolSize; ++x) {
            Rgb c = rgb555ToRgb(m_doc.symbols.symbolPixel(symbol, x, y));
            image.setPixel(x, y, qRgb(c.r, c.g, c.b));
        }
    return image;
}

void CStatusPresenter::showPens() {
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
    m_panel.setText(status::LeftFloorName, wall(left.floor));
    m_panel.setText(status::RightFloorName, wall(right.floor));
    m_panel.setPicture(status::LeftWallSymbol, symbolPicture(wallSymbolIndex(left.wall)));
    m_panel.setPicture(status::RightWallSymbol, symbolPicture(wallSymbolIndex(right.wall)));
    m_panel.setPicture(status::LeftObjectSymbol, symbolPicture(objectSymbolIndex(left.object)));
    m_panel.setPicture(status::RightObjectSymbol, symbolPicture(objectSymbolIndex(right.object)));
    m_panel.setPicture(status::LeftFloorSymbol, symbolPicture(wallSymbolIndex(left.floor)));
    m_panel.setPicture(status::RightFloorSymbol, symbolPicture(wallSymbolIndex(right.floor)));
    showPictures();
}

void CStatusPresenter::showPictures() {
    const PageFile& pages = m_doc.pageFile;
    auto wallPicture = [&](uint16_t code) -> QImage {
        if (!pages.isLoaded(PageKind::Walls))
            return {};
        int texture = wallTextureOfCode(code, m_doc.vocabulary, int(pages.walls.count()));
        if (texture < 0 || !pages.walls.hasImage(size_t(texture)))
            return {};
        return toQImage(pages.walls.picture(size_t(texture)), m_doc.palette);
    };
    auto spritePicture = [&](uint16_t code) -> QImage {
        if (!pages.isLoaded(PageKind::Sprites))
            return {};
        int sprite = spriteOfObject(code, m_doc.vocabulary, int(pages.sprites.count()));
        if (sprite < 0 || !pages.sprites.hasImage(size_t(sprite)))
            return {};
        return toQImage(pages.sprites.picture(size_t(sprite)), m_doc.palette, 255, qRgb(0, 0, 0));
    };
    m_panel.setPicture(status::LeftWallPicture, wallPicture(m_doc.leftPen.wall));
    m_panel.setPicture(status::RightWallPicture, wallPicture(m_doc.rightPen.wall));
    m_panel.setPicture(status::LeftSpritePicture, spritePicture(m_doc.leftPen.object));
    m_panel.setPicture(status::RightSpritePicture, spritePicture(m_doc.rightPen.object));
}
