// The drawing tools on bare planes: what each gesture writes, that it is one step, and the
// rules at the edges (fill regions and split bytes, the selection's half-open ends, paste
// clipping, the Goto 3D second, Escape and tool changes in the middle of a drag).
#include "common/prompter.h"
#include "level/map_tools.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Writes straight into the planes and remembers the steps.
struct PlaneSink : MapEditSink {
    // References to the fixture's planes, so every tool write lands where cellsWith, wall() and
    // object() read.
    std::vector<uint16_t>& walls;
    std::vector<uint16_t>& objects;
    // Names of the begun steps in order; open is true between beginStep and endStep, so a test can
    // see that a gesture closed its step.
    std::vector<std::string> steps;
    // Counts every write, also one that stores the value the cell already holds.
    int writes = 0;
    bool open = false;
    PlaneSink(std::vector<uint16_t>& w, std::vector<uint16_t>& o) : walls(w), objects(o) {}
    void beginStep(const std::string& name) override {
        steps.push_back(name);
        open = true;
    }
    void write(MapLayer layer, int x, int y, uint16_t word) override {
        // A write outside 64 x 64 fails the test right here, which is how the clipping tests catch
        // writes beyond the map.
        EXPECT_TRUE(insideMap(x, y));
        (layer == MapLayer::Walls ? walls : objects)[cellIndex(x, y)] = word;
        ++writes;
    }
    void flush() override {}
    void endStep() override { open = false; }
};

// Keeps every observer callback in order so a test can read what the tools reported.
struct Reports : MapToolObserver {
    std::vector<CellReport> hovers, picks;
    std::vector<MapCell> gotos;
    std::vector<PenMode> modes;
    void hover(const CellReport& r) override { hovers.push_back(r); }
    void picked(const CellReport& r, bool) override { picks.push_back(r); }
    void gotoIn3D(int x, int y) override { gotos.push_back({x, y}); }
    void penModeChanged(PenMode mode) override { modes.push_back(mode); }
};

// The tools read the planes handed to setPlanes and write only through the sink, which changes
// these same vectors.
struct Fixture {
    TileVocabulary vocabulary;
    std::vector<uint16_t> walls = std::vector<uint16_t>(4096, 0);
    std::vector<uint16_t> objects = std::vector<uint16_t>(4096, 0);
    PlaneSink sink{walls, objects};
    Reports reports;
    LevelMapTools tools{vocabulary};
    // A fixed clock for press and move; only the Goto 3D test moves it forward.
    uint64_t now = 100000;

    Fixture() {
        tools.setSink(&sink);
        tools.setObserver(&reports);
        tools.setPlanes(walls, objects);
        // Left pen wall 1, right pen wall 2, both with object 0; the tests read a wall of 1 as
        // drawn with the left button and 2 as drawn with the right.
        tools.setPens({1, 0}, {2, 0});
    }
    // A click is a press and a release on one cell with no move, whereas drag makes one single
    // move, so the tools must fill in every cell between its two ends.
    void click(int x, int y, MouseButton button = MouseButton::Left) {
        tools.press(button, MapCell{x, y}, now);
        tools.release(button);
    }
    void drag(MapCell from, MapCell to, MouseButton button = MouseButton::Left) {
        tools.press(button, from, now);
        tools.move(to, now);
        tools.release(button);
    }
    std::set<std::pair<int, int>> cellsWith(const std::vector<uint16_t>& plane,
                                            uint16_t code) const {
        std::set<std::pair<int, int>> cells;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (plane[cellIndex(x, y)] == code)
                    cells.insert({x, y});
        return cells;
    }
    uint16_t& wall(int x, int y) { return walls[cellIndex(x, y)]; }
    uint16_t& object(int x, int y) { return objects[cellIndex(x, y)]; }
};

} // namespace

