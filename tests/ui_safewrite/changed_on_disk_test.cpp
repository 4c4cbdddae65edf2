// Saves over files that another program changed since the editor read them, and Save All /
// Compress all after a load that could not read everything.
#include "app/commands.h"
#include "common/file_io.h"
#include "ui/shell_fixture.h"

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;

namespace {

LoadAllSelection everything(const ShellFixture& shell) {
    return selectFilesForExtension(*scanFolder(shell.game.path()), shell.game.path().string(),
                                   "WL1");
}

// Clicks the toolbar button rather than running the command, so the test takes the same path as a
// user. The ASSERTs return only from this helper; a disabled or missing button fails the test and
// skips the click.
void clickToolButton(ShellFixture& shell, int command) {
    QAction* action = shell.dialog->commandAction(command);
    ASSERT_TRUE(action && action->isEnabled()) << command;
    QWidget* button = shell.dialog->mainToolbar()->widgetForAction(action);
    ASSERT_TRUE(button) << command;
    QTest::mouseClick(button, Qt::LeftButton);
}

// The exact text of the overwrite question; countOf compares whole texts, so a change to this
// wording makes every count zero.
std::string question(const fs::path& file) {
    return "The file " + file.string() + " was changed on disk since it was loaded. Overwrite it?";
}

size_t countOf(const RecordingPrompter& prompter, const std::string& text) {
    size_t found = 0;
    for (const Prompt& prompt : prompter.prompts())
        found += prompt.text == text;
    return found;
}

} // namespace

