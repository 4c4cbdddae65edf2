/*
 * Checks the VGA graphics models, which are free functions over in-memory data: planar picture
 * layout, resizing and inserting or removing pictures, tile8 offsets, font chunk edits, text
 * screen files, and the save and load commands. Each test builds its input with helpers such as
 * pattern, fontContent, TempDir and RecordingPrompter, then calls the model functions and compares
 * their results. No state is kept between tests. Every case in a table starts from a fresh target,
 * state or prompter, or clears the one it reuses, so no case sees what an earlier one left behind.
 */
#include "vga_fixtures.h"

#include "app/vga_commands.h"
#include "vgagraph/font.h"
#include "vgagraph/picture.h"
#include "vgagraph/text_screen.h"
#include "vgagraph/tile8.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace vgatest;

TEST(VgaPictures, FourPlaneLayoutPutsEachPixelInItsPlane) {
    // Plane 1 holds x = 5 and starts after plane 0's (64 + 3) / 4 * 64 = 1024 bytes. Row 2 adds 2
    // * 16 and x / 4 adds 1, so the offset is 1024 + 32 + 1 = 1057.
    EXPECT_EQ(planarOffset(5, 2, 64, 64), 1057u);
    IndexedImage image(64, 64);
    image.set(5, 2, 99);
    Bytes planar = pictureToPlanar(image);
    // One byte per pixel, 64 * 64 in all, split over the four planes.
    ASSERT_EQ(planar.size(), 4096u);
    EXPECT_EQ(planar[1057], 99);
    // Only the one pixel that was set is non-zero, so nothing else was written into the planes.
    EXPECT_EQ(std::count(planar.begin(), planar.end(), 0), 4095);
    // Any width, also one that is not a multiple of 4, comes back as it was stored.
    for (auto [width, height] : {std::pair{8, 2}, std::pair{6, 3}, std::pair{2, 5}}) {
        // A different value in each byte shows a misplaced byte as a mismatch after the round
        // trip.
        Bytes stored = pattern(size_t(width * height), 1);
        IndexedImage picture = pictureFromPlanar(stored, width, height);
        EXPECT_EQ(pictureToPlanar(picture), stored);
        // Plane 1 follows the (width + 3) / 4 pixels per row of plane 0.
        EXPECT_EQ(picture.at(1, 0), stored[size_t((width + 3) / 4 * height)]);
    }
}

