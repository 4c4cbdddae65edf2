#pragma once
// The 3D view's ray caster: one frame of 600 x 375 palette indices (bottom row first, as the
// editor's bitmaps) of a level seen from a ViewState, drawn the way the game draws it plus the
// editor's floors and ceilings, floor symbols, hover highlights and turning-point arrows. The
// window, the command line and the tests all draw through this one class.

#include "image/indexed_image.h"
#include "image/palette.h"
#include "level/symbol_image.h"
#include "pagefile/page_file.h"
#include "view3d/view_level.h"
#include "view3d/view_state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Fixed colours (palette indices).
constexpr uint8_t kViewBackgroundColour = 25;
constexpr uint8_t kMapEdgeColour = 32;
constexpr uint8_t kBadWallColourEastWest = 96;
constexpr uint8_t kBadWallColourNorthSouth = 98;
constexpr uint8_t kBadDoorColourEastWest = 120;
constexpr uint8_t kBadDoorColourNorthSouth = 122;
constexpr uint8_t kFallbackTextureColour = 183;
constexpr uint8_t kHoverStripeColour = 34;
constexpr uint8_t kHoverOutlineColour = 12;
constexpr uint8_t kArrowColour = 10;
// A plane-2 floor or ceiling byte that leaves the background showing.
constexpr uint8_t kNoPlaneTexture = 0xFF;
constexpr size_t kMaxViewSprites = 249;

// Palette index for every RGB555 colour, for drawing map symbols into the frame (the nearest
// colour; some 25 ms, so worth making only when floor symbols are first shown).
using SymbolColours = std::vector<uint8_t>;
SymbolColours buildSymbolColours(const Palette& palette);

// What a frame is drawn from besides the level and the view: whatever is loaded.
struct ViewScene {
    ViewPlanes planes;
    const WallSet* walls = nullptr;     // wall textures; null when not loaded
    const SpriteSet* sprites = nullptr; // null when not loaded
    const SymbolImage* symbols = nullptr;
    const SymbolColours* symbolColours = nullptr; // both needed for floor symbols
};

// A point of the level on the screen: its column and its height in 1/8 pixel (the wall height
// at that distance). Nothing when it lies closer than the minimum distance.
struct ViewProjection {
    int screenX = 0;
    int32_t height = 0;
};
// A cell centre as sprites are placed (a little nearer than the centre, as the game does).
std::optional<ViewProjection> projectCellCentre(const ViewState& view, int cellX, int cellY);
// A point of the floor plane (x, y in 16.16).
std::optional<ViewProjection> projectPoint(const ViewState& view, int32_t x, int32_t y);

class ViewRenderer {
public:
    ViewRenderer();

    void render(const ViewScene& scene, const ViewLevel& level, const ViewState& view);

    const IndexedImage& frame() const { return m_frame; }
    // Of the last frame: the wall height of a column (1/8 pixel; its slice spans rows
    // 187 - h/8 up to but not including 187 - h/8 + h/4) and the cell its ray hit (none for the
    // map edge).
    int32_t wallHeight(int column) const { return m_height[size_t(column)]; }
    std::optional<ViewCell> wallHit(int column) const;
    bool overWallSlice(int column, int row) const;
    // Whether a ray of the last frame passed through the cell.
    bool cellVisible(int x, int y) const { return m_visible[size_t(x) * 64 + size_t(y)] != 0; }

private:
    struct ColumnSource {
        const uint8_t* texels = nullptr; // N texels top down, or null for a solid colour
        uint8_t solid = 0;
        uint16_t u = 0; // texture column, for the hover stripes
        bool hovered = false;
    };

    void castRays(const ViewScene& scene, const ViewLevel& level, const ViewState& view);
    // The ceiling always, the floor when asked (not under floor symbols).
    void castPlanes(const ViewScene& scene, const ViewState& view, bool floor);
    void castFloorSymbols(const ViewScene& scene, const ViewState& view);
    void drawWalls();
    void drawSingleTextures(const ViewScene& scene, const ViewState& view);
    void drawHoverOutline(const ViewState& view);
    void drawObjects(const ViewScene& scene, const ViewLevel& level, const ViewState& view);
    void drawArrow(const ViewState& view, const ViewTurningPoint& arrow);

    uint8_t* rowPointer(int row) {
        return m_frame.pixels.data() + size_t(kViewHeight - 1 - row) * kViewWidth;
    }
    // Columns whose floor and ceiling pixels at distance r from the horizon are all under
    // their wall slice: the wall drawn later covers them.
    int32_t coveredRows(int column) const;

    IndexedImage m_frame;
    std::array<int32_t, kViewWidth> m_height{};
    std::array<int16_t, kViewWidth> m_hitCell{}; // x * 64 + y, -1 for none
    std::array<ColumnSource, kViewWidth> m_source{};
    std::array<uint8_t, 4096> m_visible{};
    std::vector<uint8_t> m_ownColumns = std::vector<uint8_t>(size_t(kViewWidth) * kHighResSide);
    int m_textureSide = 64;
    std::vector<const uint8_t*> m_floorTexture, m_ceilingTexture; // by plane cell
    // What the two texture tables were made from.
    struct PlaneCache {
        std::vector<uint16_t> plane;
        const uint8_t* block = nullptr;
        int count = -1, side = 0;
        bool floor = false;
        bool matches(std::span<const uint16_t> p, const uint8_t* b, int c, int s, bool f) const {
            return b == block && c == count && s == side && f == floor &&
                   p.size() == plane.size() && std::equal(p.begin(), p.end(), plane.begin());
        }
        void remember(std::span<const uint16_t> p, const uint8_t* b, int c, int s, bool f) {
            plane.assign(p.begin(), p.end());
            block = b, count = c, side = s, floor = f;
        }
    } m_planeCache;
};
