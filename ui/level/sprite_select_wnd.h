#pragma once
// "Available objects": the listed objects by their sprites (or symbols), their difficulty
// marked with a digit; a pick makes the code the object of the clicked button and switches to
// Edit Objects.

#include "level/tile_select_wnd.h"

class CSpriteSelectWnd : public CTileSelectWnd {
    Q_OBJECT
public:
    CSpriteSelectWnd(Document& document, QWidget* parent);

protected:
    std::vector<TileItem> buildItems() override;
    void pickItem(const TileItem& item, bool leftButton) override;
    std::pair<int, int> framedCodes() const override;
};
