// The mini map: which cells it shows around the player, the symbols it draws, the player's
// arrow, and where clicks put or turn the player.
#include "view3d/mini_map.h"
#include "view3d/view_fixture.h"

#include <gtest/gtest.h>

using viewtest::TinyLevel;
using viewtest::viewAt;

namespace {

uint16_t imagePixel(const std::vector<uint16_t>& image, int x, int y) {
    return image[size_t(kMiniMapImageSide - 1 - y) * kMiniMapImageSide + size_t(x)];
}

// Every pixel of symbol s in one colour.
void paintSymbol(SymbolImage& symbols, int s, uint16_t colour) {
    for (int dy = 0; dy < kSymbolSize; ++dy)
        for (int dx = 0; dx < kSymbolSize; ++dx)
            symbols.set(SymbolImage::symbolLeft(s) + dx, SymbolImage::symbolTop(s) + dy, colour);
}

} // namespace

TEST(MiniMap, TheWindowFollowsThePlayerAndStopsAtTheMapEdges) {
    struct Case {
        double x, y;
        MiniMapOrigin origin;
        MiniMapWindowPoint player; // where the arrow starts in the window
    } const cases[] = {
        {3.5, 3.5, {0, 0, 0, 0}, {26, 26}},      {62.0, 10.0, {48, 2, 0, 0}, {100, 58}},
        {10.5, 20.25, {2, 12, 3, 1}, {58, 58}},  {8.0, 55.9, {0, 47, 0, 6}, {58, 58}},
        {55.99, 56.5, {47, 48, 6, 0}, {58, 61}},
    };
    for (const Case& c : cases) {
        const ViewState view = viewAt(c.x, c.y, 0);
        EXPECT_EQ(miniMapOrigin(view.x, view.y), c.origin) << c.x << ", " << c.y;
        EXPECT_EQ(miniMapPlayerPoint(view), c.player) << c.x << ", " << c.y;
    }
}

TEST(MiniMap, CellsShowTheirWallSymbolUnderTheObjectSymbol) {
    TinyLevel t;
    SymbolImage& symbols = t.doc.symbols;
    paintSymbol(symbols, 108, 0x0010);                    // the floor code
    paintSymbol(symbols, 1, 0x0200);                      // a wall
    paintSymbol(symbols, kFirstObjectSymbol + 8, 0x7C00); // object 8
    symbols.set(SymbolImage::symbolLeft(kFirstObjectSymbol + 8),
                SymbolImage::symbolTop(kFirstObjectSymbol + 8), 0x0800);
    struct Case {
        const char* what;
        uint16_t wall, object;
        uint16_t corner, middle; // the cell's top-left pixel and its centre
    } const cases[] = {
        {"floor", 108, 0, 0x0010, 0x0010},
        {"wall", 1, 0, 0x0200, 0x0200},
        {"object 8 on the floor", 108, 8, 0x0010, 0x7C00}, // red 2 or less is transparent
        {"object 520 is drawn as object 8", 108, 520, 0x0010, 0x7C00},
        {"object 512 is no object", 108, 512, 0x0010, 0x0010},
        {"codes above 511 share the last symbol", 900, 0, 0, 0},
    };
    for (const Case& c : cases) {
        t.cell(0, 20, 20) = c.wall;
        t.cell(1, 20, 20) = c.object;
        // Player at (20.5, 26.5): origin (12, 18), offset (3, 3); cell (20, 20) starts at
        // picture pixel (8 * 7 - 3, 2 * 7 - 3).
        const ViewState view = viewAt(20.5, 26.5, 0);
        const std::vector<uint16_t> image = renderMiniMap(viewPlanes(t.doc), symbols, view);
        EXPECT_EQ(imagePixel(image, 53, 11), c.corner) << c.what;
        EXPECT_EQ(imagePixel(image, 56, 14), c.middle) << c.what;
    }
    t.doc.setLoaded(DataKind::Maps, false);
    const std::vector<uint16_t> black =
        renderMiniMap(viewPlanes(t.doc), symbols, viewAt(20.5, 26.5, 0));
    EXPECT_TRUE(std::all_of(black.begin(), black.end(), [](uint16_t p) { return p == 0; }));
}

