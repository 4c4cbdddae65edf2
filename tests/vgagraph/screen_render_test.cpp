// The glyph sheet made from the console font at build time, and the picture of text-mode cells.
#include "vgagraph/glyph_sheet.h"
#include "vgagraph/text_screen.h"
#include "vgagraph/text_screen_render.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

int litPixels(uint8_t glyph) {
    int count = 0;
    for (int row = 0; row < kGlyphHeight; ++row)
        count += std::popcount(glyphRowBits(glyph, row));
    return count;
}

// Row by row, '#' for a set pixel.
std::string glyphText(uint8_t glyph) {
    std::string text;
    for (int row = 0; row < kGlyphHeight; ++row) {
        for (int x = 0; x < kGlyphWidth; ++x)
            text += (glyphRowBits(glyph, row) & (0x80 >> x)) ? '#' : '.';
        text += '\n';
    }
    return text;
}

} // namespace

// Glyphs whose shape code page 437 fixes exactly: if the converter placed a glyph at the wrong
// code, or read rows or bits the wrong way round, one of these breaks.
TEST(GlyphSheet, BlockAndLineGlyphsSitAtTheirCodePage437Codes) {
    struct Case {
        uint8_t glyph;
        uint8_t firstRow;
        uint8_t lastRow;
    };
    const Case blocks[] = {
        {0xDB, 0xFF, 0xFF}, // full block
        {0xDC, 0x00, 0xFF}, // lower half
        {0xDF, 0xFF, 0x00}, // upper half
        {0xDD, 0xF0, 0xF0}, // left half
        {0xDE, 0x0F, 0x0F}, // right half
        {0x00, 0x00, 0x00}, // character 0 is a blank
        {0x20, 0x00, 0x00},
    };
    for (const Case& c : blocks) {
        SCOPED_TRACE(int(c.glyph));
        EXPECT_EQ(glyphRowBits(c.glyph, 0), c.firstRow) << glyphText(c.glyph);
        EXPECT_EQ(glyphRowBits(c.glyph, kGlyphHeight - 1), c.lastRow) << glyphText(c.glyph);
    }
    // The upper and lower halves share no row and leave none empty; left and right halves
    // run the whole height.
    for (int row = 0; row < kGlyphHeight; ++row) {
        EXPECT_EQ(glyphRowBits(0xDC, row) ^ glyphRowBits(0xDF, row), 0xFF) << row;
        EXPECT_EQ(glyphRowBits(0xDD, row), 0xF0) << row;
        EXPECT_EQ(glyphRowBits(0xDE, row), 0x0F) << row;
    }
    // The shades grow darker from 0xB0 to 0xB2, and all rows of a vertical line are alike.
    EXPECT_LT(litPixels(0xB0), litPixels(0xB1));
    EXPECT_LT(litPixels(0xB1), litPixels(0xB2));
    EXPECT_LT(litPixels(0xB2), litPixels(0xDB));
    for (int row = 1; row < kGlyphHeight; ++row)
        EXPECT_EQ(glyphRowBits(0xBA, row), glyphRowBits(0xBA, 0)) << glyphText(0xBA); // ║
    int fullRows = 0;
    for (int row = 0; row < kGlyphHeight; ++row)
        fullRows += glyphRowBits(0xC4, row) == 0xFF; // ─
    EXPECT_EQ(fullRows, 1) << glyphText(0xC4);
    // Letters differ from each other; '/' leans right: its top pixels lie right of its bottom
    // ones (the leftmost pixel is the high bit).
    EXPECT_NE(glyphText('A'), glyphText('a'));
    EXPECT_GT(litPixels('A'), 10);
    int top = 0, bottom = kGlyphHeight - 1;
    while (top < kGlyphHeight && glyphRowBits('/', top) == 0)
        ++top;
    while (bottom > 0 && glyphRowBits('/', bottom) == 0)
        --bottom;
    ASSERT_LT(top, bottom) << glyphText('/');
    EXPECT_LT(glyphRowBits('/', top), glyphRowBits('/', bottom)) << glyphText('/');
}