// From (10, 10) to (20, 12) the line runs 10 columns and 2 rows, so each column gets one cell and
// y steps up at x 15 and again at x 20: 11 cells.
TEST(MapTools, PenLineWritesTheSteppedCellsAsOneStep) {
    Fixture f;
    f.drag({10, 10}, {20, 12});
    const std::set<std::pair<int, int>> expected = {{10, 10}, {11, 10}, {12, 10}, {13, 10},
                                                    {14, 10}, {15, 11}, {16, 11}, {17, 11},
                                                    {18, 11}, {19, 11}, {20, 12}};
    EXPECT_EQ(f.cellsWith(f.walls, 1), expected);
    // The whole drag is one step named "Pen", closed again on release.
    EXPECT_EQ(f.sink.steps, std::vector<std::string>{"Pen"});
    EXPECT_FALSE(f.sink.open);
    ASSERT_FALSE(f.reports.hovers.empty());
    EXPECT_EQ(f.reports.hovers.back().first, 20);
    EXPECT_EQ(f.reports.hovers.back().wallCode, 1);

    // The right button draws its own pen; with both held the left pen wins.
    f.drag({0, 30}, {3, 30}, MouseButton::Right);
    EXPECT_EQ(f.wall(3, 30), 2);
    // Right pressed first, then left: the move paints with the left pen, 1.
    f.tools.press(MouseButton::Right, MapCell{0, 40}, f.now);
    f.tools.press(MouseButton::Left, MapCell{0, 40}, f.now);
    f.tools.move({2, 40}, f.now);
    EXPECT_EQ(f.wall(2, 40), 1);
}

// Each move jumps far across the map; every cell between two successive points must still be
// written.
TEST(MapTools, AFastPenLineAcrossTheMapLeavesNoGaps) {
    Fixture f;
    f.tools.press(MouseButton::Left, MapCell{0, 0}, f.now);
    f.tools.move({63, 40}, f.now);
    f.tools.move({5, 63}, f.now);
    f.tools.move({80, -30}, f.now); // beyond the edges: nothing outside is written
    f.tools.release(MouseButton::Left);
    // The first segment rises 40 rows over 63 columns, so y never exceeds x: each column 0..63
    // needs a pen cell with y <= x in rows 0..40.
    for (int x = 0; x <= 63; ++x) {
        int count = 0;
        for (int y = 0; y <= 40; ++y)
            count += f.wall(x, y) == 1 && y <= x; // first segment: y = x * 40 / 63
        EXPECT_GE(count, 1) << x;
    }
    // Neighbouring cells of the second segment touch (no hole between them).
    int previous = -1;
    // The second segment spans 58 columns over 23 rows, about 2.5 columns a row, so each row must
    // hold a pen cell within 3 columns of the previous row's.
    for (int y = 40; y <= 63; ++y) {
        int found = -1;
        for (int x = 0; x < 64; ++x)
            if (f.wall(x, y) == 1 && (previous < 0 || std::abs(x - previous) <= 3))
                found = x;
        EXPECT_GE(found, 0) << y;
        previous = found;
    }
}