TEST(MiniMap, ThePlayersArrowPointsTheViewsWay) {
    TinyLevel t;
    for (int angle : {0, 90, 180, 270}) {
        const ViewState view = viewAt(30.5, 30.5, angle);
        const std::vector<uint16_t> image = renderMiniMap(viewPlanes(t.doc), t.doc.symbols, view);
        // The player in the middle of the picture (cell 8 of 16, offset 3); the tip 7 pixels on.
        const int x = 56, y = 56;
        EXPECT_EQ(miniMapPlayerPoint(view), (MiniMapWindowPoint{x + 2, y + 2}));
        const int tipX = x + (angle == 0 ? 7 : angle == 180 ? -7 : 0);
        const int tipY = y + (angle == 90 ? -7 : angle == 270 ? 7 : 0);
        EXPECT_EQ(imagePixel(image, x, y), kMiniMapMarkerColour) << angle;
        EXPECT_EQ(imagePixel(image, (x + tipX) / 2, (y + tipY) / 2), kMiniMapMarkerColour) << angle;
        EXPECT_EQ(imagePixel(image, tipX, tipY), kMiniMapMarkerColour) << angle;
        EXPECT_EQ(imagePixel(image, x - (tipX - x), y - (tipY - y)), 0) << angle << ": no tail";
        const int white = int(std::count(image.begin(), image.end(), kMiniMapMarkerColour));
        EXPECT_GE(white, 14) << angle << ": a shaft and two barbs";
        EXPECT_LE(white, 18) << angle;
    }
}

TEST(MiniMap, ClicksPlaceAndTurnThePlayer) {
    // The player exactly on the point of a window column: a click higher up that column is
    // due north.
    ViewState view = viewAt(30.4, 30.5, 0);
    const MiniMapOrigin origin = miniMapOrigin(view.x, view.y);
    int column = 55;
    for (; column < 62; ++column) {
        view.x = miniMapPoint(origin, column, 0).x;
        if (miniMapOrigin(view.x, view.y) == origin)
            break;
    }
    ASSERT_LT(column, 62);
    EXPECT_EQ(miniMapAngleTowards(view, column, 10), 90);
    EXPECT_EQ(miniMapAngleTowards(view, column, 110), 270);
    const MiniMapPoint here = miniMapPoint(origin, column, 58);
    view.y = here.y;
    EXPECT_EQ(miniMapAngleTowards(view, 100, 58), 0);
    EXPECT_EQ(miniMapAngleTowards(view, 10, 58), 180);
    EXPECT_EQ(miniMapAngleTowards(view, column + 43, 58 - 43), 45);

    // A left click puts the player on the clicked cell: seven pixels a cell.
    const MiniMapPoint point = miniMapPoint(origin, 1 + 7 * 3 - origin.offsetX, 1);
    EXPECT_EQ(point.x, (origin.cellX + 3) * kCellUnit);
    EXPECT_EQ(point.y, origin.cellY * kCellUnit + int64_t(origin.offsetY) * kCellUnit / 7);
}

TEST(MiniMap, DragsRepeatAfterEnoughMovementOrTime) {
    struct Case {
        bool left;
        int dx, dy;
        uint64_t dt;
        bool again;
    } const cases[] = {
        {true, 4, 4, 20, false}, {true, 5, 0, 0, true},    {true, 0, -5, 0, true},
        {true, 0, 0, 21, true},  {false, 4, 4, 20, false}, {false, 5, 0, 0, true},
        {false, 0, 0, 21, true},
    };
    for (const Case& c : cases) {
        MiniMapDrag drag;
        drag.press(50, 50, 1000);
        EXPECT_EQ(drag.moved(c.left, 50 + c.dx, 50 + c.dy, 1000 + c.dt), c.again)
            << c.left << " " << c.dx << " " << c.dy << " " << c.dt;
    }
}
