// The map picture: which symbol a cell shows in each split mode, how objects cover walls, what
// the display switches hide, the grid, and where a mouse point lands.
#include "level/map_render.h"
#include "level/symbol_mapping.h"

#include <gtest/gtest.h>

namespace {

// Every symbol filled with one colour of its own (never near-black), pixel (0, 0) of object
// symbols near-black so that the wall shows through there.
SymbolImage numberedSymbols() {
    // Symbol s is filled with 0x4000 | s, the same word symbolColour(s) returns, so any pixel of a
    // rendered map tells which symbol was drawn there; every pixel of symbol 7, for example, is
    // 0x4007.
    SymbolImage image;
    for (int s = 0; s < kSymbolCount; ++s)
        for (int y = 0; y < kSymbolSize; ++y)
            for (int x = 0; x < kSymbolSize; ++x)
                image.set(SymbolImage::symbolLeft(s) + x, SymbolImage::symbolTop(s) + y,
                          uint16_t(0x4000 | s));
    // Each object symbol, from kFirstObjectSymbol to the last, then gets red 2, green 0, blue 2 at
    // its top-left pixel; the cell tests sample (0, 0) to see whether the wall under an object
    // shows through there.
    for (int s = kFirstObjectSymbol; s < kSymbolCount; ++s)
        image.set(SymbolImage::symbolLeft(s), SymbolImage::symbolTop(s), uint16_t((2 << 10) | 2));
    return image;
}

// A 64 x 64 map with 4096 words per plane, all zero at first; tests change the planes or the
// options and call render() again, which redraws the whole picture from the current state.
struct Fixture {
    SymbolImage symbols = numberedSymbols();
    TileVocabulary vocabulary;
    std::vector<uint16_t> walls = std::vector<uint16_t>(4096, 0);
    std::vector<uint16_t> objects = std::vector<uint16_t>(4096, 0);
    MapDrawOptions options;

    Fixture() {
        // Floor 108 and pushwall 98 are the codes the display-switch test places in its first two
        // cells.
        vocabulary.floors.insert(108);
        vocabulary.pushwalls.insert(98);
        // The last argument is the index in options.categories.shown that hides the code: index 1
        // hides 110, index 0 hides 112, and no case switches off index 2.
        vocabulary.defineObject(110, 50, 4, 0, 1); // an enemy of level 1
        vocabulary.defineObject(111, 51, 4, 0, 2); // category 2: never filtered
        vocabulary.defineObject(112, 52, 1, 0, 0); // a static
    }
    MapPlanes planes() const { return {walls, objects}; }
    Rgb555Image render() const { return renderMap(planes(), {symbols, vocabulary, options}); }
    // The pixel of a cell at (dx, dy) inside its symbol.
    uint16_t cellPixel(const Rgb555Image& image, int x, int y, int dx = 3, int dy = 3) const {
        // cellLeft gives the left or top pixel of a cell's symbol for the current grid setting, so
        // one call serves both axes; the default (3, 3) samples the middle of a 7 x 7 symbol, away
        // from the near-black corner.
        return image.at(cellLeft(x, options.grid) + dx, cellLeft(y, options.grid) + dy);
    }
};

// Must match the fill in numberedSymbols; a render pixel equal to symbolColour(s) means symbol s
// was drawn.
uint16_t symbolColour(int s) {
    return uint16_t(0x4000 | s);
}

} // namespace

