// The 3DEdit page driven with keys and the mouse on the shareware maps: the first room as the
// command line draws it, walking on the timer, painting walls that Save All writes, the locks,
// Goto 3D from the map, the mini map, floors and ceilings, and the tool bar.
#include "app/commands.h"
#include "common/file_io.h"
#include "document/document.h"
#include "image/png_read.h"
#include "level/level_pictures.h"
#include "level/map_edit_commands.h"
#include "level/map_editing_panel.h"
#include "level/map_navigation.h"
#include "level/wall_texture_ctrl.h"
#include "maps/map_files.h"
#include "support/cli_runner.h"
#include "view3d_fixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace edit3d;

namespace {

// Points of the view: the wall slice straight ahead, and the floor and the ceiling of the cell
// ahead (the lowest and highest rows show the floor and ceiling a little more than a cell
// away).
const QPoint kAhead(300, 187);
const QPoint kFloorAhead(300, 370);
const QPoint kCeilingAhead(300, 20);

// Loads a fresh copy of the shipped GAMEMAPS.WL1 and MAPHEAD.WL1 from the game data directory into
// a local MapSet, apart from the fixture's working copy, and returns one plane of one map. It is
// the reference that saved files are compared with.
std::vector<uint16_t> shippedPlane(int map, int plane, Prompter& prompter) {
    MapSet shipped;
    const std::filesystem::path data = testdata::gameDataDir();
    EXPECT_TRUE(loadMapsHere(shipped, GameFilePath::fromPath(data / "GAMEMAPS.WL1"),
                             GameFilePath::fromPath(data / "MAPHEAD.WL1"), MapFileOptions{},
                             prompter));
    // The span points into the local MapSet, which is destroyed on return, so its cells are copied
    // into the returned vector.
    auto span = shipped.plane(map, plane);
    return {span.begin(), span.end()};
}

} // namespace

// Checks that the 3D page is built lazily, takes the focus, starts at the player start, and shows
// exactly the picture that the command line's render-view writes for map 0.
TEST(View3DPage, IsBuiltWhenFirstShownAndDrawsTheFirstRoomAsRenderViewDoes) {
    REQUIRE_GAME_DATA();
    View3DFixture f;
    // Nothing has shown tab 1 yet, so the lazy page still holds no CProp3DEdit.
    EXPECT_FALSE(f.lazyPage()->built()) << "start-up does not pay for the 3D view";
    // page3D switches to tab 1, waits for the view to become visible and installs the test clock.
    // Only after that has the page been built.
    CProp3DEdit& page = f.page3D();
    EXPECT_TRUE(f.lazyPage()->built());
    EXPECT_TRUE(f.view().hasFocus());
    // The player start of map 1 faces east.
    EXPECT_EQ(f.cellX(), 29.5);
    EXPECT_EQ(f.cellY(), 57.5);
    EXPECT_EQ(f.state().angle, 0);
    // The first of ten maps is shown, so Prev is disabled and Next is enabled.
    EXPECT_EQ(page.navigation()->mapNumber(), "Map 1/10");
    EXPECT_FALSE(page.navigation()->prevButton()->isEnabled());
    EXPECT_TRUE(page.navigation()->nextButton()->isEnabled());

    testdata::TempDir out;
    std::string said;
    // Runs the command-line tool on the same game folder for map 0 and writes a PNG. Its output is
    // captured in said and printed if the exit code is not 0.
    ASSERT_EQ(testdata::runCli("render-view " + testdata::quoted(f.game.path()) + " 0 " +
                                   testdata::quoted(out / "view.png"),
                               &said, true),
              0)
        << said;
    std::optional<Bytes> bytes = readWholeFile(out / "view.png");
    ASSERT_TRUE(bytes);
    std::optional<PngPicture> png = decodePng(*bytes);
    // The comparison below looks each pixel up through the PNG's colour table, so an indexed PNG
    // is required.
    ASSERT_TRUE(png && png->indexed());
    // grab() paints the widget into a pixmap, so this is what is on screen and not just the view's
    // internal buffer. The sizes must match before the pixels are compared.
    const QImage shown = f.view().grab().toImage();
    ASSERT_EQ(shown.size(), QSize(png->width(), png->height()));
    // Counts the pixels whose on-screen RGB differs from the palette colour of the PNG's index.
    // Counting them all, instead of stopping at the first, gives a size for the difference when
    // the test fails.
    int differing = 0;
    for (int y = 0; y < png->height(); ++y)
        for (int x = 0; x < png->width(); ++x) {
            const Rgb c = png->colorTable()[png->indexAt(x, y)];
            differing += shown.pixel(x, y) != qRgb(c.r, c.g, c.b);
        }
    EXPECT_EQ(differing, 0);
}

