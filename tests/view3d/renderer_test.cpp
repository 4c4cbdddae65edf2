// The 3D frame: the real first room, the fixed colours for what is missing or beyond the map,
// floors and ceilings from the planes, hover stripes at both texture sizes, the difficulty
// filter, turning-point arrows, and bad numbers that must never be read.
#include "support/test_data.h"
#include "view3d/shareware_document.h"
#include "view3d/view_fixture.h"

#include <gtest/gtest.h>

using viewtest::TinyLevel;
using viewtest::viewAt;

TEST(ViewRenderer, SharewareMapOneStartShowsTheFirstRoom) {
    REQUIRE_GAME_DATA();
    viewtest::SharewareDocument shareware;
    ASSERT_TRUE(shareware.loaded);
    ViewState view;
    ViewLevel level;
    const ViewScene scene = viewScene(shareware.doc, nullptr);
    // Rebuilding the level places the view at the map's player start.
    level.rebuild(scene.planes, shareware.doc.vocabulary, view);
    // The player start of map 1 faces east in cell (29, 57).
    EXPECT_EQ(view.x, 29 * kCellUnit + kCellUnit / 2);
    EXPECT_EQ(view.y, 57 * kCellUnit + kCellUnit / 2);
    EXPECT_EQ(view.angle, 0);
    EXPECT_FALSE(view.waitingForStart);

    ViewRenderer renderer;
    // The frame is 600 x 375, so column 300 and row 187 are the screen centre.
    renderer.render(scene, level, view);
    const IndexedImage& frame = renderer.frame();
    ASSERT_EQ(frame.width, 600);
    ASSERT_EQ(frame.height, 375);
    struct Pixel {
        const char* what;
        int x, y;
        uint8_t colour;
    } const pixels[] = {
        {"ceiling", 300, 10, 25},
        {"floor", 300, 370, 25},
        {"door ahead", 300, 187, 251},
        {"door ahead, higher", 300, 150, 248},
        {"blue stone, left", 20, 187, 31},
        {"blue stone, right", 590, 187, 153},
        {"left jamb", 225, 187, 249},
        {"right jamb", 377, 187, 247},
        {"dead guard, hair", 330, 270, 207},
        {"dead guard, uniform", 300, 275, 159},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(frame.at(p.x, p.y), p.colour) << p.what;
    // wallHit tells which cell the ray of a screen column stopped at.
    EXPECT_EQ(renderer.wallHit(300), (ViewCell{32, 57})) << "the door";
    EXPECT_EQ(renderer.wallHit(225), (ViewCell{32, 56})) << "the jamb above it";
    EXPECT_EQ(renderer.wallHit(377), (ViewCell{32, 58})) << "the jamb below it";
}

TEST(ViewRenderer, FixedColoursStandForWhatIsMissing) {
    struct Case {
        const char* what;
        uint16_t code; // put in the cell ahead (0: none)
        int angle;     // 0 looks east at the cell's west face, 90 north at its south face
        bool wallsLoaded;
        uint8_t colour; // at the screen centre
    } const cases[] = {
        {"nothing up to the map edge, east", 0, 0, true, 32},
        {"nothing up to the map edge, north", 0, 90, true, 32},
        {"wall texture beyond the loaded ones, east/west face", 63, 0, true, 96},
        {"wall texture beyond the loaded ones, north/south face", 63, 90, true, 98},
        {"no wall textures loaded", 1, 0, false, 96},
        {"a loaded wall", 2, 0, true, viewtest::kWallColourBase + 3},
        {"door 92 with texture -1: the last wall texture", 92, 0, true,
         viewtest::kWallColourBase + 11},
        {"door 91 with texture -8", 91, 90, true, viewtest::kWallColourBase + 4},
        {"door code of a kind beyond the door table", 0xBF, 0, true, 120},
        {"door code of a kind beyond the door table, north", 0xBF, 90, true, 122},
    };
    for (const Case& c : cases) {
        TinyLevel t(12);
        if (!c.wallsLoaded)
            t.doc.pageFile.free(PageKind::Walls);
        // The cell three ahead: (33, 30) looking east, or (30, 27) looking north, where y grows
        // southwards.
        const int x = c.angle == 0 ? 33 : 30, y = c.angle == 0 ? 30 : 27;
        if (c.code)
            t.cell(0, x, y) = c.code;
        ViewState view = viewAt(30.5, 30.5, c.angle);
        // The level holds 12 textures, so +11 is the last. East/west and north/south faces get
        // different fixed colours, such as 96 and 98, or 120 and 122.
        EXPECT_EQ(t.render(view).at(300, 187), c.colour) << c.what;
    }
}

// The low byte is the floor number and the high byte the ceiling number. For example, 0x2A07 in
// colours mode gives floor 7 and ceiling 42.
TEST(ViewRenderer, PlaneFloorsAndCeilingsAndTheSingleTextures) {
    // The row above the bottom one shows the floor 1.1 cells ahead: cell (11, 10) from (10.5,
    // 10.5) looking east; the row below the top one the ceiling above it.
    struct Case {
        const char* what;
        FloorCeilingMode mode;
        uint16_t value; // plane 2 of cell (11, 10), or the floor/ceiling word at (0, 0)
        uint8_t floor, ceiling;
    } const cases[] = {
        {"plane textures", FloorCeilingMode::PlaneTextures, 0x0403, 103, 104},
        {"plane texture 255 leaves the background", FloorCeilingMode::PlaneTextures, 0xFFFF, 25,
         25},
        {"plane textures beyond the walls", FloorCeilingMode::PlaneTextures, 0xC8C9, 183, 183},
        {"colours", FloorCeilingMode::Colours, 0x2A07, 7, 42},
        {"single textures", FloorCeilingMode::SingleTextures, 0x0506, 106, 105},
        {"single textures beyond the walls", FloorCeilingMode::SingleTextures, 0x0564, 183, 105},
        {"none", FloorCeilingMode::None, 0x0506, 25, 25},
    };
    for (const Case& c : cases) {
        TinyLevel t(12);
        t.enableThirdPlane();
        // Plane textures come from plane 2 of the cell. The other modes read the word in cell (0,
        // 0).
        if (c.mode == FloorCeilingMode::PlaneTextures)
            t.cell(2, 11, 10) = c.value;
        else
            t.cell(0, 0, 0) = c.value;
        ViewState view = viewAt(10.5, 10.5, 0);
        view.floorCeiling = c.mode;
        const IndexedImage& frame = t.render(view);
        EXPECT_EQ(frame.at(300, 373), c.floor) << c.what;
        EXPECT_EQ(frame.at(300, 1), c.ceiling) << c.what;
    }
}

TEST(ViewRenderer, HoverStripesKeepTheirSpacingWith128TexelTextures) {
    // Solid textures of 64 or 128 texels must give the same picture, stripes and all, so the
    // stripe spacing follows cells, not texels.
    auto frameWith = [](int side, bool hover) {
        TinyLevel t;
        t.setWalls(viewtest::solidWalls(12, side));
        t.wallColumn(33, 3);
        ViewState view = viewAt(30.3, 30.5, 20);
        if (hover)
            view.hoveredWall = ViewCell{33, 29};
        return t.render(view);
    };
    const IndexedImage low = frameWith(64, true), high = frameWith(128, true);
    EXPECT_TRUE(TinyLevel::shows(low, kHoverStripeColour));
    EXPECT_EQ(low, high);
    EXPECT_FALSE(TinyLevel::shows(frameWith(64, false), kHoverStripeColour));
    EXPECT_EQ(frameWith(64, false), frameWith(128, false));
}

TEST(ViewRenderer, EnemiesAreShownUpToTheDifficultyFilter) {
    constexpr uint16_t kGuard = 200;
    constexpr uint16_t kSprite = 4;
    struct Case {
        int category, filter;
        bool shown;
    } const cases[] = {{4, 3, false}, {4, 4, true}, {1, 1, true}, {3, 1, false}};
    for (const Case& c : cases) {
        TinyLevel t;
        t.doc.vocabulary.defineObject(kGuard, kSprite, uint8_t(ObjectType::Enemy), 2,
                                      uint8_t(c.category));
        t.cell(1, 33, 30) = kGuard;
        ViewState view = viewAt(30.5, 30.5, 0);
        view.difficulty = c.filter;
        // Facing west towards the viewer: the front view, sprite number unchanged.
        EXPECT_EQ(t.render(view).at(300, 187) == viewtest::kSpriteColourBase + kSprite, c.shown)
            << "category " << c.category << ", filter " << c.filter;
    }
}

TEST(ViewRenderer, TurningPointArrowsPointTheirWay) {
    // Seen from the west: an arrow pointing north has its tip to the left of the centre
    // column, one pointing south to the right, one pointing east on both sides alike.
    struct Case {
        uint16_t code;
        int leftOfCentre, rightOfCentre; // columns of arrow colour, compared
    };
    auto extent = [](uint16_t code, int& left, int& right) {
        TinyLevel t;
        t.doc.vocabulary.defineObject(code, 0, uint8_t(ObjectType::TurningPoint), 0, 0);
        t.cell(1, 32, 30) = code;
        ViewState view = viewAt(30.5, 30.5, 0);
        const IndexedImage& frame = t.render(view);
        // Right starts at -1, so a frame without arrow colour fails the check after the first
        // call.
        left = 600, right = -1;
        for (int y = 0; y < 375; ++y)
            for (int x = 0; x < 600; ++x)
                if (frame.at(x, y) == kArrowColour) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
    };
    int left, right;
    // Code 92 points north, 96 south and 90 east, as seen from the west.
    extent(92, left, right);
    ASSERT_GE(right, 0) << "no arrow drawn";
    EXPECT_LT(left, 250);
    EXPECT_LE(right, 302);
    extent(96, left, right);
    EXPECT_GE(left, 298);
    EXPECT_GT(right, 350);
    extent(90, left, right);
    // An arrow pointing east reaches as far left as right of the centre, within 2 columns.
    EXPECT_LE(std::abs((300 - left) - (right - 300)), 2);

    TinyLevel hidden;
    hidden.doc.vocabulary.defineObject(92, 0, uint8_t(ObjectType::TurningPoint), 0, 0);
    hidden.cell(1, 32, 30) = 92;
    ViewState view = viewAt(30.5, 30.5, 0);
    // Hiding direction marks removes every arrow pixel.
    view.hideDirectionMarks = true;
    EXPECT_FALSE(TinyLevel::shows(hidden.render(view), kArrowColour));
}

TEST(ViewRenderer, NumbersBeyondTheLoadedDataAreNeverRead) {
    // Each case draws a whole frame; under AddressSanitizer a read outside fails it.
    struct Case {
        const char* what;
        void (*set)(TinyLevel&, ViewState&);
        // The set function changes the level and view before rendering. A centre of 0 skips the
        // colour check and only the safe read matters.
        uint8_t centre; // at the screen centre, 0 for any
    } const cases[] = {
        {"statics, bosses and enemies with sprite numbers beyond the sprites",
         [](TinyLevel& t, ViewState&) {
             t.doc.vocabulary.defineObject(23, 9999, uint8_t(ObjectType::Static), 0, 0);
             t.doc.vocabulary.defineObject(24, 65535, uint8_t(ObjectType::Boss), 0, 0);
             t.doc.vocabulary.defineObject(25, 19, uint8_t(ObjectType::Enemy), 3, 1);
             t.cell(1, 32, 30) = 23;
             t.cell(1, 33, 30) = 24;
             t.cell(1, 34, 30) = 25;
         },
         kMapEdgeColour},
        {"a sprite slot without data",
         [](TinyLevel& t, ViewState&) {
             t.doc.pageFile.sprites.images[3].clear();
             t.doc.vocabulary.defineObject(23, 3, uint8_t(ObjectType::Static), 0, 0);
             t.cell(1, 32, 30) = 23;
         },
         kMapEdgeColour},
        {"no sprites at all",
         [](TinyLevel& t, ViewState&) {
             t.setSprites(SpriteSet{});
             t.doc.vocabulary.defineObject(23, 0, uint8_t(ObjectType::Static), 0, 0);
             t.cell(1, 32, 30) = 23;
         },
         kMapEdgeColour},
        {"plane-0 codes above 63 that are neither doors nor floors",
         [](TinyLevel& t, ViewState&) {
             t.wallColumn(34, 0x7F);
             t.wallColumn(35, 0xFF);
             t.wallColumn(36, 0x1234);
         },
         96},
        {"a jamb beside a door kind beyond the door table",
         [](TinyLevel& t, ViewState& view) {
             t.doc.vocabulary.doors.clear();
             t.doc.vocabulary.doors.add({90, -1, true, 0, 1000});
             t.wallColumn(34, 1);
             t.cell(0, 34, 30) = 90;
             // Moving a quarter cell south and turning 30 degrees makes the rays meet the jamb
             // beside the door.
             view.y = 31 * kCellUnit + 0x4000;
             view.angle = 30;
         },
         0},
        {"floor and ceiling numbers beyond the walls, floor symbols",
         [](TinyLevel& t, ViewState& view) {
             t.enableThirdPlane();
             for (uint16_t& code : t.doc.maps.plane(0, 2))
                 code = 0xFEFE;
             view.floorCeiling = FloorCeilingMode::PlaneTextures;
             view.showFloorSymbols = true;
             t.cell(0, 32, 31) = 0xFFFF;
         },
         32},
        {"a position beyond the map edge and an angle out of range",
         [](TinyLevel& t, ViewState& view) {
             // A position five cells west of the map and past its south edge, with angle 725, must
             // still draw without out-of-range reads.
             view.x = -5 * kCellUnit;
             view.y = 70 * kCellUnit;
             view.angle = 725;
             view.hoveredFloor = ViewCell{0, 63};
         },
         0},
    };
    for (const Case& c : cases) {
        TinyLevel t;
        ViewState view = viewAt(30.5, 30.5, 0);
        c.set(t, view);
        const IndexedImage& frame = t.render(view);
        if (c.centre) {
            EXPECT_EQ(frame.at(300, 187), c.centre) << c.what;
        }
    }
}

TEST(ViewRenderer, WithoutMapsOnlyTheBackgroundIsDrawn) {
    TinyLevel t;
    t.doc.setLoaded(DataKind::Maps, false);
    ViewState view = viewAt(30.5, 30.5, 0);
    view.floorCeiling = FloorCeilingMode::Colours;
    const IndexedImage& frame = t.render(view);
    EXPECT_EQ(frame.at(300, 100), kViewBackgroundColour);
    // With no maps the cells count as open, so the rays reach the map edge.
    EXPECT_EQ(frame.at(300, 187), kMapEdgeColour) << "open space up to the edge";
    EXPECT_EQ(frame.at(300, 300), kViewBackgroundColour);
}

TEST(ViewRenderer, PlaneTexelsAreTheRowCastingsExactSamples) {
    // Every floor and ceiling pixel against the row casting done the long way: each sample
    // X0 + i * SX / 300 kept as a whole part and a remainder in 1/300, with patterned
    // textures so that a sample one texel off shows.
    struct Case {
        double x, y;
        int angle, side;
    } const cases[] = {{30.5, 30.5, 0, 64},    {12.25, 50.8, 37, 64}, {40.1, 7.9, 90, 64},
                       {5.3, 5.7, 181, 64},    {60.2, 33.3, 269, 64}, {31.0, 31.0, 359, 64},
                       {20.7, 44.4, 123, 128}, {50.5, 10.2, 300, 128}};
    for (const Case& c : cases) {
        TinyLevel t;
        // The 12 textures get distinct patterns per texture, row and column, so a sample one texel
        // off gives a different colour.
        const int side = c.side, count = 12;
        WallSet walls = viewtest::solidWalls(count, side);
        for (int i = 0; i < count; ++i)
            for (int b = 0; b < side * side; ++b)
                walls.block[size_t(i * side * side + b)] =
                    uint8_t((b / side) * 7 + (b % side) * 13 + i * 31);
        t.setWalls(walls);
        t.enableThirdPlane();
        // Plane 2 mixes floor number 0xFF, which leaves the background, with all 12 ceiling
        // numbers.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                t.cell(2, x, y) = uint16_t(((x * 3 + y) % 13 == 12 ? 0xFF : (x * 3 + y) % 13) |
                                           ((x + y * 5) % count) << 8);
        ViewState view = viewAt(c.x, c.y, c.angle);
        view.floorCeiling = FloorCeilingMode::PlaneTextures;
        const IndexedImage& frame = t.render(view);

        // The check uses the renderer's own sine and cosine tables, so it matches its integer
        // results exactly.
        const ViewTables& tables = viewTables();
        const int64_t sin = tables.sin(c.angle), cos = tables.cos(c.angle);
        // Positions are scaled by 32, so a cell is 2^21 units. Shifting by 15 then leaves 64
        // texels per cell, and shifting by 14 leaves 128.
        const int shift = side == 128 ? 14 : 15;
        std::span<const uint16_t> plane = t.doc.maps.plane(0, 2);
        int compared = 0, wrong = 0;
        // Row r below the centre is floor and row r above it is ceiling. Rows 0, 1, 373 and 374
        // are not compared.
        for (int r = 187; r >= 2; --r) {
            // The distance to the floor seen in a row falls as 1 / r, so rows near the horizon
            // look far.
            const int64_t d = int64_t(419840) * 1024 / r;
            const int64_t w = (d * 0xB9FF) >> 16;
            // sx and sy cover the half width of the row on the floor. Starting half a width to the
            // left, the 600 columns step through twice that.
            const int64_t sx = (w * sin) >> 16, sy = (w * cos) >> 16;
            int64_t x = int64_t(view.x) * 32 + ((d * cos) >> 16) - sx;
            int64_t y = int64_t(view.y) * 32 - ((d * sin) >> 16) - sy;
            // Whole steps and remainders in 1/300, the remainders kept in 0..299.
            const int64_t qx = sx >= 0 ? sx / 300 : -((-sx + 299) / 300), rx = sx - 300 * qx;
            const int64_t qy = sy >= 0 ? sy / 300 : -((-sy + 299) / 300), ry = sy - 300 * qy;
            int64_t ex = 0, ey = 0;
            for (int i = 0; i < 600; ++i) {
                // Plane 2 is indexed by the cell, wrapped into 0 to 63.
                const uint16_t value = plane[size_t((y >> 21) & 63) * 64 + size_t((x >> 21) & 63)];
                const int64_t xt = (x >> shift) & (side - 1), yt = (y >> shift) & (side - 1);
                const uint8_t floorNumber = uint8_t(value & 0xFF),
                              ceilingNumber = uint8_t(value >> 8);
                // Floor number 0xFF and pixels covered by a wall slice are skipped. The renderer
                // leaves those as they are.
                if (floorNumber != 0xFF && !t.renderer.overWallSlice(i, 187 + r)) {
                    // Texels are stored column by column: x times side, plus y.
                    const uint8_t want =
                        walls.block[size_t(floorNumber * side * side + xt * side + yt)];
                    ++compared;
                    wrong += frame.at(i, 187 + r) != want;
                }
                if (!t.renderer.overWallSlice(i, 187 - r)) {
                    // The ceiling is mirrored across the texture's x.
                    const uint8_t want = walls.block[size_t(ceilingNumber * side * side +
                                                            (side - 1 - xt) * side + yt)];
                    ++compared;
                    wrong += frame.at(i, 187 - r) != want;
                }
                x += qx;
                y += qy;
                // Remainders add up in 1/300 steps and carry one unit each time they reach 300,
                // giving the exact sample i * SX / 300.
                if ((ex += rx) >= 300)
                    ex -= 300, ++x;
                if ((ey += ry) >= 300)
                    ey -= 300, ++y;
            }
        }
        // Many samples must be compared, so a frame of mostly wall cannot pass by accident.
        EXPECT_GT(compared, 100000) << c.x << ", " << c.y << ", " << c.angle;
        EXPECT_EQ(wrong, 0) << c.x << ", " << c.y << ", " << c.angle << ", " << side;
    }
}

