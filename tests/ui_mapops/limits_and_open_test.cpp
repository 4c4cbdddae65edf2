// The engine limits on the MapEdit statistics panel, and opening a game without the folder
// browser: a folder or game file given to the window (as `tessarand FOLDER` does) or dropped
// on it.
#include "level/level_statistics_panel.h"
#include "level/map_navigation.h"
#include "mapops_fixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <fstream>

namespace {

// A widget counts as flagged only when its palette's WindowText is exactly (255, 0, 0); any other
// shade reads as not red.
bool red(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
}

} // namespace

// The panel must turn red when an edit goes over a limit and lose the red when undo brings the
// count back, so each undo and redo below is followed by a check.
TEST(EngineLimitsPanel, CountsBeyondTheLimitsAndCodesWithoutTextureShowRed) {
    REQUIRE_GAME_DATA();
    MapOpsFixture f;
    // Box 1007 is unchecked before the panel is fetched; the visibility checks below rely on the
    // panel being on screen.
    f.page().displayBox(1007)->setChecked(false); // the statistics panel
    CLevelStatisticsPanel* panel = f.page().statisticsPanel();
    EXPECT_FALSE(red(panel->filterBox(0)));
    EXPECT_FALSE(panel->texturesLabel()->isVisible());

    // A rectangle of 360 static objects (code 23) takes map 1 past 400.
    f.pick(3, 23);
    // Press, move and release drag the rectangle from cell (2, 2) to (25, 16), which is 24 by 15
    // cells, the 360 objects.
    f.page().runCommand(mapedit::Rectangle);
    QTest::mousePress(&f.map(), Qt::LeftButton, {}, f.centre(2, 2));
    QTest::mouseMove(&f.map(), f.centre(25, 16));
    QTest::mouseRelease(&f.map(), Qt::LeftButton, {}, f.centre(25, 16));
    EXPECT_GT(panel->shown().statics, 400);
    EXPECT_TRUE(red(panel->filterBox(0)));
    EXPECT_TRUE(panel->toolTip().contains("static objects (limit 400)"));
    // Undo returns to the map's own 122 statics, under 400, and redo shows that the red also comes
    // back through history, not only through drawing.
    f.history().undo();
    EXPECT_EQ(panel->shown().statics, 122);
    EXPECT_FALSE(red(panel->filterBox(0)));
    f.history().redo();
    EXPECT_TRUE(red(panel->filterBox(0)));
    // Undone so the texture checks start from the shipped map, with the static count as it was.
    f.history().undo();

    // Wall 30 has no texture in the shareware VSWAP.
    f.pick(2, 30);
    f.page().runCommand(mapedit::Pen);
    QTest::mouseClick(&f.map(), Qt::LeftButton, {}, f.centre(40, 3));
    EXPECT_TRUE(panel->texturesLabel()->isVisible());
    // The label names the code, and it hides again once undo removes the only cell holding it.
    EXPECT_EQ(panel->texturesLabel()->text(), "No texture: wall 30");
    EXPECT_TRUE(red(panel->texturesLabel()));
    f.history().undo();
    EXPECT_FALSE(panel->texturesLabel()->isVisible());
    f.history().redo();
    EXPECT_TRUE(panel->texturesLabel()->isVisible());
}

