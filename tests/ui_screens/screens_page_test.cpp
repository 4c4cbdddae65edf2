// The Screens page driven with the mouse and keyboard on the shareware files: an edit of the quit
// screen saved by Save All and read back, the page's picture against the command line's, the
// clipboard, the dialogs, imports, blink and wide mode.
#include "app/commands.h"
#include "app/load_all_dialog.h"
#include "app/status_panel.h"
#include "common/file_io.h"
#include "support/cli_runner.h"
#include "support/vga_decoded_set.h"
#include "ui/shell_fixture.h"
#include "vgagraph/font_click_ctrl.h"
#include "vgagraph/screen_edit_ctrl.h"
#include "vgagraph/screens_page.h"
#include "vgagraph/vga_chunks.h"
#include "vgagraph/vga_colors_ctrl.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testdata::DecodedSet;
using testdata::decodeSet;

namespace {

// Index of the Screens page in the dialog's tab sheet. The fixture and the wide-mode checks switch
// pages with it.
constexpr int kScreensTab = 9;

// Gives an empty buffer when the file cannot be read. The comparisons then fail instead of
// dereferencing an empty optional.
Bytes fileBytes(const fs::path& path) {
    return readWholeFile(path).value_or(Bytes{});
}

// The main window after Load All of the shareware copy, shown, on the Screens page.
struct ScreensShell : ShellFixture {
    CProp11Screens* page = nullptr;

    ScreensShell() {
        loadAllAndShow();
        dialog->sheet()->setCurrentIndex(kScreensTab);
        page = dialog->screensPage();
        // Focus goes to the screen control so the key clicks sent by keys() reach it.
        // processEvents lets the show and the page switch settle first.
        page->screenCtrl()->setFocus();
        QCoreApplication::processEvents();
    }
    const TextScreen& screen(int i) { return dialog->graphics().screens()[size_t(i)]; }
    // Cells are 8 by 16 pixels, 640 by 400 for 80 columns by 25 rows. The offset of 3 and 7 lands
    // inside the cell, away from its edges: cell (5, 3) is pixel (43, 55).
    QPoint cellPoint(int column, int row) { return QPoint(column * 8 + 3, row * 16 + 7); }
    void click(int column, int row, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(page->screenCtrl(), button, {}, cellPoint(column, row));
    }
    void drag(int fromColumn, int fromRow, int toColumn, int toRow) {
        ScreenEditCtrl* ctrl = page->screenCtrl();
        QTest::mousePress(ctrl, Qt::LeftButton, {}, cellPoint(fromColumn, fromRow));
        // The move is built by hand so it carries the held left button in its button state, as a
        // real drag would.
        QMouseEvent move(QEvent::MouseMove, cellPoint(toColumn, toRow),
                         ctrl->mapToGlobal(cellPoint(toColumn, toRow)), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(ctrl, &move);
        QTest::mouseRelease(ctrl, Qt::LeftButton, {}, cellPoint(toColumn, toRow));
    }
    // Defaults to Ctrl, so keys(Qt::Key_Z) is Ctrl+Z.
    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(page->screenCtrl(), key, modifiers);
    }
    QImage shown() {
        // Converted to RGB32 so pixel() values and whole-image comparison match the PNG converted
        // the same way.
        return page->screenCtrl()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

TEST(ScreensPage, AQuitScreenCellEditedSavedAndReadBackChangesOnlyThatCell) {
    REQUIRE_GAME_DATA();
    ScreensShell shell;
    ASSERT_TRUE(shell.page);
    EXPECT_TRUE(shell.dialog->wideMode());
    // The decoded files before the edit, compared chunk by chunk after the save.
    const DecodedSet before = decodeSet(shell.game.path());
    const int quitChunk = shell.screen(0).chunk;
    ASSERT_GT(quitChunk, 0);
    EXPECT_EQ(shell.page->countLabel()->text(), "1/2");
    EXPECT_EQ(shell.page->chunkLabel()->text(), "Chunknum: " + QString::number(quitChunk));

    // A heart in yellow on red, chosen with the pickers, put with the pen into cell (5, 3).
    QTest::mouseClick(shell.page->fontCtrl(), Qt::LeftButton, {}, FontClickCtrl::glyphCentre(3));
    // Glyph 3, foreground swatch 14 and background swatch 4 give the attribute 4 << 4 | 14 = 0x4E
    // expected below.
    QTest::mouseClick(shell.page->colorsCtrl(false), Qt::LeftButton, {},
                      VGAColorsCtrl::swatchCentre(14));
    QTest::mouseClick(shell.page->colorsCtrl(true), Qt::LeftButton, {},
                      VGAColorsCtrl::swatchCentre(4));
    const uint8_t oldCharacter = shell.screen(0).character(5, 3);
    const uint8_t oldAttribute = shell.screen(0).attribute(5, 3);
    // Guards against the cell already holding the heart, which would make the edit invisible.
    ASSERT_FALSE(oldCharacter == 3 && oldAttribute == 0x4E);
    shell.click(5, 3);
    EXPECT_EQ(shell.screen(0).character(5, 3), 3);
    EXPECT_EQ(shell.screen(0).attribute(5, 3), 0x4E);
    EXPECT_TRUE(shell.dialog->state().changed(DataKind::Screens));
    EXPECT_TRUE(shell.dialog->commandAction(command::SaveAll)->isEnabled());
    // The cursor label is padded with spaces to a fixed width, and the comparison includes the
    // padding.
    EXPECT_EQ(shell.page->cursorLabel()->text(), "X: 5 Y: 3          ");

    // Ctrl+Z on this page walks the screens' history, not the maps'.
    shell.keys(Qt::Key_Z);
    EXPECT_EQ(shell.screen(0).character(5, 3), oldCharacter);
    EXPECT_EQ(shell.screen(0).attribute(5, 3), oldAttribute);
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Screens));
    shell.keys(Qt::Key_Y);
    EXPECT_EQ(shell.screen(0).character(5, 3), 3);
    EXPECT_TRUE(shell.dialog->state().changed(DataKind::Screens));

