#pragma once
// "Available floor/ceiling textures": the wall textures as flats. With single floor and ceiling
// textures a left pick sets the ceiling, a right pick the floor of the current map (cell 0, 0);
// otherwise the texture becomes the wall code of the clicked button, for the 3D view to paint
// floors and ceilings with.

#include "level/level_planes.h"
#include "level/tile_select_wnd.h"

class CFlCeSelectWnd : public CTileSelectWnd {
    Q_OBJECT
public:
    CFlCeSelectWnd(Document& document, QWidget* parent);

    void setFloorCeilingMode(FloorCeilingMode mode);
    FloorCeilingMode floorCeilingMode() const { return m_mode; }

signals:
    // A texture became a pen for floors and ceilings (not in SingleTextures).
    void floorCeilingTexturePicked(int texture, bool leftButton);

protected:
    std::vector<TileItem> buildItems() override;
    void pickItem(const TileItem& item, bool leftButton) override;
    std::pair<int, int> framedCodes() const override;

private:
    FloorCeilingMode m_mode = FloorCeilingMode::None;
};