TEST(VgaPictures, ResizeKeepsTheTopLeftAndFillsTheRest) {
    IndexedImage original(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            original.set(x, y, uint8_t(x + y));
    // Each pixel holds x + y, so a shifted copy would not match the original.
    IndexedImage narrow = original;
    // An asked width of 30 comes back as 32. The kept columns still match the original pixel for
    // pixel.
    resizePicture(narrow, 30, 64, 7);
    ASSERT_EQ(narrow.width, 32);
    ASSERT_EQ(narrow.height, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(narrow.at(x, y), original.at(x, y));
    IndexedImage tall = original;
    // Growing the height keeps every old row and fills the 36 new rows with the fill value 7.
    resizePicture(tall, 64, 100, 7);
    ASSERT_EQ(tall.height, 100);
    EXPECT_EQ(tall.at(10, 63), original.at(10, 63));
    for (int y = 64; y < 100; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(tall.at(x, y), 7);
}

TEST(VgaPictures, InsertAndRemoveKeepAValidCurrentIndex) {
    PicturePart part;
    // On an empty part, the first picture goes to index 0 as a 64 x 64 picture filled with the
    // given value.
    EXPECT_EQ(insertPicture(part, 0, 5), 0u);
    EXPECT_EQ(part.pictures[0], IndexedImage(64, 64, 5));
    // A new picture goes in after the given index, so inserting after 0 twice leaves 5, 7, 6 and
    // moves 6 to index 2.
    EXPECT_EQ(insertPicture(part, 0, 6), 1u);
    EXPECT_EQ(insertPicture(part, 0, 7), 1u);
    EXPECT_EQ(part.count(), 3);
    EXPECT_EQ(part.pictures[2].at(0, 0), 6);
    // Removing the last picture makes the one before it current. Removing the only one left
    // returns -1 for no current picture.
    EXPECT_EQ(removePicture(part, 2), 1);
    EXPECT_EQ(removePicture(part, 0), 0);
    EXPECT_EQ(removePicture(part, 0), -1);
}

TEST(VgaTile8s, TilePixelsUseTheFourPlaneOrder) {
    // Tile 3 starts at 3 * 64 = 192. Inside the 8 x 8 tile, x = 5 lies in plane 1 at 2 * 8 = 16,
    // row 2 adds 2 * 2 and x / 4 adds 1, giving 192 + 21 = 213.
    EXPECT_EQ(tile8Offset(3, 5, 2), 213u);
    Bytes tiles(kTile8ChunkSize, 0);
    IndexedImage tile(8, 8);
    tile.set(5, 2, 44);
    ASSERT_TRUE(setTile8Image(tiles, 3, tile));
    EXPECT_EQ(tiles[213], 44);
    EXPECT_EQ(tile8Image(tiles, 3), tile);
    // The count runs up to the last tile holding a non-zero byte, so a pixel in tile 3 counts
    // tiles 0 to 3.
    EXPECT_EQ(usedTile8Count(tiles), 4);
    EXPECT_EQ(usedTile8Count(Bytes(kTile8ChunkSize, 0)), 0);
    // A chunk too short for the tile reads as a blank 8 x 8 tile instead of failing.
    EXPECT_EQ(tile8Image(Bytes(10, 1), 1), IndexedImage(8, 8, 0));
}

TEST(VgaFonts, WidthChangesMoveTheCharactersBehind) {
    // The font has height 4 and characters 65, 66 and 67 with widths 5, 3 and 2.
    Bytes font = fontContent(4, {{65, 5}, {66, 3}, {67, 2}});
    const IndexedImage b = fontCharacterImage(font, 66);
    const IndexedImage a = fontCharacterImage(font, 65);
    ASSERT_EQ(fontNeededSize(font), font.size());

    // Widening character 65 from 5 to 8 grows the chunk. Character 66, stored behind it, must read
    // back unchanged, and the three new columns are 0.
    ASSERT_TRUE(setFontCharacterWidth(font, 65, 8));
    EXPECT_EQ(fontCharacterWidth(font, 65), 8);
    EXPECT_EQ(fontNeededSize(font), font.size());
    EXPECT_EQ(fontCharacterImage(font, 66), b);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(fontPixel(font, 65, x, y), x < 5 ? a.at(x, y) : 0);
    }

    // Width 0 hides the character and resets its location to 0, without disturbing character 66.
    ASSERT_TRUE(setFontCharacterWidth(font, 65, 0));
    EXPECT_FALSE(fontCharacterShown(font, 65));
    EXPECT_EQ(fontCharacterLocation(font, 65), 0);
    EXPECT_EQ(fontCharacterImage(font, 66), b);
    // Showing the character again gives it fresh blank pixels of the new width.
    ASSERT_TRUE(setFontCharacterWidth(font, 65, 2));
    EXPECT_TRUE(fontCharacterShown(font, 65));
    EXPECT_EQ(fontCharacterImage(font, 65), IndexedImage(2, 4, 0));
    EXPECT_EQ(fontNeededSize(font), font.size());

    // Character code 256 is outside the 256 entries, and a width of 65535 is refused.
    EXPECT_FALSE(setFontCharacterWidth(font, 256, 3));
    EXPECT_FALSE(setFontCharacterWidth(font, 66, 65535));
}

TEST(VgaFonts, HeightChangesKeepTheTopRows) {
    Bytes font = fontContent(10, {{65, 5}, {66, 3}});
    const IndexedImage a = fontCharacterImage(font, 65);
    // Growing to 12 adds blank rows below the old 10. Shrinking to 8 keeps the top 8 rows.
    for (int height : {12, 8}) {
        SCOPED_TRACE(height);
        Bytes changed = font;
        ASSERT_TRUE(setFontHeight(changed, height));
        EXPECT_EQ(fontHeight(changed), height);
        EXPECT_EQ(fontNeededSize(changed), changed.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(fontPixel(changed, 65, x, y), y < 10 ? a.at(x, y) : 0);
    }
}

TEST(VgaFonts, LocationsOutsideTheChunkReadAsEmpty) {
    Bytes font = fontContent(4, {{65, 5}});
    // Location words start at byte 2, two per character, and widths start at byte 514, one per
    // character. Here character 66 gets a location far outside the chunk and a width of 9.
    font[2 + 2 * 66] = 0xFF;
    font[3 + 2 * 66] = 0xFF;
    font[514 + 66] = 9;
    EXPECT_EQ(fontCharacterImage(font, 66), IndexedImage(9, 4, 0));
    // A pixel cannot be written at a location outside the chunk.
    EXPECT_FALSE(setFontPixel(font, 66, 1, 1, 3));
    // Setting a width gives the character new storage inside the chunk, so it becomes usable
    // again.
    ASSERT_TRUE(setFontCharacterWidth(font, 66, 2));
    EXPECT_EQ(fontCharacterImage(font, 66), IndexedImage(2, 4, 0));
    // Empty or one-byte chunks read as height 0 and an empty image.
    EXPECT_EQ(fontHeight(Bytes{}), 0);
    EXPECT_EQ(fontCharacterImage(Bytes{1}, 65), IndexedImage());
}

TEST(VgaScreens, ScreenFilesHoldTheCellsAlone) {
    testdata::TempDir dir;
    TextScreen screen = TextScreen::blank();
    // Cells are two bytes, character then attribute, so the bottom-right cell (79, 24) sits at (24
    // * 80 + 79) * 2 = 3998.
    screen.setCell(79, 24, 'Z', 0x4E);
    RecordingPrompter prompter;
    ASSERT_TRUE(exportScreenFile(screen, dir / "out.SCR", prompter));
    Bytes written = fileBytes(dir / "out.SCR");
    ASSERT_EQ(written.size(), kScreenCellBytes);
    EXPECT_EQ(written[3998], 'Z');
    EXPECT_EQ(written[3999], 0x4E);

    // Files of the size of a screen are taken whole, shorter ones in part and with a word
    // about it, empty and longer ones refused with a message.
    struct Case {
        const char* name;
        Bytes file;
        std::optional<size_t> taken;
    };
    Bytes longer(5000, 0x21);
    const Case cases[] = {
        {"whole screen", written, kScreenCellBytes},
        {"short file", Bytes{'A', 0x1F, 'B'}, 3},
        {"empty file", {}, std::nullopt},
        {"longer file", longer, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        ASSERT_TRUE(writeWholeFile(dir / "in.SCR", c.file));
        TextScreen target = TextScreen::blank();
        target.setCell(5, 5, 'k', 3);
        TextScreen expected = target;
        // The expected screen takes the first taken bytes of the file over the target's cells and
        // keeps everything after them, including the cell at (5, 5).
        for (size_t i = 0; i < c.taken.value_or(0); ++i)
            expected.cells()[i] = c.file[i];
        EXPECT_EQ(importScreenFile(target, dir / "in.SCR", prompter), c.taken);
        EXPECT_TRUE(target == expected);
        // Only a whole-screen file is imported without any prompt.
        EXPECT_EQ(prompter.empty(), c.taken == kScreenCellBytes);
    }
    prompter.clear();
    TextScreen untouched = TextScreen::blank();
    // A missing file imports nothing, shows one "Cannot Open" prompt and leaves the screen as it
    // was.
    EXPECT_FALSE(importScreenFile(untouched, dir / "missing.SCR", prompter).has_value());
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, "Cannot Open");
    EXPECT_TRUE(untouched == TextScreen::blank());
}

TEST(VgaCommands, SaveEntriesAreGreyedUntilTheirPartIsLoaded) {
    struct Case {
        std::vector<DataKind> loaded;
        std::vector<bool> enabled; // Save all, graphics, fonts, screens, tile8s
    };
    // Each save entry needs its own kind loaded. "Save all" needs any one kind loaded.
    const Case cases[] = {
        {{}, {false, false, false, false, false}},
        {{DataKind::Fonts}, {true, false, true, false, false}},
        {{DataKind::Graphics, DataKind::Screens}, {true, true, false, true, false}},
        {{DataKind::Graphics, DataKind::Fonts, DataKind::Tile8s, DataKind::Screens},
         {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        DocumentState state;
        for (DataKind kind : c.loaded)
            state.setLoaded(kind, true);
        std::vector<VgaMenuEntry> menu = vgaSaveMenu(state);
        ASSERT_EQ(menu.size(), 5u);
        for (size_t i = 0; i < menu.size(); ++i)
            EXPECT_EQ(menu[i].enabled, c.enabled[i]) << menu[i].text;
    }
    // Command numbers map onto kinds. A change in numbering shows up here.
    EXPECT_EQ(vgaSaveKindOfCommand(109), VgaSaveKind::Tile8s);
    EXPECT_EQ(vgaLoadKindOfCommand(32919), VgaLoadKind::Complete);
    // Load entries never depend on what is loaded.
    for (const VgaMenuEntry& entry : vgaLoadMenu())
        EXPECT_TRUE(entry.enabled);
}

// A load asks only when the kind it replaces has unsaved changes. Complete asks for screen changes
// but not for walls.
TEST(VgaCommands, LoadsAskOnlyWhenTheirChangesWouldBeLost) {
    struct Case {
        VgaLoadKind kind;
        DataKind changed;
        bool asks;
        const char* title;
    };
    const Case cases[] = {
        {VgaLoadKind::Pictures, DataKind::Graphics, true, "Graphics changes unsaved!"},
        {VgaLoadKind::Pictures, DataKind::Fonts, false, nullptr},
        {VgaLoadKind::Fonts, DataKind::Fonts, true, "Font changes unsaved!"},
        {VgaLoadKind::Screens, DataKind::Screens, true, "Screen changes unsaved!"},
        {VgaLoadKind::Tile8s, DataKind::Tile8s, true, "Tile8s changes unsaved!"},
        {VgaLoadKind::Tile8s, DataKind::Maps, false, nullptr},
        {VgaLoadKind::Complete, DataKind::Screens, true, "VGAGRAPH changes unsaved!"},
        {VgaLoadKind::Complete, DataKind::Walls, false, nullptr},
    };
    for (const Case& c : cases) {
        for (PromptAnswer answer : {PromptAnswer::Yes, PromptAnswer::No}) {
            DocumentState state;
            state.setChanged(c.changed, true);
            RecordingPrompter prompter;
            prompter.script(answer);
            bool goOn = confirmVgaLoad(c.kind, state, prompter);
            // The load goes on when nothing was asked or when the answer was Yes.
            EXPECT_EQ(goOn, !c.asks || answer == PromptAnswer::Yes);
            ASSERT_EQ(prompter.prompts().size(), c.asks ? 1u : 0u);
            if (c.asks) {
                EXPECT_EQ(prompter.prompts()[0].title, c.title);
                EXPECT_EQ(prompter.prompts()[0].buttons, PromptButtons::YesNo);
            }
        }
    }
}
