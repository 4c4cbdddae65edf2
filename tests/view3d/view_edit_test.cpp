// Pointing and clicking in the 3D view: what lies under the mouse, which cell is highlighted,
// and the edits a click makes, each a step of the map history the 2D editor uses.
#include "view3d/view_fixture.h"

#include <gtest/gtest.h>

using viewtest::TinyLevel;
using viewtest::viewAt;

// A wall column fills x = 35 and the viewer stands at the centre of cell (30, 30) with angle 0,
// looking toward rising x as the cases expect. Floor and ceiling cases trace the distance along
// the ray into a cell. From x 30.5, 1.1 cells ahead is 31.6, which is cell 31. 3.3 cells ahead is
// 33.8, which is cell 33. Columns -1 and 600 fall outside the 600-column frame and must give a
// default ViewHit.
TEST(ViewHitTest, TheInverseProjectionFindsWallsFloorsAndCeilings) {
    TinyLevel t;
    t.wallColumn(35, 1);
    ViewState view = viewAt(30.5, 30.5, 0);
    t.render(view);
    // Each case is a screen pixel and the hit expected under it.
    struct Case {
        int column, row;
        ViewHit hit;
    } const cases[] = {
        {300, 187, {ViewTarget::Wall, {35, 30}}},
        {300, 374, {ViewTarget::Floor, {31, 30}}}, // 1.1 cells ahead
        {300, 0, {ViewTarget::Ceiling, {31, 30}}},
        {300, 250, {ViewTarget::Floor, {33, 30}}}, // 3.3 cells ahead
        {0, 374, {ViewTarget::Floor, {31, 29}}},   // to the left: north
        {599, 374, {ViewTarget::Floor, {31, 31}}},
        {-1, 10, {}},
        {600, 10, {}},
    };
    // Streaming the column and row makes a failure name the pixel.
    for (const Case& c : cases)
        EXPECT_EQ(hitTest(t.renderer, view, c.column, c.row), c.hit) << c.column << ", " << c.row;

    // Beyond the map there is no cell.
    ViewState edge = viewAt(62.4, 30.5, 0);
    // The wall column becomes floor again, so from x 62.4 nothing stops the view before the east
    // edge of the 64-cell map. Row 190, just below the row that hit the wall, looks far along the
    // floor, beyond the last column, where there is no cell.
    t.wallColumn(35, viewtest::kFloorCode);
    t.render(edge);
    EXPECT_EQ(hitTest(t.renderer, edge, 300, 190).target, ViewTarget::None);
}

// updateHover keeps at most one of the three hover cells, chosen from the hit's target, the edit
// mode and the floor/ceiling mode. Floors and ceilings are highlighted in texture mode only when
// plane textures are on, and ceilings only in that mode.
TEST(ViewHitTest, TheHighlightFollowsTheEditMode) {
    const ViewHit floor{ViewTarget::Floor, {3, 4}}, ceiling{ViewTarget::Ceiling, {3, 4}},
        wall{ViewTarget::Wall, {5, 6}};
    struct Case {
        const char* what;
        ViewEditMode mode;
        FloorCeilingMode floorCeiling;
        ViewHit hit;
        bool wall, floor, ceiling;
    } const cases[] = {
        {"wall", ViewEditMode::Walls, FloorCeilingMode::None, wall, true, false, false},
        {"floor, walls", ViewEditMode::Walls, FloorCeilingMode::None, floor, false, true, false},
        {"floor, objects", ViewEditMode::Objects, FloorCeilingMode::Colours, floor, false, true,
         false},
        {"floor, textures without plane textures", ViewEditMode::FloorCeilingTextures,
         FloorCeilingMode::Colours, floor, false, false, false},
        {"floor, plane textures", ViewEditMode::FloorCeilingTextures,
         FloorCeilingMode::PlaneTextures, floor, false, true, false},
        {"ceiling, plane textures", ViewEditMode::FloorCeilingTextures,
         FloorCeilingMode::PlaneTextures, ceiling, false, false, true},
        {"ceiling, walls", ViewEditMode::Walls, FloorCeilingMode::PlaneTextures, ceiling, false,
         false, false},
    };
    for (const Case& c : cases) {
        ViewState view;
        view.editMode = c.mode;
        view.floorCeiling = c.floorCeiling;
        // A stale wall highlight from another cell shows that updateHover clears what the new hit
        // no longer supports.
        view.hoveredWall = ViewCell{9, 9};
        updateHover(view, c.hit);
        EXPECT_EQ(view.hoveredWall.has_value(), c.wall) << c.what;
        EXPECT_EQ(view.hoveredFloor.has_value(), c.floor) << c.what;
        EXPECT_EQ(view.hoveredCeiling.has_value(), c.ceiling) << c.what;
        // updateHover returns whether the hover changed, so the same hit a second time must report
        // false.
        EXPECT_FALSE(updateHover(view, c.hit)) << c.what << ": unchanged the second time";
    }
}

