// The MapEdit page driven with the mouse on the shareware maps: picking a wall and drawing
// with it, saving and reading the files back, the statistics and the hover report of map 1,
// zoom and hit-testing, the edit modes and what the page's switches show.
#include "app/commands.h"
#include "common/undo_bridge.h"
#include "document/document.h"
#include "level/level_statistics_panel.h"
#include "level/map_edit_commands.h"
#include "level/map_editing_panel.h"
#include "level/map_navigation.h"
#include "level/symbol_box.h"
#include "level/symbol_list.h"
#include "level/tile_list_page.h"
#include "level_fixture.h"
#include "maps/map_files.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Tab 2 is the one whose list holds wall codes in these tests. The tab is made current first, then
// the list view is looked up among that tab's children.
CTileCodeListView* tileList(LevelFixture& f, int tab) {
    f.dialog->sheet()->setCurrentIndex(tab);
    return f.dialog->sheet()->widget(tab)->findChild<CTileCodeListView*>();
}

// Mouse events must go to the viewport, not the list widget itself. Stops at the first row whose
// code matches. When no row matches, it records a non-fatal failure and the test goes on.
void clickCode(CTileCodeListView* list, uint16_t code, Qt::MouseButton button) {
    for (int row = 0; row < list->count(); ++row)
        if (list->codeAt(row) == code) {
            QTest::mouseClick(list->viewport(), button, {},
                              list->visualItemRect(list->item(row)).center());
            return;
        }
    ADD_FAILURE() << "code " << code << " not in the list";
}

} // namespace

