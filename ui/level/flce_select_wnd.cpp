/*
 * Specialises the tile window for floor and ceiling textures, with one item per wall in the page
 * file. The mode decides what a pick does and which two codes are framed. Map edits and map
 * switches repaint the canvas so the frames follow the map.
 */
#include "level/flce_select_wnd.h"

#include "document/document.h"
#include "document/map_page_commands.h"

CFlCeSelectWnd::CFlCeSelectWnd(Document& document, QWidget* parent)
    : CTileSelectWnd(document, TileWindowKind::FloorCeiling, "Available floor/ceiling textures",
                     parent) {
    setObjectName("FlCeSelectWnd");
    m_connections.connect(m_doc.mapsEdited, [this] { canvas()->update(); });
    m_connections.connect(m_doc.currentMapChanged, [this](int) { canvas()->update(); });
}

void CFlCeSelectWnd::setFloorCeilingMode(FloorCeilingMode mode) {
    m_mode = mode;
    canvas()->update();
}

std::vector<TileItem> CFlCeSelectWnd::buildItems() {
    return floorCeilingWindowItems(int(m_doc.pageFile.walls.count()));
}

void CFlCeSelectWnd::pickItem(const TileItem& item, bool leftButton) {
    // In SingleTextures the button is the ceiling flag: left sets the ceiling byte and right the
    // floor byte. No merge id is passed, unlike a drag in the colour chart.
    if (m_mode == FloorCeilingMode::SingleTextures) {
        setFloorCeilingByte(m_doc, m_doc.currentMap(), leftButton, uint8_t(item.code));
        return;
    }
    // Otherwise the texture becomes the wall code of that button's pen, and pensChanged updates
    // every listener.
    m_doc.pen(leftButton).wall = item.code;
    m_doc.penChosen = true;
    m_doc.pensChanged.notify();
    emit floorCeilingTexturePicked(item.code, leftButton);
}

// The pair is ordered as ceiling then floor, or as left pen then right pen, matching the buttons
// that pick them.
std::pair<int, int> CFlCeSelectWnd::framedCodes() const {
    if (m_mode == FloorCeilingMode::SingleTextures) {
        std::span<const uint16_t> plane0 = m_doc.maps.plane(m_doc.currentMap(), 0);
        return {ceilingValue(plane0), floorValue(plane0)};
    }
    return {m_doc.leftPen.wall, m_doc.rightPen.wall};
}
