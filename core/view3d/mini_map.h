#pragma once
// The geometry and the picture of the mini map on the 3DEdit page: the 16 x 16 cells around the
// 3D view's position as map symbols (7 pixels a cell), the player's arrow on top, and where a
// click puts the player or turns the view.

#include "level/symbol_image.h"
#include "view3d/view_level.h"
#include "view3d/view_state.h"

#include <cstdint>
#include <vector>

constexpr int kMiniMapImageSide = 112;  // pixels of the picture
constexpr int kMiniMapWindowSide = 116; // with its two-pixel frame
constexpr int kMiniMapImageOffset = 2;  // where the picture sits in the window
constexpr uint16_t kMiniMapMarkerColour = 0xFFFF;

// The top-left cell shown and how many of its pixels are scrolled out of sight.
struct MiniMapOrigin {
    int cellX = 0, cellY = 0;
    int offsetX = 0, offsetY = 0;
    bool operator==(const MiniMapOrigin&) const = default;
};
MiniMapOrigin miniMapOrigin(int32_t x, int32_t y);

// The 112 x 112 RGB555 picture, bottom row first (black while no maps are loaded).
std::vector<uint16_t> renderMiniMap(const ViewPlanes& planes, const SymbolImage& symbols,
                                    const ViewState& view);

// The level point (16.16) under window point (mx, my) for the origin of the picture shown.
struct MiniMapPoint {
    int32_t x, y;
};
MiniMapPoint miniMapPoint(const MiniMapOrigin& origin, int mx, int my);
// Where the player is drawn, in window points (for putting the mouse cursor on it).
struct MiniMapWindowPoint {
    int x, y;
    bool operator==(const MiniMapWindowPoint&) const = default;
};
MiniMapWindowPoint miniMapPlayerPoint(const ViewState& view);
// The view angle (degrees 0..359, north 90) that faces window point (mx, my) from the player.
int miniMapAngleTowards(const ViewState& view, int mx, int my);

// When a drag repeats: the left button (moving the player) after more than 4 pixels or 20 ms,
// the right one (turning) after 5 pixels or 21 ms.
class MiniMapDrag {
public:
    void press(int mx, int my, uint64_t nowMs);
    // True (and the point and time remembered) when the move should act again.
    bool moved(bool leftButton, int mx, int my, uint64_t nowMs);

private:
    int m_x = 0, m_y = 0;
    uint64_t m_tick = 0;
};