// The cases show which cell and which byte a left click writes with the pen {0x0A05, 41, 0}. Only
// the pen's low byte 0x05 goes into floor and ceiling bytes. With plane textures, the ceiling is
// the high byte of plane 2: 0x3344 becomes 0x0544. The floor is the low byte: 0x3344 becomes
// 0x3305. In Colours and SingleTextures modes, the byte goes into plane 0 of cell (0, 0): 0x1234
// becomes 0x0534 for the ceiling and 0x1205 for the floor. Locked doors (90) and locked pushwall
// markers survive the click.
TEST(ViewEdit, ClicksEditTheCellUnderThePointerAsOneHistoryStep) {
    // The cases treat this object-plane code as the pushwall marker.
    constexpr uint16_t kPushwall = 98;
    struct Case {
        const char* what;
        ViewEditMode mode;
        FloorCeilingMode floorCeiling;
        bool lockDoors, lockPushwalls;
        ViewTarget target;
        uint16_t wall, object, textures; // of cell (10, 11) before the click
        // floorCeilingAfter is plane 0 of cell (0, 0) after the click.
        uint16_t wallAfter, objectAfter, texturesAfter, floorCeilingAfter;
    } const cases[] = {
        {"a wall clicked", ViewEditMode::Walls, FloorCeilingMode::None, true, true,
         ViewTarget::Wall, 1, 0, 0, 0x0A05, 0, 0, 0x1234},
        {"a floor cell clicked: a wall appears", ViewEditMode::Walls, FloorCeilingMode::None, true,
         true, ViewTarget::Floor, 108, 0, 0, 0x0A05, 0, 0, 0x1234},
        {"a locked door", ViewEditMode::Walls, FloorCeilingMode::None, true, true, ViewTarget::Wall,
         90, 0, 0, 90, 0, 0, 0x1234},
        {"a door without the lock", ViewEditMode::Walls, FloorCeilingMode::None, false, true,
         ViewTarget::Wall, 90, 0, 0, 0x0A05, 0, 0, 0x1234},
        {"a locked pushwall keeps its marker", ViewEditMode::Walls, FloorCeilingMode::None, true,
         true, ViewTarget::Wall, 1, kPushwall, 0, 0x0A05, kPushwall, 0, 0x1234},
        {"a pushwall without the lock becomes a plain wall", ViewEditMode::Walls,
         FloorCeilingMode::None, true, false, ViewTarget::Wall, 1, kPushwall, 0, 0x0A05, 0, 0,
         0x1234},
        {"an object on the floor", ViewEditMode::Objects, FloorCeilingMode::None, true, true,
         ViewTarget::Floor, 108, 23, 0, 108, 41, 0, 0x1234},
        {"objects go on floors only", ViewEditMode::Objects, FloorCeilingMode::None, true, true,
         ViewTarget::Wall, 1, 0, 0, 1, 0, 0, 0x1234},
        {"floors mode changes nothing", ViewEditMode::Floors, FloorCeilingMode::None, true, true,
         ViewTarget::Floor, 108, 0, 0, 108, 0, 0, 0x1234},
        {"plane textures: the ceiling's high byte only", ViewEditMode::FloorCeilingTextures,
         FloorCeilingMode::PlaneTextures, true, true, ViewTarget::Ceiling, 108, 0, 0x3344, 108, 0,
         0x0544, 0x1234},
        {"plane textures: the floor's low byte only", ViewEditMode::FloorCeilingTextures,
         FloorCeilingMode::PlaneTextures, true, true, ViewTarget::Floor, 108, 0, 0x3344, 108, 0,
         0x3305, 0x1234},
        {"colours: the ceiling byte of cell (0, 0)", ViewEditMode::FloorCeilingTextures,
         FloorCeilingMode::Colours, true, true, ViewTarget::Ceiling, 108, 0, 0x3344, 108, 0, 0x3344,
         0x0534},
        {"single textures: the floor byte of cell (0, 0)", ViewEditMode::FloorCeilingTextures,
         FloorCeilingMode::SingleTextures, true, true, ViewTarget::Floor, 108, 0, 0x3344, 108, 0,
         0x3344, 0x1205},
        {"no floor and ceiling: nothing", ViewEditMode::FloorCeilingTextures,
         FloorCeilingMode::None, true, true, ViewTarget::Floor, 108, 0, 0x3344, 108, 0, 0x3344,
         0x1234},
    };
    for (const Case& c : cases) {
        TinyLevel t;
        t.enableThirdPlane();
        // The two distinct bytes let each case see which one the click touched.
        t.cell(0, 0, 0) = 0x1234;
        t.cell(0, 10, 11) = c.wall;
        t.cell(1, 10, 11) = c.object;
        t.cell(2, 10, 11) = c.textures;
        // A clean history and a cleared changed flag make the step count and the flag below
        // reflect this click alone.
        t.doc.mapHistory.setClean();
        t.doc.setChanged(DataKind::Maps, false);
        t.doc.leftPen = {0x0A05, 41, 0};
        ViewState view;
        view.editMode = c.mode;
        view.floorCeiling = c.floorCeiling;
        view.lockDoors = c.lockDoors;
        view.lockPushwalls = c.lockPushwalls;

        // The default ViewState has no recent goto, so time 5000 never blocks the click.
        const bool changed =
            applyViewPen(t.doc, view, {c.target, {10, 11}}, ViewButton::Left, 5000);
        EXPECT_EQ(t.cell(0, 10, 11), c.wallAfter) << c.what;
        EXPECT_EQ(t.cell(1, 10, 11), c.objectAfter) << c.what;
        EXPECT_EQ(t.cell(2, 10, 11), c.texturesAfter) << c.what;
        EXPECT_EQ(t.cell(0, 0, 0), c.floorCeilingAfter) << c.what;
        // A change is expected exactly when some table value differs from its value before the
        // click.
        const bool expectChange = c.wallAfter != c.wall || c.objectAfter != c.object ||
                                  c.texturesAfter != c.textures || c.floorCeilingAfter != 0x1234;
        EXPECT_EQ(changed, expectChange) << c.what;
        // A click that changes anything is one history step, and a click that changes nothing adds
        // none.
        EXPECT_EQ(t.doc.mapHistory.count(), expectChange ? 1u : 0u) << c.what;
        EXPECT_EQ(t.doc.state.changed(DataKind::Maps), expectChange) << c.what;
        if (!expectChange)
            continue;
        // Undo restores all four values and clears the maps' changed flag. Redo reapplies the
        // click.
        t.doc.mapHistory.undo();
        EXPECT_EQ(t.cell(0, 10, 11), c.wall) << c.what;
        EXPECT_EQ(t.cell(1, 10, 11), c.object) << c.what;
        EXPECT_EQ(t.cell(2, 10, 11), c.textures) << c.what;
        EXPECT_EQ(t.cell(0, 0, 0), 0x1234) << c.what;
        EXPECT_FALSE(t.doc.state.changed(DataKind::Maps)) << c.what;
        t.doc.mapHistory.redo();
        EXPECT_EQ(t.cell(0, 10, 11), c.wallAfter) << c.what;
        EXPECT_EQ(t.cell(1, 10, 11), c.objectAfter) << c.what;
    }
}

