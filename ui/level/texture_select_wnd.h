#pragma once
// "Available wall textures": wall codes by their texture; a pick makes the code the wall of the
// clicked button and switches to Edit Walls.

#include "level/tile_select_wnd.h"

class CTextureSelectWnd : public CTileSelectWnd {
    Q_OBJECT
public:
    CTextureSelectWnd(Document& document, QWidget* parent);

protected:
    std::vector<TileItem> buildItems() override;
    void pickItem(const TileItem& item, bool leftButton) override;
    std::pair<int, int> framedCodes() const override;
};
