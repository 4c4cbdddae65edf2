// Palette changes as steps of the palette history, what every view is told, and the map symbols'
// colour table following the palette.

#include "document/document.h"
#include "document/palette_edit_command.h"
#include "image/nearest_color.h"

#include <gtest/gtest.h>

namespace {

Palette withEntry(Palette palette, size_t index, Rgb colour) {
    palette[index] = colour;
    return palette;
}

TEST(PaletteHistory, EditsUndoRedoAndMergedGestures) {
    RecordingPrompter prompter;
    Document doc(prompter);
    const Palette start = doc.palette;
    int notices = 0;
    doc.paletteChanged.connect([&] {
        ++notices;
        EXPECT_TRUE(doc.nearestColors.stale());
    });

    // A gesture in three pieces on entry 5 is one step; another id starts a step of its own.
    EXPECT_TRUE(doc.editPalette(withEntry(doc.palette, 5, {1, 1, 1}), "Color", 7));
    EXPECT_TRUE(doc.editPalette(withEntry(doc.palette, 5, {2, 2, 2}), "Color", 7));
    EXPECT_TRUE(doc.editPalette(withEntry(doc.palette, 5, {3, 3, 3}), "Color", 7));
    EXPECT_TRUE(doc.editPalette(withEntry(doc.palette, 9, {9, 9, 9}), "Change Color"));
    EXPECT_FALSE(doc.editPalette(doc.palette, "Change Color")); // nothing changes: no step
    EXPECT_EQ(doc.paletteHistory.count(), 2u);
    EXPECT_EQ(notices, 4);
    EXPECT_EQ(doc.palette, withEntry(withEntry(start, 5, {3, 3, 3}), 9, {9, 9, 9}));

    doc.paletteHistory.undo();
    EXPECT_EQ(doc.palette, withEntry(start, 5, {3, 3, 3}));
    doc.paletteHistory.undo();
    EXPECT_EQ(doc.palette, start);
    doc.paletteHistory.redo();
    EXPECT_EQ(doc.palette, withEntry(start, 5, {3, 3, 3}));
    EXPECT_EQ(notices, 7);

    // A gesture that ends where it began leaves no step.
    doc.paletteHistory.closeMerge();
    const Rgb was = doc.palette[20];
    EXPECT_TRUE(doc.editPalette(withEntry(doc.palette, 20, {0, 99, 0}), "Color", 8));
    EXPECT_TRUE(doc.editPalette(withEntry(doc.palette, 20, was), "Color", 8));
    EXPECT_EQ(doc.paletteHistory.count(), 1u);

    // A palette of the settings replaces the palette: the old steps would mix two palettes.
    doc.setPalette(start);
    EXPECT_EQ(doc.paletteHistory.count(), 0u);
    EXPECT_FALSE(doc.paletteHistory.canUndo());
}

TEST(PaletteHistory, MapSymbolColoursFollowThePalette) {
    RecordingPrompter prompter;
    Document doc(prompter);
    // RGB555 0x7C00 is red (248, 0, 0); make entry 200 exactly that colour.
    const size_t red = 0x7C00;
    const uint8_t before = doc.symbolColours()[red];
    EXPECT_EQ(doc.symbolColours(), rgb555ColorIndices(doc.palette));
    ASSERT_NE(before, 200);
    doc.editPalette(withEntry(doc.palette, 200, {248, 0, 0}), "Color");
    EXPECT_EQ(doc.symbolColours()[red], 200);
    EXPECT_EQ(doc.symbolColours(), rgb555ColorIndices(doc.palette));
    doc.paletteHistory.undo();
    EXPECT_EQ(doc.symbolColours()[red], before);
}

} // namespace
