// The Textures and Sprites pages driven as a user would: mouse and keys on the real widgets, the
// shareware page file loaded from a copy, and the bytes a save writes.

#include "app/image_commands.h"
#include "app/status_panel.h"
#include "common/color_click_ctrl.h"
#include "common/draw_editor_ctrl.h"
#include "common/file_io.h"
#include "common/image_page_toolbar.h"
#include "common/lazy_page.h"
#include "document/map_cells_command.h"
#include "image/png_read.h"
#include "image/png_write.h"
#include "pagefile/hires_dialog.h"
#include "pagefile/sprite_shape.h"
#include "pagefile/sprites_page.h"
#include "pagefile/tex_device.h"
#include "pagefile/textures_page.h"
#include "ui/shell_fixture.h"
#include "view3d/view_document.h"
#include "view3d/view_renderer.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Fixture for the page tests: a shell whose dialog holds the Textures and Sprites pages. The page
// file path, and the file's bytes as they were before any save, are kept so that saves can be
// compared chunk by chunk.
struct Shell : ShellFixture {
    explicit Shell(bool withGameCopy = true) : ShellFixture(withGameCopy) {
        // Clearing the recorded prompts first means the empty check in loadPageFile sees only what
        // the three loads themselves asked.
        prompter.clear();
        vswap = file("VSWAP.WL1");
        // Read before any test saves, so it stays the reference for unchanged chunks; with no game
        // copy it is an empty Bytes.
        original = readWholeFile(game / "VSWAP.WL1").value_or(Bytes{});
    }
    // All three kinds are loaded from the same file. A failed ASSERT here leaves only this helper;
    // the calling test goes on.
    void loadPageFile() {
        ASSERT_TRUE(dialog->files().LoadTextures(vswap));
        ASSERT_TRUE(dialog->files().LoadSprites(vswap));
        ASSERT_TRUE(dialog->files().LoadSounds(vswap));
        ASSERT_TRUE(prompter.empty());
    }
    // The page behind a tab, built and brought forward.
    template <class Page> Page* page(const QString& caption) {
        // Tabs are matched by their visible caption, so a renamed tab makes every lookup return
        // nullptr.
        QTabWidget* sheet = dialog->sheet();
        for (int i = 0; i < sheet->count(); ++i)
            if (sheet->tabText(i) == caption) {
                // The tab is made current before its content is read, so a lazily built page
                // exists by the time content() is asked for it.
                sheet->setCurrentIndex(i);
                auto* lazy = dynamic_cast<CLazyPage*>(sheet->widget(i));
                // nullptr when the tab is not a CLazyPage or its content is not a Page, which the
                // tests catch with ASSERT_TRUE(page).
                return lazy ? dynamic_cast<Page*>(lazy->content()) : nullptr;
            }
        return nullptr;
    }
    void showActive() {
        // The key tests need an active window; without it, key clicks may not reach the focused
        // editor.
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    // Path of the page file in the game copy; every load and save in these tests goes through it.
    QString vswap;
    // Empty when the fixture was built without a game copy.
    Bytes original;
};

// The middle of image pixel (x, y) in the editor.
QPoint at(const CImageListPage& page, int x, int y) {
    // Position maps through origin, scroll and zoom. Example: with zoom 6 and scroll 0, pixel x =
    // 15 lands at originX + 15 * 6 + 3 = originX + 93, the middle of its 6-pixel cell.
    const CTexDevice& d = page.device();
    return {d.originX() + (x - d.scrollX()) * d.zoom() + d.zoom() / 2,
            d.originY() + (y - d.scrollY()) * d.zoom() + d.zoom() / 2};
}

// One press at the first pixel, a move through every listed pixel (the first included), and a
// release at the last one. The list must not be empty; a single pixel gives press, move and
// release on the same spot.
void stroke(CImageListPage& page, std::vector<std::pair<int, int>> pixels,
            Qt::MouseButton button = Qt::LeftButton) {
    // Events go to the editor widget, not the page, so they take the same path as real mouse
    // input.
    CDrawEditorCtrl* editor = page.editor();
    QTest::mousePress(editor, button, {}, at(page, pixels[0].first, pixels[0].second));
    for (auto [x, y] : pixels)
        QTest::mouseMove(editor, at(page, x, y));
    QTest::mouseRelease(editor, button, {}, at(page, pixels.back().first, pixels.back().second));
}

// A swatch of the colour grid: index i at ((i mod 8) * 9, (i div 8) * 9).
void pickColor(CImageListPage& page, int index, Qt::MouseButton button = Qt::LeftButton) {
    // The +4 aims at the inside of a 9-pixel swatch. Example: index 40 gives (0 * 9 + 4, 5 * 9 +
    // 4) = (4, 49); index 9 gives (13, 13).
    QTest::mouseClick(page.colorGrid(), button, {},
                      QPoint((index % 8) * 9 + 4, (index / 8) * 9 + 4));
}

QAction* action(CImageListPage& page, int command) {
    // The result is used without a null check, so each command id passed here must be on the
    // page's toolbar.
    return page.toolbar()->action(command);
}

// The chunks [from, to) of two page files are the same bytes.
void expectSameChunks(const Bytes& a, const Bytes& b, size_t from, size_t to) {
    // Both headers are read from their own bytes, so a save that moved chunks is still compared
    // chunk by chunk.
    const PageFileHeader ha = readPageFileHeader(a).value(), hb = readPageFileHeader(b).value();
    for (size_t i = from; i < to; ++i) {
        // The four-iterator std::equal also fails when two chunks differ in length; the ASSERT
        // stops at the first differing chunk and names its index.
        const ByteView x = ha.chunk(a, i), y = hb.chunk(b, i);
        ASSERT_TRUE(std::equal(x.begin(), x.end(), y.begin(), y.end())) << "chunk " << i;
    }
}

} // namespace