// Each case holds its keys for 500 ms of test time, starting at the player start facing 90. Up
// then lowers y, so 90 faces north on the map.
TEST(View3DPage, HeldKeysWalkTurnAndStrafeOnTheTimer) {
    REQUIRE_GAME_DATA();
    View3DFixture f;
    f.page3D();
    // The start room is small: without clipping the distances are the whole story.
    f.clickBox(ClipMoves);
    ASSERT_FALSE(f.state().clipMoves);
    // 500 ms times 512, over 65536, gives 3.90625 cells per half second at speed 1. Shift doubles
    // that to 7.8125, and a turn over the same 500 ms is 62 degrees.
    const double cells = 500.0 * 512 / 65536; // half a second at speed 1
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        double dx, dy;
        int angle;
    } const cases[] = {
        {"Up walks ahead", {{Qt::Key_Up, {}}}, 0, -cells, 90},
        {"Down walks back", {{Qt::Key_Down, {}}}, 0, cells, 90},
        {"keypad 8", {{Qt::Key_8, Qt::KeypadModifier}}, 0, -cells, 90},
        {"Shift runs", {{Qt::Key_Shift, {}}, {Qt::Key_Up, Qt::ShiftModifier}}, 0, -2 * cells, 90},
        {"Left turns left", {{Qt::Key_Left, {}}}, 0, 0, 90 + 62},
        {"Right turns right", {{Qt::Key_Right, {}}}, 0, 0, 90 - 62},
        {"Alt+Left strafes left",
         {{Qt::Key_Alt, {}}, {Qt::Key_Left, Qt::AltModifier}},
         -cells,
         0,
         90},
        {"Ctrl+Right strafes right",
         {{Qt::Key_Control, {}}, {Qt::Key_Right, Qt::ControlModifier}},
         cells,
         0,
         90},
        {"Alt with keypad 4",
         {{Qt::Key_Alt, {}}, {Qt::Key_4, Qt::KeypadModifier | Qt::AltModifier}},
         -cells,
         0,
         90},
    };
    // Every case starts from the same point and angle, so the expected dx, dy and angle are
    // offsets from (29.5, 57.5, 90).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.standAt(29.5, 57.5, 90);
        const QImage before = f.view().picture();
        // A modifier key is pressed before the arrow that carries it, and the keys are released in
        // reverse order below, as a person's fingers would do it.
        for (const Key& k : c.keys)
            QTest::keyPress(&f.view(), k.key, k.modifiers);
        // The timer is running as soon as a key goes down, before any test time has passed.
        EXPECT_TRUE(f.view().moving());
        // Moves the test clock on 500 ms and waits until the view's tick has seen that time.
        // Otherwise the position would be read before the step was taken.
        ASSERT_TRUE(f.stepBy(500));
        for (auto k = c.keys.rbegin(); k != c.keys.rend(); ++k)
            QTest::keyRelease(&f.view(), k->key, k->modifiers);
        EXPECT_NEAR(f.cellX(), 29.5 + c.dx, 0.01);
        EXPECT_NEAR(f.cellY(), 57.5 + c.dy, 0.01);
        EXPECT_EQ(f.state().angle, c.angle);
        // Any move or turn must redraw, so the picture differs from the one taken before the keys.
        EXPECT_NE(f.view().picture(), before);
        // Released: the timer stops and time passing moves nothing.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.view().moving(); }, 2000));
        const int32_t x = f.state().x, y = f.state().y;
        f.clock += 500;
        // Gives a real 20 ms for a stray timer tick. The position must not change even though the
        // test clock jumped 500 ms.
        QTest::qWait(20);
        EXPECT_EQ(f.state().x, x);
        EXPECT_EQ(f.state().y, y);
    }

    // With clipping, walking north in steps of 20 ms stops at the wall of the room (cell row
    // 55), a player's half width before it.
    f.clickBox(ClipMoves);
    f.standAt(29.5, 57.5, 90);
    QTest::keyPress(&f.view(), Qt::Key_Up);
    // 40 steps of 20 ms is 800 ms, or 6.25 cells at speed 1. That is far more than the 1.5 cells
    // to row 56, so the walk must end at the wall. Each step has to be taken, hence ASSERT.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(f.stepBy(20));
    QTest::keyRelease(&f.view(), Qt::Key_Up);
    EXPECT_EQ(f.cellX(), 29.5);
    // The player stops at least kMinDistance south of the top edge of row 56, so the wall in row
    // 55 is never entered.
    EXPECT_GE(f.state().y, 56 * kCellUnit + kMinDistance);
    // Upper bound: 56.35 plus one 20 ms step (0.15625 cells), so the stop may overshoot its final
    // place by at most one step.
    EXPECT_LT(f.cellY(), 56.0 + 0.35 + 20 * 512.0 / 65536);
}