// Cell (33, 30) holds wall 1 with the pushwall marker, and the pen paints wall 7 over it. When
// locked, the rebuilt level keeps the pushwall bits on the new wall. The test expects that cell
// not to block movement, while the plain wall does.
TEST(ViewEdit, ALockedPushwallStaysAPushwallInTheView) {
    for (bool locked : {true, false}) {
        TinyLevel t;
        t.cell(0, 33, 30) = 1;
        t.cell(1, 33, 30) = 98;
        t.doc.leftPen.wall = 7;
        ViewState view = viewAt(30.5, 30.5, 0);
        view.lockPushwalls = locked;
        t.render(view);
        // Pixel (300, 187) must hit that wall, or the edit would land elsewhere.
        ASSERT_EQ(hitTest(t.renderer, view, 300, 187).cell, (ViewCell{33, 30}));
        ASSERT_TRUE(
            applyViewPen(t.doc, view, hitTest(t.renderer, view, 300, 187), ViewButton::Left, 0));
        // The level is rebuilt from the document, so the edit shows in the view's own cells.
        t.rebuild(view);
        EXPECT_EQ(t.level.cell(33, 30), locked ? (kCellPushwallBits | 7) : 7);
        EXPECT_EQ(positionBlocked(t.level, 33 * kCellUnit + 0x8000, 30 * kCellUnit + 0x8000),
                  !locked);
    }
}

