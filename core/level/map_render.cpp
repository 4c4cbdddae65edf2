/*
 * Draws level planes into an RGB555 picture built from the 7 x 7 symbols of the symbols image.
 * drawCell paints each cell: the wall symbol, darkened when asked, then the object symbol over it
 * except where a pixel counts as clear under the chosen rule. shownWallSymbol and
 * shownObjectSymbol apply the draw options and the vocabulary to decide what a map cell shows.
 * renderMap draws all 4096 cells and then the grid or frame, and renderMapCell redraws one cell
 * the same way. The rectangle preview and the paste block use the BlackClear rule, and the
 * pixel-to-cell functions turn the layout back into cell coordinates.
 */
#include "level/map_render.h"

#include "level/symbol_mapping.h"

#include <algorithm>

namespace {

// Rounds toward minus infinity rather than toward zero. For example, -1 with divisor 8 gives -((1
// + 7) / 8) = -1, and -9 gives -2.
int floorDiv(int value, int divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Rows of the symbols picture from the top (the picture keeps them bottom first).
const uint16_t* symbolRow(const SymbolImage& symbols, int symbol, int dy) {
    // The picture keeps its rows bottom first, so row y counted from the top is stored at row
    // kSymbolImageHeight - 1 - y.
    const int y = SymbolImage::symbolTop(symbol) + dy;
    return &symbols.pixels()[size_t(kSymbolImageHeight - 1 - y) * kSymbolImageWidth +
                             size_t(SymbolImage::symbolLeft(symbol))];
}

enum class ObjectRule { NearBlackClear, BlackClear };

// One 7 x 7 cell at (left, top): the wall symbol, and the object symbol over it when >= 0.
void drawCell(Rgb555Image& image, int left, int top, WallSymbol wall, int objectSymbol,
              const SymbolImage& symbols, ObjectRule rule) {
    for (int dy = 0; dy < kSymbolSize; ++dy) {
        // The output image keeps its rows top first, so no flip is needed here.
        uint16_t* out = image.row(top + dy) + left;
        const uint16_t* wallRow = symbolRow(symbols, wall.symbol, dy);
        if (wall.darkened)
            for (int dx = 0; dx < kSymbolSize; ++dx)
                out[dx] = darkenRgb555(wallRow[dx]);
        else
            std::copy(wallRow, wallRow + kSymbolSize, out);
        if (objectSymbol < 0)
            continue;
        const uint16_t* objectRow = symbolRow(symbols, objectSymbol, dy);
        for (int dx = 0; dx < kSymbolSize; ++dx) {
            const uint16_t c = objectRow[dx];
            // The rule decides which pixels of the object symbol leave the wall visible: the map
            // control uses the near-black test, and previews use the masked test.
            const bool clear =
                rule == ObjectRule::NearBlackClear ? nearBlackRgb555(c) : maskedRgb555(c);
            if (!clear)
                out[dx] = c;
        }
    }
}

WallSymbol shownWallSymbol(uint16_t value, const MapRenderContext& context) {
    WallSymbol wall = wallSymbolFor(value, context.options.split);
    // While floors are hidden, a floor's symbol is replaced by symbol 0.
    if (!context.options.showFloors && context.vocabulary.isFloor(uint16_t(wall.symbol)))
        wall.symbol = 0;
    return wall;
}

// -1 when the cell's object is not drawn.
int shownObjectSymbol(uint16_t value, const MapRenderContext& context) {
    // Codes above 511 are drawn with object 511's symbol, and code 0 draws no object.
    const uint16_t k = std::min<uint16_t>(value, 511);
    if (k == 0)
        return -1;
    const MapDrawOptions& options = context.options;
    // Pushwall markers show through a hidden objects layer, except over plane 2.
    if (context.vocabulary.isPushwall(k))
        return options.showObjects || !options.thirdPlaneEditing ? kFirstObjectSymbol + k : -1;
    if (!options.showObjects || !options.categories.shows(context.vocabulary.info(k).category))
        return -1;
    return kFirstObjectSymbol + k;
}

void drawGrid(Rgb555Image& image, bool grid) {
    // The image is square, so its width serves for both directions.
    const int side = image.width;
    if (grid) {
        // With the grid, the pitch is 8, so lines fall at pixels 0, 8, ..., 512: 65 lines across
        // 513 pixels.
        for (int line = 0; line < side; line += 8) {
            std::fill_n(image.row(line), side, kMapGridColour);
            for (int y = 0; y < image.height; ++y)
                image.row(y)[line] = kMapGridColour;
        }
        return;
    }
    // Without the grid, 450 = 1 + 64 x 7 + 1, so only the outer ring of pixels remains for the
    // frame.
    std::fill_n(image.row(0), side, kMapGridColour);
    std::fill_n(image.row(side - 1), side, kMapGridColour);
    for (int y = 0; y < image.height; ++y) {
        image.row(y)[0] = kMapGridColour;
        image.row(y)[side - 1] = kMapGridColour;
    }
}

} // namespace

std::optional<MapCell> cellAtPixel(int px, int py, bool grid) {
    // The limit is 448 without the grid and 511 with it. With the grid, px 510 gives cell 510 / 8
    // = 63, while px 511 gives nothing.
    const int limit = 448 + 63 * (grid ? 1 : 0);
    if (px < 0 || py < 0 || px >= limit || py >= limit)
        return std::nullopt;
    return MapCell{px / mapPitch(grid), py / mapPitch(grid)};
}

MapCell cellTowardPixel(int px, int py, bool grid) {
    // floorDiv makes pixel -1 give cell -1 rather than 0, so drags past the left or top edge are
    // seen as outside.
    return {floorDiv(px, mapPitch(grid)), floorDiv(py, mapPitch(grid))};
}

void renderMapCell(Rgb555Image& image, int x, int y, const MapPlanes& planes,
                   const MapRenderContext& context) {
    // Cells outside the map are ignored, so callers may pass any coordinates.
    if (!insideMap(x, y))
        return;
    const bool grid = context.options.grid;
    drawCell(image, cellLeft(x, grid), cellLeft(y, grid),
             shownWallSymbol(planes.wall(x, y), context),
             shownObjectSymbol(planes.object(x, y), context), context.symbols,
             ObjectRule::NearBlackClear);
}

void renderMap(Rgb555Image& image, const MapPlanes& planes, const MapRenderContext& context) {
    const int side = mapImageSide(context.options.grid);
    // The image is reallocated only when its size is wrong; otherwise the cells and grid overwrite
    // every pixel in place.
    if (image.width != side || image.height != side)
        image = Rgb555Image(side, side);
    for (int y = 0; y < kLevelSide; ++y)
        for (int x = 0; x < kLevelSide; ++x)
            renderMapCell(image, x, y, planes, context);
    // The grid is drawn after the cells, although cells never cover grid pixels.
    drawGrid(image, context.options.grid);
}

Rgb555Image renderMap(const MapPlanes& planes, const MapRenderContext& context) {
    Rgb555Image image;
    renderMap(image, planes, context);
    return image;
}

void renderRectanglePreview(Rgb555Image& image, MapCell from, MapCell to, uint16_t code,
                            bool objects, const MapPlanes& planes,
                            const MapRenderContext& context) {
    const bool grid = context.options.grid;
    const SplitMode split = context.options.split;
    // Both corners are sorted and clamped to 0..63, so from and to may come in either order and
    // may lie beyond the map.
    for (int y = std::max(0, std::min(from.y, to.y)); y <= std::min(63, std::max(from.y, to.y));
         ++y)
        for (int x = std::max(0, std::min(from.x, to.x)); x <= std::min(63, std::max(from.x, to.x));
             ++x) {
            const uint16_t wall = planes.wall(x, y);
            // Here the wall goes through wallSymbolFor directly, so the show-floors option does
            // not apply. Code 0 draws the wall alone.
            if (objects)
                drawCell(image, cellLeft(x, grid), cellLeft(y, grid), wallSymbolFor(wall, split),
                         code == 0 ? -1 : objectSymbolIndex(code), context.symbols,
                         ObjectRule::BlackClear);
            else
                drawCell(image, cellLeft(x, grid), cellLeft(y, grid),
                         wallSymbolFor(splitWrite(wall, code, split), split), -1, context.symbols,
                         ObjectRule::BlackClear);
        }
}

Rgb555Image renderPasteBlock(const MapBlock& block, const MapRenderContext& context) {
    const bool grid = context.options.grid;
    const int pitch = mapPitch(grid);
    // The size is set before the validity check. With the grid, a 3 x 2 block is 25 x 17 pixels,
    // and an empty block gives a 1 x 1 picture.
    Rgb555Image image(block.width * pitch + 1, block.height * pitch + 1);
    if (!block.valid())
        return image;
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x) {
            const uint16_t object = block.object(x, y);
            // Walls follow the floor option, but objects are drawn without the show-objects option
            // or the category filter.
            drawCell(image, 1 + x * pitch, 1 + y * pitch,
                     shownWallSymbol(block.wall(x, y), context),
                     object == 0 ? -1 : objectSymbolIndex(object), context.symbols,
                     ObjectRule::BlackClear);
        }
    // Without the grid no frame is drawn: row 0 and column 0 stay at 0.
    if (grid) {
        for (int line = 0; line < image.height; line += pitch)
            std::fill_n(image.row(line), image.width, kMapGridColour);
        for (int line = 0; line < image.width; line += pitch)
            for (int y = 0; y < image.height; ++y)
                image.row(y)[line] = kMapGridColour;
    }
    return image;
}