// A folder and a game file inside it must lead to the same result: a full load with no prompt, the
// first tab shown and map 1 named.
TEST(OpenGamePath, AFolderOrAGameFileLoadsEverythingAndShowsMapOne) {
    REQUIRE_GAME_DATA();
    struct Case {
        const char* name;
        // f.file("") gives the game copy's own folder.
        std::string path; // inside the game copy; "" the folder itself
    } const cases[] = {{"folder", ""}, {"game file", "VSWAP.WL1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFixture f;
        // ASSERT ends the case at once, since the later checks would only repeat a failed load.
        ASSERT_TRUE(f.dialog->openGamePath(f.file(c.path)));
        EXPECT_TRUE(f.prompter.empty());
        EXPECT_TRUE(f.dialog->state().loaded(DataKind::Maps));
        EXPECT_TRUE(f.dialog->state().loaded(DataKind::Walls));
        EXPECT_TRUE(f.dialog->state().loadAllUsed);
        EXPECT_EQ(f.dialog->sheet()->currentIndex(), 0);
        EXPECT_EQ(f.page().navigation()->mapNumber(), "Map 1/10");
        EXPECT_EQ(f.page().navigation()->mapName(), "Wolf1 Map1");
    }
}

// One LevelFixture serves all three cases, so each case also shows that a failed open leaves
// nothing loaded; the prompter is cleared per case so the count of one belongs to that case alone.
TEST(OpenGamePath, NoFolderOrNoGameFilesSaySoAndLoadNothing) {
    REQUIRE_GAME_DATA();
    LevelFixture f;
    // A real folder holding only README.TXT: it exists but has no game files, and the README
    // itself serves as the file that is not a game file.
    testdata::TempDir empty;
    std::ofstream(empty / "README.TXT") << "no game here";
    struct Case {
        const char* name;
        QString path;
        const char* title;
    } const cases[] = {
        {"missing folder", f.file("no such folder"), "Tessarand"},
        {"no game files", QString::fromStdString(empty.path().string()),
         "Unable to find files in directory!"},
        {"not a game file", QString::fromStdString((empty / "README.TXT").string()), "Tessarand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.prompter.clear();
        EXPECT_FALSE(f.dialog->openGamePath(c.path));
        ASSERT_EQ(f.prompter.prompts().size(), 1u);
        EXPECT_EQ(f.prompter.prompts()[0].title, c.title);
        EXPECT_FALSE(f.dialog->state().loaded(DataKind::Maps));
        EXPECT_FALSE(f.dialog->state().loadAllUsed);
    }
}

TEST(OpenGamePath, AFolderDroppedOnTheWindowIsLoadedAskingFirstWhenEditsAreUnsaved) {
    REQUIRE_GAME_DATA();
    struct Case {
        const char* name;
        bool edited; // a wall drawn on map 1 and not saved before the drop
        PromptAnswer answer;
        bool loads;
    } const cases[] = {
        {"nothing loaded", false, PromptAnswer::Ok, true},
        {"unsaved edit, Cancel", true, PromptAnswer::Cancel, false},
        {"unsaved edit, OK", true, PromptAnswer::Ok, true},
    };
    // The cell that receives the wall drawn in the edited cases.
    const MapCell cell{30, 56};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFixture f;
        uint16_t shipped = 0;
        if (c.edited) {
            f.loadAll();
            shipped = f.plane(0, 0)[cellIndex(cell.x, cell.y)];
            // The shipped value must differ from 1, or restoring it could not be told apart from
            // keeping the edit.
            ASSERT_NE(shipped, 1);
            f.dialog->document().leftPen = {1, 0, 108};
            // notify lets the page take up the new left pen before the Pen click draws with it.
            f.dialog->document().pensChanged.notify();
            f.page().runCommand(mapedit::Pen);
            QTest::mouseClick(&f.map(), Qt::LeftButton, {}, f.centre(cell.x, cell.y));
            ASSERT_EQ(f.plane(0, 0)[cellIndex(cell.x, cell.y)], 1);
            // An answer is scripted only where a prompt is due; the unedited case expects none.
            f.prompter.script(c.answer);
        }
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(f.game.path().string()))});
        QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(f.dialog.get(), &enter);
        // The window must accept the drag enter before the drop is sent, as it would have to for a
        // real drag.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(f.dialog.get(), &drop);
        // Gives work queued by the drop time to run before the checks.
        QTest::qWait(50);
        if (c.edited) {
            ASSERT_EQ(f.prompter.prompts().size(), 1u);
            EXPECT_EQ(f.prompter.prompts()[0].title, "Changes unsaved!");
            // OK reloads, giving back the shipped wall and a clean map state; Cancel keeps the
            // drawn 1 and the unsaved mark.
            EXPECT_EQ(f.plane(0, 0)[cellIndex(cell.x, cell.y)], c.loads ? shipped : 1);
            EXPECT_EQ(f.dialog->state().changed(DataKind::Maps), !c.loads);
        } else {
            EXPECT_TRUE(f.prompter.empty());
        }
        // Maps count as loaded in every case, because Cancel keeps the maps that loadAll read.
        EXPECT_TRUE(f.dialog->state().loaded(DataKind::Maps));
        EXPECT_EQ(f.page().navigation()->mapNumber(), "Map 1/10");
    }
}

TEST(OpenGamePath, AFolderOfTwoGamesAsksWithTheLoadAllDialog) {
    REQUIRE_GAME_DATA();
    LevelFixture f;
    std::ofstream(f.game / "VSWAP.SOD") << "another game";
    bool asked = false;
    // openGamePath blocks in the modal dialog, so this zero-delay timer fires inside it; if no
    // modal dialog is open, asked stays false and the test fails.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            asked = dialog->windowTitle() == "Load All";
            dialog->accept();
        }
    });
    EXPECT_TRUE(f.dialog->openGamePath(f.file("")));
    EXPECT_TRUE(asked);
    // Accepting the dialog as it opens picks WL1, the game with the most files, and that extension
    // is stored in the settings.
    EXPECT_TRUE(f.dialog->state().loaded(DataKind::Maps)); // WL1 has the most files
    EXPECT_EQ(f.dialog->document().settings.lastExtension, "WL1");
}
