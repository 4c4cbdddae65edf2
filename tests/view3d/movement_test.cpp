// Walking in the 3D view: distances driven by elapsed time, turning and strafing keys, and
// clip moves that slide along walls but let doors and pushwalls through.
#include "view3d/view_fixture.h"

#include <gtest/gtest.h>

using viewtest::TinyLevel;
using viewtest::viewAt;

namespace {

// Movement ticks every `every` ms from the view's last tick, for `ms` ms.
void walk(ViewState& view, const ViewLevel& level, uint32_t ms, uint32_t every = 10) {
    // Ticks fall at start + every, up to start + ms, so 1000 ms at 10 ms gives 100 steps.
    const uint32_t start = view.lastTick;
    for (uint32_t now = start + every; now <= start + ms; now += every)
        movementStep(view, level, now);
}

// Positions are fixed point with kCellUnit units per cell, and 0x8000 is the middle of a cell.
double cells(int32_t position) {
    return double(position) / kCellUnit;
}

} // namespace

TEST(ViewMovement, HoldingUpForOneSecondWalksAboutEightCellsASecondPerSpeed) {
    struct Case {
        bool run;
        double cellsWalked;
    } const cases[] = {{false, 7.8125}, {true, 15.625}};
    for (const Case& c : cases) {
        TinyLevel t;
        ViewState view = viewAt(10.5, 30.5, 0);
        t.rebuild(view);
        keyDown(view, ViewKey::Forward);
        if (c.run)
            keyDown(view, ViewKey::Run);
        walk(view, t.level, 1000);
        // The table's cosine of 0 is a hair below one.
        EXPECT_NEAR(cells(view.x) - 10.5, c.cellsWalked, 0.005);
        EXPECT_EQ(cells(view.y), 30.5);
    }
}

TEST(ViewMovement, TicksOfSevenMillisecondsOrLessDoNothing) {
    TinyLevel t;
    ViewState view = viewAt(10.5, 30.5, 0);
    t.rebuild(view);
    view.lastTick = 100;
    keyDown(view, ViewKey::Forward);
    // A tick only 7 ms after the last one is ignored and lastTick stays put. The next millisecond
    // counts.
    EXPECT_FALSE(movementStep(view, t.level, 107));
    EXPECT_EQ(view.lastTick, 100u);
    EXPECT_TRUE(movementStep(view, t.level, 108));
    EXPECT_EQ(view.lastTick, 108u);
    // 8 ms at 512 units per ms gives 4096 = 8 << 9.
    EXPECT_NEAR(view.x - viewAt(10.5, 0, 0).x, 8 << 9, 1);
}

TEST(ViewMovement, ArrowsTurnAndWithAltOrCtrlStrafe) {
    struct Case {
        const char* what;
        ViewKey key;
        bool strafe;
        // After 80 ms, turning gives 8 degrees, and turning right wraps to 352. Moving gives 80 *
        // 512 units, or 0.625 cells.
        int angle;     // after 80 ms at speed 1
        double dx, dy; // cells moved
    } const cases[] = {
        {"left turns left", ViewKey::TurnLeft, false, 8, 0, 0},
        {"right turns right as fast", ViewKey::TurnRight, false, 352, 0, 0},
        {"Alt and left strafes left (north, facing east)", ViewKey::TurnLeft, true, 0, 0, -0.625},
        {"Alt and right strafes right", ViewKey::TurnRight, true, 0, 0, 0.625},
        {"down walks back", ViewKey::Backward, false, 0, -0.625, 0},
    };
    for (const Case& c : cases) {
        TinyLevel t;
        ViewState view = viewAt(30.5, 30.5, 0);
        t.rebuild(view);
        if (c.strafe)
            keyDown(view, ViewKey::Strafe);
        keyDown(view, c.key);
        walk(view, t.level, 80);
        EXPECT_EQ(view.angle, c.angle) << c.what;
        EXPECT_NEAR(cells(view.x) - 30.5, c.dx, 0.001) << c.what;
        EXPECT_NEAR(cells(view.y) - 30.5, c.dy, 0.001) << c.what;
    }
}