TEST(MapEditPage, WallPickedOnTheWallsPageDrawsALineThatSaveAllWrites) {
    REQUIRE_GAME_DATA();
    LevelFixture f;
    f.loadAll();
    // A copy of plane 0 of map 0 before drawing, used to tell drawn cells from untouched ones.
    const std::vector<uint16_t> original = f.plane(0, 0);

    // A left click on wall code 1 must set the left pen, switch to wall editing and fill the
    // status panel's left-wall name and picture.
    clickCode(tileList(f, 2), 1, Qt::LeftButton);
    EXPECT_EQ(f.dialog->document().leftPen.wall, 1);
    EXPECT_EQ(f.dialog->document().editMode, MapEditMode::Walls);
    EXPECT_TRUE(f.dialog->statusPanel()->text(status::LeftWallName).startsWith("1 Grey stone 1"));
    EXPECT_FALSE(f.dialog->statusPanel()->picture(status::LeftWallPicture).isNull());

    f.dialog->sheet()->setCurrentIndex(0);
    // Press at (10,10), drag to (20,12), release: a line across 11 columns that rises two rows.
    QTest::mousePress(&f.map(), Qt::LeftButton, {}, f.centre(10, 10));
    QTest::mouseMove(&f.map(), f.centre(20, 12));
    QTest::mouseRelease(&f.map(), Qt::LeftButton, {}, f.centre(20, 12));
    // The drawn cells: x 10 to 14 stay on row 10, x 15 to 19 are on row 11, and only the end cell
    // (20,12) reaches row 12.
    const std::set<int> line = {cellIndex(10, 10), cellIndex(11, 10), cellIndex(12, 10),
                                cellIndex(13, 10), cellIndex(14, 10), cellIndex(15, 11),
                                cellIndex(16, 11), cellIndex(17, 11), cellIndex(18, 11),
                                cellIndex(19, 11), cellIndex(20, 12)};
    // Checks all 64×64 cells. Cells on the line hold wall 1, and every other cell equals the
    // original. The failure message prints x,y as i%64 and i/64.
    auto expectLine = [&](const std::vector<uint16_t>& walls) {
        for (int i = 0; i < 4096; ++i)
            EXPECT_EQ(walls[size_t(i)], line.count(i) ? 1 : original[size_t(i)])
                << i % 64 << "," << i / 64;
    };
    expectLine(f.plane(0, 0));
    UndoHistory& history = f.dialog->document().mapHistory;
    // The whole drag is a single undo step named "Pen"; the history view lists two rows for that
    // one step.
    ASSERT_EQ(history.count(), 1u);
    EXPECT_EQ(history.undoName(), "Pen");
    EXPECT_EQ(f.page().historyView()->model()->rowCount(), 2);

    // Undone and redone once, from the page's buttons.
    f.page().undoAction()->trigger();
    // Undoing back to the loaded contents must also clear the Maps changed flag, and redo must set
    // it again.
    EXPECT_EQ(f.plane(0, 0), original);
    EXPECT_FALSE(f.dialog->state().changed(DataKind::Maps));
    f.page().redoAction()->trigger();
    expectLine(f.plane(0, 0));
    EXPECT_TRUE(f.dialog->state().changed(DataKind::Maps));

    // SaveAll writes into the test's game folder. The saved files and the shipped files are then
    // read back with the same options.
    f.dialog->runCommand(command::SaveAll);
    EXPECT_FALSE(f.dialog->state().changed(DataKind::Maps));
    MapSet saved, shipped;
    MapFileOptions options;
    ASSERT_TRUE(loadMapsHere(saved, f.gameFile("GAMEMAPS.WL1"), f.gameFile("MAPHEAD.WL1"), options,
                             f.prompter));
    ASSERT_TRUE(loadMapsHere(
        shipped, GameFilePath::fromPath(testdata::gameDataDir() / "GAMEMAPS.WL1"),
        GameFilePath::fromPath(testdata::gameDataDir() / "MAPHEAD.WL1"), options, f.prompter));
    ASSERT_EQ(saved.mapCount(), shipped.mapCount());
    // Every map's first two planes must match the shipped ones, except the drawn cells of map 0
    // plane 0, which hold 1.
    for (int map = 0; map < saved.mapCount(); ++map)
        for (int p = 0; p < 2; ++p) {
            std::span<const uint16_t> a = saved.plane(map, p), b = shipped.plane(map, p);
            for (int i = 0; i < 4096; ++i) {
                const bool drawn = map == 0 && p == 0 && line.count(i);
                EXPECT_EQ(a[size_t(i)], drawn ? 1 : b[size_t(i)]) << map << " " << p << " " << i;
            }
        }
    // An undo after the save makes the maps changed again.
    f.page().undoAction()->trigger();
    // The undo moves the maps away from what was just saved, so they count as changed.
    EXPECT_TRUE(f.dialog->state().changed(DataKind::Maps));
}

TEST(MapEditPage, MapOneShowsItsNameStatisticsAndThePlayerStartUnderTheMouse) {
    REQUIRE_GAME_DATA();
    LevelFixture f;
    f.loadAll();
    // Map index 0 is shown as "Map 1/10", with its name in both the navigation and the name field.
    EXPECT_EQ(f.page().navigation()->mapName(), "Wolf1 Map1");
    EXPECT_EQ(f.page().navigation()->mapNumber(), "Map 1/10");
    EXPECT_EQ(f.page().editingPanel()->nameEdit()->text(), "Wolf1 Map1");
    const LevelStatistics& statistics = f.page().statisticsPanel()->shown();
    EXPECT_EQ(statistics.doors, 22);
    EXPECT_EQ(statistics.statics, 122);
    EXPECT_EQ(statistics.guards, 37);
    EXPECT_EQ(statistics.players, 1);
    EXPECT_EQ(f.page().statisticsPanel()->text("Doors"), "Doors: 22");

    // Rendering once first makes the baseline render count include the initial full render, so the
    // later comparison catches only renders caused by hovering.
    f.map().image();
    const int renders = f.map().fullRenders();
    QTest::mouseMove(&f.map(), f.centre(3, 3));
    QTest::mouseMove(&f.map(), f.centre(29, 57));
    // Lets queued updates run before the status panel is read. (29,57) is the cell holding the
    // player start; the position text keeps its trailing spaces.
    QApplication::processEvents();
    EXPECT_EQ(f.dialog->statusPanel()->text(status::CursorPosition), "X: 29  Y: 57    ");
    EXPECT_TRUE(f.dialog->statusPanel()->text(status::CursorObjectName).contains("Player start"));
    EXPECT_FALSE(f.dialog->statusPanel()->picture(status::CursorObjectSymbol).isNull());
    // Hovering draws nothing again.
    EXPECT_EQ(f.map().fullRenders(), renders);
}

