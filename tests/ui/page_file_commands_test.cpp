/*
 * Checks loading and saving of the wall, sprite and sound pages of VSWAP.WL1 in a writable game
 * copy, and what the status panel shows once those pages are loaded. Pen changes are sent as
 * AppMessage::PenChanged with a CellReport, and the panel's pictures and texts are read back
 * afterwards.
 */
#include "app/status_panel.h"
#include "common/file_io.h"
#include "shell_fixture.h"

#include <QAction>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Copies the game data, drops the start-up prompts, and builds the full path of VSWAP.WL1 for the
// loads.
struct Shell : ShellFixture {
    Shell() { prompter.clear(); }
    QString vswap() const { return file("VSWAP.WL1"); }
};

} // namespace

TEST(PageFileCommands, LoadedWallsAndSpritesAppearInTheStatusPanel) {
    REQUIRE_GAME_DATA();
    Shell shell;
    // Before any page is loaded, choosing a wall as the pen leaves the wall picture empty.
    CellReport wall{1, 0, 0, 1};
    shell.dialog->sendAppMessage(AppMessage::PenChanged, 1, &wall);
    EXPECT_TRUE(shell.dialog->statusPanel()->picture(status::LeftWallPicture).isNull());

    ASSERT_TRUE(shell.dialog->files().LoadTextures(shell.vswap()));
    ASSERT_TRUE(shell.dialog->files().LoadSprites(shell.vswap()));
    ASSERT_TRUE(shell.dialog->files().LoadSounds(shell.vswap()));
    // All three loads must run without any prompt, and each of the three save commands becomes
    // enabled.
    EXPECT_TRUE(shell.prompter.empty()) << shell.prompter.prompts()[0].text;
    for (int saveCommand : {32798, 32792, 32883})
        EXPECT_TRUE(shell.dialog->commandAction(saveCommand)->isEnabled()) << saveCommand;
    EXPECT_EQ(shell.dialog->pageFile().walls.count(), 106u);
    EXPECT_EQ(shell.dialog->pageFile().sprites.count(), 436u);

    // After the textures load, the picture for the wall chosen earlier is filled at 64 by 64.
    QImage wallPicture = shell.dialog->statusPanel()->picture(status::LeftWallPicture);
    ASSERT_FALSE(wallPicture.isNull());
    EXPECT_EQ(wallPicture.size(), QSize(64, 64));

    CellReport barrel{2, 0, 58, 0}; // a static object with a sprite of its own
    shell.dialog->sendAppMessage(AppMessage::PenChanged, 2, &barrel);
    EXPECT_FALSE(shell.dialog->statusPanel()->picture(status::RightSpritePicture).isNull());
    // The object name text begins with the object number 58 followed by a space.
    EXPECT_EQ(shell.dialog->statusPanel()->text(status::RightObjectName).left(3), "58 ");
}

TEST(PageFileCommands, SavingSpritesKeepsABackupAndClearsTheFlag) {
    REQUIRE_GAME_DATA();
    Shell shell;
    ASSERT_TRUE(shell.dialog->files().LoadSprites(shell.vswap()));
    // The loaded sprites and the raw file bytes are kept, to compare against after the save.
    const SpriteSet loaded = shell.dialog->pageFile().sprites;
    Bytes original = *readWholeFile(shell.game / "VSWAP.WL1");
    shell.dialog->setChanged(DataKind::Sprites, true);
    // Both the changed and the locked flags are set, so the test can see the save clear both.
    shell.dialog->setLocked(DataKind::Sprites, true);
    ASSERT_TRUE(shell.dialog->files().SaveSprites(shell.vswap()));
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Sprites));
    EXPECT_FALSE(shell.dialog->state().locked(DataKind::Sprites));
    EXPECT_EQ(*readWholeFile(shell.game / "VSWAP.WL1.bak"), original);
    ASSERT_TRUE(shell.dialog->files().LoadSprites(shell.vswap()));
    const SpriteSet& reloaded = shell.dialog->pageFile().sprites;
    ASSERT_EQ(reloaded.count(), 436u);
    // Each reloaded sprite must match its earlier state, both in whether it has an image and in
    // its picture.
    for (size_t i = 0; i < reloaded.count(); ++i) {
        ASSERT_EQ(reloaded.hasImage(i), loaded.hasImage(i)) << i;
        if (loaded.hasImage(i)) {
            EXPECT_TRUE(reloaded.picture(i) == loaded.picture(i)) << "sprite " << i;
        }
    }
}

TEST(PageFileCommands, UnreadableFileSaysSoAndKeepsWhatWasLoaded) {
    REQUIRE_GAME_DATA();
    Shell shell;
    ASSERT_TRUE(shell.dialog->files().LoadTextures(shell.vswap()));
    // A twenty-byte file of 0xFF cannot be read; the failed load must prompt and keep the 106
    // walls already loaded.
    ASSERT_TRUE(writeWholeFile(shell.game / "VSWAP.BAD", Bytes(20, 0xFF)));
    EXPECT_FALSE(shell.dialog->files().LoadTextures(
        QString::fromStdString((shell.game / "VSWAP.BAD").string())));
    EXPECT_FALSE(shell.prompter.empty());
    EXPECT_EQ(shell.dialog->pageFile().walls.count(), 106u);
    // A file that does not exist fails with a prompt titled for LoadSprites.
    EXPECT_FALSE(shell.dialog->files().LoadSprites(
        QString::fromStdString((shell.game / "NONE.WL1").string())));
    EXPECT_EQ(shell.prompter.prompts().back().title,
              "CTessarandDlg::LoadSprites(): Cannot open file:");
}