// The seed is always (10, 10), inside the room; each case gives the plane, split and pens, how
// many room cells end up changed, and whether a step with writes results.
TEST(MapTools, FillRules) {
    struct Case {
        const char* what;
        EditPlane plane;
        SplitMode split;
        uint16_t wallPen, objectPen;
        int expectedCells; // written in the 4 x 4 room
        bool anyStep;
    };
    // A 4 x 4 room of wall 0x0500 framed by wall 0x0501 (same high byte, other low byte); two of
    // its cells hold object 7, one holds object 9.
    const Case cases[] = {
        {"walls", EditPlane::Walls, SplitMode::Whole, 3, 0, 16, true},
        {"same value", EditPlane::Walls, SplitMode::Whole, 0x0500, 0, 0, false},
        // 13 cells more, with the two that held it already.
        {"objects: seed object only", EditPlane::Objects, SplitMode::Whole, 0, 7, 15, true},
        {"objects: seed already new", EditPlane::Objects, SplitMode::Whole, 0, 0, 0, false},
        {"bottom byte", EditPlane::Walls, SplitMode::Bottom, 0x0203, 0, 16, true},
        {"bottom same byte", EditPlane::Walls, SplitMode::Bottom, 0x0900, 0, 0, false},
        {"top byte spreads over the frame", EditPlane::Walls, SplitMode::Top, 0x0004, 0, 16, true},
    };
    // A pen equal to what the fill compares (the whole word, the seed's low byte in Bottom, or the
    // seed's object) writes nothing and begins no step. In Top the pen's low byte goes into the
    // high byte, so 0x0004 turns 0x0500 into 0x0400 and the ring's 0x0501 into 0x0401; the ring
    // shares high byte 05, so the fill crosses it and stops at zero cells.
    for (const Case& c : cases) {
        Fixture f;
        // Columns and rows 9..14: the ring at 9 and 14 holds 0x0501 and the 4 x 4 inside, 10..13,
        // holds 0x0500; all other cells stay 0.
        for (int y = 9; y <= 14; ++y)
            for (int x = 9; x <= 14; ++x)
                f.wall(x, y) = (x == 9 || x == 14 || y == 9 || y == 14) ? 0x0501 : 0x0500;
        f.object(12, 12) = 7;
        f.object(13, 13) = 7;
        f.object(11, 12) = 9;
        f.tools.setPenMode(PenMode::Fill);
        f.tools.setEditPlane(c.plane);
        f.tools.setSplit(c.split);
        f.tools.setPens({c.wallPen, c.objectPen}, {});
        const std::vector<uint16_t> before = f.walls;
        f.click(10, 10);
        // For walls any change from 0x0500 counts; for objects a cell counts when it holds the
        // non-zero pen.
        int changed = 0;
        for (int y = 10; y <= 13; ++y)
            for (int x = 10; x <= 13; ++x)
                changed += c.plane == EditPlane::Walls
                               ? f.wall(x, y) != 0x0500
                               : f.object(x, y) == c.objectPen && f.object(x, y) != 0;
        // Recounted over the whole plane so the two cells that already held 7 are included: 13
        // written plus 2 gives 15, the room's 16 minus the cell with 9.
        if (c.plane == EditPlane::Objects && c.objectPen != 0)
            changed = int(f.cellsWith(f.objects, c.objectPen).size());
        EXPECT_EQ(changed, c.expectedCells) << c.what;
        // A step counts only if one was begun and at least one word was written.
        EXPECT_EQ(!f.sink.steps.empty() && f.sink.writes > 0, c.anyStep) << c.what;
        if (c.split == SplitMode::Bottom && c.anyStep) {
            EXPECT_EQ(f.wall(10, 10), 0x0503) << c.what; // the high byte stays
            EXPECT_EQ(f.wall(9, 9), 0x0501) << c.what;   // another low byte: not reached
        }
        if (c.split == SplitMode::Top && c.anyStep) {
            EXPECT_EQ(f.wall(10, 10), 0x0400) << c.what;
            EXPECT_EQ(f.wall(9, 9), 0x0401) << c.what; // the frame shares the high byte
            // (8, 8) has high byte 0, not the seed's 05, so the Top fill stops there.
            EXPECT_EQ(f.wall(8, 8), 0) << c.what;
        }
        if (c.plane == EditPlane::Objects && c.anyStep) {
            EXPECT_EQ(f.object(11, 12), 9) << c.what; // another object stops the fill
            EXPECT_EQ(f.object(9, 9), 0) << c.what;   // and so does another wall
        }
        // A case without a step must leave the wall plane word for word as it was.
        if (!c.anyStep) {
            EXPECT_EQ(f.walls, before) << c.what;
        }
    }
}

// One click on an all-zero plane reaches all 64 x 64 = 4096 cells within a single "Fill" step.
TEST(MapTools, FillOfAWholeEmptyPlaneNeedsNoRecursion) {
    Fixture f;
    f.tools.setPenMode(PenMode::Fill);
    f.click(31, 17);
    EXPECT_EQ(f.cellsWith(f.walls, 1).size(), 4096u);
    EXPECT_EQ(f.sink.steps, std::vector<std::string>{"Fill"});
    f.click(0, 0); // a plane full of that one value: nothing
    // Still one step: a fill that would write nothing begins none.
    EXPECT_EQ(f.sink.steps.size(), 1u);
}