    shell.dialog->runCommand(command::SaveAll);
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Screens));
    // Only the screens changed, so Save All writes VGAGRAPH.WL1, with a backup, and leaves
    // VSWAP.WL1 without one.
    EXPECT_TRUE(fs::exists(shell.game / "VGAGRAPH.WL1.bak"));
    EXPECT_FALSE(fs::exists(shell.game / "VSWAP.WL1.bak"));
    // Undoing past the saved state makes the screens changed again.
    shell.page->undoAction()->trigger();
    EXPECT_TRUE(shell.dialog->state().changed(DataKind::Screens));
    shell.page->redoAction()->trigger();
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Screens));

    const DecodedSet after = decodeSet(shell.game.path());
    EXPECT_EQ(after.dictionary, before.dictionary);
    EXPECT_EQ(after.pictureTable, before.pictureTable);
    ASSERT_EQ(after.chunks.size(), before.chunks.size());
    // Chunk 0 is skipped. Every other chunk must decode the same, except the quit screen, which
    // must differ in exactly the two bytes of cell (5, 3): its character, then its attribute.
    for (size_t chunk = 1; chunk < before.chunks.size(); ++chunk) {
        SCOPED_TRACE(chunk);
        ASSERT_TRUE(before.chunks[chunk] && after.chunks[chunk]);
        if (int(chunk) != quitChunk) {
            EXPECT_TRUE(*after.chunks[chunk] == *before.chunks[chunk]);
            continue;
        }
        const Bytes& old = *before.chunks[chunk];
        const Bytes& now = *after.chunks[chunk];
        ASSERT_EQ(now.size(), 4008u);
        std::vector<size_t> differing;
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != old[i])
                differing.push_back(i);
        const size_t cell = kScreenCellsAt + TextScreen::cellOffset(5, 3);
        EXPECT_EQ(differing, (std::vector<size_t>{cell, cell + 1}));
        EXPECT_EQ(now[cell], 3);
        EXPECT_EQ(now[cell + 1], 0x4E);
    }

    // Read back by the program, the page shows the saved cell on screen 1 again.
    ASSERT_TRUE(
        shell.dialog->files().LoadVgaParts(VgaLoadKind::Screens, shell.file("VGAGRAPH.WL1")));
    // Loading the screens back moves the page to screen 0, shows the saved cell and empties the
    // history.
    EXPECT_EQ(shell.page->editor().currentScreen(), 0);
    EXPECT_EQ(shell.screen(0).character(5, 3), 3);
    EXPECT_FALSE(shell.page->undoAction()->isEnabled()); // a load starts a new history
}

