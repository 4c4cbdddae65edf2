/*
 * Drives the map commands of the main window through the shell fixture. It checks the navigation
 * buttons, map counter, current map and message boxes that the commands leave behind. Most tests
 * start from an empty set without a game copy and build maps with repeated InsertMap messages. The
 * last test loads a map file, runs an insert, two deletes and an import, and replays them with
 * keyboard undo and redo. One test instead restarts the shell with a written settings file to
 * check what start-up loads.
 */
#include "app/map_navigator.h"
#include "app/tessarand_dlg.h"
#include "level/map_navigation.h"
#include "shell_fixture.h"

#include "maps/map_exchange.h"
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Starts without a game copy, so the map set is empty. It drops the prompts raised while the
// window was built, so each test sees only the prompts that the test itself causes.
struct Fixture : ShellFixture {
    Fixture() : ShellFixture(/*withGameCopy*/ false) { prompter.clear(); }
    CMapNavigation& nav() { return *dialog->mapNavigation(); }
    // Each call sends one InsertMap message, so insert(3) leaves three maps with index 2 current,
    // as the later tests rely on.
    void insert(int times = 1) {
        for (int i = 0; i < times; ++i)
            dialog->sendAppMessage(AppMessage::InsertMap);
    }
    // Gives the text of the most recent prompt, or an empty string when nothing was shown, so
    // tests can compare without first checking the count.
    std::string lastMessage() const {
        return prompter.prompts().empty() ? std::string() : prompter.prompts().back().text;
    }
};

} // namespace

// With no maps loaded, all three level navigation buttons stay off and the maps are not marked
// loaded, while the built-in level plane still has its fixed size.
TEST(MapCommands, EmptySetHasNoLevelNavigation) {
    Fixture f;
    EXPECT_FALSE(f.nav().prevButton()->isEnabled());
    EXPECT_FALSE(f.nav().nextButton()->isEnabled());
    EXPECT_FALSE(f.nav().gotoButton()->isEnabled());
    EXPECT_FALSE(f.dialog->state().loaded(DataKind::Maps));
    EXPECT_EQ(f.dialog->builtinLevel().plane0.size(), 4096u);
}

TEST(MapCommands, FirstInsertSelectsMapZeroAndEnablesSaving) {
    Fixture f;
    // The first insert into an empty set marks the maps both loaded and changed, which is what
    // makes saving and import/export available.
    f.insert();
    EXPECT_TRUE(f.dialog->state().loaded(DataKind::Maps));
    EXPECT_TRUE(f.dialog->state().changed(DataKind::Maps));
    EXPECT_EQ(f.dialog->state().currentMap, 0);
    EXPECT_EQ(f.nav().mapNumber(), "Map 1/1");
    EXPECT_TRUE(f.dialog->commandAction(32795)->isEnabled());
    EXPECT_TRUE(f.nav().importExportButton()->isEnabled());

    // The second map goes after the current one and is selected.
    f.dialog->maps().header(0).setName("first");
    // The name set on map 0 shows that the insert went after it rather than over it. With two maps
    // the new one is last, so Next is off while Prev, Goto and Delete are on.
    f.insert();
    EXPECT_EQ(f.dialog->state().currentMap, 1);
    EXPECT_EQ(f.nav().mapNumber(), "Map 2/2");
    EXPECT_EQ(f.dialog->maps().header(0).nameText(), "first");
    EXPECT_TRUE(f.nav().prevButton()->isEnabled());
    EXPECT_FALSE(f.nav().nextButton()->isEnabled());
    EXPECT_TRUE(f.nav().gotoButton()->isEnabled());
    EXPECT_TRUE(f.nav().deleteButton()->isEnabled());
    // None of the inserts in this sequence may raise a message box.
    EXPECT_TRUE(f.prompter.empty());
}

