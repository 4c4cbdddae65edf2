/*
 * Gives the texture window its items from the wall page count, and reads and writes the wall code
 * of the left and right pens.
 */
#include "level/texture_select_wnd.h"

#include "document/document.h"

CTextureSelectWnd::CTextureSelectWnd(Document& document, QWidget* parent)
    : CTileSelectWnd(document, TileWindowKind::Textures, "Available wall textures", parent) {
    setObjectName("TextureSelectWnd");
}

std::vector<TileItem> CTextureSelectWnd::buildItems() {
    return textureWindowItems(int(m_doc.pageFile.walls.count()));
}

void CTextureSelectWnd::pickItem(const TileItem& item, bool leftButton) {
    // Kind 1 is a wall pick, with the code in the wall field.
    m_doc.pick({1, 0, 0, item.code}, leftButton);
}

std::pair<int, int> CTextureSelectWnd::framedCodes() const {
    return {m_doc.leftPen.wall, m_doc.rightPen.wall};
}