// Paint a wall: the pixels reach both copies, the status panel and the changed flag; undo and
// redo follow; a save writes the wall and leaves sprites and sounds byte for byte.
TEST(TexturesPage, PaintedWallIsSavedAndShownEverywhere) {
    REQUIRE_GAME_DATA();
    Shell shell;
    // The pen is set before the load, so the status panel has a wall picture to draw once the
    // walls arrive.
    CellReport wall{1, 0, 0, 1}; // code 1 shows texture 0
    shell.dialog->sendAppMessage(AppMessage::PenChanged, 1, &wall);
    shell.loadPageFile();
    auto* page = shell.page<CProp5Textures>("Textures");
    ASSERT_TRUE(page);
    // The count is shown 1-based against 106 walls, so the first wall reads "1/106".
    EXPECT_EQ(page->countLabel()->text(), "1/106");
    EXPECT_EQ(page->numberLabel()->text(), "Wallnum 0");
    int notices = 0;
    // Only notices for walls are counted; other page kinds add 0.
    shell.dialog->document().pageImagesChanged.connect(
        [&](PageKind kind) { notices += kind == PageKind::Walls; });
    // A full copy, kept to check that undo restores the exact block.
    const WallSet before = shell.dialog->pageFile().walls;
    const QImage panelBefore = shell.dialog->statusPanel()->picture(status::LeftWallPicture);
    ASSERT_FALSE(panelBefore.isNull());
    // No history yet: a fresh load starts with Undo disabled.
    EXPECT_FALSE(action(*page, imagecmd::Undo)->isEnabled());

    // Index 9 is the swatch at (17, 10).
    QTest::mouseClick(page->colorGrid(), Qt::LeftButton, {}, QPoint(17, 10));
    // The click at (17, 10) falls in swatch column 17 / 9 = 1 and row 10 / 9 = 1, which is index 1
    // + 8 = 9.
    EXPECT_EQ(page->device().leftColor(), 9);
    EXPECT_EQ(page->colorGrid()->marker(ColorClickCtrl::LeftMarker), 9);
    // The default tool is the pen, so (15, 20) lies on the first leg of the stroke and (20, 25) on
    // the second.
    stroke(*page, {{10, 20}, {20, 20}, {20, 30}});
    const WallSet& walls = shell.dialog->pageFile().walls;
    // Both the pixel accessor and the decoded picture are checked, so neither view of the walls
    // can lag behind the other.
    EXPECT_EQ(walls.pixel(0, 15, 20), 9);
    EXPECT_EQ(walls.pixel(0, 20, 25), 9);
    EXPECT_EQ(walls.picture(0).at(15, 20), 9);
    EXPECT_GT(notices, 0);
    EXPECT_TRUE(shell.dialog->state().changed(DataKind::Walls));
    EXPECT_NE(shell.dialog->statusPanel()->picture(status::LeftWallPicture), panelBefore);
    // One screen pixel up and left of the cell's middle still falls inside the painted cell, and
    // it must show palette entry 9 as RGB.
    EXPECT_EQ(page->editor()->viewImage().pixel(at(*page, 15, 20) - QPoint(1, 1)),
              qRgb(shell.dialog->palette()[9].r, shell.dialog->palette()[9].g,
                   shell.dialog->palette()[9].b));

    // Copied before Undo, so the redo check has the painted bytes to compare against.
    const WallSet painted = walls;
    ASSERT_TRUE(action(*page, imagecmd::Undo)->isEnabled());
    action(*page, imagecmd::Undo)->trigger();
    EXPECT_EQ(walls.block, before.block);
    // Undo back to the loaded state clears the changed flag as well as the bytes.
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Walls));
    EXPECT_EQ(shell.dialog->statusPanel()->picture(status::LeftWallPicture), panelBefore);
    ASSERT_TRUE(action(*page, imagecmd::Redo)->isEnabled());
    action(*page, imagecmd::Redo)->trigger();
    EXPECT_EQ(walls.block, painted.block);
    EXPECT_TRUE(shell.dialog->state().changed(DataKind::Walls));

    ASSERT_TRUE(shell.dialog->files().SaveTextures(shell.vswap));
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Walls));
    // The file is read back from disk, not from memory, so what the save really wrote is checked.
    const Bytes saved = readWholeFile(shell.game / "VSWAP.WL1").value();
    const PageFileHeader header = readPageFileHeader(shell.original).value();
    // Sprite and sound chunks must be untouched by a texture save.
    expectSameChunks(saved, shell.original, header.firstSprite, header.chunkCount);
    // Wall chunks start at 1 because chunk 0 holds texture 0, the one that was painted.
    expectSameChunks(saved, shell.original, 1, header.firstSprite);
    ASSERT_TRUE(shell.dialog->files().LoadTextures(shell.vswap));
    EXPECT_EQ(shell.dialog->pageFile().walls.images, painted.images);
    // The reload keeps the page on wall 0.
    EXPECT_EQ(page->device().shownIndex(), 0u);
    EXPECT_FALSE(action(*page, imagecmd::Undo)->isEnabled()); // a load ends the old history
}