TEST(GlyphSheet, ClicksOnTheSheetFindTheGlyph) {
    struct Case {
        int x, y, glyph;
    };
    for (Case c : {Case{0, 0, 0}, Case{7, 15, 0}, Case{8, 0, 1}, Case{511, 63, 255},
                   Case{45, 25, 69}, Case{512, 0, -1}, Case{0, 64, -1}, Case{-1, 3, -1}})
        EXPECT_EQ(glyphAtSheetPoint(c.x, c.y), c.glyph) << c.x << "," << c.y;
    IndexedImage sheet = glyphSheetImage(1, 0);
    ASSERT_EQ(sheet.width, 512);
    ASSERT_EQ(sheet.height, 64);
    // Glyph 0xDB (row 3, column 27) is solid, glyph 0x20 empty.
    EXPECT_EQ(sheet.at(27 * 8 + 3, 3 * 16 + 9), 1);
    EXPECT_EQ(sheet.at(32 % 64 * 8 + 3, 32 / 64 * 16 + 9), 0);
}

TEST(TextScreenRender, CellsShowTheirColoursAsTheLookSays) {
    struct Case {
        const char* name;
        uint8_t attribute;
        TextScreenLook look;
        uint8_t fore; // where the full block's glyph is
        uint8_t back; // in a blank cell with the same attribute
    };
    const TextScreenLook plain{};
    const TextScreenLook bright{true, false, false};
    const TextScreenLook blinkShown{false, true, false};
    const TextScreenLook blinkHidden{false, true, true};
    const TextScreenLook brightWithBlink{true, true, true};
    const Case cases[] = {
        {"light grey on black", 0x07, plain, 7, 0},
        {"yellow on blue", 0x1E, plain, 14, 1},
        {"bit 7 without bright colours only blinks", 0xCF, plain, 15, 4},
        {"bright colours use bit 7 for the back", 0xCF, bright, 15, 12},
        {"blink shown", 0xCF, blinkShown, 15, 4},
        {"blink hidden: background only", 0xCF, blinkHidden, 4, 4},
        {"blink hidden leaves steady cells", 0x4F, blinkHidden, 15, 4},
        {"blink overrides bright colours", 0xCF, brightWithBlink, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextScreen screen = TextScreen::blank();
        screen.setCell(0, 0, 0xDB, c.attribute);
        screen.setCell(79, 24, ' ', c.attribute);
        IndexedImage picture = renderTextScreen(screen.cells(), c.look);
        ASSERT_EQ(picture.width, 640);
        ASSERT_EQ(picture.height, 400);
        EXPECT_EQ(picture.at(0, 0), c.fore);
        EXPECT_EQ(picture.at(7, 15), c.fore);
        EXPECT_EQ(picture.at(79 * 8 + 4, 24 * 16 + 8), c.back);
    }
}

TEST(TextScreenRender, GlyphPixelsLandInTheirCell) {
    TextScreen screen = TextScreen::blank();
    for (int row = 0; row < kScreenRows; ++row)
        for (int column = 0; column < kScreenColumns; ++column)
            screen.setCell(column, row, 0, 0x00);
    screen.setCell(41, 12, 0xDD, 0x2A); // left half block, light green on green
    IndexedImage picture = renderTextScreen(screen.cells());
    const int left = 41 * 8, top = 12 * 16;
    EXPECT_EQ(picture.at(left, top), 10); // left half: text
    EXPECT_EQ(picture.at(left + 3, top + 15), 10);
    EXPECT_EQ(picture.at(left + 4, top), 2); // right half: back
    EXPECT_EQ(picture.at(left + 7, top + 15), 2);
    EXPECT_EQ(picture.at(left - 1, top + 8), 0); // neighbours untouched
    EXPECT_EQ(picture.at(left + 8, top + 8), 0);
    EXPECT_EQ(picture.at(left, top + 16), 0);
    EXPECT_EQ(textModePalette()[10], (Rgb{0x00, 0xFC, 0x00}));
    EXPECT_EQ(textModePalette()[7], (Rgb{0xC8, 0xC8, 0xC8}));

    // Fewer cells than the size asks for draw as character 0 on black.
    const uint8_t one[2] = {0xDB, 0x0C};
    IndexedImage small = renderTextCells(one, 2, 1);
    ASSERT_EQ(small.width, 16);
    EXPECT_EQ(small.at(0, 0), 12);
    EXPECT_EQ(small.at(8, 0), 0);
}