// Whole clamps the word to 511 (600 gives 511), Bottom keeps the low byte and Top the high byte;
// when the high byte is zero, Top falls back to the low byte and sets the second member, which the
// Top render below shows as a darkened symbol.
TEST(MapRender, WallSymbolsBySplitMode) {
    struct Case {
        uint16_t value;
        SplitMode split;
        WallSymbol expected;
    };
    const Case cases[] = {
        {5, SplitMode::Whole, {5, false}},       {511, SplitMode::Whole, {511, false}},
        {600, SplitMode::Whole, {511, false}},   {0x1234, SplitMode::Bottom, {0x34, false}},
        {0x0034, SplitMode::Top, {0x34, true}},  {0x1234, SplitMode::Top, {0x12, false}},
        {0xFF00, SplitMode::Bottom, {0, false}}, {0xFF00, SplitMode::Top, {0xFF, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wallSymbolFor(c.value, c.split), c.expected) << c.value << " " << int(c.split);
    // Each 5-bit channel is halved, rounding down: 31 gives 15, 10 gives 5, 3 gives 1.
    EXPECT_EQ(darkenRgb555((31 << 10) | (10 << 5) | 3), (15 << 10) | (5 << 5) | 1);
    // All three channels at 2 count as near-black, while a red channel of 3 alone already does
    // not.
    EXPECT_TRUE(nearBlackRgb555((2 << 10) | (2 << 5) | 2));
    EXPECT_FALSE(nearBlackRgb555(3 << 10));
}

TEST(MapRender, CellsShowWallAndObjectSymbolsWithNearBlackClear) {
    Fixture f;
    // Cell (4, 5) stacks object 130 over wall 7; cell (6, 5) holds a wall word above 511 so the
    // Whole clamp shows.
    f.walls[cellIndex(4, 5)] = 7;
    // Object symbols sit at 512 + code, as the display-switch table's 512 + 98 and 512 + 110 also
    // expect.
    f.objects[cellIndex(4, 5)] = 130;
    f.walls[cellIndex(6, 5)] = 0x0302;
    const Rgb555Image image = f.render();
    // With the grid each cell takes 8 pixels, 7 of symbol and one line, so 64 cells give 512
    // pixels plus the closing line: 513.
    ASSERT_EQ(image.width, 513);
    ASSERT_EQ(image.height, 513);
    // Object 130 is symbol 642; its near-black corner lets wall 7 through.
    EXPECT_EQ(f.cellPixel(image, 4, 5), symbolColour(642));
    EXPECT_EQ(f.cellPixel(image, 4, 5, 0, 0), symbolColour(7));
    EXPECT_EQ(f.cellPixel(image, 6, 5), symbolColour(511)); // 0x0302 is beyond 511
    // Symbol 642 is the one at (14, 70) of the picture.
    EXPECT_EQ(f.symbols.at(14, 70), uint16_t((2 << 10) | 2));
    // (14, 70) is the corner that numberedSymbols made near-black; one pixel to its right the
    // symbol has its own colour.
    EXPECT_EQ(f.symbols.at(15, 70), symbolColour(642));

    // In Top mode wall 0x0302 shows its high byte 3, and wall 7, whose high byte is zero, falls
    // back to symbol 7 darkened, seen through the object's near-black corner.
    f.options.split = SplitMode::Top;
    const Rgb555Image top = f.render();
    EXPECT_EQ(f.cellPixel(top, 6, 5), symbolColour(3));
    EXPECT_EQ(f.cellPixel(top, 4, 5, 0, 0), darkenRgb555(symbolColour(7)));
}

// In each case 512 + code means the cell shows the object symbol, and 0 means nothing is drawn
// over the empty wall, so symbol 0 shows; pushwall 98 stays when objects are hidden unless
// thirdPlaneEditing is on, and object 111 stays in every case.
TEST(MapRender, DisplaySwitchesHideFloorsObjectsAndCategories) {
    struct Case {
        const char* what;
        bool showFloors, showObjects, thirdPlane;
        int hiddenFilter; // -1 none
        int wallAt0, objectAt1, objectAt2, objectAt3, objectAt4;
    };
    // Cells: 0 floor 108, 1 pushwall 98, 2 enemy level 1, 3 category 2, 4 a static.
    const Case cases[] = {
        {"everything", true, true, false, -1, 108, 512 + 98, 512 + 110, 512 + 111, 512 + 112},
        {"no floors", false, true, false, -1, 0, 512 + 98, 512 + 110, 512 + 111, 512 + 112},
        {"no objects", true, false, false, -1, 108, 512 + 98, 0, 0, 0},
        {"no objects over plane 2", true, false, true, -1, 108, 0, 0, 0, 0},
        {"level 1 hidden", true, true, false, 1, 108, 512 + 98, 0, 512 + 111, 512 + 112},
        {"statics hidden", true, true, false, 0, 108, 512 + 98, 512 + 110, 512 + 111, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.walls[cellIndex(0, 0)] = 108;
        // Pushwall, level-1 enemy, category-2 object and static go to cells (1, 0) to (4, 0) in
        // that order.
        const uint16_t codes[4] = {98, 110, 111, 112};
        for (int i = 0; i < 4; ++i)
            f.objects[cellIndex(i + 1, 0)] = codes[i];
        f.options.showFloors = c.showFloors;
        f.options.showObjects = c.showObjects;
        f.options.thirdPlaneEditing = c.thirdPlane;
        // -1 leaves every category shown; otherwise only that one index of categories.shown is
        // switched off.
        if (c.hiddenFilter >= 0)
            f.options.categories.shown[size_t(c.hiddenFilter)] = false;
        const Rgb555Image image = f.render();
        EXPECT_EQ(f.cellPixel(image, 0, 0), symbolColour(c.wallAt0)) << c.what;
        const int expected[4] = {c.objectAt1, c.objectAt2, c.objectAt3, c.objectAt4};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f.cellPixel(image, i + 1, 0), symbolColour(expected[i]))
                << c.what << " " << i;
    }
}

// With the grid, lines fall on the multiples of 8 from 0 to 512 and cell (0, 0)'s symbol starts at
// pixel 1; without it, 64 x 7 = 448 pixels of symbols lie inside a one-pixel frame, 450 wide, from
// pixel 1 to 448.
TEST(MapRender, GridLinesOrAFrame) {
    Fixture f;
    const Rgb555Image grid = f.render();
    for (int line : {0, 8, 256, 512}) {
        EXPECT_EQ(grid.at(line, 100), kMapGridColour) << line;
        EXPECT_EQ(grid.at(100, line), kMapGridColour) << line;
    }
    EXPECT_EQ(grid.at(1, 1), symbolColour(0));
    f.options.grid = false;
    const Rgb555Image frame = f.render();
    ASSERT_EQ(frame.width, 450);
    for (int edge : {0, 449}) {
        EXPECT_EQ(frame.at(edge, 200), kMapGridColour);
        EXPECT_EQ(frame.at(200, edge), kMapGridColour);
    }
    EXPECT_EQ(frame.at(8, 8), symbolColour(0));
    EXPECT_EQ(frame.at(448, 448), symbolColour(0));
}

// Without the grid a cell is 7 pixels here (6 is cell 0, 7 is cell 1, 447 is cell 63), and 448 or
// a negative pixel gives nothing; with the grid it is 8 pixels (7 is cell 0, 8 is cell 1), and 511
// already falls outside. y stays at 20, inside the map.
TEST(MapRender, PointsLandInCellsAndTheEdgeIsOutside) {
    struct Case {
        bool grid;
        int px;
        std::optional<int> cell;
    };
    const Case cases[] = {{false, 0, 0},    {false, 6, 0},   {false, 7, 1},  {false, 447, 63},
                          {false, 448, {}}, {false, -1, {}}, {true, 7, 0},   {true, 8, 1},
                          {true, 510, 63},  {true, 511, {}}, {true, 600, {}}};
    for (const Case& c : cases) {
        std::optional<MapCell> cell = cellAtPixel(c.px, 20, c.grid);
        ASSERT_EQ(cell.has_value(), c.cell.has_value()) << c.grid << " " << c.px;
        if (cell) {
            EXPECT_EQ(cell->x, *c.cell) << c.grid << " " << c.px;
        }
    }
    // cellTowardPixel does not reject points off the map: -1 gives -1, rounding down rather than
    // toward zero, and 520 / 8 gives 65.
    EXPECT_EQ(cellTowardPixel(-1, 520, true), (MapCell{-1, 65}));
}

// f is kept across both rounds, so the second starts with the cells already set; each round
// compares two single-cell redraws against a fresh full render.
TEST(MapRender, ACellRedrawnAloneMatchesTheWholePicture) {
    Fixture f;
    for (bool grid : {true, false}) {
        f.options.grid = grid;
        f.options.categories.shown[1] = false;
        Rgb555Image image = f.render();
        f.walls[cellIndex(63, 63)] = 9;
        f.objects[cellIndex(63, 63)] = 110; // hidden by the filter, in both drawings
        // Static 112 is in category 0, which stays shown, so this redraw must draw the object
        // symbol.
        f.objects[cellIndex(0, 63)] = 112;
        renderMapCell(image, 63, 63, f.planes(), {f.symbols, f.vocabulary, f.options});
        renderMapCell(image, 0, 63, f.planes(), {f.symbols, f.vocabulary, f.options});
        EXPECT_EQ(image, f.render()) << grid;
    }
}

TEST(MapRender, PreviewAndPasteBlockPictures) {
    Fixture f;
    f.walls[cellIndex(2, 2)] = 4;
    Rgb555Image image = f.render();
    // Previews a rectangle of object 112 from (1, 1) to (2, 2) over the rendered picture; cell (3,
    // 3), just outside it, keeps symbol 0.
    renderRectanglePreview(image, {1, 1}, {2, 2}, 112, true, f.planes(),
                           {f.symbols, f.vocabulary, f.options});
    EXPECT_EQ(f.cellPixel(image, 2, 2), symbolColour(512 + 112));
    // The object mask clears only black: the near-black corner of the object covers the wall.
    EXPECT_EQ(f.cellPixel(image, 2, 2, 0, 0), uint16_t((2 << 10) | 2));
    EXPECT_EQ(f.cellPixel(image, 3, 3), symbolColour(0));

    // A block 2 wide and 1 high: walls 5 and 6, objects 0 and 112, so the second cell shows the
    // object over wall 6.
    MapBlock block{2, 1, {5, 6}, {0, 112}};
    const Rgb555Image paste = renderPasteBlock(block, {f.symbols, f.vocabulary, f.options});
    // Gridded like the map: 2 x 8 + 1 = 17 wide and 1 x 8 + 1 = 9 high, with a line at x 8 between
    // the cells and the cells' centres at x 4 and 12.
    ASSERT_EQ(paste.width, 17);
    ASSERT_EQ(paste.height, 9);
    EXPECT_EQ(paste.at(0, 0), kMapGridColour);
    EXPECT_EQ(paste.at(8, 4), kMapGridColour);
    EXPECT_EQ(paste.at(4, 4), symbolColour(5));
    EXPECT_EQ(paste.at(12, 4), symbolColour(512 + 112));
}