// Undoing past the saved state marks the walls changed again.
TEST(TexturesPage, UndoAfterASaveMarksTheWallsChanged) {
    REQUIRE_GAME_DATA();
    Shell shell;
    shell.loadPageFile();
    auto* page = shell.page<CProp5Textures>("Textures");
    // Swatch 40 sits at (4, 49).
    pickColor(*page, 40);
    stroke(*page, {{1, 1}, {5, 1}});
    ASSERT_TRUE(shell.dialog->files().SaveTextures(shell.vswap));
    ASSERT_FALSE(shell.dialog->state().changed(DataKind::Walls));
    // The saved point is now the painted state, so stepping back before it marks the walls changed
    // again.
    action(*page, imagecmd::Undo)->trigger();
    EXPECT_TRUE(shell.dialog->state().changed(DataKind::Walls));
    action(*page, imagecmd::Redo)->trigger();
    // Redo returns exactly to the saved state, so the flag clears again.
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Walls));
}

// The keys of an image page act on the image, even where the window has keys of its own.
TEST(TexturesPage, KeysActOnTheImage) {
    REQUIRE_GAME_DATA();
    Shell shell;
    // Maps are loaded so a map edit can sit in the window's own history while the image page
    // handles Ctrl+Z.
    ASSERT_TRUE(shell.dialog->files().LoadMaps(shell.gameFile("GAMEMAPS.WL1"), std::nullopt));
    shell.loadPageFile();
    auto mapEdit = std::make_unique<MapCellsCommand>(shell.dialog->document(), 0, 0, "Pen");
    mapEdit->set(1, 1, 7);
    shell.dialog->document().pushMapEdit(std::move(mapEdit));
    // One map edit in the history; the later check shows the image undo left it alone.
    ASSERT_EQ(shell.dialog->document().mapHistory.index(), 1u);
    auto* page = shell.page<CProp5Textures>("Textures");
    // The window is activated and the editor focused so that QTest key clicks arrive as keyboard
    // input.
    shell.showActive();
    CDrawEditorCtrl* editor = page->editor();
    editor->setFocus();
    const Bytes clean = shell.dialog->pageFile().walls.block;

    pickColor(*page, 33);
    stroke(*page, {{3, 3}, {9, 3}});
    const Bytes painted = shell.dialog->pageFile().walls.block;
    // Ctrl+Z on the editor undoes the stroke only: the wall returns to clean and the map history
    // stays at 1.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shell.dialog->pageFile().walls.block, clean);
    EXPECT_EQ(shell.dialog->document().mapHistory.index(), 1u);
    // Ctrl+Y is redo on this page.
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(shell.dialog->pageFile().walls.block, painted);

    // Tool keys press their buttons; Escape drops a line being dragged.
    QTest::keyClick(editor, Qt::Key_L);
    EXPECT_EQ(editor->currentTool(), int(DrawToolId::Line));
    EXPECT_TRUE(action(*page, imagecmd::Line)->isChecked());
    // The line is dragged but not released, so only the preview holds colour 33 at the end pixel.
    QTest::mousePress(editor, Qt::LeftButton, {}, at(*page, 0, 40));
    QTest::mouseMove(editor, at(*page, 30, 50));
    EXPECT_EQ(page->device().previewPixel(30, 50), 33);
    // Escape while the button is still held cancels the line. The later release then draws
    // nothing: the preview shows -1 and the block is unchanged.
    QTest::keyClick(editor, Qt::Key_Escape);
    QTest::mouseRelease(editor, Qt::LeftButton, {}, at(*page, 30, 50));
    EXPECT_EQ(page->device().previewPixel(30, 50), -1);
    EXPECT_EQ(shell.dialog->pageFile().walls.block, painted);

    // Ctrl+C copies the whole wall; Ctrl+V pastes it as a floating selection; Delete drops it.
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    // No selection exists, so the copy takes the whole 64-pixel-wide wall.
    EXPECT_EQ(page->device().clipboard().width(), 64);
    EXPECT_TRUE(action(*page, imagecmd::Paste)->isEnabled());
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // The paste floats and switches to the selection tool; Delete then drops it without touching
    // the wall.
    EXPECT_TRUE(page->device().hasFloating());
    EXPECT_TRUE(action(*page, imagecmd::RectangleSelection)->isChecked());
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_FALSE(page->device().hasFloating());
    // Ctrl+X without a selection cuts the whole wall, filled with the right colour.
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    // The cut leaves the wall filled with the right colour, checked at the far corner (63, 63).
    EXPECT_EQ(shell.dialog->pageFile().walls.pixel(0, 63, 63), page->device().rightColor());
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shell.dialog->pageFile().walls.block, painted);
    // Ctrl+Shift+Z also works as redo: the cut comes back, seen at (5, 5).
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shell.dialog->pageFile().walls.pixel(0, 5, 5), page->device().rightColor());
}