// Left clicks along row 20 merge into one history step until closeMerge. The right button paints
// with the right pen, and the middle button writes 0. That makes three steps, and three undos
// return every cell of the drag to floor.
TEST(ViewEdit, ADragIsOneStepAndTheButtonsUseTheirPens) {
    TinyLevel t;
    t.doc.leftPen.wall = 3;
    t.doc.rightPen.wall = 4;
    ViewState view;
    for (int x = 10; x < 15; ++x)
        applyViewPen(t.doc, view, {ViewTarget::Floor, {x, 20}}, ViewButton::Left, 0);
    // Ending the merge makes the next click start a new history step.
    t.doc.mapHistory.closeMerge(); // button released
    applyViewPen(t.doc, view, {ViewTarget::Floor, {10, 21}}, ViewButton::Right, 0);
    t.doc.mapHistory.closeMerge();
    applyViewPen(t.doc, view, {ViewTarget::Floor, {10, 20}}, ViewButton::Middle, 0);
    EXPECT_EQ(t.doc.mapHistory.count(), 3u);
    EXPECT_EQ(t.cell(0, 14, 20), 3);
    EXPECT_EQ(t.cell(0, 10, 21), 4);
    EXPECT_EQ(t.cell(0, 10, 20), 0) << "the middle button rubs out";
    t.doc.mapHistory.undo();
    t.doc.mapHistory.undo();
    t.doc.mapHistory.undo();
    for (int x = 10; x < 15; ++x)
        EXPECT_EQ(t.cell(0, x, 20), viewtest::kFloorCode);
}

// After placeAtCell at time 10000, clicks are refused up to 10999 and accepted from 11000. Once
// maps are marked unloaded, no click writes anything.
TEST(ViewEdit, NothingIsWrittenWithoutMapsOrJustAfterAGotoFromTheMap) {
    TinyLevel t;
    t.doc.leftPen.wall = 3;
    ViewState view;
    placeAtCell(view, 5, 5, 10000);
    EXPECT_FALSE(applyViewPen(t.doc, view, {ViewTarget::Floor, {6, 5}}, ViewButton::Left, 10999));
    EXPECT_TRUE(applyViewPen(t.doc, view, {ViewTarget::Floor, {6, 5}}, ViewButton::Left, 11000));
    t.doc.setLoaded(DataKind::Maps, false);
    EXPECT_FALSE(applyViewPen(t.doc, view, {ViewTarget::Floor, {7, 5}}, ViewButton::Left, 20000));
    EXPECT_EQ(t.cell(0, 7, 5), viewtest::kFloorCode);
}

// painting ranks the buttons left over right over middle and returns nullopt when none is down.
// After painting at (100, 100), paintsAgain needs a move of 6 along one axis; 5 on both axes is
// not enough. With plane textures, moving into a new cell repaints even after 1 pixel, but staying
// in the same cell does not.
TEST(ViewEdit, DragsPaintAgainAfterFivePixelsOrANewPlaneTextureCell) {
    EXPECT_EQ(ViewPaintDrag::painting(true, true, true), ViewButton::Left);
    EXPECT_EQ(ViewPaintDrag::painting(false, true, true), ViewButton::Right);
    EXPECT_EQ(ViewPaintDrag::painting(false, false, true), ViewButton::Middle);
    EXPECT_EQ(ViewPaintDrag::painting(false, false, false), std::nullopt);

    const ViewHit here{ViewTarget::Floor, {4, 4}}, next{ViewTarget::Floor, {5, 4}};
    struct Case {
        int dx, dy;
        // A reference is enough because here and next outlive the table.
        const ViewHit& hit;
        bool planeTextures, again;
    } const cases[] = {
        {5, 5, next, false, false}, {6, 0, here, false, true}, {0, -6, here, false, true},
        {1, 0, next, true, true},   {1, 0, here, true, false},
    };
    for (const Case& c : cases) {
        ViewPaintDrag drag;
        drag.painted(100, 100, here);
        EXPECT_EQ(drag.paintsAgain(100 + c.dx, 100 + c.dy, c.hit, c.planeTextures), c.again)
            << c.dx << " " << c.dy << " " << c.planeTextures;
    }
}