// The pen stroke starts with a press and continues with held moves. Ctrl+Z sent while the button
// is still down must end the stroke before undoing it.
TEST(ScreensPage, CtrlZInTheMiddleOfAStrokeEndsTheStrokeAndUndoesIt) {
    REQUIRE_GAME_DATA();
    ScreensShell shell;
    UndoHistory& history = shell.dialog->document().screenHistory;
    const Bytes before(shell.screen(0).cells().begin(), shell.screen(0).cells().end());
    ScreenEditCtrl* ctrl = shell.page->screenCtrl();
    auto moveHeld = [&](int column, int row) {
        const QPoint at = shell.cellPoint(column, row);
        QMouseEvent move(QEvent::MouseMove, at, ctrl->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         {});
        QCoreApplication::sendEvent(ctrl, &move);
    };
    auto cell = [&](int column, int row) {
        return std::pair(shell.screen(0).character(column, row),
                         shell.screen(0).attribute(column, row));
    };
    const auto blank = cell(2, 2);

    QTest::mousePress(ctrl, Qt::LeftButton, {}, shell.cellPoint(2, 2));
    moveHeld(3, 2);
    const auto painted = cell(2, 2);
    ASSERT_NE(painted, blank) << "the pen must change the cell for this test to show anything";
    EXPECT_EQ(cell(3, 2), painted);
    // The stroke is already one history step while the button is held.
    EXPECT_EQ(history.count(), 1u);

    // With the button still held: the stroke so far is undone and the drag paints no more.
    shell.keys(Qt::Key_Z);
    EXPECT_TRUE(std::ranges::equal(shell.screen(0).cells(), before));
    moveHeld(4, 2);
    QTest::mouseRelease(ctrl, Qt::LeftButton, {}, shell.cellPoint(4, 2));
    EXPECT_TRUE(std::ranges::equal(shell.screen(0).cells(), before));
    // The move to (4, 2) and the release after the undo paint nothing and add no step. The count
    // stays 1, with the stroke kept as the step to redo.
    EXPECT_EQ(history.count(), 1u);

    // Redo brings back the two cells painted before the undo, but not (4, 2).
    shell.keys(Qt::Key_Y);
    EXPECT_EQ(cell(2, 2), painted);
    EXPECT_EQ(cell(3, 2), painted);
    EXPECT_EQ(cell(4, 2), blank);
    shell.page->undoAction()->trigger();
    EXPECT_TRUE(std::ranges::equal(shell.screen(0).cells(), before));
}

TEST(ScreensPage, ThePictureIsTheCommandLinesPicturePixelForPixel) {
    REQUIRE_GAME_DATA();
    ScreensShell shell;
    ASSERT_EQ(shell.dialog->graphics().screens().size(), 2u);
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        // The screen scroll bar counts from 1, so screen index 0 is value 1, shown as "1/2".
        shell.page->screenBar()->setValue(index + 1);
        EXPECT_EQ(shell.page->countLabel()->text(), QString("%1/2").arg(index + 1));
        const fs::path png = shell.program / ("screen" + std::to_string(index) + ".png");
        // The command line renders the same screen from the shared game data into a PNG. It must
        // match the page's grab pixel for pixel at 640 by 400.
        ASSERT_EQ(testdata::runCli("render-screen " + testdata::quoted(testdata::gameDataDir()) +
                                   " " + std::to_string(index) + " " + testdata::quoted(png)),
                  0);
        QImage rendered(QString::fromStdString(png.string()));
        ASSERT_EQ(rendered.size(), QSize(640, 400));
        const QImage shown = shell.shown();
        ASSERT_EQ(shown.size(), QSize(640, 400));
        EXPECT_TRUE(shown == rendered.convertToFormat(QImage::Format_RGB32));
    }
    // export --kinds screens-png writes the same pictures beside the screen files.
    const fs::path out = shell.program / "export";
    ASSERT_EQ(testdata::runCli("export " + testdata::quoted(testdata::gameDataDir()) + " " +
                               testdata::quoted(out) + " --kinds screens,screens-png"),
              0);
    EXPECT_TRUE(fs::exists(out / "screens" / "screen00.SCR"));
    // The exported screen01.png is byte for byte the file render-screen wrote for index 1.
    EXPECT_EQ(fileBytes(out / "screens" / "screen01.png"),
              fileBytes(shell.program / "screen1.png"));
    // A kind the export does not know makes it exit with 2.
    EXPECT_EQ(testdata::runCli("export " + testdata::quoted(testdata::gameDataDir()) + " " +
                               testdata::quoted(out) + " --kinds screens-jpg"),
              2);
}