TEST(TexturesPage, ToolbarTooltipsCarryTheKeys) {
    // Built without a game copy, so this test runs with nothing loaded and needs no game data.
    Shell shell(false);
    auto* page = shell.page<CProp5Textures>("Textures");
    ASSERT_TRUE(page);
    const std::pair<int, const char*> expected[] = {
        {imagecmd::Pen, "Pen (P)"},
        {imagecmd::Pipette, "Pipette (I)"},
        {imagecmd::Fill, "Fill (F)"},
        {imagecmd::Line, "Line (L)"},
        {imagecmd::Rectangle, "Rectangle (R)"},
        {imagecmd::RectangleSelection, "Rectangle Selection (S)"},
        {imagecmd::Magnifier, "Magnifying glass (M)"},
        {imagecmd::Cut, "Cut (Ctrl+X)"},
        {imagecmd::Copy, "Copy (Ctrl+C)"},
        {imagecmd::Paste, "Paste (Ctrl+V)"},
        {imagecmd::Undo, "Undo (Ctrl+Z)"},
        {imagecmd::Redo, "Redo (Ctrl+Y)"},
        {imagecmd::InsertTexture, "Insert a new texture after the current one"},
        {imagecmd::RemoveTexture, "Remove the current texture"},
        {imagecmd::Import, "Import"},
        {imagecmd::Export, "Export"},
    };
    // Each tooltip is the label plus its key in brackets, except for the texture and file
    // commands.
    for (auto [command, text] : expected)
        EXPECT_EQ(action(*page, command)->toolTip(), text);
    // The pen is the starting tool.
    EXPECT_TRUE(action(*page, imagecmd::Pen)->isChecked());
    // Nothing loaded: nothing to edit, the texts are empty.
    for (int command : {imagecmd::Undo, imagecmd::Redo, imagecmd::Paste, imagecmd::Cut,
                        imagecmd::Import, imagecmd::Export, imagecmd::RemoveTexture})
        EXPECT_FALSE(action(*page, command)->isEnabled()) << command;
    EXPECT_TRUE(page->countLabel()->text().isEmpty());
}

// Zoom 6, 8 (scroll bars), 16 with the magnifying glass, and back.
TEST(TexturesPage, MagnifyingGlassStepsTheZoom) {
    REQUIRE_GAME_DATA();
    Shell shell;
    shell.loadPageFile();
    auto* page = shell.page<CProp5Textures>("Textures");
    // The magnifier tool is picked by command; each click below goes to the same image pixel.
    page->runCommand(imagecmd::Magnifier);
    CDrawEditorCtrl* editor = page->editor();
    // The left button steps 6 to 8 to 16, the right button steps back. A right click at 6 stays at
    // 6, so 6 is the lowest step here.
    const std::pair<Qt::MouseButton, int> steps[] = {
        {Qt::LeftButton, 8},  {Qt::LeftButton, 16}, {Qt::RightButton, 8},
        {Qt::RightButton, 6}, {Qt::RightButton, 6},
    };
    for (auto [button, zoom] : steps) {
        QTest::mouseClick(editor, button, {}, at(*page, 40, 40));
        EXPECT_EQ(page->device().zoom(), zoom);
        // Scroll bars show only above zoom 6: at 6 the 64-pixel wall is 384 = 64 * 6 screen
        // pixels, and the view image narrows to 368 when the bar is shown.
        EXPECT_EQ(editor->verticalBar()->isVisibleTo(editor), zoom > 6);
        EXPECT_EQ(editor->viewImage().width(), zoom > 6 ? 368 : 384);
    }
}

// The history stays with its wall; Insert and Remove keep the list and the marks right.
TEST(TexturesPage, ScrollingInsertingAndRemoving) {
    REQUIRE_GAME_DATA();
    Shell shell;
    shell.loadPageFile();
    auto* page = shell.page<CProp5Textures>("Textures");
    WallSet& walls = shell.dialog->pageFile().walls;
    // The number label is 0-based ("Wallnum 3") while the count label is 1-based.
    page->scrollBar()->setValue(3);
    EXPECT_EQ(page->numberLabel()->text(), "Wallnum 3");
    pickColor(*page, 50);
    // One pixel of colour 50 on wall 3 gives wall 3 a single undo step.
    stroke(*page, {{0, 0}});
    page->scrollBar()->setValue(5);
    // History belongs to one wall: wall 5 has none, and wall 3's comes back when it is shown
    // again.
    EXPECT_FALSE(action(*page, imagecmd::Undo)->isEnabled());
    page->scrollBar()->setValue(3);
    EXPECT_TRUE(action(*page, imagecmd::Undo)->isEnabled());

    // Insert after wall 3: the new wall 4 is filled with the right colour; wall 3's history
    // stays with wall 3.
    pickColor(*page, 77, Qt::RightButton);
    // Copied before the insert, to show the old wall 4 moved up to index 5.
    const Bytes wall4 = walls.images[4];
    action(*page, imagecmd::InsertTexture)->trigger();
    EXPECT_EQ(walls.count(), 107u);
    EXPECT_EQ(page->current(), 4u);
    EXPECT_EQ(page->countLabel()->text(), "5/107");
    // A new wall is 64 * 64 = 4096 bytes of the right colour.
    EXPECT_EQ(walls.images[4], Bytes(4096, 77));
    EXPECT_EQ(walls.images[5], wall4);
    // An insert locks the walls, which keeps them changed even when an undo reaches the old saved
    // state.
    EXPECT_TRUE(shell.dialog->state().locked(DataKind::Walls));
    page->scrollBar()->setValue(3);
    action(*page, imagecmd::Undo)->trigger();
    EXPECT_NE(walls.pixel(3, 0, 0), 50);
    EXPECT_TRUE(shell.dialog->state().changed(DataKind::Walls)); // locked by the insert
    action(*page, imagecmd::Redo)->trigger();
    EXPECT_EQ(walls.pixel(3, 0, 0), 50);

    // Remove every wall: the last one leaves an empty, unloaded list; Insert then makes wall 0.
    QTest::keyClick(page, Qt::Key_End);
    EXPECT_EQ(page->current(), 106u);
    // Removes until the button disables itself, which happens once the list is empty.
    while (action(*page, imagecmd::RemoveTexture)->isEnabled())
        action(*page, imagecmd::RemoveTexture)->trigger();
    EXPECT_EQ(walls.count(), 0u);
    // Removing the last wall unloads the walls and clears changed, so nothing is left to save.
    EXPECT_FALSE(shell.dialog->state().loaded(DataKind::Walls));
    EXPECT_FALSE(shell.dialog->commandAction(32798)->isEnabled()); // Save Walls
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Walls));
    EXPECT_TRUE(page->countLabel()->text().isEmpty());
    // Called directly, past the disabled button, to show that Remove on an empty list is a no-op.
    page->runCommand(imagecmd::RemoveTexture); // nothing left: nothing happens
    action(*page, imagecmd::InsertTexture)->trigger();
    EXPECT_EQ(walls.count(), 1u);
    EXPECT_TRUE(shell.dialog->state().loaded(DataKind::Walls));
    EXPECT_TRUE(shell.dialog->state().changed(DataKind::Walls));
    EXPECT_EQ(page->countLabel()->text(), "1/1");
    // The one wall is the whole block: 4096 bytes of colour 77, the right colour still set from
    // before.
    EXPECT_EQ(walls.block, Bytes(4096, 77));
}