TEST(MapEditPage, HitTestingAtEveryZoomAndTheEdgeWithoutGrid) {
    REQUIRE_GAME_DATA();
    LevelFixture f;
    f.loadAll();
    // The pen is set directly on the document, so pensChanged must be notified by hand for the map
    // control to use wall 2.
    f.dialog->document().leftPen.wall = 2;
    f.dialog->document().pensChanged.notify();
    for (int zoom : {1, 2, 3}) {
        f.map().setZoom(zoom);
        // With the grid on, the control is 513 pixels wide per zoom step.
        ASSERT_EQ(f.map().width(), 513 * zoom);
        QTest::mouseClick(&f.map(), Qt::LeftButton, {}, f.centre(5 + zoom, 6));
        EXPECT_EQ(f.plane(0, 0)[cellIndex(5 + zoom, 6)], 2) << zoom;
        // The last pixel of a cell still belongs to it.
        QTest::mouseClick(&f.map(), Qt::LeftButton, {},
                          QPoint((8 * 40 + 7) * zoom + zoom - 1, 8 * 30 * zoom + 1));
        EXPECT_EQ(f.plane(0, 0)[cellIndex(40, 30)], 2) << zoom;
        f.dialog->maps().plane(0, 0)[cellIndex(40, 30)] = 0;
    }
    // Ctrl + wheel zooms out again.
    QWheelEvent wheel(QPointF(50, 50), f.map().mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&f.map(), &wheel);
    EXPECT_EQ(f.map().zoom(), 2);
    f.map().setZoom(1);

    // Without the grid the control is 450 wide, but clicks at x or y 448 hit no cell and change
    // nothing, while (447,447) is cell (63,63).
    f.page().displayBox(1003)->setChecked(false);
    ASSERT_EQ(f.map().width(), 450);
    const std::vector<uint16_t> before = f.plane(0, 0);
    QTest::mouseClick(&f.map(), Qt::LeftButton, {}, QPoint(448, 100));
    QTest::mouseClick(&f.map(), Qt::LeftButton, {}, QPoint(100, 448));
    EXPECT_EQ(f.plane(0, 0), before);
    QTest::mouseClick(&f.map(), Qt::LeftButton, {}, QPoint(447, 447));
    EXPECT_EQ(f.plane(0, 0)[cellIndex(63, 63)], 2);
}