TEST(MapCommands, TheSetHoldsAtMostFiveHundredMaps) {
    Fixture f;
    // Counting from zero, 499 inserts give indices 0 to 498, and the insert button is still on.
    f.insert(499);
    EXPECT_TRUE(f.nav().insertButton()->isEnabled());
    f.insert(); // with 499 maps the insert goes in and turns the button off
    EXPECT_FALSE(f.nav().insertButton()->isEnabled());
    EXPECT_EQ(f.dialog->maps().highestMapIndex(), 499);
    EXPECT_TRUE(f.prompter.empty());
    // The message still reaches the command even though the button is off. It adds nothing and
    // raises exactly one prompt with the program's title.
    f.insert();
    EXPECT_EQ(f.dialog->maps().highestMapIndex(), 499);
    ASSERT_EQ(f.prompter.prompts().size(), 1u);
    EXPECT_EQ(f.prompter.prompts()[0].title, "Tessarand");
    EXPECT_EQ(f.lastMessage(),
              "      WADD IS ???\n  Iwwer fünfhunnert Levels ??\n\nDU BISCHD KRANK !!!");
}

TEST(MapCommands, DeletingKeepsAtLeastOneMap) {
    Fixture f;
    // Three inserts leave indices 0 to 2 with index 2 current, and the middle map is named so the
    // selection after a delete can be read back.
    f.insert(3);
    f.dialog->maps().header(1).setName("middle");
    EXPECT_EQ(f.dialog->state().currentMap, 2);
    f.dialog->sendAppMessage(AppMessage::DeleteMap); // the last map
    // Deleting the last map moves the selection back by one, to the map whose name now shows in
    // the navigation.
    EXPECT_EQ(f.dialog->state().currentMap, 1);
    EXPECT_EQ(f.nav().mapName(), "middle");
    EXPECT_TRUE(f.nav().deleteButton()->isEnabled());
    f.dialog->sendAppMessage(AppMessage::DeleteMap); // two remain: delete turns off
    EXPECT_FALSE(f.nav().deleteButton()->isEnabled());
    // Two deletes from three maps leave only index 0.
    EXPECT_EQ(f.dialog->maps().highestMapIndex(), 0);
    // Deleting the only remaining map is refused. The set keeps index 0 and the prompt explains
    // why.
    f.dialog->sendAppMessage(AppMessage::DeleteMap);
    EXPECT_EQ(f.dialog->maps().highestMapIndex(), 0);
    EXPECT_EQ(f.lastMessage(), "You can't use a mapeditor without maps ;)");
}

TEST(MapCommands, PrevNextGotoAndInvalidNumbers) {
    Fixture f;
    f.insert(3);
    // After three inserts index 2 is current, so Prev moves to 1 and the first Next moves back to
    // 2.
    f.dialog->runCommand(32784); // Prev
    EXPECT_EQ(f.dialog->state().currentMap, 1);
    f.dialog->runCommand(32783); // Next
    f.dialog->runCommand(32783); // already last: nothing
    EXPECT_EQ(f.dialog->state().currentMap, 2);
    // gotoLevel takes a one-based number, so "1" selects index 0, which turns Prev off.
    f.dialog->navigator().gotoLevel("1");
    EXPECT_EQ(f.dialog->state().currentMap, 0);
    EXPECT_FALSE(f.nav().prevButton()->isEnabled());
    // Zero, an empty string and 4 (one past the three maps) are each rejected with a single Error
    // prompt and leave the current map at 0.
    for (const char* bad : {"0", "", "4"}) {
        f.prompter.clear();
        f.dialog->navigator().gotoLevel(bad);
        ASSERT_EQ(f.prompter.prompts().size(), 1u) << bad;
        EXPECT_EQ(f.prompter.prompts()[0].title, "Error");
        EXPECT_EQ(f.prompter.prompts()[0].text, "This level doesn't exist!");
        EXPECT_EQ(f.dialog->state().currentMap, 0);
    }
    f.prompter.clear();
    // SetCurrentMap takes a zero-based index; 7 is past the last index 2, so it reports the number
    // in its own prompt instead of moving.
    f.dialog->navigator().SetCurrentMap(7);
    ASSERT_EQ(f.prompter.prompts().size(), 1u);
    EXPECT_EQ(f.prompter.prompts()[0].title, "CTessarandDlg::SetCurrentMap()");
    EXPECT_EQ(f.prompter.prompts()[0].text, "Invalid map number: 7");
    EXPECT_EQ(f.dialog->state().currentMap, 0);
}

