// The Graphics, Fonts and Tile 8s tabs driven with the mouse and keyboard: one edit on each tab
// of the shareware set (and one on the Screens page) saved by Save All and read back, pictures
// inserted into an empty archive and removed again, the size and width fields with their refusals,
// and the palette followed.
#include "app/commands.h"
#include "app/image_commands.h"
#include "common/color_click_ctrl.h"
#include "common/draw_editor_ctrl.h"
#include "common/image_page_toolbar.h"
#include "common/lazy_page.h"
#include "support/bmp_builder.h"
#include "support/cli_runner.h"
#include "support/file_tree.h"
#include "support/vga_decoded_set.h"
#include "ui/shell_fixture.h"
#include "vgagraph/font.h"
#include "vgagraph/font_device.h"
#include "vgagraph/font_list_ctrl.h"
#include "vgagraph/graph_device.h"
#include "vgagraph/prop12_graphics.h"
#include "vgagraph/prop18_tile8.h"
#include "vgagraph/prop_page_font.h"
#include "vgagraph/screen_edit_ctrl.h"
#include "vgagraph/screens_page.h"
#include "vgagraph/small_graph_ctrl.h"
#include "vgagraph/tile8.h"
#include "vgagraph/tile8_device.h"
#include "vgagraph/tile8_list_ctrl.h"
#include "vgagraph/vga_fixtures.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;
using testdata::DecodedSet;
using testdata::decodeSet;
using testdata::differingBytes;

namespace {

// Index of the VGAGraph page in the main sheet.
constexpr int kVgaGraphTab = 7;
// Index of the Screens page in the main sheet.
constexpr int kScreensTab = 9;
// Picture 96, shown as 97/144 and held in chunk 99, three chunks after its index.
constexpr int kTitlePicture = 96;
// The palette index drawn with; each edit first checks that the old pixel differs from it.
constexpr int kInk = 40;

// The middle of pixel (x, y) in a device's editor.
QPoint pixelPoint(const CDrawDevice& device, int x, int y) {
    // Converts image pixel (x, y) to the widget point at its centre: the origin, plus the offset
    // from the scrolled-to pixel times the zoom, plus half a zoom. With origin 0, scroll 0 and
    // zoom 8, pixel (5, 2) is at (44, 20).
    return QPoint(device.originX() + (x - device.scrollX()) * device.zoom() + device.zoom() / 2,
                  device.originY() + (y - device.scrollY()) * device.zoom() + device.zoom() / 2);
}

// Centre of a swatch in the colour grid, with 8 swatches to a row on a 9-pixel pitch. Index 40 is
// column 0, row 5, so (4, 49); index 12 is (40, 13).
QPoint swatch(int index) {
    return QPoint((index % 8) * 9 + 4, (index / 8) * 9 + 4);
}

// The casts are unchecked: the widget must be a CLazyPage whose content is a Page, or the pointer
// is invalid.
template <typename Page> Page* contentOf(QWidget* lazy) {
    return static_cast<Page*>(static_cast<CLazyPage*>(lazy)->content());
}

// The main window after Load All of the shareware copy, shown, on the VGAGraph page.
struct VgaShell : ShellFixture {
    // The nested sheet of the VGAGraph page, holding the Graphics, Fonts and Tile 8s tabs at 0, 1
    // and 2.
    QTabWidget* inner = nullptr;

    VgaShell() {
        loadAllAndShow();
        dialog->sheet()->setCurrentIndex(kVgaGraphTab);
        inner = dialog->nestedSheet("VGAGraph");
    }
    // Makes the tab current and lets pending events run, so the switch is processed before the
    // content is fetched.
    template <typename Page> Page* tab(int index) {
        inner->setCurrentIndex(index);
        QCoreApplication::processEvents();
        return contentOf<Page>(inner->widget(index));
    }
    bool changed(DataKind kind) { return dialog->state().changed(kind); }
    // Runs the command-line export of pictures, fonts, tile 8s and screens from the game folder
    // into a folder under program, and returns its exit code, which the tests require to be 0.
    int exportVga(const std::string& folder) {
        return testdata::runCli("export " + testdata::quoted(game.path()) + " " +
                                testdata::quoted(program / folder) +
                                " --kinds pictures,fonts,tile8s,screens");
    }
};

// A page on a document of its own, without files.
struct LonePage {
    // Declared before document, which is built with it, so it is constructed first and destroyed
    // after the document.
    RecordingPrompter prompter;
    Document document{prompter};
    // Titles of every file request, in order; answer is what each request returns, empty until a
    // test sets it.
    std::vector<QString> asked;
    QString answer;

