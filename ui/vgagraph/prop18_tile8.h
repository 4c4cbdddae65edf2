#pragma once
// CProp18Tile8: the Tile 8s tab of the VGAGraph page. The 72 tiles in Tile8ListCtrl, the selected
// one in Tile8EditCtrl (25 screen pixels per tile pixel) with the tools and the colour grid,
// Import and Export of the tile.

#include "common/image_page.h"

class CTile8Device;
class Tile8ListCtrl;

class CProp18Tile8 : public CImagePage {
    Q_OBJECT
public:
    explicit CProp18Tile8(Document& document, QWidget* parent = nullptr);

    CTile8Device& tileDevice() const;
    Tile8ListCtrl* list() const { return m_list; }
    void selectTile(int tile);

protected:
    void partReplaced() override;
    void paletteChanged() override;

private:
    CTile8Device* m_device;
    Tile8ListCtrl* m_list;
};