// Import under the progress dialog: a picture of another size is resampled after the question,
// as one undoable step; a cancelled question changes nothing. Export writes BMP or PNG.
TEST(TexturesPage, ImportAndExport) {
    REQUIRE_GAME_DATA();
    Shell shell;
    shell.loadPageFile();
    auto* page = shell.page<CProp5Textures>("Textures");
    page->scrollBar()->setValue(2);
    const WallSet before = shell.dialog->pageFile().walls;
    QString chosen;
    QString title;
    // Stub chooser: it records the dialog title and returns whatever path the test set last; the
    // bool argument is ignored.
    page->setFileChooser([&](const QString& t, bool) {
        title = t;
        return chosen;
    });

    chosen = QString::fromStdString((shell.game / "wall.png").string());
    page->runCommand(imagecmd::Export);
    EXPECT_EQ(title, "Export current texture...");
    std::optional<PngPicture> png = decodePng(readWholeFile(shell.game / "wall.png").value());
    ASSERT_TRUE(png);
    // Export writes the current wall, wall 2, so its indices show in the PNG unchanged.
    EXPECT_EQ(png->indexAt(7, 9), before.picture(2).at(7, 9));
    chosen = QString::fromStdString((shell.game / "wall.bmp").string());
    page->runCommand(imagecmd::Export);
    // An 8-bit BMP of 64 * 64 = 4096 pixel bytes plus 1078 header bytes (14 file header, 40 info
    // header, 256 * 4 palette).
    EXPECT_EQ(readWholeFile(shell.game / "wall.bmp")->size(), 4096u + 1078u);

    // A 32 x 32 picture, copied into the corner.
    IndexedImage small(32, 32, 0);
    for (int i = 0; i < 32; ++i)
        small.set(i, i, 40);
    ASSERT_TRUE(writeWholeFile(shell.game / "small.png", encodePng8(small, wolfensteinPalette())));
    chosen = QString::fromStdString((shell.game / "small.png").string());
    // Cancel at the resample question leaves the wall and the history untouched.
    shell.prompter.script(PromptAnswer::Cancel);
    page->runCommand(imagecmd::Import);
    EXPECT_EQ(title, "Choose bitmap to import...");
    EXPECT_EQ(shell.prompter.prompts().back().title, "Resample picture?");
    EXPECT_EQ(shell.dialog->pageFile().walls.block, before.block);
    EXPECT_FALSE(action(*page, imagecmd::Undo)->isEnabled());

    // No keeps the size: the picture is copied into the top-left corner without resampling.
    shell.prompter.script(PromptAnswer::No);
    page->runCommand(imagecmd::Import);
    const WallSet& walls = shell.dialog->pageFile().walls;
    // (10, 10) lies on the diagonal, (10, 11) beside it, and (40, 40) is outside the 32 x 32
    // corner, so it keeps the old pixel.
    EXPECT_EQ(walls.pixel(2, 10, 10), 40);
    EXPECT_EQ(walls.pixel(2, 10, 11), 0);
    EXPECT_EQ(walls.pixel(2, 40, 40), before.pixel(2, 40, 40));
    const Bytes imported = walls.block;
    // The whole import is one step: a single Undo brings back the old block, and a single Redo the
    // imported one.
    action(*page, imagecmd::Undo)->trigger();
    EXPECT_EQ(walls.block, before.block);
    action(*page, imagecmd::Redo)->trigger();
    EXPECT_EQ(walls.block, imported);
}

