/*
 * Tests that drive the main dialog's VGA and music file commands on the game data. Every test
 * first checks REQUIRE_GAME_DATA and builds a Shell. They cover four areas. Loading parts of
 * VGAGRAPH turns on the matching save entries. A complete load, save and reload keeps pictures,
 * screens and fonts equal. A missing dictionary or audio head file fails the load. The Screens
 * page shows the built-in text screen until screens are loaded.
 */
#include "app/commands.h"
#include "app/tessarand_dlg.h"
#include "common/file_io.h"
#include "common/qt_images.h"
#include "shell_fixture.h"
#include "vgagraph/screen_edit_ctrl.h"
#include "vgagraph/screens_page.h"
#include "vgagraph/text_screen_render.h"

#include <QAction>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The prompter is cleared on construction, so any prompt seen later comes from the test's own
// steps.
struct Shell : ShellFixture {
    Shell() { prompter.clear(); }
};

} // namespace

TEST(VgaCommands, SaveEntriesFollowWhatIsLoaded) {
    REQUIRE_GAME_DATA();
    Shell shell;
    // With nothing loaded, the Save VgaGraph command and every entry of the save menu state must
    // be disabled.
    EXPECT_FALSE(shell.dialog->commandAction(command::SaveVgaGraph)->isEnabled());
    for (auto [id, enabled] : shell.dialog->files().vgaSaveMenuState())
        EXPECT_FALSE(enabled) << id;

    ASSERT_TRUE(shell.dialog->files().LoadVgaParts(VgaLoadKind::Fonts, shell.file("VGAGRAPH.WL1")));
    // The streamed message is only evaluated when the check fails, so prompts()[0] is only read
    // when at least one prompt exists.
    EXPECT_TRUE(shell.prompter.empty()) << shell.prompter.prompts()[0].text;
    EXPECT_TRUE(shell.dialog->commandAction(command::SaveVgaGraph)->isEnabled());
    // Pairs of (menu id, enabled) in menu order: after loading only fonts, ids 108 and 32893 are
    // enabled and the other three stay off.
    QList<QPair<int, bool>> expected = {
        {108, true}, {32873, false}, {32893, true}, {32875, false}, {109, false}};
    EXPECT_EQ(shell.dialog->files().vgaSaveMenuState(), expected);
    EXPECT_EQ(shell.dialog->graphics().fonts().size(), 2u);
}

TEST(VgaCommands, CompleteLoadAndSaveKeepTheGraphics) {
    REQUIRE_GAME_DATA();
    Shell shell;
    ASSERT_TRUE(
        shell.dialog->files().LoadVgaParts(VgaLoadKind::Complete, shell.file("VGAGRAPH.WL1")));
    EXPECT_TRUE(shell.dialog->state().loaded(DataKind::Graphics));
    EXPECT_TRUE(shell.dialog->state().loaded(DataKind::Screens));
    EXPECT_EQ(shell.dialog->graphics().screens().size(), 2u);
    const std::vector<IndexedImage> pictures = shell.dialog->graphics().pictures().pictures;
    const std::vector<TextScreen> screens = shell.dialog->graphics().screens();
    const auto fonts = shell.dialog->graphics().fonts();
    // Fonts are marked changed so the save has something to write; SaveVgaAll must clear that flag
    // and leave a .bak copy beside the file.
    shell.dialog->setChanged(DataKind::Fonts, true);
    ASSERT_TRUE(
        shell.dialog->files().SaveVgaParts(command::SaveVgaAll, shell.file("VGAGRAPH.WL1")));
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Fonts));
    EXPECT_TRUE(fs::exists(shell.game / "VGAGRAPH.WL1.bak"));
    // Reloading the saved file must give back exactly the 144 pictures, the screens and the fonts
    // captured before the save.
    ASSERT_TRUE(
        shell.dialog->files().LoadVgaParts(VgaLoadKind::Complete, shell.file("VGAGRAPH.WL1")));
    ASSERT_EQ(shell.dialog->graphics().pictures().pictures.size(), 144u);
    EXPECT_TRUE(shell.dialog->graphics().pictures().pictures == pictures);
    EXPECT_TRUE(shell.dialog->graphics().screens() == screens);
    EXPECT_TRUE(shell.dialog->graphics().fonts() == fonts);
}

TEST(VgaCommands, MissingDictionaryAsksForItAndStopsWhenCancelled) {
    REQUIRE_GAME_DATA();
    Shell shell;
    fs::remove(shell.game / "VGADICT.WL1");
    int asked = 0;
    // The chooser stands in for the file dialog; returning an empty string acts as Cancel, so the
    // load must fail after exactly one request and Graphics stays unloaded.
    shell.dialog->setFileChooser([&](int, const QString&) {
        ++asked;
        return QString();
    });
    EXPECT_FALSE(
        shell.dialog->files().LoadVgaParts(VgaLoadKind::Complete, shell.file("VGAGRAPH.WL1")));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(shell.dialog->state().loaded(DataKind::Graphics));
}

TEST(MusicCommand, LoadsTheElevenSongsAndReportsMissingFiles) {
    REQUIRE_GAME_DATA();
    Shell shell;
    ASSERT_TRUE(shell.dialog->files().LoadMusicFile(shell.file("AUDIOT.WL1")));
    EXPECT_EQ(shell.dialog->music().songCount(), 11u);
    EXPECT_TRUE(shell.dialog->state().loaded(DataKind::Music));
    // Save Music stays disabled right after a load, since nothing has been edited yet.
    EXPECT_FALSE(shell.dialog->commandAction(command::SaveMusic)->isEnabled());

    // Without the head file the second load fails, music is no longer marked loaded, and a prompt
    // reports it with the handler's name in its title.
    fs::remove(shell.game / "AUDIOHED.WL1");
    EXPECT_FALSE(shell.dialog->files().LoadMusicFile(shell.file("AUDIOT.WL1")));
    EXPECT_FALSE(shell.dialog->state().loaded(DataKind::Music));
    ASSERT_FALSE(shell.prompter.empty());
    EXPECT_EQ(shell.prompter.prompts().back().title,
              "CTessarandDlg::OnLoadMusic(): Unable to open audio head file:");
}

TEST(ScreensPage, ShowsTheBuiltInScreenUntilScreensAreLoaded) {
    REQUIRE_GAME_DATA();
    Shell shell;
    ASSERT_EQ(shell.dialog->builtinTextScreen().size(), 4000u);
    // Renders the given cells with the text-mode palette and converts the result to RGB32 before
    // comparing it with the screen control's picture.
    auto shows = [&](std::span<const uint8_t> cells) {
        QImage expected = toQImage(renderTextScreen(cells), textModePalette())
                              .convertToFormat(QImage::Format_RGB32);
        return shell.dialog->screensPage()->screenCtrl()->picture() == expected;
    };
    EXPECT_TRUE(shows(shell.dialog->builtinTextScreen()));
    ASSERT_TRUE(
        shell.dialog->files().LoadVgaParts(VgaLoadKind::Screens, shell.file("VGAGRAPH.WL1")));
    // Once screens are loaded, the control no longer shows the built-in screen but the first
    // loaded screen.
    EXPECT_FALSE(shows(shell.dialog->builtinTextScreen()));
    EXPECT_TRUE(shows(shell.dialog->graphics().screens().front().cells()));
}