TEST(ViewMovement, KeysClearOnlyWhatTheySetAndFocusLossStopsAll) {
    ViewState view;
    keyDown(view, ViewKey::TurnLeft);
    keyDown(view, ViewKey::TurnRight);
    keyUp(view, ViewKey::TurnLeft);
    // Releasing left while right is still held leaves the right turn in force.
    EXPECT_EQ(view.turn, -1) << "left released while right is held";
    keyDown(view, ViewKey::Forward);
    // Releasing a key that was not pressed leaves the forward move alone.
    keyUp(view, ViewKey::Backward);
    EXPECT_EQ(view.move, 1);
    keyDown(view, ViewKey::Run);
    keyDown(view, ViewKey::Strafe);
    // Losing focus clears every movement and resets run speed to 1.
    focusLost(view);
    EXPECT_EQ(view.turn, 0);
    EXPECT_EQ(view.move, 0);
    EXPECT_FALSE(view.strafe);
    EXPECT_EQ(view.speed, 1);
    // Deactivating sets speed 0, and the next key press brings it back to 1.
    deactivated(view);
    EXPECT_EQ(view.speed, 0);
    keyDown(view, ViewKey::Forward);
    EXPECT_EQ(view.speed, 1) << "a key wakes the view again";
}

TEST(ViewMovement, ClipMovesStopAtWallsSlideAlongThemAndPassDoorsAndPushwalls) {
    // A wall row at y = 28 north of the player; cell (35, 30) east holds what the case puts.
    struct Case {
        const char* what;
        uint16_t wall, object; // at (35, 30)
        int angle;
        bool clip;
        // Positions must lie within 0.03 cells, a little more than one 10 ms step.
        double x, y; // where the player ends after one second, within one step
    } const cases[] = {
        {"into a wall straight on: stops before it", 1, 0, 0, true, 35 - 0.34375 - 0.04, 30.5},
        {"without clip moves: through it", 1, 0, 0, false, 38.31, 30.5},
        {"through a door", 90, 0, 0, true, 38.31, 30.5},
        {"through a pushwall", 1, 98, 0, true, 38.31, 30.5},
        {"diagonally into the wall row: slides east", 0, 0, 45, true, 30.5 + 5.52, 29.37},
    };
    for (const Case& c : cases) {
        TinyLevel t;
        // Row 28 is solid, so the wall face lies at y = 29, north of the start at y = 30.5.
        t.wallRow(28, 1);
        // Cases without a wall put the floor code there, so the cell is open.
        t.cell(0, 35, 30) = c.wall ? c.wall : viewtest::kFloorCode;
        t.cell(1, 35, 30) = c.object;
        ViewState view = viewAt(30.5, 30.5, c.angle);
        view.clipMoves = c.clip;
        t.rebuild(view);
        keyDown(view, ViewKey::Forward);
        walk(view, t.level, 1000);
        // Straight on, the player stops 0.34375 cells plus about one step before x = 35. At 45
        // degrees, the east share is 7.8125 * cos 45 ≈ 5.52 cells while y is held near the wall
        // row.
        EXPECT_NEAR(cells(view.x), c.x, 0.03) << c.what;
        EXPECT_NEAR(cells(view.y), c.y, 0.03) << c.what;
    }
}

TEST(ViewMovement, PlacingFromOutsideIsClampedAndIgnoresClicksForASecond) {
    ViewState view;
    // Cell (63, 0) is clamped to the position limits rather than placed at the cell centre. Clicks
    // are ignored until 5000 + 1000.
    placeAtCell(view, 63, 0, 5000);
    EXPECT_EQ(view.x, kMaxPosition);
    EXPECT_EQ(view.y, kMinPosition);
    EXPECT_EQ(view.clicksIgnoredUntil, 6000u);
    placeAtCell(view, 20, 21, 0);
    EXPECT_EQ(view.x, 20 * kCellUnit + 0x8000);
    EXPECT_EQ(view.y, 21 * kCellUnit + 0x8000);
    // Angles wrap into 0 to 359: -90 becomes 270 and 725 becomes 5.
    setAngle(view, -90);
    EXPECT_EQ(view.angle, 270);
    setAngle(view, 725);
    EXPECT_EQ(view.angle, 5);
}