// The press at (5, 4) and the move to (2, 2) only set up the drag; cells are written on release.
TEST(MapTools, RectangleFillsOnReleaseAndEscapeCancels) {
    Fixture f;
    f.tools.setPenMode(PenMode::Rectangle);
    f.tools.press(MouseButton::Left, MapCell{5, 4}, f.now);
    f.tools.move({2, 2}, f.now);
    EXPECT_TRUE(f.tools.rectangleDrag().active);
    EXPECT_EQ(f.sink.writes, 0);
    f.tools.release(MouseButton::Left);
    // Both corners count: columns 2..5 and rows 2..4 give 4 x 3 = 12 cells.
    EXPECT_EQ(f.cellsWith(f.walls, 1).size(), 12u);
    EXPECT_EQ(f.wall(2, 2), 1);
    EXPECT_EQ(f.wall(5, 4), 1);
    EXPECT_EQ(f.sink.steps, std::vector<std::string>{"Rectangle"});

    // Escape, a change of tool or of edit plane in the middle: nothing is written.
    for (int way = 0; way < 3; ++way) {
        // way 0 is Escape, 1 a change of pen mode, 2 a change of edit plane; the later move and
        // release must not bring the drag back.
        Fixture g;
        g.tools.setPenMode(PenMode::Rectangle);
        g.tools.press(MouseButton::Right, MapCell{60, 60}, g.now);
        g.tools.move({70, 70}, g.now);
        if (way == 0)
            g.tools.escape();
        else if (way == 1)
            g.tools.setPenMode(PenMode::Pen);
        else
            g.tools.setEditPlane(EditPlane::Objects);
        g.tools.move({62, 62}, g.now);
        g.tools.release(MouseButton::Right);
        EXPECT_FALSE(g.tools.rectangleDrag().active) << way;
        EXPECT_EQ(g.sink.writes, 0) << way;
    }

    // Objects; the corner beyond the map is clipped.
    Fixture h;
    h.tools.setPenMode(PenMode::Rectangle);
    h.tools.setEditPlane(EditPlane::Objects);
    h.tools.setPens({0, 40}, {});
    h.tools.press(MouseButton::Left, MapCell{62, 62}, h.now);
    h.tools.move({90, 90}, h.now);
    h.tools.release(MouseButton::Left);
    // Clipped to columns and rows 62..63: 2 x 2 = 4 cells and exactly 4 writes, so the wall plane
    // got none.
    EXPECT_EQ(h.cellsWith(h.objects, 40).size(), 4u);
    EXPECT_EQ(h.sink.writes, 4);
}