TEST(ViewRenderer, FloorSymbolsShowEachCellsSymbolOnTheFloor) {
    struct Case {
        uint16_t code; // of cell (11, 10), 1.1 cells ahead
        uint8_t colour;
    } const cases[] = {{viewtest::kFloorCode, 77}, {0, 0}, {107, 78}, {2000, 79}};
    for (const Case& c : cases) {
        TinyLevel t;
        t.doc.vocabulary.floors.insert(2000); // a floor code beyond the symbols: the last one
        for (auto [symbol, rgb] : {std::pair{108, 0x7C00}, {107, 0x03E0}, {511, 0x001F}})
            for (int dy = 0; dy < kSymbolSize; ++dy)
                for (int dx = 0; dx < kSymbolSize; ++dx)
                    t.doc.symbols.set(SymbolImage::symbolLeft(symbol) + dx,
                                      SymbolImage::symbolTop(symbol) + dy, uint16_t(rgb));
        // These entries map each symbol's RGB to the palette index the frame should hold.
        t.colours[0x7C00] = 77;
        t.colours[0x03E0] = 78;
        t.colours[0x001F] = 79;
        t.cell(0, 11, 10) = c.code;
        ViewState view = viewAt(10.5, 10.5, 0);
        view.showFloorSymbols = true;
        const IndexedImage& frame = t.render(view);
        EXPECT_EQ(frame.at(300, 373), c.colour) << c.code;
        EXPECT_EQ(frame.at(300, 1), kViewBackgroundColour) << "the ceiling stays";
    }
}

