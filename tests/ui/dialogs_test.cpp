/*
 * Checks the file dialog descriptions, the goto-level dialog and the Config page of the Customize
 * sheet through their accessors, without showing any window. The Config tests share one fixture: a
 * Settings, a DocumentState holding two extensions, two map-object folders and two palette names,
 * and a RecordingPrompter whose scripted answers stand in for the user's replies. Each test builds
 * its own page over the fixture and edits the widgets directly. It then reads back either the
 * widgets or what the page wrote into the fixture.
 */
#include "app/goto_level_dialog.h"
#include "common/file_dialogs.h"
#include "customize/config_page.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

// The LoadMaps filter string yields eight Qt name filters. Each keeps its description, and its
// pattern is rewritten so every letter matches either case, as caseInsensitivePattern shows for
// "VSWAP.*". The catch-all "*.*" becomes plain "*".
TEST(FileDialogs, FiltersKeepTheirDescriptionsAndMatchAnyCase) {
    QStringList filters = qtNameFilters(fileDialogOptions(GameFileDialog::LoadMaps).filter);
    ASSERT_EQ(filters.size(), 8);
    EXPECT_EQ(filters[0], "All GAMEMAPS/MAPTEMP files ([gG][aA][mM][eE][mM][aA][pP][sS].* "
                          "[mM][aA][pP][tT][eE][mM][pP].*)");
    EXPECT_TRUE(filters[3].startsWith("Wolf3D (*.WL6) (*.[wW][lL]6)"));
    EXPECT_EQ(filters.last(), "All files (*.*) (*)");
    EXPECT_EQ(caseInsensitivePattern("VSWAP.*"), "[vV][sS][wW][aA][pP].*");
}

// Load dialogs carry a default name that joins their file patterns with ';'. The save dialogs
// listed here have an empty default name.
TEST(FileDialogs, TitlesAndDefaultNames) {
    struct Case {
        GameFileDialog kind;
        const char* title;
        const char* defaultName;
        bool save;
    };
    const Case cases[] = {
        {GameFileDialog::LoadMaps, "Load maps...", "GAMEMAPS.*;MAPTEMP.*", false},
        {GameFileDialog::SaveMaps, "Save maps...", "", true},
        {GameFileDialog::LoadWalls, "Load textures...", "VSWAP.*;GFXTILES.*", false},
        {GameFileDialog::SaveSprites, "Save sprites...", "", true},
        {GameFileDialog::LoadSounds, "Load sounds...", "VSWAP.*", false},
        {GameFileDialog::LoadMusic, "Load music...", "AUDIOT.*", false},
        {GameFileDialog::LoadCompleteVgaGraph, "Load complete VGAGRAPH...", "VGAGRAPH.*", false},
        {GameFileDialog::SaveScreens, "Save screens...", "", true},
    };
    for (const Case& c : cases) {
        FileDialogOptions spec = fileDialogOptions(c.kind);
        EXPECT_EQ(spec.title, c.title);
        EXPECT_EQ(spec.defaultName, c.defaultName);
        EXPECT_EQ(spec.save, c.save);
    }
    // Filters are "description|pattern" pairs, so only the first description and the '|' ending it
    // are pinned here.
    EXPECT_TRUE(fileDialogOptions(GameFileDialog::SaveSprites)
                    .filter.startsWith("All VSWAP files (VSWAP.*)|"));
    EXPECT_TRUE(fileDialogOptions(GameFileDialog::SaveWalls)
                    .filter.startsWith("All VSWAP/GFXTILES files|"));
}

TEST(GotoLevel, DialogAsksForAtMostFourDigits) {
    // maxLength caps the level field at four characters.
    CGotoLevelDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Goto Level");
    EXPECT_EQ(dialog.levelEdit()->maxLength(), 4);
}

namespace {
// The page is built over these three objects, so a test reads the page's results straight from
// them and steers its questions through the prompter.
struct ConfigFixture {
    Settings settings;
    DocumentState state;
    RecordingPrompter prompter;
    // Each entry is an extension, a map-object folder and a palette. Both folders and both
    // palettes also appear in mapObjectFolders and paletteNames, so every row's choice is one the
    // page can offer.
    ConfigFixture() {
        state.extensions.entries = {{"WL6", "Wolfenstein 3D", "Wolfenstein3D"},
                                    {"SOD", "Spear of Destiny", "SpearOfDestiny"}};
        state.mapObjectFolders = {"Spear of Destiny", "Wolfenstein 3D"};
        state.paletteNames = {"SpearOfDestiny", "Wolfenstein3D"};
    }
};
} // namespace