// 64 -> 128 and back for all walls, under the progress dialog; a refused question does nothing.
TEST(TexturesPage, ToggleHiRes) {
    REQUIRE_GAME_DATA();
    Shell shell;
    shell.loadPageFile();
    auto* page = shell.page<CProp5Textures>("Textures");
    const WallSet before = shell.dialog->pageFile().walls;
    // A chooser answer of 0 leaves the walls at 64.
    page->setHiResChooser([] { return 0; });
    page->hiResButton()->click();
    EXPECT_EQ(shell.dialog->pageFile().walls.side, 64);

    page->setHiResChooser([] { return CHiResDlg::kStretch; });
    page->hiResButton()->click();
    const WallSet& walls = shell.dialog->pageFile().walls;
    ASSERT_EQ(walls.side, 128);
    // Stretching doubles each side, so (21, 33) samples (21 / 2, 33 / 2) = (10, 16) of the old
    // wall.
    EXPECT_EQ(walls.pixel(0, 21, 33), before.pixel(0, 10, 16));
    // Zoom drops from 6 to 3 so that 128 * 3 = 384 keeps the on-screen size of 64 * 6.
    EXPECT_EQ(page->device().zoom(), 3);
    EXPECT_EQ(page->device().width(), 128);
    EXPECT_TRUE(shell.dialog->state().changed(DataKind::Walls));
    ASSERT_TRUE(shell.dialog->files().SaveTextures(shell.vswap));
    const Bytes saved = readWholeFile(shell.game / "VSWAP.WL1").value();
    // The first chunk now holds 128 * 128 = 16384 bytes.
    EXPECT_EQ(readPageFileHeader(saved)->lengths[0], 16384);

    // Going back to 64 asks first; the scripted Yes lets it go ahead.
    shell.prompter.script(PromptAnswer::Yes);
    page->hiResButton()->click();
    EXPECT_EQ(shell.prompter.prompts().back().title, "Switch to low resolution?");
    EXPECT_EQ(shell.prompter.prompts().back().text,
              "Do you really want to blend\nall your textures to 64x64?");
    EXPECT_EQ(walls.side, 64);
    EXPECT_EQ(page->device().zoom(), 6);
}

TEST(SpritesPage, RightButtonTransparencyAndCompressedSize) {
    REQUIRE_GAME_DATA();
    Shell shell;
    shell.loadPageFile();
    auto* page = shell.page<CProp6Sprites>("Sprites");
    ASSERT_TRUE(page);
    const SpriteSet& sprites = shell.dialog->pageFile().sprites;
    // The Sprites page starts with the right marker on 255.
    EXPECT_EQ(page->colorGrid()->marker(ColorClickCtrl::RightMarker), 255);
    // The size is computed only on request, so it reads "N/A" until then, also after a scroll.
    EXPECT_EQ(page->sizeLabel()->text(), "N/A");
    page->scrollBar()->setValue(20);
    EXPECT_EQ(page->numberLabel()->text(), "Spritenum 20");
    EXPECT_EQ(page->sizeLabel()->text(), "N/A");

    const Bytes before = sprites.images[20];
    // A right-button stroke down column 32 paints with the right colour, which here reads back as
    // kTransparentIndex at (32, 30).
    stroke(*page, {{32, 10}, {32, 50}}, Qt::RightButton);
    EXPECT_EQ(sprites.picture(20).at(32, 30), kTransparentIndex);
    EXPECT_TRUE(shell.dialog->state().changed(DataKind::Sprites));
    // A sprite edit marks only the sprites changed, not the walls.
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Walls));
    const Bytes painted = sprites.images[20];
    action(*page, imagecmd::Undo)->trigger();
    EXPECT_EQ(sprites.images[20], before);
    action(*page, imagecmd::Redo)->trigger();
    EXPECT_EQ(sprites.images[20], painted);

    page->updateSizeButton()->click();
    // The label must match whichever compression the settings pick, so both sizes are computed
    // here.
    const long simple = long(CompressShapeSimple(sprites.images[20], 64).size());
    const long full = long(CompressShapeFull(sprites.images[20], 64).size());
    const long expected =
        shell.dialog->settings().spriteCompression == SpriteCompression::Good ? full : simple;
    EXPECT_EQ(page->sizeLabel()->text(), QString("%1 bytes").arg(expected));
    // A scroll resets the size to "N/A" while auto update is off.
    page->scrollBar()->setValue(21);
    EXPECT_EQ(page->sizeLabel()->text(), "N/A");
    // Turning auto update on computes the size at once, and again on every scroll.
    page->autoUpdateBox()->setChecked(true);
    EXPECT_TRUE(page->sizeLabel()->text().endsWith(" bytes"));
    page->scrollBar()->setValue(22);
    EXPECT_NE(page->sizeLabel()->text(), "N/A");

    // Sprites saved: the walls and sounds of the file stay byte for byte.
    ASSERT_TRUE(shell.dialog->files().SaveSprites(shell.vswap));
    const Bytes saved = readWholeFile(shell.game / "VSWAP.WL1").value();
    const PageFileHeader header = readPageFileHeader(shell.original).value();
    // A sprite save leaves wall chunks [0, firstSprite) and sound chunks unchanged.
    expectSameChunks(saved, shell.original, 0, header.firstSprite);
    expectSameChunks(saved, shell.original, header.firstSound, header.chunkCount);
    ASSERT_TRUE(shell.dialog->files().LoadSprites(shell.vswap));
    EXPECT_EQ(shell.dialog->pageFile().sprites.images[20], painted);
}