    // Builds the page on the lone document with a chooser that records the title and returns the
    // current answer, then shows the page.
    template <typename Page> std::unique_ptr<Page> make() {
        auto page = std::make_unique<Page>(document);
        page->setFileChooser([this](const QString& title, bool) {
            asked.push_back(title);
            return answer;
        });
        page->show();
        return page;
    }
};

// Setting the text alone does not commit it; Return does.
void enter(QLineEdit* field, const QString& text) {
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

TEST(VgaGraphPages, OneEditOnEachTabSavedBySaveAllChangesOnlyThoseBytes) {
    REQUIRE_GAME_DATA();
    VgaShell shell;
    // The decoded chunks and the command-line export from before any edit, to compare with the
    // state after the save.
    const DecodedSet before = decodeSet(shell.game.path());
    ASSERT_EQ(shell.exportVga("before"), 0);
    GraphicsArchive& archive = shell.dialog->graphics();

    // Graphics: a dot at (5, 2) of the title picture, in a colour from the grid.
    auto* graphics = shell.tab<CProp12Graphics>(0);
    // Picture 96 shows as 97 of 144, in chunk 99, at 320 by 200.
    graphics->scrollBar()->setValue(kTitlePicture);
    EXPECT_EQ(graphics->countLabel()->text(), "97/144");
    EXPECT_EQ(graphics->chunkLabel()->text(), "Chunk 99");
    EXPECT_EQ(graphics->widthField()->text(), "320");
    EXPECT_EQ(graphics->heightField()->text(), "200");
    const IndexedImage& title = archive.pictures().pictures[kTitlePicture];
    // The old value must differ from the ink, or the edit would be invisible in the saved bytes.
    const uint8_t oldTitle = title.at(5, 2);
    ASSERT_NE(oldTitle, kInk);
    // A left click in the grid picks the ink for the left button; a left click on the editor
    // paints that pixel.
    QTest::mouseClick(graphics->colorGrid(), Qt::LeftButton, {}, swatch(kInk));
    QTest::mouseClick(graphics->editor(), Qt::LeftButton, {}, pixelPoint(graphics->device(), 5, 2));
    EXPECT_EQ(title.at(5, 2), kInk);
    EXPECT_TRUE(shell.changed(DataKind::Graphics));
    // Ctrl+Z in the editor undoes the dot and, with the pictures back as saved, clears the changed
    // mark; Ctrl+Y puts both back.
    QTest::keyClick(graphics->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(title.at(5, 2), oldTitle);
    EXPECT_FALSE(shell.changed(DataKind::Graphics));
    QTest::keyClick(graphics->editor(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(title.at(5, 2), kInk);
    EXPECT_TRUE(shell.changed(DataKind::Graphics));
    // The maps were not touched by the page's Ctrl+Z.
    EXPECT_FALSE(shell.changed(DataKind::Maps));

    // Fonts: an empty pixel of "A" in font 2 of 2 set with the left button's 15.
    auto* fonts = shell.tab<CPropPageFont>(1);
    // Font index 1, the second of two.
    fonts->fontBar()->setValue(1);
    EXPECT_EQ(fonts->fontCountLabel()->text(), "2/2");
    // Clicking A in the list makes it the character in the editor, and the width field shows its
    // width in that font.
    QTest::mouseClick(fonts->list(), Qt::LeftButton, {}, fonts->list()->characterCentre('A'));
    CFontDevice& fontDevice = fonts->fontDevice();
    ASSERT_EQ(fontDevice.character(), 'A');
    EXPECT_EQ(fonts->widthField()->text(),
              QString::number(fontCharacterWidth(archive.fonts()[1], 'A')));
    // Finds the first pixel of value 0, scanning row by row; the && conditions stop both loops
    // once it is found.
    int fx = -1, fy = -1;
    for (int y = 0; y < fontDevice.height() && fx < 0; ++y)
        for (int x = 0; x < fontDevice.width() && fx < 0; ++x)
            if (fontDevice.GetPixel(x, y) == 0)
                fx = x, fy = y;
    ASSERT_GE(fx, 0);
    // The left button's colour here is 15. Undo and redo go through the toolbar actions instead of
    // keys.
    QTest::mouseClick(fonts->editor(), Qt::LeftButton, {}, pixelPoint(fontDevice, fx, fy));
    EXPECT_EQ(fontPixel(archive.fonts()[1], 'A', fx, fy), 15);
    EXPECT_TRUE(shell.changed(DataKind::Fonts));
    fonts->toolbar()->action(imagecmd::Undo)->trigger();
    EXPECT_EQ(fontPixel(archive.fonts()[1], 'A', fx, fy), 0);
    EXPECT_FALSE(shell.changed(DataKind::Fonts));
    fonts->toolbar()->action(imagecmd::Redo)->trigger();
    EXPECT_EQ(fontPixel(archive.fonts()[1], 'A', fx, fy), 15);

    // Tile 8s: the click at (45, 25) in the list is tile 26; a dot at its (5, 2).
    auto* tiles = shell.tab<CProp18Tile8>(2);
    // In this list's layout, the point (45, 25) falls on tile 26; tile8Offset gives the byte of
    // its pixel (5, 2) in the tile 8 chunk.
    QTest::mouseClick(tiles->list(), Qt::LeftButton, {}, QPoint(45, 25));
    EXPECT_EQ(tiles->tileDevice().tile(), 26);
    EXPECT_EQ(tiles->list()->selected(), 26);
    const size_t tileByte = tile8Offset(26, 5, 2);
    const uint8_t oldTile = archive.tile8s()[tileByte];
    ASSERT_NE(oldTile, kInk);
    QTest::mouseClick(tiles->colorGrid(), Qt::LeftButton, {}, swatch(kInk));
    QTest::mouseClick(tiles->editor(), Qt::LeftButton, {}, pixelPoint(tiles->tileDevice(), 5, 2));
    EXPECT_EQ(archive.tile8s()[tileByte], kInk);
    QTest::keyClick(tiles->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(archive.tile8s()[tileByte], oldTile);
    EXPECT_FALSE(shell.changed(DataKind::Tile8s));
    // Ctrl+Shift+Z redoes, just as Ctrl+Y does.
    QTest::keyClick(tiles->editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(archive.tile8s()[tileByte], kInk);
    EXPECT_TRUE(shell.changed(DataKind::Tile8s));

    // Screens: cell (5, 3) of the quit screen with the page's pen, saved with the rest.
    shell.dialog->sheet()->setCurrentIndex(kScreensTab);
    CProp11Screens* screens = shell.dialog->screensPage();
    ASSERT_TRUE(screens);
    // The quit screen is screens()[0]. Its data is copied before and after the click so the
    // changed bytes can be found.
    const int quitChunk = archive.screens()[0].chunk;
    const auto oldQuit = archive.screens()[0].data;
    // Cells are 8 by 16 pixels here, so (43, 55) lies inside cell (5, 3).
    QTest::mouseClick(screens->screenCtrl(), Qt::LeftButton, {}, QPoint(5 * 8 + 3, 3 * 16 + 7));
    const auto newQuit = archive.screens()[0].data;
    ASSERT_NE(newQuit, oldQuit);
    EXPECT_TRUE(shell.changed(DataKind::Screens));

    // Save All writes every changed kind without a message, then clears their marks and disables
    // itself.
    ASSERT_TRUE(shell.dialog->commandAction(command::SaveAll)->isEnabled());
    shell.dialog->runCommand(command::SaveAll);
    EXPECT_TRUE(shell.prompter.empty());
    for (DataKind kind : {DataKind::Graphics, DataKind::Fonts, DataKind::Tile8s, DataKind::Screens})
        EXPECT_FALSE(shell.changed(kind));
    EXPECT_FALSE(shell.dialog->commandAction(command::SaveAll)->isEnabled());

    // Exactly those bytes of exactly those chunks.
    const DecodedSet after = decodeSet(shell.game.path());
    EXPECT_EQ(after.dictionary, before.dictionary);
    EXPECT_EQ(after.pictureTable, before.pictureTable);
    ASSERT_EQ(after.chunks.size(), before.chunks.size());
    // Where character A of font 1 starts in its chunk; used together with the pixel found above.
    const int fontLocation = fontCharacterLocation(archive.fonts()[1], 'A');
    // Offset in the quit screen's data of cell (5, 3). The cell byte and the byte after it are
    // both checked, and whichever changed is expected.
    const size_t cell = kScreenCellsAt + TextScreen::cellOffset(5, 3);
    // By chunk, the bytes that differ and their new values.
    std::map<size_t, std::vector<std::pair<size_t, uint8_t>>> edits = {
        {3 + kTitlePicture, {{planarOffset(5, 2, 320, 200), kInk}}},
        {2, {{size_t(fontLocation + fy * fontDevice.width() + fx), 15}}},
        {147, {{tileByte, kInk}}}};
    for (size_t at : {cell, cell + 1})
        if (newQuit[at] != oldQuit[at])
            edits[size_t(quitChunk)].push_back({at, newQuit[at]});
    // Every chunk from 1 on must exist both before and after. A chunk without edits is unchanged;
    // one with edits holds the new values and differs at exactly the listed offsets, in the listed
    // order.
    for (size_t chunk = 1; chunk < before.chunks.size(); ++chunk) {
        SCOPED_TRACE(chunk);
        ASSERT_TRUE(before.chunks[chunk] && after.chunks[chunk]);
        const auto edit = edits.find(chunk);
        if (edit == edits.end()) {
            EXPECT_TRUE(*after.chunks[chunk] == *before.chunks[chunk]);
            continue;
        }
        std::vector<size_t> expected;
        for (const auto& [at, value] : edit->second) {
            expected.push_back(at);
            EXPECT_EQ((*after.chunks[chunk])[at], value);
        }
        EXPECT_EQ(differingBytes(*before.chunks[chunk], *after.chunks[chunk]), expected);
    }

    // The command line sees the same: four exported files differ, nothing else.
    ASSERT_EQ(shell.exportVga("after"), 0);
    const auto exportedBefore = testdata::filesBelow(shell.program / "before");
    const auto exportedAfter = testdata::filesBelow(shell.program / "after");
    ASSERT_EQ(exportedBefore.size(), exportedAfter.size());
    std::vector<std::string> differing;
    for (const auto& [name, bytes] : exportedBefore)
        if (exportedAfter.at(name) != bytes)
            differing.push_back(name);
    EXPECT_EQ(differing, (std::vector<std::string>{"fonts/font1/char065.bmp", "pictures/pic096.bmp",
                                                   "screens/screen00.SCR", "tile8s/tile26.bmp"}));
    // The page's export of the title is the command line's.
    graphics = shell.tab<CProp12Graphics>(0);
    // The page asks with this title and with save set; the answer puts the file beside the
    // exports.
    graphics->setFileChooser([&](const QString& title, bool save) {
        EXPECT_EQ(title, "Export current graphic...");
        EXPECT_TRUE(save);
        return QString::fromStdString((shell.program / "title.bmp").string());
    });
    // Exporting the title from the page gives the same bytes as the command line's pic096.bmp.
    graphics->runCommand(imagecmd::Export);
    EXPECT_EQ(readWholeFile(shell.program / "title.bmp"), exportedAfter.at("pictures/pic096.bmp"));

    // Read back by the program, the pages start again from what was saved.
    ASSERT_TRUE(
        shell.dialog->files().LoadVgaParts(VgaLoadKind::Complete, shell.file("VGAGRAPH.WL1")));
    EXPECT_EQ(archive.pictures().pictures[kTitlePicture].at(5, 2), kInk);
    EXPECT_EQ(graphics->countLabel()->text(), "1/144");
    EXPECT_FALSE(graphics->toolbar()->action(imagecmd::Undo)->isEnabled());
    EXPECT_EQ(archive.tile8s()[tileByte], kInk);
    EXPECT_FALSE(tiles->toolbar()->action(imagecmd::Undo)->isEnabled());
    EXPECT_EQ(fontPixel(archive.fonts()[1], 'A', fx, fy), 15);
    EXPECT_EQ(archive.screens()[0].data, newQuit);
    EXPECT_TRUE(shell.prompter.empty());
}

TEST(VgaGraphPages, PicturesInsertedIntoAnEmptyArchiveResizedAndRemovedAgain) {
    LonePage lone;
    auto page = lone.make<CProp12Graphics>();
    Document& doc = lone.document;
    // A fresh document has no pictures, so Remove and Export start disabled.
    EXPECT_FALSE(page->toolbar()->action(imagecmd::RemoveGraphic)->isEnabled());
    EXPECT_FALSE(page->toolbar()->action(imagecmd::Export)->isEnabled());

    // No dictionary chosen: nothing happens.
    page->runCommand(imagecmd::InsertGraphic);
    // Insert first asks for a graphics dictionary; the empty answer leaves nothing loaded or
    // added.
    EXPECT_EQ(lone.asked, std::vector<QString>{"Load graphics dictionary..."});
    EXPECT_FALSE(doc.state.loaded(DataKind::Graphics));
    EXPECT_EQ(doc.graphics.pictures().count(), 0);
    EXPECT_TRUE(page->countLabel()->text().isEmpty());

    testdata::TempDir dir;
    // A dictionary file for the second attempt. A right click on swatch 12 first sets the right
    // button's colour, which fills the new picture.
    ASSERT_TRUE(writeWholeFile(dir / "VGADICT.TST", vgatest::balancedDictionaryBytes()));
    lone.answer = QString::fromStdString((dir / "VGADICT.TST").string());
    QTest::mouseClick(page->colorGrid(), Qt::RightButton, {}, swatch(12));
    page->runCommand(imagecmd::InsertGraphic);
    // The first picture goes into chunk 3, and the size label shows 64 × 64 = 4096 bytes.
    EXPECT_EQ(page->countLabel()->text(), "1/1");
    EXPECT_EQ(page->chunkLabel()->text(), "Chunk 3");
    EXPECT_TRUE(doc.state.loaded(DataKind::Graphics));
    EXPECT_TRUE(doc.state.changed(DataKind::Graphics));
    ASSERT_EQ(doc.graphics.pictures().count(), 1);
    EXPECT_EQ(doc.graphics.pictures().pictures[0], IndexedImage(64, 64, 12));
    EXPECT_EQ(page->compressedLabel()->text(), "4096 bytes");
    EXPECT_TRUE(page->toolbar()->action(imagecmd::RemoveGraphic)->isEnabled());

    // Width 30 becomes 32, height 100 adds 36 rows of the right colour; 0 is refused.
    IndexedImage& picture = doc.graphics.pictures().pictures[0];
    // A marked pixel in the last row and column, to see that resizing keeps existing pixels.
    picture.set(31, 63, 77);
    // A width of 30 is raised to 32, as an import of width 70 later gives 72.
    enter(page->widthField(), "30");
    EXPECT_EQ(page->widthField()->text(), "32");
    EXPECT_EQ(picture.width, 32);
    EXPECT_EQ(picture.at(31, 63), 77);
    // Height 100 adds rows 64 to 99, filled with colour 12, and the size label then reads 32 × 100
    // = 3200.
    enter(page->heightField(), "100");
    EXPECT_EQ(picture.height, 100);
    EXPECT_EQ(picture.at(31, 63), 77);
    EXPECT_EQ(picture.at(31, 64), 12);
    EXPECT_EQ(picture.at(0, 99), 12);
    EXPECT_EQ(page->compressedLabel()->text(), "3200 bytes");
    ASSERT_TRUE(lone.prompter.empty());
    // 0 and a non-number are each refused with one message, and the field goes back to the current
    // value.
    enter(page->widthField(), "0");
    ASSERT_EQ(lone.prompter.prompts().size(), 1u);
    EXPECT_EQ(lone.prompter.prompts()[0].title, "Illegal width!");
    EXPECT_EQ(page->widthField()->text(), "32");
    enter(page->heightField(), "many");
    EXPECT_EQ(lone.prompter.prompts().back().title, "Illegal height!");
    EXPECT_EQ(page->heightField()->text(), "100");
    EXPECT_EQ(picture.width * picture.height, 3200);
    // A resize cannot be undone by the device: the pictures stay changed.
    EXPECT_TRUE(doc.state.locked(DataKind::Graphics));

    // Further inserts reuse the loaded dictionary, so there are only two requests in all: the one
    // that got the empty answer and the one answered with the file. The third picture lands in
    // chunk 5.
    page->runCommand(imagecmd::InsertGraphic);
    EXPECT_EQ(page->countLabel()->text(), "2/2");
    page->runCommand(imagecmd::InsertGraphic);
    EXPECT_EQ(page->countLabel()->text(), "3/3");
    EXPECT_EQ(page->chunkLabel()->text(), "Chunk 5");
    EXPECT_EQ(lone.asked.size(), 2u); // the dictionary is asked for once
    // Removing the last of three pictures leaves index 1, the new last, current.
    page->runCommand(imagecmd::RemoveGraphic);
    EXPECT_EQ(page->countLabel()->text(), "2/2");
    EXPECT_EQ(page->current(), 1);
    // Removing all pictures returns the page and the document to the unloaded, unchanged state.
    page->runCommand(imagecmd::RemoveGraphic);
    page->runCommand(imagecmd::RemoveGraphic);
    // Nothing left to save: not loaded, not changed.
    EXPECT_TRUE(page->countLabel()->text().isEmpty());
    EXPECT_TRUE(page->widthField()->text().isEmpty());
    EXPECT_FALSE(doc.state.loaded(DataKind::Graphics));
    EXPECT_FALSE(doc.state.changed(DataKind::Graphics));
    EXPECT_FALSE(page->toolbar()->action(imagecmd::RemoveGraphic)->isEnabled());
}

TEST(VgaGraphPages, AnImportThatResizesThePictureShowsTheNewSize) {
    LonePage lone;
    Document& doc = lone.document;
    // One 64 × 64 picture of colour 7, marked loaded before the page is made.
    doc.graphics.pictures().pictures = {IndexedImage(64, 64, 7)};
    doc.setLoaded(DataKind::Graphics, true);
    auto page = lone.make<CProp12Graphics>();
    testdata::TempDir dir;
    // A 70 × 50 bitmap whose every pixel is palette colour 41, so it maps back to index 41.
    const Rgb colour = wolfensteinPalette()[41];
    ASSERT_TRUE(
        writeWholeFile(dir / "in.bmp", testdata::bmp24(70, 50, [&](int, int) { return colour; })));
    lone.answer = QString::fromStdString((dir / "in.bmp").string());
    // Yes answers the one question the import asks.
    lone.prompter.script(PromptAnswer::Yes);
    page->runCommand(imagecmd::Import);
    EXPECT_EQ(lone.asked, std::vector<QString>{"Choose bitmap to import..."});
    // The picture takes the bitmap's size, with its width raised from 70 to 72, and pixel (69,
    // 49), the bitmap's last, is 41.
    EXPECT_EQ(page->widthField()->text(), "72");
    EXPECT_EQ(page->heightField()->text(), "50");
    EXPECT_EQ(doc.graphics.pictures().pictures[0].at(69, 49), 41);
    EXPECT_TRUE(doc.state.changed(DataKind::Graphics));
    EXPECT_TRUE(page->toolbar()->action(imagecmd::Undo)->isEnabled());
    // Undo restores the old colour-7 picture and redo brings back the import, each as one step.
    page->runCommand(imagecmd::Undo);
    EXPECT_EQ(doc.graphics.pictures().pictures[0].at(10, 10), 7);
    page->runCommand(imagecmd::Redo);
    EXPECT_EQ(doc.graphics.pictures().pictures[0].at(10, 10), 41);
}

TEST(VgaGraphPages, CharacterWidthsAreSetDeletedAndMadeAgainFromTheFields) {
    LonePage lone;
    Document& doc = lone.document;
    // One font 10 rows high, with characters 65, 66 and 67 of widths 5, 3 and 4.
    doc.graphics.fonts() = {vgatest::fontContent(10, {{65, 5}, {66, 3}, {67, 4}})};
    doc.setLoaded(DataKind::Fonts, true);
    auto page = lone.make<CPropPageFont>();
    CFontListCtrl* list = page->list();
    EXPECT_EQ(list->layout().characters, (std::vector<int>{65, 66, 67}));
    QTest::mouseClick(list, Qt::LeftButton, {}, list->characterCentre('B'));
    EXPECT_EQ(page->fontDevice().character(), 'B');
    EXPECT_EQ(page->widthField()->text(), "3");
    EXPECT_EQ(page->heightField()->text(), "10");

    // 0 and 101 are refused with one message each, leaving width 3 and the fonts unchanged.
    for (const char* refused : {"0", "101"}) {
        SCOPED_TRACE(refused);
        lone.prompter.clear();
        enter(page->widthField(), refused);
        ASSERT_EQ(lone.prompter.prompts().size(), 1u);
        EXPECT_EQ(lone.prompter.prompts()[0].title, "Illegal width!");
        EXPECT_EQ(page->widthField()->text(), "3");
    }
    EXPECT_FALSE(doc.state.changed(DataKind::Fonts));
    lone.prompter.clear();
    // Width 8 is taken: the list's cell for B, its second, widens to 19, and the fonts count as
    // changed.
    enter(page->widthField(), "8");
    EXPECT_EQ(page->widthField()->text(), "8");
    EXPECT_EQ(list->layout().cellWidths[1], 19);
    EXPECT_TRUE(doc.state.changed(DataKind::Fonts));

    // Deleting B removes it from the list, shows width 0 and disables Delete; entering width 4
    // then makes B again as 4 × 10 pixels of 0.
    page->runCommand(imagecmd::DeleteCharacter);
    EXPECT_EQ(list->layout().characters, (std::vector<int>{65, 67}));
    EXPECT_EQ(page->widthField()->text(), "0");
    EXPECT_FALSE(page->toolbar()->action(imagecmd::DeleteCharacter)->isEnabled());
    enter(page->widthField(), "4");
    EXPECT_EQ(list->layout().characters, (std::vector<int>{65, 66, 67}));
    EXPECT_EQ(fontCharacterImage(doc.graphics.fonts()[0], 'B'), IndexedImage(4, 10, 0));

    // The height asks; No keeps it.
    lone.prompter.script(PromptAnswer::No);
    // The height change asks first: the scripted No keeps 10, and the next try, with no scripted
    // answer, goes through to 12.
    enter(page->heightField(), "12");
    EXPECT_EQ(page->heightField()->text(), "10");
    enter(page->heightField(), "12");
    EXPECT_EQ(page->heightField()->text(), "12");
    // Height 12 makes the list rows 27 high, and the font content is resized to exactly the size
    // it needs.
    EXPECT_EQ(list->layout().rowHeight, 27);
    EXPECT_EQ(fontNeededSize(doc.graphics.fonts()[0]), doc.graphics.fonts()[0].size());
    for (const Prompt& prompt : lone.prompter.prompts())
        EXPECT_EQ(prompt.title, "Change font height?");
    lone.prompter.clear();
    // There is only font 0, so asking for font 1 fails with an error message and leaves the list
    // as it was.
    EXPECT_FALSE(list->SetActFont(1));
    ASSERT_EQ(lone.prompter.prompts().size(), 1u);
    EXPECT_EQ(lone.prompter.prompts()[0].title, "CFontListCtrl::SetActFont()");
    EXPECT_EQ(lone.prompter.prompts()[0].text, "newactfonts>=NumFonts !");
    EXPECT_EQ(list->layout().characters.size(), 3u);
}

TEST(VgaGraphPages, EditorsFollowAPaletteChange) {
    LonePage lone;
    Document& doc = lone.document;
    // Every tile pixel and every pixel of one 8 × 8 picture uses index 9.
    doc.graphics.tile8s() = Bytes(kTile8ChunkSize, 9);
    doc.setLoaded(DataKind::Tile8s, true);
    doc.graphics.pictures().pictures = {IndexedImage(8, 8, 9)};
    doc.setLoaded(DataKind::Graphics, true);
    auto tiles = lone.make<CProp18Tile8>();
    auto graphics = lone.make<CProp12Graphics>();
    Palette changed = doc.palette;
    changed[9] = {1, 2, 3};
    // Changing palette entry 9 to (1, 2, 3) must reach both editors and the tile list without any
    // other call.
    doc.setPalette(changed);
    for (CDrawEditorCtrl* editor : {tiles->editor(), graphics->editor()})
        EXPECT_EQ(editor->viewImage().pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(tiles->list()->grab().toImage().pixel(tile8ListX(0), tile8ListY(0)), qRgb(1, 2, 3));
}

TEST(VgaGraphPages, ACharacterOrTileExportedComesBackIntoAnotherAsOneUndoStep) {
    // One kind of exportable item. fill sets the document's data, make builds the page, select
    // clicks an item in the page's list, and image reads an item's pixels; from is exported, and
    // to is imported over.
    struct Case {
        const char* name;
        DataKind kind;
        const char* importTitle;
        const char* exportTitle;
        const char* file;
        std::function<void(Document&)> fill;
        std::function<std::unique_ptr<CImagePage>(LonePage&)> make;
        std::function<void(CImagePage&, int)> select;
        std::function<IndexedImage(Document&, int)> image;
        int from, to;
    };
    const Case cases[] = {
        {"a character of a font, as a bitmap", DataKind::Fonts,
         "Choose bitmap to import character from...", "Export character to bitmap as...", "c.bmp",
         [](Document& doc) {
             // A font 6 rows high. A gets a zero diagonal and distinct other values so that it
             // differs from C, which has the same width 4 and can take A's image.
             Bytes font = vgatest::fontContent(6, {{65, 4}, {66, 3}, {67, 4}});
             for (int y = 0; y < 6; ++y)
                 for (int x = 0; x < 4; ++x)
                     setFontPixel(font, 'A', x, y, uint8_t(x == y ? 0 : 100 + x + 4 * y));
             doc.graphics.fonts() = {font};
         },
         [](LonePage& lone) { return lone.make<CPropPageFont>(); },
         [](CImagePage& page, int character) {
             auto& fonts = static_cast<CPropPageFont&>(page);
             QTest::mouseClick(fonts.list(), Qt::LeftButton, {},
                               fonts.list()->characterCentre(character));
         },
         [](Document& doc, int character) {
             return fontCharacterImage(doc.graphics.fonts()[0], character);
         },
         'A', 'C'},
        {"a tile, as a PNG image", DataKind::Tile8s, "Choose bitmap to import...",
         "Export tile to bitmap as...", "t.png",
         [](Document& doc) {
             // All tiles are colour 3 except tile 3, whose bytes run i × 5; tile 40 stays plain.
             Bytes tiles(kTile8ChunkSize, 3);
             for (size_t i = 0; i < kTile8Bytes; ++i)
                 tiles[3 * kTile8Bytes + i] = uint8_t(i * 5);
             doc.graphics.tile8s() = tiles;
         },
         [](LonePage& lone) { return lone.make<CProp18Tile8>(); },
         [](CImagePage& page, int tile) {
             auto& tiles = static_cast<CProp18Tile8&>(page);
             QTest::mouseClick(tiles.list(), Qt::LeftButton, {},
                               QPoint(tile8ListX(tile) + 4, tile8ListY(tile) + 4));
         },
         [](Document& doc, int tile) { return tile8Image(doc.graphics.tile8s(), tile); }, 3, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LonePage lone;
        Document& doc = lone.document;
        testdata::TempDir dir;
        const QString file = QString::fromStdString((dir / c.file).string());
        std::unique_ptr<CImagePage> page = c.make(lone);
        // Nothing loaded: neither command asks for a file.
        page->runCommand(imagecmd::Export);
        // With nothing loaded, neither Export nor Import asks for a file.
        page->runCommand(imagecmd::Import);
        EXPECT_TRUE(lone.asked.empty());

        c.fill(doc);
        doc.setLoaded(c.kind, true);
        // The exported item and the one imported over must differ for the test to show anything.
        const IndexedImage source = c.image(doc, c.from), target = c.image(doc, c.to);
        ASSERT_NE(source, target);
        c.select(*page, c.from);
        lone.answer = file;
        page->runCommand(imagecmd::Export);
        EXPECT_TRUE(fs::exists(dir / c.file));
        c.select(*page, c.to);
        page->runCommand(imagecmd::Import);
        // Export asked once and Import once, each with its own title.
        EXPECT_EQ(lone.asked, (std::vector<QString>{c.exportTitle, c.importTitle}));
        // The target now holds the source's pixels, and the source is untouched.
        EXPECT_EQ(c.image(doc, c.to), source);
        EXPECT_EQ(c.image(doc, c.from), source);
        EXPECT_TRUE(doc.state.changed(c.kind));
        // A single undo restores the target and clears the changed mark, so the import was one
        // step.
        page->runCommand(imagecmd::Undo);
        EXPECT_EQ(c.image(doc, c.to), target);
        EXPECT_FALSE(doc.state.changed(c.kind));
        page->runCommand(imagecmd::Redo);
        EXPECT_EQ(c.image(doc, c.to), source);

        // A file that cannot be written is named; nothing else happens.
        const std::string unwritable = (dir / "missing" / c.file).string();
        // The answer points into a folder that does not exist; the prompter is still empty at this
        // point, so this message is the only one.
        lone.answer = QString::fromStdString(unwritable);
        page->runCommand(imagecmd::Export);
        ASSERT_EQ(lone.prompter.prompts().size(), 1u);
        EXPECT_EQ(lone.prompter.prompts()[0].title, "Cannot Write");
        // The message text is the path that failed.
        EXPECT_EQ(lone.prompter.prompts()[0].text, unwritable);
        EXPECT_EQ(c.image(doc, c.to), source);
    }
}

TEST(VgaGraphPages, ThePreviewOpensThePictureAtFullOrDoubleSize) {
    struct Case {
        int width, height;
        QSize single, doubled;
        bool popup; // on hovering the preview
    };
    // The window sizes are the picture plus 2 each way, with a width of at least 45: 64 gives 66
    // and, doubled, 130, while 8 × 8 gives 45 × 10 and 45 × 18. Only the cases with a side beyond
    // 64 open a popup on hover.
    const Case cases[] = {
        {8, 8, {45, 10}, {45, 18}, false},
        {64, 64, {66, 66}, {130, 130}, false},
        {76, 10, {78, 12}, {154, 22}, true},
        {12, 80, {45, 82}, {45, 162}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        LonePage lone;
        lone.document.graphics.pictures().pictures = {IndexedImage(c.width, c.height, 4)};
        lone.document.setLoaded(DataKind::Graphics, true);
        auto page = lone.make<CProp12Graphics>();
        SmallGraphCtrl* preview = page->preview();

        // An enter event sent straight to the preview stands in for the mouse arriving over it.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), preview->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(preview, &enter);
        EXPECT_EQ(preview->popup() != nullptr, c.popup);
        if (CGraphZoomWnd* popup = preview->popup()) {
            // The hover popup has no caption and has the single size.
            EXPECT_FALSE(popup->captioned());
            EXPECT_EQ(popup->size(), c.single);
            // A click into it opens the captioned window in its place.
            QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(3, 3));
            // Processes pending deferred deletions, so a popup closed by the click is gone before
            // the check.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(preview->popup(), nullptr);
        } else {
            // Without a popup, clicking the middle of the drawn picture opens the window.
            QTest::mouseClick(preview, Qt::LeftButton, {}, preview->pictureRect().center());
        }
        CGraphZoomWnd* zoom = preview->zoomWindow();
        ASSERT_NE(zoom, nullptr);
        EXPECT_EQ(zoom->windowTitle(), "click to zoom");
        EXPECT_EQ(zoom->size(), c.single);
        // Each click toggles between double and single size, and the title tells what the next
        // click does.
        QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(zoom->windowTitle(), "click to shrink");
        EXPECT_EQ(zoom->size(), c.doubled);
        QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(zoom->windowTitle(), "click to zoom");
        EXPECT_EQ(zoom->size(), c.single);

        // With the last picture removed the window goes.
        page->runCommand(imagecmd::RemoveGraphic);
        EXPECT_EQ(preview->zoomWindow(), nullptr);
    }
}