// Each case loads the whole set, edits one kind, moves the write time of one file it depends on,
// then saves three times: answered No, answered Yes, and once more after the editor's own write.
TEST(ChangedOnDisk, EverySaveAsksBeforeReplacingAFileAnotherProgramChanged) {
    REQUIRE_GAME_DATA();
    struct Case {
        const char* kind;
        DataKind dataKind;
        // This can differ from savedFile: saving the maps writes GAMEMAPS.WL1 but asks about
        // MAPHEAD.WL1, and the music writes AUDIOT.WL1 but asks about AUDIOHED.WL1.
        const char* changedFile; // the one another program touched
        const char* savedFile;   // the name the save dialog answers with
        std::function<void(ShellFixture&)> edit;
        std::function<void(ShellFixture&)> save;
    } const cases[] = {
        {"maps", DataKind::Maps, "MAPHEAD.WL1", "GAMEMAPS.WL1",
         [](ShellFixture& shell) { shell.dialog->maps().plane(2, 0)[9] = 1; },
         [](ShellFixture& shell) { clickToolButton(shell, command::SaveMaps); }},
        {"walls", DataKind::Walls, "VSWAP.WL1", "VSWAP.WL1",
         [](ShellFixture& shell) { shell.dialog->pageFile().walls.setPixel(0, 1, 1, 7); },
         [](ShellFixture& shell) { clickToolButton(shell, command::SaveWalls); }},
        {"sprites", DataKind::Sprites, "VSWAP.WL1", "VSWAP.WL1",
         [](ShellFixture& shell) { shell.dialog->pageFile().sprites.images[2][40] = 9; },
         [](ShellFixture& shell) { clickToolButton(shell, command::SaveSprites); }},
        {"sounds", DataKind::Sounds, "VSWAP.WL1", "VSWAP.WL1",
         [](ShellFixture& shell) { shell.dialog->pageFile().sounds.sounds[1][3] = 200; },
         [](ShellFixture& shell) { clickToolButton(shell, command::SaveSounds); }},
        {"VGAGRAPH", DataKind::Screens, "VGAHEAD.WL1", "VGAGRAPH.WL1",
         [](ShellFixture& shell) { shell.dialog->graphics().screens()[0].setCell(0, 0, 'X', 7); },
         [](ShellFixture& shell) {
             // Calls the save directly with SaveVgaAll and the VGAGRAPH path, instead of going
             // through a toolbar click and the chooser.
             shell.dialog->files().SaveVgaParts(command::SaveVgaAll, shell.file("VGAGRAPH.WL1"));
         }},
        // The songs are written as they are: the question is the same whatever changed.
        {"music", DataKind::Music, "AUDIOHED.WL1", "AUDIOT.WL1", [](ShellFixture&) {},
         [](ShellFixture& shell) { clickToolButton(shell, command::SaveMusic); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ShellFixture shell;
        shell.dialog->files().LoadAllFiles(everything(shell), /*compressAll*/ false);
        const std::string saved = c.savedFile;
        // Whatever the command or suggested name, the chooser answers with the case's savedFile in
        // the test's copy of the game folder.
        shell.dialog->setFileChooser([&](int, const QString&) { return shell.file(saved); });
        c.edit(shell);
        shell.dialog->setChanged(c.dataKind, true);

        // Another program writes the file after the load.
        const fs::path changed = shell.game / c.changedFile;
        // Only the write time moves, one hour ahead; the bytes stay those read at load. The
        // question must therefore come from the time differing from the one seen at load.
        const Bytes theirs = *readWholeFile(changed);
        const auto theirTime = fs::last_write_time(changed) + std::chrono::hours(1);
        fs::last_write_time(changed, theirTime);

        // Clears earlier prompts so the counts below see only this save. The scripted No answers
        // the overwrite question.
        shell.prompter.clear();
        shell.prompter.script(PromptAnswer::No);
        c.save(shell);
        ASSERT_EQ(countOf(shell.prompter, question(changed)), 1u);
        EXPECT_EQ(shell.prompter.prompts().size(), 1u) << shell.prompter.prompts().back().text;
        // A refused save leaves the other program's file as it was, write time included. It also
        // leaves no .bak or .tmp behind, and the kind stays marked changed.
        EXPECT_EQ(readWholeFile(changed), theirs);
        EXPECT_EQ(fs::last_write_time(changed), theirTime);
        EXPECT_FALSE(fs::exists(changed.string() + ".bak"));
        EXPECT_FALSE(fs::exists(changed.string() + ".tmp"));
        EXPECT_TRUE(shell.dialog->state().changed(c.dataKind));

        shell.prompter.clear();
        shell.prompter.script(PromptAnswer::Yes);
        c.save(shell);
        EXPECT_EQ(countOf(shell.prompter, question(changed)), 1u);
        EXPECT_FALSE(shell.dialog->state().changed(c.dataKind));
        // After Yes, the other program's bytes survive only in the .bak.
        EXPECT_EQ(readWholeFile(changed.string() + ".bak"), theirs);

        // The editor's own save is not taken for another program's change.
        c.edit(shell);
        shell.dialog->setChanged(c.dataKind, true);
        shell.prompter.clear();
        // No answer is scripted: the save must record the new write time, so this third save asks
        // nothing and clears the changed mark.
        c.save(shell);
        EXPECT_EQ(countOf(shell.prompter, question(changed)), 0u);
        EXPECT_FALSE(shell.dialog->state().changed(c.dataKind));
    }
}

// A GAMEMAPS cut short loads what it holds with a message; Compress all and Save All then write
// every other kind but never the maps, so the game's own file stays as the only ".bak".
TEST(ChangedOnDisk, PartialLoadsAreNeverWrittenBySaveAllOrCompressAll) {
    REQUIRE_GAME_DATA();
    ShellFixture shell;
    Bytes cut = *readWholeFile(shell.game / "GAMEMAPS.WL1");
    cut.resize(9000);
    ASSERT_TRUE(writeWholeFile(shell.game / "GAMEMAPS.WL1", cut));
    fs::remove(shell.game / "GAMEMAPS.WL1.bak");
    const Bytes head = *readWholeFile(shell.game / "MAPHEAD.WL1");

    shell.prompter.clear();
    // compressAll true writes every loaded kind back right after the load, so this one call covers
    // Compress all.
    shell.dialog->files().LoadAllFiles(everything(shell), /*compressAll*/ true);
    EXPECT_TRUE(shell.dialog->state().loaded(DataKind::Maps));
    EXPECT_TRUE(shell.dialog->state().partial(DataKind::Maps));
    ASSERT_GE(shell.prompter.prompts().size(), 2u);
    size_t damaged = 0;
    for (const Prompt& prompt : shell.prompter.prompts())
        damaged += prompt.text.rfind("The maps file GAMEMAPS.WL1 is damaged", 0) == 0;
    EXPECT_EQ(damaged, 1u);
    // The last prompt begins with the summary naming the maps as the only kind left unwritten.
    EXPECT_EQ(shell.prompter.prompts().back().text.rfind("Not written, because their files could "
                                                         "not be read whole when they were "
                                                         "loaded: maps.",
                                                         0),
              0u)
        << shell.prompter.prompts().back().text;
    // Neither GAMEMAPS nor MAPHEAD was touched. The VSWAP and VGA files, written by the compress,
    // gained .bak copies.
    EXPECT_EQ(readWholeFile(shell.game / "GAMEMAPS.WL1"), cut);
    EXPECT_EQ(readWholeFile(shell.game / "MAPHEAD.WL1"), head);
    EXPECT_FALSE(fs::exists(shell.game / "GAMEMAPS.WL1.bak"));
    for (const char* name : {"VSWAP.WL1.bak", "VGAGRAPH.WL1.bak", "VGAHEAD.WL1.bak"})
        EXPECT_TRUE(fs::exists(shell.game / name)) << name;

    // Save All of an edited partial set: still not written, and said so.
    shell.dialog->maps().plane(0, 0)[5] = 1;
    shell.dialog->setChanged(DataKind::Maps, true);
    shell.prompter.clear();
    // Save All with edited maps gives one prompt naming the maps. It writes nothing to GAMEMAPS
    // and keeps the maps marked changed.
    clickToolButton(shell, command::SaveAll);
    ASSERT_EQ(shell.prompter.prompts().size(), 1u);
    EXPECT_NE(shell.prompter.prompts()[0].text.find(": maps."), std::string::npos);
    EXPECT_EQ(readWholeFile(shell.game / "GAMEMAPS.WL1"), cut);
    EXPECT_TRUE(shell.dialog->state().changed(DataKind::Maps));

    // A whole load of the kind makes it savable again.
    fs::copy_file(testdata::gameDataDir() / "GAMEMAPS.WL1", shell.game / "GAMEMAPS.WL1",
                  fs::copy_options::overwrite_existing);
    // With the full file copied back, the reload is whole, so the compress writes the maps and
    // makes the .bak.
    shell.dialog->files().LoadAllFiles(everything(shell), /*compressAll*/ true);
    EXPECT_FALSE(shell.dialog->state().partial(DataKind::Maps));
    EXPECT_TRUE(fs::exists(shell.game / "GAMEMAPS.WL1.bak"));
}