TEST(ViewLevel, DoorsMakeJambsOfWallsOnlyAndObjectsFollowTheirTypes) {
    TinyLevel t;
    // Vertical door 90 at (10, 10): a wall above, another door below.
    t.cell(0, 10, 9) = 1;
    t.cell(0, 10, 10) = 90;
    t.cell(0, 10, 11) = 90;
    // Horizontal door 91 at (20, 20): open floor to the left, a wall to the right.
    t.cell(0, 20, 20) = 91;
    t.cell(0, 21, 20) = 2;
    t.cell(1, 21, 20) = 98; // a pushwall marker on that wall
    t.doc.vocabulary.defineObject(19, 0, uint8_t(ObjectType::PlayerStart), 3, 0);
    t.cell(1, 5, 6) = 19;
    t.cell(1, 7, 6) = 19; // a second start is drawn but not taken
    ViewState view;
    t.rebuild(view);
    // A wall beside a door becomes a jamb. A neighbour that is a door or open floor is left alone.
    EXPECT_EQ(t.level.cell(10, 9), kCellJambBit | 1);
    EXPECT_EQ(t.level.cell(10, 10), kCellDoorBit | 0);
    EXPECT_EQ(t.level.cell(10, 11), kCellDoorBit | 0) << "a door beside a door stays a door";
    EXPECT_EQ(t.level.cell(19, 20), 0) << "open floor beside a door stays open";
    EXPECT_EQ(t.level.cell(20, 20), kCellDoorBit | 1);
    // A pushwall marker on wall 2 turns that cell into a pushwall keeping wall number 2.
    EXPECT_EQ(t.level.cell(21, 20), kCellPushwallBits | 2);
    // Only the first player start found sets the view. Its direction value 3 gives angle 270, yet
    // both starts are kept as actors.
    EXPECT_EQ(view.x, 5 * kCellUnit + 0x8000);
    EXPECT_EQ(view.y, 6 * kCellUnit + 0x8000);
    EXPECT_EQ(view.angle, 270);
    EXPECT_EQ(t.level.actors().size(), 2u);
    // Without a start the view stays where it was.
    t.cell(1, 5, 6) = t.cell(1, 7, 6) = 0;
    ViewState fresh;
    t.rebuild(fresh);
    // A fresh view keeps its own default position and waits for a start.
    EXPECT_EQ(fresh.x, 0x1D3BE5);
    EXPECT_TRUE(fresh.waitingForStart);
}