TEST(StartUp, ShippedDefinitionsLoadWithoutAnyMessage) {
    for (const char* extension : {"WL1", "SOD"}) {
        ShellFixture shell(/*withGameCopy*/ false);
        shell.dialog.reset(); // it writes its settings when it goes
        // The settings file is written while no window exists, so the window built by open()
        // starts with the chosen extension as the last one used.
        ASSERT_TRUE(writeSettingsFile(shell.program / "Tessarand.ini", [&] {
            Settings settings;
            settings.lastExtension = extension;
            return settings;
        }()));
        shell.prompter.clear();
        shell.open();
        // The streamed text is evaluated only when the expectation fails, which is when at least
        // one prompt exists, so reading prompts()[0] there is sound.
        EXPECT_TRUE(shell.prompter.empty())
            << extension << ": " << shell.prompter.prompts()[0].text;
        EXPECT_EQ(shell.dialog->vocabulary().wallName(1), "Grey stone 1") << extension;
        EXPECT_FALSE(shell.dialog->vocabulary().objectName(23).empty()) << extension;
    }
    // The two games differ in one palette entry; each extension brings its own.
    ShellFixture wolf(false);
    ShellFixture spear(false);
    spear.dialog.reset();
    ASSERT_TRUE(writeSettingsFile(spear.program / "Tessarand.ini", [] {
        Settings settings;
        settings.lastExtension = "SOD";
        return settings;
    }()));
    spear.open();
    EXPECT_NE(wolf.dialog->palette()[166], spear.dialog->palette()[166]);
}

TEST(MapCommands, InsertDeleteAndImportAreUndoneAndRedoneFromTheMainWindow) {
    ShellFixture shell;
    // LoadMaps returns 1 when the load succeeds; this file holds ten maps, as the later counter
    // "Map 3/10" confirms.
    ASSERT_EQ(shell.dialog->files().LoadMaps(shell.gameFile("GAMEMAPS.WL1"), std::nullopt), 1);
    shell.dialog->navigator().SetCurrentMap(2);
    const std::filesystem::path exchange = shell.game / "map1.map";
    // Map 0 is exported before any edit so the import later brings in a known level together with
    // its name.
    ASSERT_TRUE(exportMap(shell.dialog->maps(), 0, exchange, shell.prompter));
    shell.dialog->show();
    // The window must be active for the Ctrl+Z and Ctrl+Y key clicks below to reach its shortcuts.
    QApplication::setActiveWindow(shell.dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell.dialog.get()));

    // Snapshots the content of every map from index 0 to the highest, so whole sets can be
    // compared.
    auto everyMap = [&] {
        std::vector<MapContent> maps;
        for (int i = 0; i <= shell.dialog->maps().highestMapIndex(); ++i)
            maps.push_back(shell.dialog->maps().content(i));
        return maps;
    };
    const auto loaded = everyMap();
    // Four undoable steps follow: one insert, two deletes and one import. Four undos should
    // therefore land exactly on the loaded set.
    shell.dialog->sendAppMessage(AppMessage::InsertMap);
    shell.dialog->sendAppMessage(AppMessage::DeleteMap);
    shell.dialog->sendAppMessage(AppMessage::DeleteMap);
    shell.dialog->navigator().ImportMap(QString::fromStdString(exchange.string()));
    const auto edited = everyMap();
    EXPECT_EQ(shell.dialog->maps().header(shell.dialog->state().currentMap).nameText(),
              "Wolf1 Map1");
    EXPECT_TRUE(shell.dialog->state().changed(DataKind::Maps));

    for (int i = 0; i < 4; ++i)
        QTest::keyClick(shell.dialog.get(), Qt::Key_Z, Qt::ControlModifier);
    // Undoing back to the loaded maps also restores index 2 as current and clears the changed
    // flag.
    EXPECT_TRUE(everyMap() == loaded);
    EXPECT_EQ(shell.dialog->state().currentMap, 2);
    EXPECT_EQ(shell.dialog->mapNavigation()->mapNumber(), "Map 3/10");
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Maps)) << "back at the loaded state";

    // Three Ctrl+Y and one Ctrl+Shift+Z redo all four steps, so both redo shortcuts are exercised.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(shell.dialog.get(), Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(shell.dialog.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(everyMap() == edited);
    EXPECT_TRUE(shell.dialog->state().changed(DataKind::Maps));
}