// BestResult shows as button id 1 of the Carmack group. The tag 0x1234 shows as bare hex "1234".
// The wheel combo counts from "1 Page" to "5 Pages". The extension table has one row per entry
// plus a trailing empty row, so two entries give three rows.
TEST(ConfigPage, ShowsTheSettingsAndTakesThemOver) {
    ConfigFixture f;
    f.settings.carmackMode = CarmackMode::BestResult;
    f.settings.rlewTag = 0x1234;
    CPropConfig page(f.settings, f.state, f.prompter);
    EXPECT_EQ(page.windowTitle(), "Config");
    EXPECT_EQ(page.carmackModeGroup()->checkedId(), 1);
    EXPECT_EQ(page.rlewEdit()->text(), "1234");
    EXPECT_EQ(page.wheelCombo()->itemText(0), "1 Page");
    EXPECT_EQ(page.wheelCombo()->itemText(4), "5 Pages");
    EXPECT_FALSE(page.spriteCompressionGroup()->button(2)->isEnabled());
    EXPECT_EQ(page.extensionList()->rowCount(), 3); // two entries and the empty row

    // The defaults button and a new wheel choice leave the page pending. takeOverSettings then
    // writes the default tags and the wheel step into the fixture and clears the pending mark. The
    // empty row adds no entry, so two remain.
    page.defaultsButton()->click();
    page.wheelCombo()->setCurrentIndex(2);
    EXPECT_TRUE(page.hasPendingChanges());
    page.takeOverSettings();
    EXPECT_EQ(f.settings.rlewTag, 0xABCD);
    EXPECT_EQ(f.settings.farTag, 0xA8);
    EXPECT_EQ(f.settings.nearTag, 0xA7);
    EXPECT_EQ(f.state.wheelStep, 40);
    EXPECT_EQ(f.state.extensions.entries.size(), 2u);
    EXPECT_FALSE(page.hasPendingChanges());
}

// Typing into the trailing empty row upper-cases the text and appends a fresh empty row, taking
// the table from three rows to four. Taken over, the new extension has no folder and gets " N/A",
// leading space included.
TEST(ConfigPage, ExtensionsAreUpperCasedAndAnEmptyRowAlwaysFollows) {
    ConfigFixture f;
    CPropConfig page(f.settings, f.state, f.prompter);
    QTableWidget* list = page.extensionList();
    list->item(2, 0)->setText("oz6");
    EXPECT_EQ(list->item(2, 0)->text(), "OZ6");
    EXPECT_EQ(list->rowCount(), 4);
    page.takeOverSettings();
    ASSERT_EQ(f.state.extensions.entries.size(), 3u);
    EXPECT_EQ(f.state.extensions.entries[2].extension, "OZ6");
    EXPECT_EQ(f.state.extensions.entries[2].mapObjectFolder, " N/A");
}

// Clearing a filled extension asks Yes/No. No puts the text back and keeps the row. Yes removes
// the row, so SOD moves up to row 0.
TEST(ConfigPage, EmptyingAnExtensionAsksBeforeDeleting) {
    ConfigFixture f;
    CPropConfig page(f.settings, f.state, f.prompter);
    QTableWidget* list = page.extensionList();
    f.prompter.script(PromptAnswer::No);
    list->item(0, 0)->setText("");
    EXPECT_EQ(list->item(0, 0)->text(), "WL6");
    EXPECT_EQ(list->rowCount(), 3);
    f.prompter.script(PromptAnswer::Yes);
    list->item(0, 0)->setText("");
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->item(0, 0)->text(), "SOD");
    // One question per clearing attempt, both under the program's title.
    ASSERT_EQ(f.prompter.prompts().size(), 2u);
    EXPECT_EQ(f.prompter.prompts()[0].text, "Do you really want to delete this extension ??");
    EXPECT_EQ(f.prompter.prompts()[0].title, "Tessarand");
    // The empty last row is never a candidate for deletion.
    list->item(1, 0)->setText("");
    EXPECT_EQ(f.prompter.prompts().size(), 2u);
    EXPECT_EQ(list->rowCount(), 2);
}

// selectExtension matches regardless of case: "sod" finds SOD. It emits the row's folder and
// palette and stores the upper-case form as lastExtension. An unknown extension returns false.
TEST(ConfigPage, ApplyingARowLoadsItsFolderAndPaletteAndSetsLastExtension) {
    ConfigFixture f;
    CPropConfig page(f.settings, f.state, f.prompter);
    QStringList folders, palettes;
    QObject::connect(&page, &CPropConfig::mapObjectsChosen,
                     [&](const QString& s) { folders << s; });
    QObject::connect(&page, &CPropConfig::paletteChosen, [&](const QString& s) { palettes << s; });
    EXPECT_TRUE(page.selectExtension("sod"));
    EXPECT_EQ(folders, QStringList{"Spear of Destiny"});
    EXPECT_EQ(palettes, QStringList{"SpearOfDestiny"});
    EXPECT_EQ(f.settings.lastExtension, "SOD");
    // Column 2 of each row holds a palette combo box.
    auto* paletteChoice = qobject_cast<QComboBox*>(page.extensionList()->cellWidget(0, 2));
    paletteChoice->setCurrentIndex(0); // " No Change"
    page.applyExtensionRow(0);
    // With " No Change" picked, applying row 0 emits its folder again but no palette. So folders
    // grows to two while palettes stays at one.
    EXPECT_EQ(palettes.size(), 1);
    EXPECT_EQ(folders.size(), 2);
    EXPECT_FALSE(page.selectExtension("XYZ"));
}