// From (10, 10) back to (5, 5) the start column and row are left out (5..9), while forward from
// (5, 5) both ends count (5..10); each axis is judged on its own and the far end is clamped to 63.
// CellRect reads as x, y, width, height.
TEST(MapTools, SelectionIsHalfOpenTowardsTheStart) {
    struct Case {
        MapCell from, to;
        CellRect expected;
    };
    const Case cases[] = {
        {{10, 10}, {5, 5}, {5, 5, 5, 5}},     // 5..9
        {{5, 5}, {10, 10}, {5, 5, 6, 6}},     // 5..10
        {{10, 5}, {5, 10}, {5, 5, 5, 6}},     // left and down
        {{60, 60}, {99, 99}, {60, 60, 4, 4}}, // clamped at the edge
        {{7, 7}, {7, 7}, {7, 7, 1, 1}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.tools.setPenMode(PenMode::RectSelect);
        f.drag(c.from, c.to);
        EXPECT_EQ(f.tools.selection().rect(), c.expected) << c.from.x << "->" << c.to.x;
        EXPECT_EQ(f.sink.writes, 0);
    }
    // A plain click makes no selection, although a drag that ends on its own start cell gives 1 x
    // 1.
    Fixture press;
    press.tools.setPenMode(PenMode::RectSelect);
    press.click(3, 3);
    EXPECT_FALSE(press.tools.selection().nonEmpty());
}

// A 10 x 10 block placed at (60, 60) keeps only columns and rows 60..63: 16 cells in each plane.
TEST(MapTools, PasteIsClippedToTheMapAndEndsInRectangleSelection) {
    Fixture f;
    MapBlock block;
    block.width = block.height = 10;
    block.walls.assign(100, 4);
    block.objects.assign(100, 5);
    f.tools.setSplit(SplitMode::Bottom); // the paste ignores it
    // Bottom would keep the high byte 07 here; the paste writes the whole word 4.
    f.wall(61, 61) = 0x0700;
    ASSERT_TRUE(f.tools.enterPasteMode(block));
    EXPECT_EQ(f.tools.penMode(), PenMode::PasteFloat);
    f.tools.move({58, 58}, f.now);
    // A move only shifts the float cell; nothing is written before the click.
    EXPECT_EQ(f.tools.pasteFloatCell(), (MapCell{58, 58}));
    f.click(60, 60);
    EXPECT_EQ(f.cellsWith(f.walls, 4).size(), 16u);
    EXPECT_EQ(f.cellsWith(f.objects, 5).size(), 16u);
    EXPECT_EQ(f.wall(61, 61), 4);
    EXPECT_EQ(f.sink.steps, std::vector<std::string>{"Paste"});
    EXPECT_EQ(f.tools.penMode(), PenMode::RectSelect);
    // Only the switch after placing is reported; entering paste mode added nothing to the
    // observer's list.
    EXPECT_EQ(f.reports.modes, std::vector<PenMode>{PenMode::RectSelect});

    // A block larger than the map is cropped; choosing another tool drops it unplaced.
    Fixture g;
    // 70 x 70 is cut to the map's 64 columns.
    MapBlock huge;
    huge.width = huge.height = 70;
    huge.walls.assign(4900, 4);
    huge.objects.assign(4900, 0);
    ASSERT_TRUE(g.tools.enterPasteMode(huge));
    EXPECT_EQ(g.tools.pasteBlock().width, 64);
    g.tools.setPenMode(PenMode::Pen);
    EXPECT_FALSE(g.tools.pasting());
    EXPECT_EQ(g.sink.writes, 0);
    // Width 3 with empty wall and object lists is refused as a block.
    MapBlock broken;
    broken.width = 3;
    EXPECT_FALSE(g.tools.enterPasteMode(broken));
}

// After the Goto click, pen clicks are dropped until now has advanced 1000: at +999 the cell stays
// 0, at +1000 it is drawn.
TEST(MapTools, GotoIn3DThenClicksAreIgnoredForOneSecond) {
    Fixture f;
    f.tools.setPenMode(PenMode::Goto3D);
    f.click(12, 34);
    ASSERT_EQ(f.reports.gotos.size(), 1u);
    EXPECT_EQ(f.reports.gotos[0], (MapCell{12, 34}));
    f.tools.setPenMode(PenMode::Pen);
    f.now += 999;
    f.click(1, 1);
    EXPECT_EQ(f.wall(1, 1), 0);
    f.now += 1;
    f.click(1, 1);
    EXPECT_EQ(f.wall(1, 1), 1);
}

// The right button picks too; in Top split the reported wall is the high byte 0x12 of 0x1234 and
// the object is 23 as stored.
TEST(MapTools, PickReportsTheCellAndBadModesAreRefused) {
    Fixture f;
    f.wall(3, 4) = 0x1234;
    f.object(3, 4) = 23;
    f.tools.setSplit(SplitMode::Top);
    f.tools.setPenMode(PenMode::Pick);
    f.click(3, 4, MouseButton::Right);
    ASSERT_EQ(f.reports.picks.size(), 1u);
    EXPECT_EQ(f.reports.picks[0].first, 0);
    EXPECT_EQ(f.reports.picks[0].objectCode, 23);
    EXPECT_EQ(f.reports.picks[0].wallCode, 0x12);
    EXPECT_EQ(f.sink.writes, 0);

    RecordingPrompter prompter;
    // 7 names no pen mode: the call refuses it, shows exactly one message and keeps Pick.
    EXPECT_FALSE(f.tools.setPenMode(7, prompter));
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, "Tessarand");
    EXPECT_EQ(prompter.prompts()[0].text, "Error 23:PenMode does not exist!");
    EXPECT_EQ(f.tools.penMode(), PenMode::Pick);
    // A press outside the map is nothing at all.
    f.tools.setPenMode(PenMode::Pen);
    // A press without a cell starts nothing, so the later move to (5, 5) writes nothing.
    f.tools.press(MouseButton::Left, std::nullopt, f.now);
    f.tools.move({5, 5}, f.now);
    EXPECT_EQ(f.sink.writes, 0);
}

// Bottom puts the pen's low byte into the cell's low byte: 0xAB00 with 0x1234 gives 0xAB34; Top
// puts the same low byte 0x34 into the high byte, so 0xAB34 becomes 0x3434.
TEST(MapTools, ObjectsAndSplitBytesWithThePen) {
    Fixture f;
    f.wall(1, 1) = 0xAB00;
    f.tools.setSplit(SplitMode::Bottom);
    f.tools.setPens({0x1234, 0}, {});
    f.click(1, 1);
    EXPECT_EQ(f.wall(1, 1), 0xAB34);
    f.tools.setSplit(SplitMode::Top);
    f.click(1, 1);
    EXPECT_EQ(f.wall(1, 1), 0x3434);
    // On the object plane the pen's object 77 is written and the wall pen 9 is left unused.
    f.tools.setEditPlane(EditPlane::Objects);
    f.tools.setPens({9, 77}, {});
    f.click(2, 2);
    EXPECT_EQ(f.object(2, 2), 77);
    EXPECT_EQ(f.wall(2, 2), 0);
    // Each click is a gesture of its own.
    EXPECT_EQ(f.sink.steps.size(), 3u);
}