TEST(ScreensPage, SelectionsGoThroughTheClipboardAndTheDialogsAsOneStepEach) {
    REQUIRE_GAME_DATA();
    ScreensShell shell;
    CProp11Screens* page = shell.page;
    const TextScreen original = shell.screen(0);
    UndoHistory& history = shell.dialog->document().screenHistory;
    // Checks that the last step has the given name, and that one Ctrl+Z and one Ctrl+Y undo and
    // restore the whole edit, so each operation is a single step.
    auto undoRedo = [&](const char* name) {
        EXPECT_EQ(history.undoName(), name);
        const TextScreen edited = shell.screen(0);
        shell.keys(Qt::Key_Z);
        EXPECT_FALSE(shell.screen(0) == edited);
        shell.keys(Qt::Key_Y);
        EXPECT_TRUE(shell.screen(0) == edited);
    };
    EXPECT_FALSE(page->action(screen_command::Copy)->isEnabled());

    page->runCommand(screen_command::RectangleSelect);
    shell.drag(20, 8, 22, 9);
    // The drag from (20, 8) to (22, 9) includes both ends, so the selection is 3 columns by 2
    // rows.
    EXPECT_EQ(page->selectionLabel()->text(), "LX: 3 LY: 2         ");
    ASSERT_TRUE(page->action(screen_command::Copy)->isEnabled());
    EXPECT_TRUE(page->action(screen_command::RectBorder)->isEnabled());
    page->runCommand(screen_command::Copy);
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(clip && clip->hasFormat("SCREENCLIPFORMAT"));
    EXPECT_EQ(clip->data("SCREENCLIPFORMAT").size(), 4004);
    EXPECT_TRUE(page->action(screen_command::Paste)->isEnabled());
    // Paste leaves rectangle select and floats the block. The click at (60, 20) drops it, copying
    // the 3 by 2 block from (20, 8).
    page->runCommand(screen_command::Paste);
    EXPECT_FALSE(page->action(screen_command::RectangleSelect)->isChecked());
    shell.click(60, 20);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(shell.screen(0).character(60 + column, 20 + row),
                      original.character(20 + column, 8 + row));
            EXPECT_EQ(shell.screen(0).attribute(60 + column, 20 + row),
                      original.attribute(20 + column, 8 + row));
        }
    undoRedo("Paste");

    // A clipboard entry of the wrong size is refused with a message and changes nothing.
    auto* wrong = new QMimeData;
    // One byte short of the 4004 that Copy put on the clipboard. The clipboard takes ownership of
    // the new QMimeData.
    wrong->setData("SCREENCLIPFORMAT", QByteArray(4003, 'x'));
    QGuiApplication::clipboard()->setMimeData(wrong);
    shell.prompter.clear();
    const TextScreen beforePaste = shell.screen(0);
    page->runCommand(screen_command::Paste);
    ASSERT_EQ(shell.prompter.prompts().size(), 1u);
    EXPECT_EQ(shell.prompter.prompts()[0].title, "Paste");
    EXPECT_FALSE(page->editor().floatingBlock());
    // After the refused paste nothing floats, so this click leaves the screen as it was.
    shell.click(0, 0);
    EXPECT_TRUE(shell.screen(0) == beforePaste);

    // Border: 1 x 5 is too small; 4 x 3 gets the dialog's border, which it keeps for next time.
    page->runCommand(screen_command::RectangleSelect);
    // A selection one column wide and five rows high.
    shell.drag(40, 2, 40, 6);
    int asked = 0;
    page->setBorderAsker([&](const BorderStyle& style) {
        ++asked;
        BorderStyle chosen = style;
        chosen[BorderPosition::Inside].character = '+';
        return std::optional<BorderStyle>(chosen);
    });
    shell.prompter.clear();
    page->border();
    ASSERT_EQ(shell.prompter.prompts().size(), 1u);
    EXPECT_EQ(shell.prompter.prompts()[0].text, "Selection too small to paint a border...");
    EXPECT_TRUE(shell.screen(0) == beforePaste);
    shell.drag(40, 2, 43, 4);
    page->border();
    // The asker is counted on both calls, so it runs for the too-small selection as well.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(shell.screen(0).character(40, 2), 201);
    // The inside character chosen in the asker fills the middle, and the page keeps the style for
    // the next border.
    EXPECT_EQ(shell.screen(0).character(41, 3), '+');
    EXPECT_EQ(shell.screen(0).attribute(43, 4), 0x2A);
    EXPECT_EQ(page->borderStyle()[BorderPosition::Inside].character, '+');
    undoRedo("Border");

    // Insert Text: the typed line floats until a left click drops it.
    page->setTextAsker([] { return std::optional<QString>("Hi \u2588"); });
    page->runCommand(screen_command::Text);
    ASSERT_TRUE(page->editor().floatingBlock());
    shell.click(10, 22);
    EXPECT_EQ(shell.screen(0).character(10, 22), 'H');
    // "Hi " fills columns 10 to 12. The full block character U+2588 lands in column 13 as byte
    // 0xDB.
    EXPECT_EQ(shell.screen(0).character(13, 22), 0xDB);
    undoRedo("Text");

    // Imports: a far too long file is refused, a short one replaces its bytes; export writes
    // the cells.
    page->setFileChooser([&](bool save) {
        return QString::fromStdString((shell.program / (save ? "out.SCR" : "in.SCR")).string());
    });
    // 100000 bytes is refused with one message and no change.
    ASSERT_TRUE(writeWholeFile(shell.program / "in.SCR", Bytes(100000, 'z')));
    const TextScreen beforeImport = shell.screen(0);
    shell.prompter.clear();
    page->runCommand(screen_command::Import);
    ASSERT_EQ(shell.prompter.prompts().size(), 1u);
    EXPECT_TRUE(shell.screen(0) == beforeImport);
    // 3999 bytes of 0x8F replace the first 3999 of the 4000 cell bytes (80 by 25 cells, two bytes
    // each). The attribute of (0, 0), byte 1, becomes 0x8F. The attribute of (79, 24), byte 3999,
    // keeps its old value.
    ASSERT_TRUE(writeWholeFile(shell.program / "in.SCR", Bytes(3999, 0x8F)));
    page->runCommand(screen_command::Import);
    EXPECT_EQ(shell.screen(0).attribute(0, 0), 0x8F);
    EXPECT_EQ(shell.screen(0).attribute(79, 24), beforeImport.attribute(79, 24));
    undoRedo("Import");
    page->runCommand(screen_command::Export);
    // Export writes the current cells; the file must equal them byte for byte.
    const Bytes exported = fileBytes(shell.program / "out.SCR");
    EXPECT_TRUE(std::equal(exported.begin(), exported.end(), shell.screen(0).cells().begin(),
                           shell.screen(0).cells().end()));
}

