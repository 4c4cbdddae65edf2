/*
 * Checks the main window's map file handling against a writable copy of the shareware game files.
 * It covers loading, saving with backups, restoring a missing header file, a failed open,
 * single-level export and import, and how a single load ends a load-all session. Each test is
 * skipped without game data, clears the prompts from building the window, and loads through
 * files().LoadMaps, whose result of 1 means success. Prompts are recorded rather than shown, and
 * scripted answers and a file chooser reply where a user would.
 */
#include "app/map_navigator.h"
#include "app/tessarand_dlg.h"
#include "common/file_io.h"
#include "customize/config_page.h"
#include "level/map_navigation.h"
#include "shell_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Copies the game files through the default fixture and drops the prompts raised while the window
// was built.
struct ShellWithGame : ShellFixture {
    ShellWithGame() { prompter.clear(); }
};

} // namespace

TEST(MapFiles, LoadingTheSharewareMapsShowsMapOneAndAppliesTheExtension) {
    REQUIRE_GAME_DATA();
    ShellWithGame shell;
    // lastExtension is set to a different extension first, so the test can see the load replace it
    // with the extension of the file that was opened.
    shell.dialog->settings().lastExtension = "WL6";
    ASSERT_EQ(shell.dialog->files().LoadMaps(shell.gameFile("GAMEMAPS.WL1"), std::nullopt), 1);
    EXPECT_TRUE(shell.prompter.empty()) << shell.prompter.prompts()[0].text;
    MapSet& maps = shell.dialog->maps();
    EXPECT_EQ(maps.mapCount(), 10);
    EXPECT_EQ(shell.dialog->mapNavigation()->mapName(), "Wolf1 Map1");
    EXPECT_EQ(shell.dialog->mapNavigation()->mapNumber(), "Map 1/10");
    EXPECT_TRUE(shell.dialog->state().loaded(DataKind::Maps));
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Maps));
    EXPECT_TRUE(shell.dialog->commandAction(32795)->isEnabled());
    EXPECT_TRUE(shell.dialog->mapNavigation()->nextButton()->isEnabled());
    // Besides the maps, the load records the extension and the game folder in the settings and
    // fills the rlewEdit field of the config page.
    EXPECT_EQ(shell.dialog->settings().lastExtension, "WL1");
    EXPECT_EQ(shell.dialog->settings().stdPath, shell.game.path().string());
    EXPECT_EQ(shell.dialog->configPage()->rlewEdit()->text(), "ABCD");
    // A positive lastFileOperationMs shows that the duration of the load was measured.
    EXPECT_GT(shell.dialog->state().lastFileOperationMs, 0u);
}

TEST(MapFiles, SaveKeepsOneBackupAndReloadsTheSameMaps) {
    REQUIRE_GAME_DATA();
    ShellWithGame shell;
    ASSERT_EQ(shell.dialog->files().LoadMaps(shell.gameFile("GAMEMAPS.WL1"), std::nullopt), 1);
    // One tile of map 3's first plane is edited and the maps are flagged as changed explicitly, so
    // SaveMaps has a change to write.
    shell.dialog->maps().plane(3, 0)[100] = 2;
    shell.dialog->setChanged(DataKind::Maps, true);
    ASSERT_EQ(shell.dialog->files().SaveMaps(shell.gameFile("GAMEMAPS.WL1"), std::nullopt), 1);
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Maps));
    // Saving leaves a .bak of both the map file and the header file, and no leftover .tmp file.
    EXPECT_TRUE(fs::exists(shell.game / "GAMEMAPS.WL1.bak"));
    EXPECT_TRUE(fs::exists(shell.game / "MAPHEAD.WL1.bak"));
    EXPECT_FALSE(fs::exists(shell.game / "GAMEMAPS.WL1.tmp"));

    std::vector<uint16_t> before(shell.dialog->maps().plane(3, 0).begin(),
                                 shell.dialog->maps().plane(3, 0).end());
    // Reloading from disk must give back exactly the plane that was in memory, including the
    // edited tile with value 2.
    ASSERT_EQ(shell.dialog->files().LoadMaps(shell.gameFile("GAMEMAPS.WL1"), std::nullopt), 1);
    std::vector<uint16_t> after(shell.dialog->maps().plane(3, 0).begin(),
                                shell.dialog->maps().plane(3, 0).end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(after[100], 2);
}