// Starts running north with Shift and Up held, then leaves in a different way in each case without
// releasing a key. Walking must stop at once and stay stopped.
TEST(View3DPage, LosingTheFocusOrThePageStopsWalking) {
    REQUIRE_GAME_DATA();
    View3DFixture f;
    f.page3D();
    f.clickBox(ClipMoves);
    struct Case {
        const char* name;
        std::function<void()> leave;
        int speedAfter;
    } const cases[] = {
        {"focus elsewhere", [&] { f.dialog->sheet()->tabBar()->setFocus(); }, 1},
        {"another page", [&] { f.dialog->sheet()->setCurrentIndex(0); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page is shown again in each round because the previous case may have switched away
        // from it. This also reinstalls the test clock.
        f.page3D();
        f.standAt(29.5, 57.5, 90);
        f.view().setFocus();
        QTest::keyPress(&f.view(), Qt::Key_Shift);
        QTest::keyPress(&f.view(), Qt::Key_Up, Qt::ShiftModifier);
        // With clipping off, running for 100 ms covers 1.5625 cells north of 57.5, so y ends below
        // row 57.
        ASSERT_TRUE(f.stepBy(100));
        const int32_t y = f.state().y;
        EXPECT_LT(y, 57 * kCellUnit);
        // Leaves while both keys are still held. The checks right after need no event loop turn,
        // so stopping happens within the call itself.
        c.leave();
        EXPECT_FALSE(f.view().moving());
        EXPECT_EQ(f.state().move, 0);
        EXPECT_EQ(f.state().speed, c.speedAfter);
        f.clock += 500;
        QTest::qWait(20);
        EXPECT_EQ(f.state().y, y);
    }
}

// A left click on the wall ahead paints the left pen into the map. The edit is one undo step,
// updates the view, the map control and the status bar, and Save All writes only that cell.
TEST(View3DPage, AClickedWallChangesTheMapAndSaveAllWritesIt) {
    REQUIRE_GAME_DATA();
    View3DFixture f;
    f.page3D();
    f.pickWall(17); // red brick
    // The pen picture for wall code 17 is texture 2*17-2 = 32.
    EXPECT_EQ(f.builtPage()->penPicture(true)->texture(), 2 * 17 - 2);
    // Facing north from the middle of (29, 57), the first wall is in (29, 55), which holds code 9
    // in the shipped map.
    f.standAt(29.5, 57.5, 90); // north: the room's wall in cell (29, 55)
    ASSERT_EQ(f.wallAt(29, 55), 9);

    QTest::mouseClick(&f.view(), Qt::LeftButton, {}, kAhead);
    EXPECT_EQ(f.wallAt(29, 55), 17);
    // The view's own level copy follows the map edit, so the next frame shows the new wall.
    EXPECT_EQ(f.view().level().cell(29, 55), 17);
    UndoHistory& history = f.dialog->document().mapHistory;
    ASSERT_EQ(history.count(), 1u);
    EXPECT_TRUE(f.dialog->state().changed(DataKind::Maps));
    // The status bar reports the cell that was clicked.
    EXPECT_EQ(f.dialog->statusPanel()->text(status::CursorPosition), "X: 29  Y: 55    ");
    // The map control draws the cell with the new wall's symbol.
    const Rgb555Image& map = f.map().image();
    const int pitch = mapPitch(f.map().grid());
    // Each symbol pixel of cell (29, 55) is compared, with cells pitch pixels apart after a
    // one-pixel border. The ASSERT stops at the first wrong pixel.
    for (int dy = 0; dy < kSymbolSize; ++dy)
        for (int dx = 0; dx < kSymbolSize; ++dx)
            ASSERT_EQ(map.at(1 + 29 * pitch + dx, 1 + 55 * pitch + dy),
                      f.dialog->document().symbols.symbolPixel(wallSymbolIndex(17), dx, dy));

    // Undone and redone from the keyboard, the view following each time.
    QTest::keyClick(&f.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.wallAt(29, 55), 9);
    EXPECT_EQ(f.view().level().cell(29, 55), 9);
    EXPECT_FALSE(f.dialog->state().changed(DataKind::Maps));
    QTest::keyClick(&f.view(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(f.wallAt(29, 55), 17);
    EXPECT_EQ(f.view().level().cell(29, 55), 17);
    // Ctrl+Right strafes, so Ctrl held in the view could leave strafe set. The key click's release
    // must have cleared it.
    EXPECT_FALSE(f.state().strafe) << "Ctrl went up again";

    // After Save All the maps are read back from the fixture's game files, not from memory.
    f.dialog->runCommand(command::SaveAll);
    EXPECT_FALSE(f.dialog->state().changed(DataKind::Maps));
    MapSet saved;
    ASSERT_TRUE(loadMapsHere(saved, f.gameFile("GAMEMAPS.WL1"), f.gameFile("MAPHEAD.WL1"),
                             MapFileOptions{}, f.prompter));
    // Planes 0 and 1 of map 0 must equal the shipped ones, except for the one painted cell in
    // plane 0.
    for (int p = 0; p < 2; ++p) {
        std::vector<uint16_t> expected = shippedPlane(0, p, f.prompter);
        if (p == 0)
            expected[cellIndex(29, 55)] = 17;
        auto written = saved.plane(0, p);
        EXPECT_TRUE(std::equal(written.begin(), written.end(), expected.begin(), expected.end()))
            << "plane " << p;
    }
    // Every other map's wall plane is written back unchanged.
    for (int map = 1; map < saved.mapCount(); ++map) {
        auto written = saved.plane(map, 0);
        const std::vector<uint16_t> shipped = shippedPlane(map, 0, f.prompter);
        EXPECT_TRUE(std::equal(written.begin(), written.end(), shipped.begin(), shipped.end()))
            << "map " << map;
    }
}

// A left drag across the north wall paints each cell passed over with the left pen as a single
// undo step. The right and middle buttons then paint and erase one step per click.
TEST(View3DPage, ADragPaintsOneStepAndEachButtonHasItsPen) {
    REQUIRE_GAME_DATA();
    View3DFixture f;
    f.page3D();
    f.pickWall(17);
    f.pickWall(2, false);
    f.standAt(29.5, 57.5, 90); // the room's north wall, cells 28 to 30 of row 55
    // A snapshot of the whole wall plane lets undo be checked against every cell, not just the
    // three painted ones.
    const std::vector<uint16_t> before = f.plane(0, 0);
    QTest::mousePress(&f.view(), Qt::LeftButton, {}, QPoint(40, 187));
    // Moves in 20-pixel steps across the view at the wall row, so the pointer passes over cells
    // 28, 29 and 30.
    for (int x = 40; x <= 560; x += 20)
        QTest::mouseMove(&f.view(), QPoint(x, 187));
    QTest::mouseRelease(&f.view(), Qt::LeftButton, {}, QPoint(560, 187));
    for (int x : {28, 29, 30})
        EXPECT_EQ(f.wallAt(x, 55), 17) << x;
    UndoHistory& history = f.dialog->document().mapHistory;
    // The whole drag, three cells, is one history entry.
    EXPECT_EQ(history.count(), 1u);
    QTest::keyClick(&f.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.plane(0, 0), before);
    QTest::keyClick(&f.view(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(f.wallAt(29, 55), 17);

    // The right button paints its own pen, the middle one rubs out; each click a step.
    QTest::mouseClick(&f.view(), Qt::RightButton, {}, kAhead);
    EXPECT_EQ(f.wallAt(29, 55), 2);
    QTest::mouseClick(&f.view(), Qt::MiddleButton, {}, kAhead);
    EXPECT_EQ(f.wallAt(29, 55), 0);
    // The drag, the right click and the middle click make three steps.
    EXPECT_EQ(history.count(), 3u);
}

// For each case, sets the door and pushwall locks as listed, clicks the cell ahead with pen 17,
// and checks the wall and object planes, the view's cell and the history.
TEST(View3DPage, TheLocksKeepDoorsAndPushwalls) {
    REQUIRE_GAME_DATA();
    View3DFixture f;
    f.page3D();
    f.pickWall(17);
    // The door east of the start room, and the pushwall south of cell (18, 48).
    struct Case {
        const char* name;
        bool lockDoors, lockPushwalls;
        double x, y;
        int angle;
        int cellX, cellY;
        uint16_t wall, object;
        // The locked door keeps wall 90 and any door value in the view. The unlocked door turns
        // into wall 17. The locked pushwall takes wall 17 but keeps object 98, and its view cell
        // is 17 combined with 0xC0. The unlocked pushwall loses its object.
        uint8_t viewCell; // for the door: any door
    } const cases[] = {
        {"locked door", true, true, 29.5, 57.5, 0, 32, 57, 90, 0, kCellDoorBit},
        {"unlocked door", false, true, 29.5, 57.5, 0, 32, 57, 17, 0, 17},
        {"locked pushwall", true, true, 18.5, 48.5, 270, 18, 49, 17, 98, 0xC0 | 17},
        {"unlocked pushwall", true, false, 18.5, 48.5, 270, 18, 49, 17, 0, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // clickBox toggles, so a box is clicked only when the lock's state differs from the one
        // the case needs.
        if (f.state().lockDoors != c.lockDoors)
            f.clickBox(LockDoors);
        if (f.state().lockPushwalls != c.lockPushwalls)
            f.clickBox(LockPushwalls);
        f.standAt(c.x, c.y, c.angle);
        const uint16_t wallBefore = f.wallAt(c.cellX, c.cellY);
        const uint16_t objectBefore = f.objectAt(c.cellX, c.cellY);
        QTest::mouseClick(&f.view(), Qt::LeftButton, {}, kAhead);
        EXPECT_EQ(f.wallAt(c.cellX, c.cellY), c.wall);
        EXPECT_EQ(f.objectAt(c.cellX, c.cellY), c.object);
        const uint8_t cell = f.view().level().cell(c.cellX, c.cellY);
        // A door's value in the view may vary, so for the door only isDoorCell is checked.
        if (c.viewCell == kCellDoorBit) {
            EXPECT_TRUE(isDoorCell(cell)) << int(cell);
        } else {
            EXPECT_EQ(cell, c.viewCell);
        }
        if (c.name == std::string("unlocked door")) {
            // The door's jambs went with it.
            EXPECT_EQ(f.view().level().cell(32, 56), f.wallAt(32, 56));
            EXPECT_EQ(f.view().level().cell(32, 58), f.wallAt(32, 58));
        }
        // A case counts as an edit only if the wall or object code changed. The locked door leaves
        // both alone and must add no step.
        const bool edited = wallBefore != c.wall || objectBefore != c.object;
        EXPECT_EQ(f.dialog->document().mapHistory.count(), edited ? 1u : 0u);
        if (edited) {
            QTest::keyClick(&f.view(), Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(f.wallAt(c.cellX, c.cellY), wallBefore);
            EXPECT_EQ(f.objectAt(c.cellX, c.cellY), objectBefore);
            QTest::keyClick(&f.view(), Qt::Key_Y, Qt::ControlModifier);
            EXPECT_EQ(f.wallAt(c.cellX, c.cellY), c.wall);
            QTest::keyClick(&f.view(), Qt::Key_Z, Qt::ControlModifier);
            // Undoes the edit and clears the history, so the next case starts from the shipped
            // cells with a count of 0.
            f.dialog->document().mapHistory.clear();
        }
    }
}

// Goto in 3D from the map page moves the camera to the clicked cell and switches to the 3D tab. A
// click on the view within 999 ms of test time after that does not paint.
TEST(View3DPage, GotoIn3DFromTheMapPlacesTheCameraAndItsClickDoesNotPaint) {
    REQUIRE_GAME_DATA();
    View3DFixture f;
    f.page3D();
    f.pickWall(17);
    f.dialog->sheet()->setCurrentIndex(0);
    f.page().gotoIn3DAction()->trigger();
    // With the goto tool armed, a click at the centre of cell (18, 48) is taken as the target
    // instead of as an edit.
    QTest::mouseClick(&f.map(), Qt::LeftButton, {}, f.centre(18, 48));
    EXPECT_EQ(f.dialog->sheet()->currentIndex(), 1);
    EXPECT_EQ(f.cellX(), 18.5);
    EXPECT_EQ(f.cellY(), 48.5);
    EXPECT_EQ(f.map().penMode(), PenMode::Pen) << "the tool of the checked button is back";

    // Facing 270 (south) from (18.5, 48.5), the wall ahead is in (18, 49), which holds code 1.
    setAngle(f.state(), 270);
    f.view().render();
    // 999 ms after the goto the click is ignored, and at 1000 ms it paints. So the limit falls
    // between those two times.
    f.clock += 999;
    QTest::mouseClick(&f.view(), Qt::LeftButton, {}, kAhead);
    EXPECT_EQ(f.wallAt(18, 49), 1);
    EXPECT_EQ(f.dialog->document().mapHistory.count(), 0u);
    f.clock += 1;
    QTest::mouseClick(&f.view(), Qt::LeftButton, {}, kAhead);
    EXPECT_EQ(f.wallAt(18, 49), 17);
    EXPECT_EQ(f.dialog->document().mapHistory.count(), 1u);
}

// The goto works even when the 3D tab has never been opened: the page is built on demand and opens
// at the goto cell, not at the player start.
TEST(View3DPage, GotoIn3DBuildsThePageWhenItWasNeverShown) {
    REQUIRE_GAME_DATA();
    View3DFixture f;
    // page3D is never called here, so the view runs on its own clock.
    f.page().gotoIn3DAction()->trigger();
    QTest::mouseClick(&f.map(), Qt::LeftButton, {}, f.centre(12, 46));
    ASSERT_TRUE(f.builtPage());
    EXPECT_EQ(f.dialog->sheet()->currentIndex(), 1);
    f.waitUntilShown();
    // Not the player start: the first rebuild came after the goto.
    EXPECT_EQ(f.cellX(), 12.5);
    EXPECT_EQ(f.cellY(), 46.5);
    EXPECT_TRUE(f.view().hasFocus());
}

TEST(View3DPage, TheMiniMapFollowsMovesThePlayerAndTurnsTheView) {
    REQUIRE_GAME_DATA();
    View3DFixture f;
    CProp3DEdit& page = f.page3D();
    CMiniMap& mini = *page.miniMap();
    // Renders the expected mini map straight from the document's planes and the view state.
    // rgb555Picture reads it from the last row with a negative stride, so the rows come out
    // flipped.
    auto drawn = [&] {
        const std::vector<uint16_t> image = renderMiniMap(viewPlanes(f.dialog->document()),
                                                          f.dialog->document().symbols, f.state());
        return rgb555Picture(&image[size_t(kMiniMapImageSide - 1) * kMiniMapImageSide],
                             kMiniMapImageSide, kMiniMapImageSide, -kMiniMapImageSide);
    };
    const QImage atStart = mini.picture();
    EXPECT_EQ(atStart, drawn());
    // The widget draws the picture inside a 2-pixel frame.
    EXPECT_EQ(mini.grab().toImage().copy(2, 2, kMiniMapImageSide, kMiniMapImageSide), atStart);
    // Walking moves the picture along.
    f.clickBox(ClipMoves);
    QTest::keyPress(&f.view(), Qt::Key_Up);
    // Walks north for 300 ms of test time with clipping off, which is enough to scroll the mini
    // map.
    ASSERT_TRUE(f.stepBy(300));
    QTest::keyRelease(&f.view(), Qt::Key_Up);
    EXPECT_NE(mini.picture(), atStart);
    EXPECT_EQ(mini.picture(), drawn());

    // A left press puts the player under the pointer (on the corner of its pixel): the view at
    // (29.5, 57.5) shows cells from column 21 (3 pixels scrolled) and row 48.
    f.standAt(29.5, 57.5, 0);
    QTest::mousePress(&mini, Qt::LeftButton, {}, QPoint(53, 57));
    // The mini map draws 7 pixels per cell, so the press at (53, 57) lands at x = 21 + 55/7 ≈
    // 28.857 and y = 48 + 56/7 = 56.
    EXPECT_NEAR(f.cellX(), 21 + 55 / 7.0, 0.001);
    EXPECT_NEAR(f.cellY(), 48 + 56 / 7.0, 0.001);
    // The pointer is hidden while it drags the player.
    EXPECT_EQ(mini.cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(mini.picture(), drawn());
    // The pointer rides on the player; dragging it 28 pixels right walks 4 cells.
    const QPoint pointer = mini.mapFromGlobal(QCursor::pos());
    const MiniMapWindowPoint player = miniMapPlayerPoint(f.state());
    // After the press the cursor is warped onto the player's drawn point, so a drag starts exactly
    // from the player.
    EXPECT_EQ(pointer, QPoint(player.x, player.y));
    const double x = f.cellX(), y = f.cellY();
    f.clock += 5;
    // 28 pixels at 7 per cell is 4 cells east. The tolerance is one pixel's worth of cells.
    QTest::mouseMove(&mini, pointer + QPoint(28, 0));
    EXPECT_NEAR(f.cellX(), x + 4, 1 / 7.0);
    EXPECT_NEAR(f.cellY(), y, 1 / 7.0);
    QTest::mouseRelease(&mini, Qt::LeftButton, {}, pointer + QPoint(28, 0));
    // Releasing the button clears the widget's own cursor, so the blank one is gone.
    EXPECT_FALSE(mini.testAttribute(Qt::WA_SetCursor));

    // A right click turns the view towards the point, from where the drag left the player.
    struct Turn {
        QPoint offset;
        int angle;
    } const turns[] = {{{0, -20}, 90}, {{-20, 0}, 180}, {{0, 20}, 270}, {{20, 0}, 0}};
    // Right clicks 20 pixels above, left of, below and right of the player give angles 90, 180,
    // 270 and 0, the same directions the walking keys use.
    for (const Turn& t : turns) {
        const MiniMapWindowPoint from = miniMapPlayerPoint(f.state());
        QTest::mouseClick(&mini, Qt::RightButton, {}, QPoint(from.x, from.y) + t.offset);
        EXPECT_EQ(f.state().angle, t.angle) << t.offset.x() << "," << t.offset.y();
        EXPECT_EQ(mini.picture(), drawn());
    }
}

TEST(View3DPage, FloorAndCeilingModesNeedTheirDataAndPaintTheirBytes) {
    REQUIRE_GAME_DATA();
    View3DFixture f;
    CProp3DEdit& page = f.page3D();
    // An action either ends up checked or refuses with a prompt, so one of the two must be true
    // after each trigger.
    auto triggered = [&](int id) {
        page.commandAction(id)->trigger();
        EXPECT_TRUE(page.commandAction(id)->isChecked() || !f.prompter.empty());
    };
    // The Edit Floor/Ceiling action needs plane textures, while the select button works in any
    // floor and ceiling mode except None.
    auto buttonsAre = [&](bool editTextures, bool selectFloorCeiling) {
        EXPECT_EQ(page.commandAction(EditFloorCeiling)->isEnabled(), editTextures);
        EXPECT_EQ(page.button(SelectFloorCeiling)->isEnabled(), selectFloorCeiling);
    };
    buttonsAre(false, false);

    // Plane textures without the third plane: the message, and the mode stays.
    triggered(PlaneTextures);
    ASSERT_EQ(f.prompter.prompts().size(), 1u);
    EXPECT_EQ(f.prompter.prompts()[0].title, "3rd plane is missing!");
    EXPECT_EQ(f.prompter.prompts()[0].text,
              "You need to activate the 3rd plane to use multiple floor and ceiling textures!");
    // Clears the prompt so that triggered can tell a new refusal from this one.
    f.prompter.clear();
    EXPECT_EQ(f.state().floorCeiling, FloorCeilingMode::None);
    EXPECT_TRUE(page.commandAction(NoFloorCeiling)->isChecked());
    EXPECT_FALSE(page.commandAction(PlaneTextures)->isChecked());

    const QImage plain = f.view().picture();
    triggered(FloorCeilingColours);
    EXPECT_EQ(f.state().floorCeiling, FloorCeilingMode::Colours);
    buttonsAre(false, true);
    EXPECT_NE(f.view().picture(), plain);
    page.button(SelectFloorCeiling)->click();
    // The colour selection window is found by its object name, and it is shown by the select
    // button.
    QWidget* colours = f.dialog->findChild<QWidget*>("ColorSelectWnd");
    ASSERT_TRUE(colours);
    EXPECT_TRUE(colours->isVisible());
    triggered(SingleTextures);
    EXPECT_EQ(f.state().floorCeiling, FloorCeilingMode::SingleTextures);
    buttonsAre(false, true);
    // Switching to single textures hides the colour window, and the select button then opens the
    // texture window instead.
    EXPECT_FALSE(colours->isVisible());
    page.button(SelectFloorCeiling)->click();
    EXPECT_TRUE(f.dialog->findChild<QWidget*>("FlCeSelectWnd")->isVisible());

    // With the third plane: plane textures, and clicks on the ceiling and the floor set the
    // high and the low byte of the cell in plane 2.
    f.page().editingPanel()->thirdPlaneBox()->click();
    ASSERT_TRUE(f.dialog->maps().thirdPlaneEnabled());
    // Clears the history so that the count below covers only the two floor and ceiling clicks.
    f.dialog->document().mapHistory.clear();
    triggered(PlaneTextures);
    EXPECT_TRUE(f.prompter.empty());
    EXPECT_EQ(f.state().floorCeiling, FloorCeilingMode::PlaneTextures);
    buttonsAre(true, true);
    f.pickWall(5);
    triggered(EditFloorCeiling);
    EXPECT_EQ(f.state().editMode, ViewEditMode::FloorCeilingTextures);
    EXPECT_EQ(page.penCaption()->text(), "Floor/Ceiling textures");
    EXPECT_EQ(page.penPicture(true)->texture(), 5);
    // A reference into plane 2 at (29, 56), the cell ahead of the player, so each click's result
    // is read directly. 0x0307 holds 03 in the high byte and 07 in the low byte.
    uint16_t& texture = f.dialog->maps().plane(0, 2)[cellIndex(29, 56)];
    texture = 0x0307;
    f.standAt(29.5, 57.5, 90);
    QTest::mouseClick(&f.view(), Qt::LeftButton, {}, kCeilingAhead);
    // The ceiling click writes pen 5 into the high byte only: 0x0307 becomes 0x0507. The floor
    // click then sets the low byte: 0x0505.
    EXPECT_EQ(texture, 0x0507);
    QTest::mouseClick(&f.view(), Qt::LeftButton, {}, kFloorAhead);
    EXPECT_EQ(texture, 0x0505);
    EXPECT_EQ(f.dialog->document().mapHistory.count(), 2u);
    QTest::keyClick(&f.view(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&f.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(texture, 0x0307);
    QTest::keyClick(&f.view(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(texture, 0x0507);

    // No floor and ceiling: back to editing walls, the windows hidden.
    triggered(NoFloorCeiling);
    EXPECT_EQ(f.state().floorCeiling, FloorCeilingMode::None);
    EXPECT_EQ(f.state().editMode, ViewEditMode::Walls);
    EXPECT_TRUE(page.commandAction(EditWalls)->isChecked());
    EXPECT_EQ(page.penCaption()->text(), "Walls");
    buttonsAre(false, false);
    EXPECT_FALSE(f.dialog->findChild<QWidget*>("FlCeSelectWnd")->isVisible());
    EXPECT_TRUE(f.view().hasFocus());

    // Without the third plane, plane textures have nothing to show.
    triggered(PlaneTextures);
    triggered(EditFloorCeiling);
    // Turning the third plane off while plane textures are being edited drops the page back to no
    // floor and ceiling and to wall editing.
    f.page().editingPanel()->thirdPlaneBox()->click();
    ASSERT_FALSE(f.dialog->maps().thirdPlaneEnabled());
    EXPECT_EQ(f.state().floorCeiling, FloorCeilingMode::None);
    EXPECT_EQ(f.state().editMode, ViewEditMode::Walls);
    buttonsAre(false, false);
}

TEST(View3DPage, EditModesGoHandInHandWithTheMapEditPage) {
    REQUIRE_GAME_DATA();
    View3DFixture f;
    // Made while the map edits objects, the page starts there too.
    f.page().runCommand(mapedit::EditObjects);
    CProp3DEdit& page = f.page3D();
    EXPECT_TRUE(page.commandAction(EditObjects)->isChecked());
    EXPECT_EQ(f.state().editMode, ViewEditMode::Objects);

    struct Case {
        const char* name;
        std::function<void()> click;
        ViewEditMode view;
        MapEditMode map;
    } const cases[] = {
        {"3D Edit Walls", [&] { page.commandAction(EditWalls)->trigger(); }, ViewEditMode::Walls,
         MapEditMode::Walls},
        {"3D Edit Floors", [&] { page.commandAction(EditFloors)->trigger(); }, ViewEditMode::Floors,
         MapEditMode::Floors},
        {"MapEdit Edit Objects", [&] { f.page().runCommand(mapedit::EditObjects); },
         ViewEditMode::Objects, MapEditMode::Objects},
        {"MapEdit Edit Walls", [&] { f.page().runCommand(mapedit::EditWalls); },
         ViewEditMode::Walls, MapEditMode::Walls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.click();
        EXPECT_EQ(f.state().editMode, c.view);
        EXPECT_EQ(f.dialog->document().editMode, c.map);
        // Maps the expected map mode to its mapedit command id. The same id is then checked on
        // both tool bars.
        const int map = c.map == MapEditMode::Objects  ? mapedit::EditObjects
                        : c.map == MapEditMode::Floors ? mapedit::EditFloors
                                                       : mapedit::EditWalls;
        EXPECT_TRUE(f.page().commandAction(map)->isChecked());
        EXPECT_TRUE(page.commandAction(map)->isChecked()) << "the same ids on both bars";
    }

    // Objects mode: a floor click places the object pen; walls clicked are left alone.
    page.commandAction(EditObjects)->trigger();
    // An object pen sent as the left pen. In objects mode a click on a wall adds no step.
    CellReport guard{2, 0, 108, 0};
    f.dialog->sendAppMessage(AppMessage::PenChanged, 1, &guard);
    f.standAt(29.5, 57.5, 90);
    QTest::mouseClick(&f.view(), Qt::LeftButton, {}, kAhead);
    EXPECT_EQ(f.dialog->document().mapHistory.count(), 0u);
    QTest::mouseClick(&f.view(), Qt::LeftButton, {}, kFloorAhead);
    EXPECT_EQ(f.objectAt(29, 56), 108);
    // Placing object 108 on the floor ahead leaves wall code 109 in the same cell.
    EXPECT_EQ(f.wallAt(29, 56), 109);
    // Floors mode paints nothing.
    page.commandAction(EditFloors)->trigger();
    QTest::mouseClick(&f.view(), Qt::RightButton, {}, kFloorAhead);
    // In floors mode a right click on the floor adds nothing, so the count stays at the one object
    // placed.
    EXPECT_EQ(f.dialog->document().mapHistory.count(), 1u);
}

TEST(View3DPage, ToolBarFiltersEnemiesAndStepsThroughTheLevels) {
    REQUIRE_GAME_DATA();
    View3DFixture f;
    CProp3DEdit& page = f.page3D();
    // Counts the actors in the view's level that have the rotates flag set. The difficulty filter
    // is measured by how this count changes.
    auto rotating = [&] {
        const auto& actors = f.view().level().actors();
        return std::count_if(actors.begin(), actors.end(),
                             [](const ViewActor& a) { return a.rotates; });
    };
    const auto all = rotating();
    // Difficulty 1 shows fewer rotating actors than the start, 3 shows at least as many as 1, and
    // 4 shows all of them again.
    page.commandAction(Difficulty1)->trigger();
    EXPECT_EQ(f.state().difficulty, 1);
    const auto easy = rotating();
    EXPECT_LT(easy, all);
    page.commandAction(Difficulty3)->trigger();
    EXPECT_GE(rotating(), easy);
    page.commandAction(Difficulty4)->trigger();
    EXPECT_EQ(rotating(), all);

    const auto cellsOfMap1 = f.view().level().cells();
    // Next moves both the document and the map page's navigation to map 2, and the view's level is
    // rebuilt from the new map.
    QTest::mouseClick(page.navigation()->nextButton(), Qt::LeftButton);
    EXPECT_EQ(f.dialog->state().currentMap, 1);
    EXPECT_EQ(page.navigation()->mapNumber(), "Map 2/10");
    EXPECT_TRUE(page.navigation()->prevButton()->isEnabled());
    EXPECT_EQ(f.page().navigation()->mapNumber(), "Map 2/10");
    EXPECT_NE(f.view().level().cells(), cellsOfMap1);
    // Prev brings back exactly the cells of map 1.
    QTest::mouseClick(page.navigation()->prevButton(), Qt::LeftButton);
    EXPECT_EQ(f.dialog->state().currentMap, 0);
    EXPECT_EQ(f.view().level().cells(), cellsOfMap1);

    // The selection windows open and close from their buttons.
    QWidget* textures = nullptr;
    page.button(SelectTexture)->click();
    textures = f.dialog->findChild<QWidget*>("TextureSelectWnd");
    ASSERT_TRUE(textures);
    EXPECT_TRUE(textures->isVisible());
    // A second click on the button hides the texture window again.
    page.button(SelectTexture)->click();
    EXPECT_FALSE(textures->isVisible());

    page.commandAction(ShowFloorSymbols)->trigger();
    EXPECT_TRUE(f.state().showFloorSymbols);
    const QImage symbols = f.view().picture();
    page.commandAction(ShowFloorSymbols)->trigger();
    EXPECT_FALSE(f.state().showFloorSymbols);
    // Turning the floor symbols off must redraw, and the toolbar click must leave the focus in the
    // view.
    EXPECT_NE(f.view().picture(), symbols);
    EXPECT_TRUE(f.view().hasFocus());

    // A new palette shows at once.
    Palette palette = f.dialog->palette();
    // Changing the palette entry of the view's background colour must show in the top row at once,
    // without any move.
    palette.colors[kViewBackgroundColour] = {255, 0, 255};
    f.dialog->document().setPalette(palette);
    EXPECT_EQ(f.view().grab().toImage().pixel(300, 0), qRgb(255, 0, 255));
}

TEST(View3DPage, APlayerStartDrawnInTheMapIsWhereTheViewGoesNext) {
    REQUIRE_GAME_DATA();
    View3DFixture f;
    f.page3D();
    // Standing somewhere else first proves that the view really moves to the new player start.
    f.standAt(20.5, 20.5, 180);
    f.dialog->sheet()->setCurrentIndex(0);
    // An object pen for code 19. Once placed and the page shown again, the view faces 90, north,
    // there.
    CellReport start{2, 0, 19, 0}; // facing north
    f.dialog->sendAppMessage(AppMessage::PenChanged, 1, &start);
    QTest::mouseClick(&f.map(), Qt::LeftButton, {}, f.centre(12, 46));
    ASSERT_EQ(f.objectAt(12, 46), 19);
    f.page3D();
    EXPECT_EQ(f.cellX(), 12.5);
    EXPECT_EQ(f.cellY(), 46.5);
    EXPECT_EQ(f.state().angle, 90);
    // Only once: coming back later leaves the view where it was.
    f.standAt(20.5, 20.5, 180);
    f.dialog->sheet()->setCurrentIndex(0);
    f.page3D();
    EXPECT_EQ(f.cellX(), 20.5);
}

// With no game loaded, the view shows only background and map-edge colours. No mode, toggle or
// click changes anything, and the selection and goto buttons are disabled.
TEST(View3DPage, WithoutMapsItShowsTheBackgroundAndChangesNothing) {
    View3DFixture f(false);
    CProp3DEdit& page = f.page3D();
    const IndexedImage& frame = f.view().renderer().frame();
    // Open space up to the map's edge.
    EXPECT_TRUE(std::all_of(frame.pixels.begin(), frame.pixels.end(), [](uint8_t p) {
        return p == kViewBackgroundColour || p == kMapEdgeColour;
    }));
    // Each floor and ceiling mode is refused without a prompt and falls back to None.
    for (int id : {FloorCeilingColours, SingleTextures, PlaneTextures}) {
        page.commandAction(id)->trigger();
        EXPECT_EQ(f.state().floorCeiling, FloorCeilingMode::None) << id;
        EXPECT_TRUE(page.commandAction(NoFloorCeiling)->isChecked()) << id;
    }
    EXPECT_TRUE(f.prompter.empty());
    page.commandAction(ShowFloorSymbols)->trigger();
    EXPECT_FALSE(page.commandAction(ShowFloorSymbols)->isChecked());
    EXPECT_FALSE(f.state().showFloorSymbols);
    // Clicks with all three buttons on the floor ahead record no history step.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        QTest::mouseClick(&f.view(), button, {}, kFloorAhead);
    EXPECT_EQ(f.dialog->document().mapHistory.count(), 0u);
    EXPECT_FALSE(page.button(SelectTexture)->isEnabled());
    EXPECT_FALSE(page.button(SelectObject)->isEnabled());
    EXPECT_FALSE(page.navigation()->gotoButton()->isEnabled());
}
