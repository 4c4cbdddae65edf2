// The Palette page driven through its widgets: the list, the colour grid and editor, Change
// Color, Rip, Import, Export, Save and Create new palette; a colour changed here shows in the
// Textures page, the status panel and the 3DEdit page's view; every change is undone and
// redone once.

#include "app/status_panel.h"
#include "common/color_click_ctrl.h"
#include "common/color_editor_dialog.h"
#include "common/draw_editor_ctrl.h"
#include "common/file_io.h"
#include "common/lazy_page.h"
#include "customize/config_page.h"
#include "customize/new_palette_dialog.h"
#include "customize/prop07_palette.h"
#include "image/bmp.h"
#include "image/palette_files.h"
#include "pagefile/tex_device.h"
#include "pagefile/textures_page.h"
#include "support/bad_palette_files.h"
#include "support/file_tree.h"
#include "support/installed_program.h"
#include "ui/shell_fixture.h"
#include "view3d/prop_3d_edit.h"
#include "view3d/view_renderer.h"
#include "view3d/win_wolf_ctrl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The main window with its Palette page in front.
struct PaletteShell : ShellFixture {
    // Null until attach() runs. It is fetched again on every attach, because other pages may have
    // been brought to the front in between.
    CProp07Palette* page = nullptr;

    // withGameCopy is passed on to ShellFixture. The tests that need no game files pass false.
    explicit PaletteShell(bool withGameCopy = true) : ShellFixture(withGameCopy) {
        dialog->show(); // pages hear when they are left
        attach();
    }
    // The prompter is cleared first, so each later check counts only the prompts raised since this
    // call. A failed ASSERT here returns from attach() only, not from the calling test.
    void attach() {
        prompter.clear();
        page = showPalettePage();
        ASSERT_TRUE(page);
    }

    Document& doc() { return dialog->document(); }
    fs::path paletteFolder() const { return program / "palette"; }

    // Selects the outer tab that holds the Customize sheet, then its tab 1. That widget is a
    // CLazyPage whose content() gives the page. qobject_cast yields null if the content is another
    // class, and dynamic_cast to a reference throws std::bad_cast if the widget is not a
    // CLazyPage.
    CProp07Palette* showPalettePage() {
        QTabWidget* customize = dialog->nestedSheet("Customize");
        dialog->sheet()->setCurrentWidget(customize->parentWidget());
        customize->setCurrentIndex(1);
        return qobject_cast<CProp07Palette*>(
            dynamic_cast<CLazyPage&>(*customize->widget(1)).content());
    }
    // Finds the tab by its caption rather than its position. It returns null when no tab is
    // captioned "Textures".
    CProp5Textures* showTextures() {
        QTabWidget* sheet = dialog->sheet();
        for (int i = 0; i < sheet->count(); ++i)
            if (sheet->tabText(i) == "Textures") {
                sheet->setCurrentIndex(i);
                return qobject_cast<CProp5Textures*>(
                    dynamic_cast<CLazyPage&>(*sheet->widget(i)).content());
            }
        return nullptr;
    }

    // The 3DEdit page in front (built the first time), its view drawn.
    CWinWolfCtrl* show3DView() {
        QTabWidget* sheet = dialog->sheet();
        for (int i = 0; i < sheet->count(); ++i)
            if (sheet->tabText(i) == "3DEdit") {
                sheet->setCurrentIndex(i);
                auto* page = qobject_cast<CProp3DEdit*>(
                    dynamic_cast<CLazyPage&>(*sheet->widget(i)).content());
                // The view may become visible only after the event loop runs, so this waits up to
                // 2000 ms. It gives null on timeout or when the content is not a CProp3DEdit.
                if (!page || !QTest::qWaitFor([page] { return page->view()->isVisible(); }, 2000))
                    return nullptr;
                return page->view();
            }
        return nullptr;
    }

    // The grid lays entries out eight to a row in 9-pixel cells, and the click lands 4 pixels into
    // the cell. For example, index 9 is column 1, row 1, so the click is at (13, 13). The click at
    // (17, 10) in the first test falls in the same cell.
    void clickSwatch(int index) {
        QTest::mouseClick(page->colorGrid(), Qt::LeftButton, {},
                          QPoint((index % 8) * 9 + 4, (index / 8) * 9 + 4));
    }
    // Types into a field as the user would: the old text selected and replaced key by key.
    static void type(QLineEdit* edit, const QString& text) {
        // Without the selection, keyClicks would add to the old text instead of replacing it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // The editor's fields 0, 1 and 2 take red, green and blue in that order, each typed
    // separately. The second test expects all those keys together to make one history step.
    void typeColour(int r, int g, int b) {
        for (int i = 0; i < 3; ++i)
            type(page->colorEditor()->field(i), QString::number(i == 0 ? r : i == 1 ? g : b));
    }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Ctrl is the default, so key(Qt::Key_Z) sends Ctrl+Z to the page and key(Qt::Key_Y) sends
    // Ctrl+Y.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(page, Qt::Key(key), modifiers);
    }
    // Collects only the prompt texts and drops their titles.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Prompt& p : prompter.prompts())
            out.push_back(p.text);
        return out;
    }
    // Renders the grid and samples 6 pixels into the cell, not the 4 used for clicking. For
    // example, index 100 is column 4, row 12, so the pixel is at (42, 114).
    QRgb swatch(int index) {
        return page->colorGrid()->grab().toImage().pixel((index % 8) * 9 + 6, (index / 8) * 9 + 6);
    }
};

