/*
 * Gives CTileSelectWnd the sprite window's items, its pick and its framed codes, all read from or
 * written to the object of the document's pens.
 */
#include "level/sprite_select_wnd.h"

#include "document/document.h"

CSpriteSelectWnd::CSpriteSelectWnd(Document& document, QWidget* parent)
    : CTileSelectWnd(document, TileWindowKind::Sprites, "Available objects", parent) {
    setObjectName("SpriteSelectWnd");
}

std::vector<TileItem> CSpriteSelectWnd::buildItems() {
    return spriteWindowItems(m_doc.vocabulary, int(m_doc.pageFile.sprites.count()));
}

void CSpriteSelectWnd::pickItem(const TileItem& item, bool leftButton) {
    // Kind 2 is an object pick, so the code goes in the object field.
    m_doc.pick({2, 0, item.code, 0}, leftButton);
}

std::pair<int, int> CSpriteSelectWnd::framedCodes() const {
    return {m_doc.leftPen.object, m_doc.rightPen.object};
}
