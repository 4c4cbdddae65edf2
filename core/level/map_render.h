#pragma once
// The picture of a level as the map control shows it, in RGB555: every cell a 7 x 7 symbol,
// one pixel of grid between cells (513 x 513) or none with a frame around the map (450 x 450).
// The same functions draw the control, the command line's render-map and the tests.

#include "level/level_planes.h"
#include "level/symbol_image.h"
#include "level/tile_vocabulary.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Grid lines and the frame: RGB(85, 85, 85).
constexpr uint16_t kMapGridColour = (10 << 10) | (10 << 5) | 10;

constexpr int mapPitch(bool grid) {
    return kSymbolSize + (grid ? 1 : 0);
}
constexpr int mapImageSide(bool grid) {
    return grid ? 513 : 450;
}

struct MapCell {
    int x = 0;
    int y = 0;
    bool operator==(const MapCell&) const = default;
};

inline bool insideMap(int x, int y) {
    return x >= 0 && y >= 0 && x < kLevelSide && y < kLevelSide;
}

// The cell under image pixel (px, py); nothing for points outside the map (px or py at or
// beyond 448 + 63 * grid, or negative).
std::optional<MapCell> cellAtPixel(int px, int py, bool grid);
// The cell under a pixel, also beyond the map's edge (for drags that leave it).
MapCell cellTowardPixel(int px, int py, bool grid);
// Top-left pixel of a cell's symbol.
inline int cellLeft(int x, bool grid) {
    return 1 + x * mapPitch(grid);
}

// 15-bit pixels, top row first.
struct Rgb555Image {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;

    Rgb555Image() = default;
    Rgb555Image(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}
    uint16_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint16_t* row(int y) { return &pixels[size_t(y) * size_t(width)]; }
    bool operator==(const Rgb555Image&) const = default;
};

// Objects hidden or shown by their category: 0 (statics and everything else of category 0),
// 1, 3, 4 (the difficulty levels of enemies) and 5 (bosses). Other categories always show.
struct CategoryFilter {
    std::array<bool, 5> shown{true, true, true, true, true};

    static constexpr int kFilterCategories[5] = {0, 1, 3, 4, 5};
    bool shows(int category) const {
        for (int i = 0; i < 5; ++i)
            if (kFilterCategories[i] == category)
                return shown[size_t(i)];
        return true;
    }
    bool operator==(const CategoryFilter&) const = default;
};

struct MapDrawOptions {
    bool grid = true;
    bool showFloors = true;
    bool showObjects = true;
    CategoryFilter categories;
    SplitMode split = SplitMode::Whole;
    // Plane 2 is the walls plane: pushwall markers are not drawn through.
    bool thirdPlaneEditing = false;
};

// The planes the picture is drawn from; shorter planes read as zeros.
struct MapPlanes {
    std::span<const uint16_t> walls;
    std::span<const uint16_t> objects;

    uint16_t wall(int x, int y) const { return codeAt(walls, x, y); }
    uint16_t object(int x, int y) const { return codeAt(objects, x, y); }

private:
    static uint16_t codeAt(std::span<const uint16_t> plane, int x, int y) {
        const size_t at = cellIndex(x, y);
        return at < plane.size() ? plane[at] : 0;
    }
};

struct MapRenderContext {
    const SymbolImage& symbols;
    const TileVocabulary& vocabulary;
    MapDrawOptions options;
};

// The whole picture, mapImageSide(grid) square.
Rgb555Image renderMap(const MapPlanes& planes, const MapRenderContext& context);
void renderMap(Rgb555Image& image, const MapPlanes& planes, const MapRenderContext& context);
// One cell again after it changed, exactly as the whole picture draws it.
void renderMapCell(Rgb555Image& image, int x, int y, const MapPlanes& planes,
                   const MapRenderContext& context);

// A Rectangle tool preview over the cells x0..x1, y0..y1 (inclusive, inside the map): the
// walls code's symbol, or the existing wall with the object code's symbol over it (black
// pixels let the wall show).
void renderRectanglePreview(Rgb555Image& image, MapCell from, MapCell to, uint16_t code,
                            bool objects, const MapPlanes& planes, const MapRenderContext& context);

// A block of cells to paste, row by row.
struct MapBlock {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> walls;
    std::vector<uint16_t> objects;

    uint16_t wall(int x, int y) const { return walls[size_t(y) * size_t(width) + size_t(x)]; }
    uint16_t object(int x, int y) const { return objects[size_t(y) * size_t(width) + size_t(x)]; }
    bool valid() const {
        return width > 0 && height > 0 && walls.size() == size_t(width) * size_t(height) &&
               objects.size() == walls.size();
    }
};

// The floating picture of a block being pasted: (w * pitch + 1) x (h * pitch + 1), grid lines
// every pitch pixels when the grid is on; object pixels that are not black cover the wall.
Rgb555Image renderPasteBlock(const MapBlock& block, const MapRenderContext& context);