TEST(MapFiles, MissingMapheadIsRestoredWhenTheUserSaysYes) {
    REQUIRE_GAME_DATA();
    ShellWithGame shell;
    // With the header file deleted, the file chooser returns an empty name as a cancelled dialog
    // would, and the prompter answers Yes to the restore question.
    fs::remove(shell.game / "MAPHEAD.WL1");
    // No MAPHEAD beside the file: the shell offers its open dialog, the user cancels it.
    shell.dialog->setFileChooser([](int, const QString&) { return QString(); });
    shell.prompter.script(PromptAnswer::Yes);
    ASSERT_EQ(shell.dialog->files().LoadMaps(shell.gameFile("GAMEMAPS.WL1"), std::nullopt), 1);
    ASSERT_FALSE(shell.prompter.prompts().empty());
    EXPECT_EQ(shell.prompter.prompts()[0].text, "Should I try to restore the maphead-file ?");
    // The restored header still yields all ten maps, including the name of the last one at index
    // 9.
    EXPECT_EQ(shell.dialog->maps().mapCount(), 10);
    EXPECT_EQ(shell.dialog->maps().header(9).nameText(), "Wolf1 Secret");
}

TEST(MapFiles, MissingMapsFileSaysCannotOpenAndKeepsTheMaps) {
    REQUIRE_GAME_DATA();
    ShellWithGame shell;
    ASSERT_EQ(shell.dialog->files().LoadMaps(shell.gameFile("GAMEMAPS.WL1"), std::nullopt), 1);
    // Loading a file that does not exist returns 0, raises Cannot Open and keeps the ten maps
    // loaded before it.
    EXPECT_EQ(shell.dialog->files().LoadMaps(shell.gameFile("GAMEMAPS.WL9"), std::nullopt), 0);
    ASSERT_FALSE(shell.prompter.prompts().empty());
    EXPECT_EQ(shell.prompter.prompts()[0].title, "Cannot Open");
    EXPECT_EQ(shell.dialog->maps().mapCount(), 10);
}

TEST(MapFiles, ExportAndImportMoveALevelWithItsName) {
    REQUIRE_GAME_DATA();
    ShellWithGame shell;
    ASSERT_EQ(shell.dialog->files().LoadMaps(shell.gameFile("GAMEMAPS.WL1"), std::nullopt), 1);
    // Index 2 is the third map, which is why the imported name later reads Wolf1 Map3.
    shell.dialog->navigator().SetCurrentMap(2);
    QString file = QString::fromStdString((shell.game / "level3.MAP").string());
    shell.dialog->navigator().ExportMap(file);
    EXPECT_EQ(fs::file_size(shell.game / "level3.MAP"), 16418u);
    std::vector<uint16_t> level3(shell.dialog->maps().plane(2, 0).begin(),
                                 shell.dialog->maps().plane(2, 0).end());
    // Importing over index 5 replaces both its first plane and its name with those of the exported
    // level, and marks the maps changed.
    shell.dialog->navigator().SetCurrentMap(5);
    shell.dialog->navigator().ImportMap(file);
    EXPECT_TRUE(shell.dialog->state().changed(DataKind::Maps));
    EXPECT_EQ(shell.dialog->mapNavigation()->mapName(), "Wolf1 Map3");
    EXPECT_EQ(std::vector<uint16_t>(shell.dialog->maps().plane(5, 0).begin(),
                                    shell.dialog->maps().plane(5, 0).end()),
              level3);
}

TEST(MapFiles, SingleKindLoadEndsTheLoadAllSession) {
    REQUIRE_GAME_DATA();
    ShellWithGame shell;
    // A load-all session is set up by hand through loadAllUsed and a fonts change, which leaves
    // command 32794 enabled before the load.
    shell.dialog->state().loadAllUsed = true;
    shell.dialog->setChanged(DataKind::Fonts, true);
    ASSERT_TRUE(shell.dialog->commandAction(32794)->isEnabled());
    // Loading the maps alone ends that session and turns the same command off again.
    shell.dialog->files().LoadMaps(shell.gameFile("GAMEMAPS.WL1"), std::nullopt);
    EXPECT_FALSE(shell.dialog->state().loadAllUsed);
    EXPECT_FALSE(shell.dialog->commandAction(32794)->isEnabled());
}