// qRgb gives full alpha, so the result compares equal to opaque pixels taken from grabbed images.
QRgb qrgbOf(const Rgb& c) {
    return qRgb(c.r, c.g, c.b);
}

// Pixels that differ between two pictures of the same size: each went from `from` to `to`.
size_t changedPixels(const QImage& before, const QImage& after, QRgb from, QRgb to) {
    EXPECT_EQ(before.size(), after.size());
    size_t changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                EXPECT_EQ(before.pixel(x, y), from) << x << "," << y;
                EXPECT_EQ(after.pixel(x, y), to) << x << "," << y;
                ++changed;
            }
    return changed;
}

// A 4x4 picture filled with index 0. Only its colour table matters, since Rip takes the palette
// from the table; the table may hold 16 or 256 entries.
QImage indexedImage(const std::vector<QRgb>& table) {
    QImage image(4, 4, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(table.begin(), table.end()));
    image.fill(0);
    return image;
}

// A missing file reads as no bytes and so gives an empty vector. getline drops each '\n'.
std::vector<std::string> linesOf(const fs::path& path) {
    const Bytes data = readWholeFile(path).value_or(Bytes{});
    std::stringstream text(std::string(data.begin(), data.end()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(PalettePage, ListGridAndEditorShowTheCurrentPalette) {
    // Run without the game copy; the list still holds the two palettes named below.
    PaletteShell shell(false);
    CProp07Palette* page = shell.page;
    EXPECT_EQ(page->parentWidget()->objectName(), "Palette");
    ASSERT_EQ(page->paletteList()->count(), 2);
    EXPECT_EQ(page->paletteList()->item(0)->text(), "SpearOfDestiny");
    EXPECT_EQ(page->paletteList()->item(1)->text(), "Wolfenstein3D");
    EXPECT_EQ(page->paletteList()->currentRow(), 1); // the palette of the start-up extension
    EXPECT_EQ(page->indexLabel()->text(), "Palette index: 0");
    EXPECT_EQ(page->colorEditor()->field(0)->text(), "0");

    // The swatch at (17, 10) is entry 9: the label and the editor show it.
    QTest::mouseClick(page->colorGrid(), Qt::LeftButton, {}, QPoint(17, 10));
    EXPECT_EQ(page->selectedIndex(), 9);
    EXPECT_EQ(page->indexLabel()->text(), "Palette index: 9");
    const Rgb nine = shell.doc().palette[9];
    EXPECT_EQ(page->colorEditor()->color(), makeColour(nine.r, nine.g, nine.b));
    EXPECT_EQ(page->colorEditor()->field(1)->text(), QString::number(nine.g));
    EXPECT_EQ(shell.doc().paletteHistory.count(), 0u); // showing a colour changes nothing

    // Choosing a palette of the list loads it: every view gets it, one step of the history.
    const Palette wolf = shell.doc().palette;
    // Reads the shipped Spear palette straight from its file, so it can be compared with what the
    // page loads. ASSERT_NE makes sure the row change really alters the palette.
    const Palette spear = *readPaletteFile(shell.paletteFolder() / "SpearOfDestiny.pal");
    ASSERT_NE(spear, wolf);
    int notices = 0;
    // Counting the notices proves that loading a palette raises paletteChanged exactly once.
    shell.doc().paletteChanged.connect([&] { ++notices; });
    page->paletteList()->setCurrentRow(0);
    EXPECT_EQ(shell.doc().palette, spear);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(shell.swatch(100), qrgbOf(spear[100]));
    EXPECT_EQ(page->colorEditor()->color(), makeColour(spear[9].r, spear[9].g, spear[9].b));
    // Undo must bring back both the document's palette and the drawn swatch; redo goes forward one
    // step again.
    shell.key(Qt::Key_Z);
    EXPECT_EQ(shell.doc().palette, wolf);
    EXPECT_EQ(shell.swatch(100), qrgbOf(wolf[100]));
    shell.key(Qt::Key_Y);
    EXPECT_EQ(shell.doc().palette, spear);

    // A palette whose file went away: its path under "Cannot Open", the palette as it was.
    fs::remove(shell.paletteFolder() / "Wolfenstein3D.pal");
    // Row 1 now names a file that is gone. The load must fail, leaving the Spear palette in place.
    page->paletteList()->setCurrentRow(1);
    EXPECT_EQ(shell.doc().palette, spear);
    // Exactly one prompt, and its text is the full path of the missing file.
    ASSERT_EQ(shell.prompter.prompts().size(), 1u);
    EXPECT_EQ(shell.prompter.prompts()[0].title, "Cannot Open");
    EXPECT_EQ(shell.prompter.prompts()[0].text,
              (shell.paletteFolder() / "Wolfenstein3D.pal").string());
}

// A colour of wall 0 changed with the colour editor, then with Change Color: the Textures page's
// view and the status panel's wall picture show it; undo and redo bring both back and forth.
TEST(PalettePage, ChangedColourShowsInTheTexturesPageAndTheStatusPanel) {
    REQUIRE_GAME_DATA();
    PaletteShell shell;
    ASSERT_TRUE(shell.dialog->files().LoadTextures(shell.file("VSWAP.WL1")));
    CellReport wall{1, 0, 0, 1}; // code 1 shows texture 0
    // The pen message carries the cell report, and the status panel's picture is taken only after
    // it.
    shell.dialog->sendAppMessage(AppMessage::PenChanged, 1, &wall);
    // The colour used most in wall 0.
    std::map<int, int> uses;
    for (uint8_t index : shell.dialog->pageFile().walls.picture(0).pixels)
        ++uses[index];
    // Counts how often each palette index appears in wall 0. std::max_element returns the first of
    // equal maxima, and the map is ordered by key, so on a tie the lowest index wins.
    const int index = std::max_element(uses.begin(), uses.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                      })->first;
    const Palette start = shell.doc().palette;
    const QRgb old = qrgbOf(start[size_t(index)]);

    // Both pictures are taken before any edit, so later grabs can be compared with them pixel by
    // pixel.
    CProp5Textures* textures = shell.showTextures();
    ASSERT_TRUE(textures);
    const QImage viewBefore = textures->editor()->grab().toImage();
    const QImage panelBefore = shell.dialog->statusPanel()->picture(status::LeftWallPicture);

    // showTextures() left the Textures page in front, so the Palette page is brought back before
    // its grid is clicked.
    shell.attach();
    shell.clickSwatch(index);
    ASSERT_EQ(shell.page->selectedIndex(), index);
    shell.typeColour(7, 200, 9);
    EXPECT_EQ(shell.doc().palette[size_t(index)], (Rgb{7, 200, 9}));
    EXPECT_EQ(shell.swatch(index), qRgb(7, 200, 9));
    // Nine keys typed into the three fields are one step.
    EXPECT_EQ(shell.doc().paletteHistory.count(), 1u);

    // The Textures page is shown again so that it draws with the edited palette before it is
    // grabbed.
    shell.showTextures();
    const QImage viewEdited = textures->editor()->grab().toImage();
    // More than 1000 pixels of the view must change, and each must go from the old colour to (7,
    // 200, 9).
    EXPECT_GT(changedPixels(viewBefore, viewEdited, old, qRgb(7, 200, 9)), 1000u);
    const QImage panelEdited = shell.dialog->statusPanel()->picture(status::LeftWallPicture);
    EXPECT_GT(changedPixels(panelBefore, panelEdited, old, qRgb(7, 200, 9)), 0u);

    // Change Color: All = 10 on (250, 0, 0) gives (255, 10, 10), each its own step.
    shell.attach();
    // Typing (250, 0, 0) is one step. The All offset of 10 then clips red at 255 and lifts green
    // and blue from 0 to 10, a second step.
    shell.typeColour(250, 0, 0);
    PaletteShell::type(shell.page->offsetEdit(0), "10");
    shell.click(shell.page->changeColorButton());
    EXPECT_EQ(shell.doc().palette[size_t(index)], (Rgb{255, 10, 10}));
    EXPECT_EQ(shell.page->colorEditor()->color(), makeColour(255, 10, 10));
    // Grey from the average (255 + 10 + 10) / 3 = 91, then R + 4 and All - 1 (the offsets' text
    // read as numbers: "4px" is 4).
    shell.page->greyCheck()->setChecked(true);
    // offsetEdit(0) is All and offsetEdit(1) is R, as the comment above reads them. Grey 91 with R
    // + 4 and All - 1 gives (94, 90, 90).
    PaletteShell::type(shell.page->offsetEdit(0), "-1");
    PaletteShell::type(shell.page->offsetEdit(1), "4px");
    shell.click(shell.page->changeColorButton());
    EXPECT_EQ(shell.doc().palette[size_t(index)], (Rgb{94, 90, 90}));
    // Four steps: the two typed colours and the two Change Color clicks.
    EXPECT_EQ(shell.doc().paletteHistory.count(), 4u);
    shell.showTextures();
    EXPECT_GT(
        changedPixels(viewBefore, textures->editor()->grab().toImage(), old, qRgb(94, 90, 90)),
        1000u);

    // Back to the start step by step, and forward again.
    shell.attach();
    // One Ctrl+Z per step takes the palette back to where the test began.
    for (int i = 0; i < 4; ++i)
        shell.key(Qt::Key_Z);
    EXPECT_EQ(shell.doc().palette, start);
    EXPECT_EQ(shell.page->colorEditor()->color(),
              makeColour(start[size_t(index)].r, start[size_t(index)].g, start[size_t(index)].b));
    shell.showTextures();
    // Exact image equality shows that undo restores the views pixel for pixel, not just the
    // palette.
    EXPECT_EQ(textures->editor()->grab().toImage(), viewBefore);
    EXPECT_EQ(shell.dialog->statusPanel()->picture(status::LeftWallPicture), panelBefore);
    shell.attach();
    // A single redo goes forward one step only, back to (7, 200, 9), so the view must match
    // viewEdited.
    shell.key(Qt::Key_Y);
    EXPECT_EQ(shell.doc().palette[size_t(index)], (Rgb{7, 200, 9}));
    shell.showTextures();
    EXPECT_EQ(textures->editor()->grab().toImage(), viewEdited);
    // No prompt was raised since the last attach() cleared the prompter.
    EXPECT_TRUE(shell.prompter.empty());
}

// The 3DEdit page's view draws map symbols on the floor through the palette's nearest colours:
// when the colour of an entry the symbols use moves away, the view shows the new colour in its
// colour table and those symbol pixels take other entries; walls and floor keep theirs.
TEST(PalettePage, The3DViewFollowsThePalette) {
    REQUIRE_GAME_DATA();
    PaletteShell shell;
    ASSERT_TRUE(shell.dialog->files().LoadMaps(shell.gameFile("GAMEMAPS.WL1"), std::nullopt));
    ASSERT_TRUE(shell.dialog->files().LoadTextures(shell.file("VSWAP.WL1")));
    Document& doc = shell.doc();
    CWinWolfCtrl* view = shell.show3DView();
    ASSERT_TRUE(view);
    // Toggles the floor symbols and renders a frame of palette indices, so the frames can be
    // compared index by index.
    auto frame = [&](bool symbols) {
        view->setShowFloorSymbols(symbols);
        return view->renderer().frame();
    };
    // Pixels that differ between the two frames belong to symbols; all the others are walls and
    // floor.
    const IndexedImage plain = frame(false), before = frame(true);
    // The entry most symbol pixels of the frame use.
    std::map<int, int> uses;
    for (size_t i = 0; i < before.pixels.size(); ++i)
        if (before.pixels[i] != plain.pixels[i])
            ++uses[before.pixels[i]];
    // A frame with no symbol pixels would leave no entry to pick.
    ASSERT_FALSE(uses.empty());
    const int index = std::max_element(uses.begin(), uses.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                      })->first;
    // symbolColours() maps each symbol value to the palette entry it is drawn with. Its copy is
    // compared after the edit.
    const std::vector<uint8_t> tableBefore = doc.symbolColours();
    const QRgb oldColour = qrgbOf(doc.palette[size_t(index)]);
    // Before any edit, the view's colour table agrees with the document's palette.
    ASSERT_EQ(view->picture().color(index), oldColour);

    shell.attach();
    shell.clickSwatch(index);
    const Rgb was = doc.palette[size_t(index)];
    // Far from what it was, on the other side of the colour cube.
    const Rgb far{uint8_t(was.r < 128 ? 255 : 0), uint8_t(was.g < 128 ? 255 : 0),
                  uint8_t(was.b < 128 ? 255 : 0)};
    shell.typeColour(far.r, far.g, far.b);
    const std::vector<uint8_t> tableAfter = doc.symbolColours();
    size_t moved = 0;
    // Counts the symbol values that used the edited entry before and now use another. At least one
    // must move, or the frame check below proves nothing.
    for (size_t v = 0; v < tableBefore.size(); ++v)
        if (tableBefore[v] == index && tableAfter[v] != index)
            ++moved;
    ASSERT_GT(moved, 0u);

    // The same view object comes back; the page is not rebuilt.
    ASSERT_EQ(shell.show3DView(), view);
    EXPECT_EQ(view->picture().color(index), qrgbOf(far));
    const IndexedImage after = frame(true);
    size_t changed = 0;
    // Every wall and floor pixel must keep its index. Symbol pixels may change, and at least one
    // must.
    for (size_t i = 0; i < before.pixels.size(); ++i) {
        if (before.pixels[i] == plain.pixels[i]) {
            ASSERT_EQ(after.pixels[i], before.pixels[i]) << i; // walls and floor keep theirs
        } else if (before.pixels[i] != after.pixels[i]) {
            ++changed;
        }
    }
    EXPECT_GT(changed, 0u);

    shell.attach();
    // Undo must restore the whole frame and the colour table entry; redo must bring back the
    // edited frame exactly.
    shell.key(Qt::Key_Z);
    shell.show3DView();
    EXPECT_EQ(frame(true), before);
    EXPECT_EQ(view->picture().color(index), oldColour);
    shell.attach();
    shell.key(Qt::Key_Y);
    shell.show3DView();
    EXPECT_EQ(frame(true), after);
    EXPECT_EQ(view->picture().color(index), qrgbOf(far));
}

TEST(PalettePage, SaveExportAndImportRoundTrips) {
    PaletteShell shell(false);
    CProp07Palette* page = shell.page;
    testdata::TempDir out;
    // Records every call of the chooser: the kind of dialog and the path it starts at. An empty
    // answer stands for Cancel.
    std::vector<std::pair<CProp07Palette::FileDialog, QString>> asked;
    QString answer;
    // Replaces the real file dialog, so each click is answered with whatever `answer` holds at
    // that moment.
    page->setFileChooser([&](CProp07Palette::FileDialog dialog, const QString& start) {
        asked.push_back({dialog, start});
        return answer;
    });
    page->paletteList()->setCurrentRow(1); // Wolfenstein3D
    shell.clickSwatch(3);
    shell.typeColour(1, 2, 3);
    const Palette edited = shell.doc().palette;
    const fs::path shipped = shell.paletteFolder() / "Wolfenstein3D.pal";
    const Bytes original = readWholeFile(shipped).value();

    // Save: the dialog starts at the chosen palette's file; the file is replaced through safe
    // writing, the old one kept as ".bak".
    answer = QString::fromStdString(shipped.string());
    shell.click(page->saveButton());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, CProp07Palette::FileDialog::Save);
    EXPECT_EQ(fs::path(asked[0].second.toStdString()), shipped);
    EXPECT_EQ(readWholeFile(shipped), paletteToBytes(edited));
    // The ".bak" file holds the bytes the shipped file had before the save.
    EXPECT_EQ(readWholeFile(shipped.string() + ".bak"), original);
    // Over a longer file nothing of it stays behind.
    ASSERT_TRUE(writeWholeFile(out / "long.pal", Bytes(2000, 0xEE)));
    answer = QString::fromStdString((out / "long.pal").string());
    shell.click(page->saveButton());
    EXPECT_EQ(readWholeFile(out / "long.pal"), paletteToBytes(edited));
    // Cancelled: nothing written.
    answer.clear();
    shell.click(page->saveButton());
    EXPECT_FALSE(fs::exists(out / ".pal"));

    // Export: the game's 6-bit values in both source formats.
    std::vector<int> sixBit;
    // Shifting right by 2 maps 0..255 onto 0..63; for example, 255 becomes 63.
    for (uint8_t b : paletteToBytes(edited))
        sixBit.push_back(b >> 2);
    for (const char* name : {"gamepal.c", "wolfpal.inc"}) {
        SCOPED_TRACE(name);
        shell.prompter.clear();
        answer = QString::fromStdString((out / name).string());
        shell.click(page->exportButton());
        EXPECT_EQ(asked.back().first, CProp07Palette::FileDialog::Export);
        const bool inc = std::string(name).ends_with(".inc");
        const std::vector<std::string> lines = linesOf(out / name);
        // The ".inc" form has its value lines at 0..63 and one line after them. The ".c" form has
        // a header line, 64 value lines and a closing "};", 66 lines in all.
        ASSERT_EQ(lines.size(), inc ? 65u : 66u);
        if (inc) {
            EXPECT_EQ(lines[0],
                      "RGB(  0,  0,  0),RGB(  0,  0, 42),RGB(  0, 42,  0),RGB(  0,  0,  0),");
        } else {
            EXPECT_EQ(lines.front(), "unsigned char gamepal[768]={");
            EXPECT_EQ(lines.back(), "};");
        }
        std::string body;
        // Joins only the value lines, from 0 or 1 depending on the form.
        for (size_t i = inc ? 0 : 1; i < (inc ? 64u : 65u); ++i)
            body += lines[i] + " ";
        // Every character that is not a digit becomes a space, which strips "RGB(", commas and
        // braces, so only the numbers are left to read.
        for (char& c : body)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                c = ' ';
        std::vector<int> numbers;
        std::stringstream values(body);
        for (int v; values >> v;)
            numbers.push_back(v);
        EXPECT_EQ(numbers, sixBit);
        // Each export gives exactly one prompt, with the text of its own format.
        ASSERT_EQ(shell.texts(), (std::vector<std::string>{
                                     inc ? "Successfully exported to Wolf4SDL format!"
                                         : "Successfully exported to Wolfenstein 3D format!"}));
    }

    // Import: a saved palette comes back whole; a 4-bit bitmap sets entries 0 to 15 only.
    shell.prompter.clear();
    // Switching to Spear first makes the import visible as a change, and gives undo a target.
    page->paletteList()->setCurrentRow(0); // SpearOfDestiny
    const Palette spear = shell.doc().palette;
    // long.pal now holds the palette saved above, so importing it must give back `edited` whole.
    answer = QString::fromStdString((out / "long.pal").string());
    shell.click(page->importButton());
    EXPECT_EQ(asked.back().first, CProp07Palette::FileDialog::Import);
    EXPECT_EQ(shell.doc().palette, edited);
    // The 4-bit bitmap's 16 colours are (i, i+1, i+2). Entries 16 to 255 must keep the values from
    // the previous import.
    ASSERT_TRUE(writeWholeFile(out / "four.bmp", testdata::paletteBmp(4)));
    answer = QString::fromStdString((out / "four.bmp").string());
    shell.click(page->importButton());
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ(shell.doc().palette[i],
                  (i < 16 ? Rgb{uint8_t(i), uint8_t(i + 1), uint8_t(i + 2)} : edited[i]))
            << i;
    const size_t steps = shell.doc().paletteHistory.count();
    // The first undo drops the bitmap import and the second drops the long.pal import, leaving
    // Spear; two redos return to the bitmap result.
    shell.key(Qt::Key_Z);
    EXPECT_EQ(shell.doc().palette, edited);
    shell.key(Qt::Key_Z);
    EXPECT_EQ(shell.doc().palette, spear);
    shell.key(Qt::Key_Y);
    shell.key(Qt::Key_Y);
    EXPECT_EQ(shell.doc().palette[15], (Rgb{15, 16, 17}));
    EXPECT_TRUE(shell.prompter.empty());

    // Bad files: their message, the palette and its history as they were.
    const Palette current = shell.doc().palette;
    // 100000 bytes cycling through 0..250, used after the bad files as an over-long ".pal".
    Bytes huge(100000);
    for (size_t i = 0; i < huge.size(); ++i)
        huge[i] = uint8_t(i % 251);
    // Each bad file must give exactly its own message and change neither the palette nor the
    // number of history steps.
    for (const testdata::BadPaletteFile& c : testdata::badPaletteFiles()) {
        SCOPED_TRACE(c.name);
        shell.prompter.clear();
        ASSERT_TRUE(writeWholeFile(out / c.name, c.data));
        answer = QString::fromStdString((out / c.name).string());
        shell.click(page->importButton());
        EXPECT_EQ(shell.texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(shell.doc().palette, current);
        EXPECT_EQ(shell.doc().paletteHistory.count(), steps);
    }
    // A long ".pal": its first 768 bytes.
    shell.prompter.clear();
    ASSERT_TRUE(writeWholeFile(out / "huge.pal", huge));
    answer = QString::fromStdString((out / "huge.pal").string());
    shell.click(page->importButton());
    // Only the first 768 bytes are taken, and without a prompt.
    EXPECT_EQ(paletteToBytes(shell.doc().palette), Bytes(huge.begin(), huge.begin() + 768));
    EXPECT_TRUE(shell.prompter.empty());
}

TEST(PalettePage, RipTakesThePaletteOfAnIndexedPictureOnTheClipboard) {
    PaletteShell shell(false);
    const Palette start = shell.doc().palette;
    // `full` gives 256 distinct colours; `sixteen` gives a shorter table that should replace only
    // its own entries.
    std::vector<QRgb> full(256), sixteen(16);
    for (int i = 0; i < 256; ++i)
        full[size_t(i)] = qRgb(i, 255 - i, i / 2);
    for (int i = 0; i < 16; ++i)
        sixteen[size_t(i)] = qRgb(200, i, 100);

    QApplication::clipboard()->setImage(indexedImage(full));
    shell.click(shell.page->ripButton());
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ(qrgbOf(shell.doc().palette[i]), full[i]) << i;
    EXPECT_EQ(shell.swatch(200), full[200]);
    // The 16-entry table sets entries 0 to 15; entry 16 keeps the value of the first rip.
    QApplication::clipboard()->setImage(indexedImage(sixteen));
    shell.click(shell.page->ripButton());
    EXPECT_EQ(qrgbOf(shell.doc().palette[15]), sixteen[15]);
    EXPECT_EQ(qrgbOf(shell.doc().palette[16]), full[16]);
    EXPECT_TRUE(shell.prompter.empty());
    // Two undos reach the start. One redo brings back only the first rip, so entry 15 is full[15]
    // again.
    shell.key(Qt::Key_Z);
    shell.key(Qt::Key_Z);
    EXPECT_EQ(shell.doc().palette, start);
    shell.key(Qt::Key_Y);
    EXPECT_EQ(qrgbOf(shell.doc().palette[15]), full[15]);

    // A picture without a palette, or none at all: the message and no change.
    const Palette now = shell.doc().palette;
    // An RGB32 picture has no colour table. It and the emptied clipboard must each give the same
    // prompt.
    QImage rgb(4, 4, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    QApplication::clipboard()->setImage(rgb);
    shell.click(shell.page->ripButton());
    QApplication::clipboard()->clear();
    shell.click(shell.page->ripButton());
    EXPECT_EQ(shell.doc().palette, now);
    ASSERT_EQ(shell.prompter.prompts().size(), 2u);
    for (const Prompt& p : shell.prompter.prompts()) {
        EXPECT_EQ(p.title, "Tessarand");
        EXPECT_EQ(p.text, "No screenshot with palette information found in clipboard");
    }
}

TEST(PalettePage, NewPaletteDialogEnablesItsWaysOnlyWithAName) {
    // The dialog is tested on its own, without the main window.
    CNewPaletteDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "New palette...");
    const std::vector<std::pair<CNewPaletteDlg::Result, QString>> ways = {
        {CNewPaletteDlg::CopyCurrent, "Copy current palette"},
        {CNewPaletteDlg::RipFromClipboard, "Rip palette from clipboard"},
        {CNewPaletteDlg::ImportFile, "Import palette"}};
    // For each way, the button is off with an empty name, on after "Ab", and off again once both
    // letters are deleted.
    for (const auto& [result, caption] : ways) {
        SCOPED_TRACE(caption.toStdString());
        dialog.show();
        dialog.nameEdit()->clear();
        EXPECT_EQ(dialog.button(result)->text(), caption);
        EXPECT_FALSE(dialog.button(result)->isEnabled());
        QTest::keyClicks(dialog.nameEdit(), "Ab");
        EXPECT_TRUE(dialog.button(result)->isEnabled());
        QTest::keyClick(dialog.nameEdit(), Qt::Key_Backspace);
        QTest::keyClick(dialog.nameEdit(), Qt::Key_Backspace);
        EXPECT_FALSE(dialog.button(result)->isEnabled());
        QTest::keyClicks(dialog.nameEdit(), "Mine");
        // Clicking an enabled button ends the dialog with that way as its result and keeps the
        // typed name.
        QTest::mouseClick(dialog.button(result), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), result);
        EXPECT_EQ(dialog.name(), "Mine");
    }
    dialog.show();
    // Cancel ends the dialog with QDialog::Rejected.
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(PalettePage, CreateNewPaletteWritesItsFileAndGrowsTheLists) {
    PaletteShell shell(false);
    CProp07Palette* page = shell.page;
    CPropConfig* config = shell.dialog->configPage();
    // Reads the items of the combo box in row 0, column 2 of the Config page's extension list. The
    // list is empty if no combo box sits there.
    auto configChoices = [&] {
        auto* combo = qobject_cast<QComboBox*>(config->extensionList()->cellWidget(0, 2));
        QStringList items;
        for (int i = 0; combo && i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    };
    int asked = 0;
    std::pair<int, QString> answer;
    // Replaces the New palette dialog; every call is counted in `asked` and answered with
    // `answer`.
    page->setNewPaletteChooser([&] {
        ++asked;
        return answer;
    });
    testdata::TempDir out;
    // Every file dialog is answered with the 4-bit bitmap.
    page->setFileChooser([&](CProp07Palette::FileDialog, const QString&) {
        return QString::fromStdString((out / "four.bmp").string());
    });
    ASSERT_TRUE(writeWholeFile(out / "four.bmp", testdata::paletteBmp(4)));

    // Copy: the current palette under the new name, at the end of both lists.
    shell.clickSwatch(1);
    // The palette is edited first, so the new file must hold the edited colours.
    shell.typeColour(11, 22, 33);
    answer = {CNewPaletteDlg::CopyCurrent, "Mine"};
    shell.click(page->newButton());
    EXPECT_EQ(readWholeFile(shell.paletteFolder() / "Mine.pal"),
              paletteToBytes(shell.doc().palette));
    ASSERT_EQ(page->paletteList()->count(), 3);
    EXPECT_EQ(page->paletteList()->item(2)->text(), "Mine");
    EXPECT_EQ(shell.doc().state.paletteNames.back(), "Mine");
    EXPECT_TRUE(configChoices().contains("Mine"));

    // Import: the bitmap's colours become the palette and the new file.
    answer = {CNewPaletteDlg::ImportFile, "FromBitmap"};
    shell.click(page->newButton());
    EXPECT_EQ(shell.doc().palette[15], (Rgb{15, 16, 17}));
    EXPECT_EQ(readPaletteFile(shell.paletteFolder() / "FromBitmap.pal"), shell.doc().palette);
    EXPECT_TRUE(shell.prompter.empty());

    // Rip with nothing to rip, Cancel, and a name that is no file name: no file, no entry.
    const auto before = testdata::filesBelow(shell.program.path());
    QApplication::clipboard()->clear();
    answer = {CNewPaletteDlg::RipFromClipboard, "Ripped"};
    shell.click(page->newButton());
    // Cancel raises no prompt, which is why only two prompts are expected below.
    answer = {QDialog::Rejected, "Cancelled"};
    shell.click(page->newButton());
    // A name that climbs out of the palette folder must be refused.
    answer = {CNewPaletteDlg::CopyCurrent, "../Outside"};
    shell.click(page->newButton());
    EXPECT_EQ(testdata::filesBelow(shell.program.path()), before);
    // Four entries: the two shipped palettes, Mine and FromBitmap.
    EXPECT_EQ(page->paletteList()->count(), 4);
    ASSERT_EQ(shell.texts().size(), 2u);
    EXPECT_EQ(shell.texts()[0], "No screenshot with palette information found in clipboard");
    EXPECT_EQ(shell.prompter.prompts()[1].title, "Unable to create palette file:");

    // The 101st palette is refused before the dialog.
    shell.prompter.clear();
    // The names are added straight to the document's state, without files, to reach kMaxPalettes.
    while (shell.doc().state.paletteNames.size() < kMaxPalettes)
        shell.doc().state.paletteNames.push_back(
            "p" + std::to_string(shell.doc().state.paletteNames.size()));
    const int dialogs = asked;
    answer = {CNewPaletteDlg::CopyCurrent, "OneTooMany"};
    shell.click(page->newButton());
    // `asked` is unchanged, so the limit is checked before the chooser is called.
    EXPECT_EQ(asked, dialogs);
    EXPECT_FALSE(fs::exists(shell.paletteFolder() / "OneTooMany.pal"));
    ASSERT_EQ(shell.prompter.prompts().size(), 1u);
    EXPECT_EQ(shell.prompter.prompts()[0].title, "Unable to add more palettes!");
}

// An installed editor whose own folder could not be made reads the shipped palettes and never
// writes among them.
TEST(PalettePage, ShippedPalettesAreNeverWritten) {
    // An installed layout with separate bin and shared folders; the shipped palettes are looked
    // for under `shared`.
    testdata::InstalledProgram installed;
    testdata::TempDir home;
    const fs::path bin = installed.bin, shared = installed.shared;
    // "file" is a plain file, so the user folder below it (home/file/Tessarand) cannot be made.
    ASSERT_TRUE(writeWholeFile(home / "file", Bytes{'x'}));
    const auto shippedFiles = testdata::filesBelow(shared);

    RecordingPrompter prompter;
    CTessarandDlg::Options options;
    options.programFolder = QString::fromStdString(bin.string());
    options.userConfigFolder = QString::fromStdString((home / "file" / "Tessarand").string());
    options.prompter = &prompter;
    options.allowAboutOnStart = false;
    {
        // The dialog lives only in this block, so anything it writes while closing is caught by
        // the check after it.
        CTessarandDlg dialog(options);
        ASSERT_FALSE(dialog.document().settingsWritable());
        QTabWidget* customize = dialog.nestedSheet("Customize");
        customize->setCurrentIndex(1);
        auto* page = qobject_cast<CProp07Palette*>(
            dynamic_cast<CLazyPage&>(*customize->widget(1)).content());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->paletteList()->count(), 2);
        prompter.clear();
        // Answers the New palette dialog with a copy named Mine, which must fail with no writable
        // folder.
        page->setNewPaletteChooser([] {
            return std::pair{int(CNewPaletteDlg::CopyCurrent), QString("Mine")};
        });
        QTest::mouseClick(page->newButton(), Qt::LeftButton);
        ASSERT_EQ(prompter.prompts().size(), 1u);
        EXPECT_EQ(prompter.prompts()[0].title, "Unable to create palette file:");
        EXPECT_EQ(page->paletteList()->count(), 2);
    }
    // The shipped folder's files are compared with the snapshot taken before the dialog was made.
    EXPECT_EQ(testdata::filesBelow(shared), shippedFiles);
}