// A PNG with an alpha channel imported into a sprite: what is less than half opaque becomes
// transparent, the rest takes its nearest colour; one step, and the save keeps it.
TEST(SpritesPage, ImportedPngKeepsItsTransparency) {
    REQUIRE_GAME_DATA();
    Shell shell;
    shell.loadPageFile();
    auto* page = shell.page<CProp6Sprites>("Sprites");
    page->scrollBar()->setValue(20);
    const SpriteSet& sprites = shell.dialog->pageFile().sprites;
    const Bytes before = sprites.images[20];

    // Palette entry 40 gives the colour, so the opaque pixels must map back to index 40.
    const Rgb wall = wolfensteinPalette()[40];
    QImage picture(64, 64, QImage::Format_ARGB32);
    // Border pixels carry entry 40's RGB at alpha 0, so only alpha can make them transparent.
    picture.fill(QColor(wall.r, wall.g, wall.b, 0)); // the colour of a wall, but transparent
    // The square 16..47: its left half (x < 32) is fully opaque, its right half has alpha 128.
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x)
            picture.setPixelColor(x, y, QColor(wall.r, wall.g, wall.b, x < 32 ? 255 : 128));
    // Alpha 127 sits just below half, one step from the 128 of the right half.
    picture.setPixelColor(5, 5, QColor(wall.r, wall.g, wall.b, 127));
    const fs::path file = shell.game / "ghost.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG"));
    page->setFileChooser(
        [&](const QString&, bool) { return QString::fromStdString(file.string()); });
    page->runCommand(imagecmd::Import);
    // The picture is 64 x 64 like the sprite, so no resample question is asked.
    EXPECT_TRUE(shell.prompter.empty()) << "the same size asks nothing";

    const IndexedImage shown = sprites.picture(20);
    // Alpha 0 at the border, 127 at (5, 5) and (15, 16) just outside the square all become
    // transparent.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {5, 5}, {15, 16}, {63, 63}})
        EXPECT_EQ(shown.at(x, y), kTransparentIndex) << x << "," << y;
    // Both alpha 255 (x < 32) and alpha 128 (x >= 32) count as opaque and map to index 40.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{16, 16}, {31, 47}, {32, 16}, {47, 47}})
        EXPECT_EQ(shown.at(x, y), 40) << x << "," << y;
    const Bytes imported = sprites.images[20];
    action(*page, imagecmd::Undo)->trigger();
    EXPECT_EQ(sprites.images[20], before);
    action(*page, imagecmd::Redo)->trigger();
    EXPECT_EQ(sprites.images[20], imported);

    // Exported as PNG, the transparent pixels stay transparent for other programs.
    const fs::path exported = shell.game / "ghost_out.png";
    page->setFileChooser(
        [&](const QString&, bool) { return QString::fromStdString(exported.string()); });
    page->runCommand(imagecmd::Export);
    const QImage back(QString::fromStdString(exported.string()));
    ASSERT_FALSE(back.isNull());
    // The exported PNG keeps transparency as alpha 0, and the opaque pixel as entry 40's RGB.
    EXPECT_EQ(back.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(back.pixelColor(16, 16), QColor(wall.r, wall.g, wall.b));

    // Save and reload go through the page file, so the transparent index survives on disk.
    ASSERT_TRUE(shell.dialog->files().SaveSprites(shell.vswap));
    ASSERT_TRUE(shell.dialog->files().LoadSprites(shell.vswap));
    EXPECT_EQ(shell.dialog->pageFile().sprites.images[20], imported);
}

// The pixel clipboard is one for every page: a copy on the Textures page pastes on the Sprites
// page, where Paste picks the selection tool.
TEST(SpritesPage, PasteFromTheTexturesPage) {
    REQUIRE_GAME_DATA();
    Shell shell;
    shell.loadPageFile();
    auto* textures = shell.page<CProp5Textures>("Textures");
    // The clipboard is cleared through the textures device, and Paste on the Sprites page
    // disables: one clipboard serves both pages.
    textures->device().clipboard().clear();
    auto* sprites = shell.page<CProp6Sprites>("Sprites");
    EXPECT_FALSE(action(*sprites, imagecmd::Paste)->isEnabled());
    // The Textures page shows wall 0, so the copy takes all of wall 0.
    textures->runCommand(imagecmd::Copy);
    EXPECT_TRUE(action(*sprites, imagecmd::Paste)->isEnabled());
    // Paste on the Sprites page switches to the selection tool, as on the Textures page.
    action(*sprites, imagecmd::Paste)->trigger();
    EXPECT_TRUE(action(*sprites, imagecmd::RectangleSelection)->isChecked());
    // Switching to the pen places the floating paste on sprite 0, which then equals wall 0.
    sprites->runCommand(imagecmd::Pen); // a change of tool drops the paste
    EXPECT_EQ(shell.dialog->pageFile().sprites.picture(0),
              shell.dialog->pageFile().walls.picture(0));
    // The placed paste is one step: Undo takes it back and Redo returns it.
    action(*sprites, imagecmd::Undo)->trigger();
    EXPECT_NE(shell.dialog->pageFile().sprites.picture(0),
              shell.dialog->pageFile().walls.picture(0));
    action(*sprites, imagecmd::Redo)->trigger();
    EXPECT_EQ(shell.dialog->pageFile().sprites.picture(0),
              shell.dialog->pageFile().walls.picture(0));
}