TEST(ScreensPage, BlinkSwitchesPhasesBrightColoursStopItAndOtherPagesAreNarrow) {
    REQUIRE_GAME_DATA();
    ScreensShell shell;
    CProp11Screens* page = shell.page;
    // A blinking white block in the top left cell, a blinking blank beside it.
    page->setFileChooser(
        [&](bool) { return QString::fromStdString((shell.program / "blink.SCR").string()); });
    // Two cells as character and attribute pairs: a block and a space, both with attribute 0x9F,
    // which has bit 7 set.
    ASSERT_TRUE(writeWholeFile(shell.program / "blink.SCR", Bytes{0xDB, 0x9F, 0x20, 0x9F}));
    page->runCommand(screen_command::Import);
    const QRgb white = qRgb(0xFC, 0xFC, 0xFC), blue = qRgb(0x00, 0x00, 0x70);
    EXPECT_EQ(shell.shown().pixel(2, 2), white);
    EXPECT_EQ(shell.shown().pixel(8 + 2, 2), blue); // bit 7 only blinks

    // Blink turns on a 500 ms timer. Each phase, block drawn in the background colour then white
    // again, must appear within 3 seconds.
    page->runCommand(screen_command::Blink);
    EXPECT_TRUE(page->action(screen_command::Blink)->isChecked());
    EXPECT_FALSE(page->action(screen_command::Pen)->isChecked());
    ASSERT_TRUE(page->blinkTimer()->isActive());
    EXPECT_EQ(page->blinkTimer()->interval(), 500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell.shown().pixel(2, 2) == blue; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell.shown().pixel(2, 2) == white; }, 3000));
    // While blinking, the background picker offers 8 colours.
    EXPECT_EQ(page->colorsCtrl(true)->colourCount(), 8);

    // Bright colours turn blink off and disable it, stop the timer and give the background picker
    // 16 colours. Bit 7 now brightens the background of the space cell.
    page->runCommand(screen_command::BrightColors);
    EXPECT_FALSE(page->action(screen_command::Blink)->isChecked());
    EXPECT_FALSE(page->action(screen_command::Blink)->isEnabled());
    EXPECT_FALSE(page->blinkTimer()->isActive());
    EXPECT_EQ(page->colorsCtrl(true)->colourCount(), 16);
    EXPECT_EQ(shell.shown().pixel(2, 2), white);
    EXPECT_EQ(shell.shown().pixel(8 + 2, 2), qRgb(0x00, 0x00, 0xFC)); // bit 7 brightens the back

    // Other pages leave wide mode and show the status panel; returning to Screens brings wide mode
    // back.
    shell.dialog->sheet()->setCurrentIndex(0);
    EXPECT_FALSE(shell.dialog->wideMode());
    EXPECT_TRUE(shell.dialog->statusPanel()->isVisible());
    shell.dialog->sheet()->setCurrentIndex(kScreensTab);
    EXPECT_TRUE(shell.dialog->wideMode());
}
