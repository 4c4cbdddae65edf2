// The Symbols page and its colour editor: picking, taking a colour, painting, "Use Symbol"
// reaching the map, saving "Symbols.BMP", and broken symbol files leaving the symbols alone.
#include "common/color_editor_dialog.h"
#include "common/file_io.h"
#include "customize/prop10_symbols.h"
#include "customize/symbol_edit_ctrl.h"
#include "document/document.h"
#include "level/symbol_pick_ctrl.h"
#include "level_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

CProp10Symbols& symbolsPage(LevelFixture& f) {
    QTabWidget* customize = f.dialog->nestedSheet("Customize");
    f.dialog->sheet()->setCurrentIndex(10);
    customize->setCurrentIndex(2);
    auto* page = customize->widget(2)->findChild<CProp10Symbols*>();
    EXPECT_NE(page, nullptr);
    return *page;
}

} // namespace

TEST(SymbolsPage, PaintedSymbolReachesTheMapAndIsSavedAsA16BitBitmap) {
    LevelFixture f;
    CProp10Symbols& page = symbolsPage(f);
    // The picker's last cell is symbol 1023.
    QTest::mouseClick(page.picker(), Qt::LeftButton, {}, QPoint(446, 111));
    EXPECT_EQ(page.editor().selected(), 1023);
    EXPECT_EQ(page.numberLabel()->text(), "1023");
    QTest::mouseClick(page.picker(), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(page.editor().selected(), 0);

    page.colorEditor()->SetColor(makeColour(255, 0, 0), 256);
    for (int x = 0; x < 7; ++x)
        QTest::mouseClick(page.bufferView(), Qt::LeftButton, {},
                          QPoint(1 + 8 * x + 4, 1 + 8 * 3 + 4));
    EXPECT_EQ(page.editor().pixel(3, 3), toRgb555(255, 0, 0));
    // Not used yet: the map still shows the old empty cell.
    const Rgb555Image before = f.map().image();
    page.useButton()->click();
    const Rgb555Image after = f.map().image();
    EXPECT_NE(after, before);
    EXPECT_EQ(after.at(1 + 3, 1 + 3 + 8 * 0),
              toRgb555(255, 0, 0)); // cell (0, 0) of the built-in level

    // Taking a colour from the unedited symbol loads it into the colour editor.
    QTest::mouseClick(page.sourceView(), Qt::LeftButton, {}, QPoint(30, 30));
    const QRgb taken = page.sourceView()->picture().pixel(3, 3);
    EXPECT_EQ(page.colorEditor()->color(), makeColour(qRed(taken), qGreen(taken), qBlue(taken)));

    testdata::TempDir out;
    const std::filesystem::path file = out / "Symbols.BMP";
    page.setSaveFileChooser([&] { return QString::fromStdString(file.string()); });
    page.saveButton()->click();
    std::optional<Bytes> bytes = readWholeFile(file);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 100406u);
    EXPECT_EQ(*decodeSymbolsBmp(*bytes), f.dialog->document().symbols);
    // A folder that cannot take the file: "Cannot Write", nothing written.
    EXPECT_FALSE(page.saveTo(QString::fromStdString((out / "missing" / "Symbols.BMP").string())));
    ASSERT_FALSE(f.prompter.empty());
    EXPECT_EQ(f.prompter.prompts().back().title, "Cannot Write");
}

TEST(SymbolsPage, BrokenSymbolFilesKeepTheSymbols) {
    struct Case {
        const char* what;
        Bytes content;
    };
    Bytes truncated =
        *readWholeFile(testdata::resourcesDir() / "MapObjects" / "Wolfenstein 3D" / "symbols.bmp");
    truncated.resize(3000);
    Bytes wrongDepth = truncated;
    wrongDepth[28] = 7;
    const Case cases[] = {
        {"garbage", Bytes(5000, 0x5A)},
        {"truncated", truncated},
        {"wrong depth", wrongDepth},
        {"empty", Bytes()},
    };
    for (const Case& c : cases) {
        LevelFixture f;
        CProp10Symbols& page = symbolsPage(f);
        const SymbolImage shown = f.dialog->document().symbols;
        ASSERT_TRUE(
            writeWholeFile(f.program / "MapObjects" / "Wolfenstein 3D" / "symbols.bmp", c.content));
        f.prompter.clear();
        EXPECT_FALSE(page.loadExtension("WL1")) << c.what;
        ASSERT_EQ(f.prompter.prompts().size(), 1u) << c.what;
        EXPECT_EQ(f.prompter.prompts()[0].title, "Tessarand: Symbols.bmp not available!");
        EXPECT_TRUE(f.dialog->document().symbols == shown) << c.what;
    }
}

TEST(ColorEditor, WheelBarAndSlidersTellThePageOfEveryChange) {
    ColorEditDialog editor;
    editor.show();
    QSignalSpy changes(&editor, &ColorEditDialog::colorChanged);
    // The ring and the face around the disc are no colours.
    QTest::mouseClick(editor.wheel(), Qt::LeftButton, {}, QPoint(84, 0));
    QTest::mouseClick(editor.wheel(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(editor.wheel()->marker(), (WheelPoint{84, 84}));

    QTest::mouseClick(editor.wheel(), Qt::LeftButton, {}, QPoint(40, 84));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(editor.wheel()->marker(), (WheelPoint{39, 83}));
    const QRgb picked = editor.wheel()->pixel(40, 84);
    EXPECT_EQ(editor.color(), makeColour(qRed(picked), qGreen(picked), qBlue(picked)));

    editor.brightnessSlider()->setValue(512);
    EXPECT_EQ(editor.color(), 0u);
    EXPECT_EQ(editor.field(0)->text(), "0");
    editor.colourSlider(2)->setValue(200);
    EXPECT_EQ(editor.brightnessSlider()->value(), 256);
    EXPECT_EQ(colourBlue(editor.color()), 200);
    editor.field(0)->clear();
    QTest::keyClicks(editor.field(0), "300");
    EXPECT_EQ(colourRed(editor.color()), 44);
    EXPECT_EQ(editor.colourSlider(0)->value(), 44);
    EXPECT_GE(changes.count(), 4);
    // The bar runs from white at the top to black near the bottom (its last two rows show the
    // grey ramp's ends).
    EXPECT_EQ(editor.bar()->image().pixel(5, 0), qRgb(255, 255, 255));
    EXPECT_EQ(editor.bar()->image().pixel(5, 290), qRgb(0, 0, 0));
}