TEST(MapEditPage, EditModesKeepTheirCodesAndTheSwitchesShowWhatTheySay) {
    REQUIRE_GAME_DATA();
    LevelFixture f;
    f.loadAll();
    Document& doc = f.dialog->document();
    clickCode(tileList(f, 2), 5, Qt::LeftButton);
    f.dialog->sheet()->setCurrentIndex(0);
    // Switching to floors and back to walls must keep the wall pen picked earlier (5).
    f.page().commandAction(mapedit::EditFloors)->trigger();
    EXPECT_TRUE(f.page().commandAction(mapedit::EditFloors)->isChecked());
    f.page().commandAction(mapedit::EditWalls)->trigger();
    EXPECT_EQ(doc.toolPen(true).wall, 5);

    // The pick tool with Edit Floors keeps the cell as the floor code.
    f.page().commandAction(mapedit::EditFloors)->trigger();
    // In pick mode with floor editing, a right click copies the cell's plane-0 code into the right
    // pen's floor, leaving its wall different.
    f.page().commandAction(mapedit::SelectObject)->trigger();
    const uint16_t cellWall = f.plane(0, 0)[cellIndex(29, 50)];
    QTest::mouseClick(&f.map(), Qt::RightButton, {}, f.centre(29, 50));
    EXPECT_EQ(doc.rightPen.floor, cellWall);
    EXPECT_NE(doc.rightPen.wall, cellWall);

    // Tools from the keyboard; a rectangle drag cancelled by Escape from the name field.
    QApplication::setActiveWindow(f.dialog.get());
    f.map().setFocus();
    QTest::keyClick(&f.map(), Qt::Key_R);
    EXPECT_EQ(f.map().penMode(), PenMode::Rectangle);
    const std::vector<uint16_t> before = f.plane(0, 0);
    QTest::mousePress(&f.map(), Qt::LeftButton, {}, f.centre(1, 1));
    QTest::mouseMove(&f.map(), f.centre(6, 6));
    // Escape in the name field during the drag cancels it: the release draws nothing and adds no
    // history step.
    f.page().editingPanel()->nameEdit()->setFocus();
    QTest::keyClick(f.page().editingPanel()->nameEdit(), Qt::Key_Escape);
    QTest::mouseRelease(&f.map(), Qt::LeftButton, {}, f.centre(6, 6));
    EXPECT_EQ(f.plane(0, 0), before);
    EXPECT_EQ(doc.mapHistory.count(), 0u);

    // ProfMode off: the statistics instead of the editing panel.
    f.page().displayBox(1007)->setChecked(false);
    EXPECT_FALSE(f.page().editingPanel()->nameEdit()->isVisible());
    EXPECT_TRUE(f.page().statisticsPanel()->isVisible());
    // Hiding the level-1 guards changes the picture.
    const Rgb555Image all = f.map().image();
    f.page().statisticsPanel()->filterBox(1)->setChecked(false);
    EXPECT_NE(f.map().image(), all);
}

// Needs no game data. The vocabulary is rebuilt with 300 wall codes and vocabularyChanged is
// notified so the list refills. Only rows 0 to 255 get an icon.
TEST(MapEditPage, AWallsListOfThreeHundredCodesHasPicturesForTheFirst256) {
    LevelFixture f;
    Document& doc = f.dialog->document();
    doc.vocabulary.clearCodeLists();
    for (int code = 0; code < 300; ++code)
        doc.vocabulary.addWall(uint16_t(code), "wall");
    doc.vocabularyChanged.notify();
    CTileCodeListView* list = tileList(f, 2);
    ASSERT_EQ(list->count(), 300);
    EXPECT_FALSE(list->item(255)->icon().isNull());
    for (int row = 256; row < 300; ++row)
        EXPECT_TRUE(list->item(row)->icon().isNull()) << row;
}

TEST(MapEditPage, SymbolBoxMenuOpensEachFloatingWindowAndClosingOneUnchecksIt) {
    LevelFixture f;
    f.dialog->show();
    CPropMapEdit& page = f.page();
    const QList<QAction*> entries = page.symbolBoxMenu()->actions();
    // Each case pairs a menu entry index with a getter, so the window is fetched afresh at each
    // check.
    const struct {
        int entry;
        std::function<QWidget*()> window;
    } cases[] = {
        {0, [&] { return page.symbolBox(false); }},
        {1, [&] { return page.symbolBox(true); }},
        {2, [&] { return page.symbolList(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        QAction* entry = entries.at(c.entry);
        entry->setChecked(true);
        ASSERT_TRUE(c.window()->isVisible());
        // Closing the window itself must uncheck its menu entry; checking and unchecking the entry
        // again must show and hide it.
        c.window()->close();
        EXPECT_FALSE(entry->isChecked());
        EXPECT_FALSE(c.window()->isVisible());
        entry->setChecked(true);
        EXPECT_TRUE(c.window()->isVisible());
        entry->setChecked(false);
        EXPECT_FALSE(c.window()->isVisible());
    }
}