TEST(ColorClickCtrl, ClicksChooseTheSwatchUnderThePointer) {
    Palette palette = wolfensteinPalette();
    // Entry 9 gets a known colour, so the Single mode value can be checked.
    palette[9] = {1, 2, 3};
    struct Case {
        ColorClickCtrl::Mode mode;
        Qt::MouseButton button;
        QPoint point;
        quint32 first;
        int index;
        ColorClickCtrl::Marker marker;
    };
    // Points follow the 9-pixel grid: (71, 287) is column 7, row 31, giving 31 * 8 + 7 = 255; (1,
    // 1) is index 0.
    const std::vector<Case> cases = {
        {ColorClickCtrl::Mode::TwoButton,
         Qt::LeftButton,
         {17, 10},
         0,
         9,
         ColorClickCtrl::LeftMarker},
        {ColorClickCtrl::Mode::TwoButton,
         Qt::RightButton,
         {71, 287},
         1,
         255,
         ColorClickCtrl::RightMarker},
        {ColorClickCtrl::Mode::TwoButton, Qt::LeftButton, {1, 1}, 0, 0, ColorClickCtrl::LeftMarker},
        // One entry is selected: either button sends the colour itself.
        {ColorClickCtrl::Mode::Single,
         Qt::RightButton,
         {17, 10},
         1 + 256 * 2 + 65536 * 3,
         9,
         ColorClickCtrl::LeftMarker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Each case builds a fresh grid, so signals and markers never carry over between cases.
        ColorClickCtrl grid(c.mode);
        grid.setPalette(palette);
        std::vector<std::pair<quint32, int>> sent;
        QObject::connect(&grid, &ColorClickCtrl::colorClicked, [&](quint32 first, int index) {
            sent.push_back({first, index});
        });
        QTest::mouseClick(&grid, c.button, {}, c.point);
        // A click sends exactly one signal.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], std::make_pair(c.first, c.index));
        EXPECT_EQ(grid.marker(c.marker), c.index);
    }
    // A drag with the button held picks again under the pointer.
    ColorClickCtrl grid;
    std::vector<int> picked;
    QObject::connect(&grid, &ColorClickCtrl::colorClicked,
                     [&](quint32, int index) { picked.push_back(index); });
    // The press at (4, 4) picks 0; the move to (40, 4) enters column 40 / 9 = 4. The release sends
    // nothing more.
    QTest::mousePress(&grid, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseMove(&grid, QPoint(40, 4));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(40, 4));
    EXPECT_EQ(picked, (std::vector<int>{0, 4}));
}

// The 3D view draws from the walls the page edits: a wall painted over shows in the next frame.
TEST(TexturesPage, PaintedWallShowsInTheThreeDView) {
    REQUIRE_GAME_DATA();
    Shell shell;
    ASSERT_TRUE(shell.dialog->files().LoadMaps(shell.gameFile("GAMEMAPS.WL1"), std::nullopt));
    shell.loadPageFile();
    Document& doc = shell.dialog->document();
    ViewRenderer renderer;
    ViewLevel level;
    // The scene and level are rebuilt on every call, so the frame is drawn from the walls as they
    // are at that moment.
    auto frame = [&] {
        ViewState view;
        const ViewScene scene = viewScene(doc, nullptr);
        level.rebuild(scene.planes, doc.vocabulary, view);
        renderer.render(scene, level, view);
        return renderer.frame();
    };
    const IndexedImage before = frame();
    // The first column whose ray ends on a plain wall (not a door or its jamb).
    int column = 0, code = 0;
    // Only cells above 0 and below kCellJambBit count as plain walls, so doors and jambs are
    // skipped. Columns are searched up to 600.
    for (; column < 600 && code == 0; ++column)
        if (const std::optional<ViewCell> hit = renderer.wallHit(column))
            if (const int cell = level.cell(hit->x, hit->y); cell > 0 && cell < kCellJambBit)
                code = cell;
    ASSERT_GT(code, 0);
    // The for loop steps column once more after the match, so it is stepped back to the column
    // that hit the wall.
    --column;

    // That wall's texture (light or dark side, whichever the ray met), filled with one colour by
    // the rectangle tool; the other side's edit is undone again.
    auto* page = shell.page<CProp5Textures>("Textures");
    // Colour 15 is what row 187 of that column is checked for.
    pickColor(*page, 15);
    page->runCommand(imagecmd::Rectangle);
    bool shown = false;
    // Each code has two textures, a light side and a dark side; for code 1 these are 0 and 1.
    for (int texture : {2 * code - 2, 2 * code - 1}) {
        page->scrollBar()->setValue(texture);
        // A rectangle from corner to corner. Row 187 of the hit column must show 15 once the side
        // the ray met is painted.
        stroke(*page, {{0, 0}, {63, 63}});
        if ((shown = frame().at(column, 187) == 15))
            break;
        // The wrong side is undone, and the frame must match the first frame before the other side
        // is tried.
        action(*page, imagecmd::Undo)->trigger();
        ASSERT_EQ(frame(), before);
    }
    ASSERT_TRUE(shown);
    // The column did not already show 15, so the match above came from the edit.
    EXPECT_NE(before.at(column, 187), 15);
    // Undo and redo of the wall are seen in the very next frame.
    action(*page, imagecmd::Undo)->trigger();
    EXPECT_EQ(frame(), before);
    action(*page, imagecmd::Redo)->trigger();
    EXPECT_EQ(frame().at(column, 187), 15);
}
