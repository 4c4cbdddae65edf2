/*
 * Builds the Tile 8s tab. A CTile8Device edits the selected tile of the document's tile8 data, and
 * a Tile8ListCtrl shows all the tiles. A click in the list selects through the device, and the
 * list then highlights the tile the device holds. The device's areaChanged and redrawn signals
 * repaint the list, so edits appear there immediately.
 */
#include "vgagraph/prop18_tile8.h"

#include "app/image_commands.h"
#include "common/color_click_ctrl.h"
#include "common/draw_editor_ctrl.h"
#include "document/document.h"
#include "vgagraph/tile8.h"
#include "vgagraph/tile8_device.h"
#include "vgagraph/tile8_list_ctrl.h"

namespace {

using namespace imagecmd;
const std::vector<int> kCommands = {Pen,  Pipette, Fill,   Line,  Rectangle, RectangleSelection,
                                    0,    Cut,     Copy,   Paste, 0,         Undo,
                                    Redo, 0,       Import, Export};
const CImagePage::Kind kTile8s = {DataKind::Tile8s, "Choose bitmap to import...",
                                  "Export tile to bitmap as...", true};
// The view of 8 x 25 pixels from (2, 2), one black pixel around it.
constexpr int kViewArea = kTile8Side * kTile8Zoom + 2;

} // namespace

CProp18Tile8::CProp18Tile8(Document& document, QWidget* parent)
    : CImagePage(document, kTile8s, std::make_unique<CTile8Device>(document.graphics.tile8s()),
                 kCommands, QSize(kViewArea, kViewArea), parent),
      m_device(static_cast<CTile8Device*>(&device())) {
    setObjectName("Tile 8s");
    m_list = new Tile8ListCtrl(document.graphics.tile8s(), this);
    m_list->setObjectName("Tile8ListCtrl");
    m_list->move(5, 32);
    connect(m_list, &Tile8ListCtrl::tileClicked, this, &CProp18Tile8::selectTile);
    editor()->setObjectName("Tile8EditCtrl");
    editor()->move(5, 104);
    colorGrid()->move(220, 104);

    m_device->areaChanged.connect([this](int, int, int, int) { m_list->update(); });
    m_device->redrawn.connect([this] { m_list->update(); });
    applyPalette();
    paletteChanged();
    // partReplaced makes the first selection, the same way as after a load.
    partReplaced();
}

CTile8Device& CProp18Tile8::tileDevice() const {
    return *m_device;
}

void CProp18Tile8::selectTile(int tile) {
    // Clicks in the list are ignored while no tile data is loaded.
    if (!loaded())
        return;
    m_device->SetTile(tile);
    // The list follows the tile the device holds after SetTile, not the raw click.
    m_list->setSelected(m_device->tile());
    updateActions();
}

void CProp18Tile8::partReplaced() {
    m_device->tilesReplaced();
    m_list->setSelected(m_device->tile());
    updateActions();
}

void CProp18Tile8::paletteChanged() {
    m_list->setColors(document().palette);
}
