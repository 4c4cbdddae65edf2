/*
 * Tests loadMapObjects, which reads Lists.txt, symbols.bmp and sprinfo.txt from a game folder into
 * a TileVocabulary and a SymbolImage and records one prompt per file it cannot use. The same tests
 * cover how the symbols bitmap is encoded and decoded. Each test builds its files in a fresh
 * TempDir and fills the vocabulary and picture with earlier values. It then calls loadMapObjects
 * and checks both the ordered prompt titles and which earlier values were replaced or kept. The
 * SymbolImage tests check the header fields of the 16-bit file, its bottom-up row order, and how
 * symbol indices map to pixel positions.
 */
#include "level/map_objects.h"

#include "common/file_io.h"
#include "image/palette.h"
#include "support/bmp_builder.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The "*" lines separate the sections: walls 1 and 90, then object 23, then floor 108. That gives
// the counts 2, 1 and 1 checked below.
const char* kLists = "1,\"Stone\",\n90,\"Door\",\n*\n23,\"Puddle\",\n*\n108,\"Area 1\",\n*\n";
// The lines describe 23 as a static object, 98 as a pushwall and 90 as a door, as the tests below
// assert.
const char* kSprinfo = "23 2 1 0\n98 0 6 0\n90 -7 7 1 0 -6\n";

const std::string kListsTitle = "Tessarand: Lists.txt not available!";
const std::string kSymbolsTitle = "Tessarand: Symbols.bmp not available!";
const std::string kSprinfoTitle = "Tessarand: SprInfo.txt not available!";

void writeText(const fs::path& path, const std::string& text) {
    ASSERT_TRUE(
        writeWholeFile(path, ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
}

// The first and last pixels of the 448×112 picture are marked, and each test uses its own colour,
// so a test can tell whether the old picture survived.
SymbolImage pictureWithMark(uint16_t colour) {
    SymbolImage image;
    image.set(0, 0, colour);
    image.set(447, 111, colour);
    return image;
}

// A 24-bit bitmap of the given size, every pixel the same colour.
Bytes bitmap24(int width, int height, Rgb colour) {
    return testdata::bmp24(width, height, [colour](int, int) { return colour; });
}

// Titles keep the order of the prompts, so the comparisons also check the order of the reports.
std::vector<std::string> titles(const RecordingPrompter& prompter) {
    std::vector<std::string> result;
    for (const Prompt& prompt : prompter.prompts())
        result.push_back(prompt.title);
    return result;
}

} // namespace

TEST(MapObjects, EachMissingFileIsReportedAndTheRestStillLoads) {
    struct Case {
        bool lists, symbols, sprinfo;
        std::vector<std::string> messages;
    } cases[] = {
        {true, true, true, {}},
        {false, true, true, {kListsTitle}},
        {true, false, true, {kSymbolsTitle}},
        {true, true, false, {kSprinfoTitle}},
        {false, false, false, {kListsTitle, kSymbolsTitle, kSprinfoTitle}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lists << c.symbols << c.sprinfo);
        testdata::TempDir dir;
        // The file names are written in lowercase, unlike the titles;
        // FileNamesMatchWithoutRegardToCase checks that case does not matter.
        if (c.lists) {
            writeText(dir / "Lists.txt", kLists);
        }
        if (c.symbols) {
            ASSERT_TRUE(
                writeWholeFile(dir / "symbols.bmp", encodeSymbolsBmp(pictureWithMark(0x7C00))));
        }
        if (c.sprinfo) {
            writeText(dir / "sprinfo.txt", kSprinfo);
        }

        // What a previous folder left behind.
        TileVocabulary vocabulary;
        // This is state from an earlier folder. It shows that names and lists are always cleared,
        // while object info, doors and pushwalls are cleared only when sprinfo.txt is read.
        vocabulary.addWall(7, "Old wall");
        vocabulary.addFloor(120, "Old floor");
        vocabulary.defineObject(50, 33, 1, 0, 0);
        vocabulary.doors.add({91, -8, false, 0, -5});
        vocabulary.pushwalls.insert(99);
        SymbolImage symbols = pictureWithMark(0x03E0);
        RecordingPrompter prompter;

        MapObjectsLoadResult result = loadMapObjects(dir.path(), vocabulary, symbols, prompter);

        EXPECT_EQ(titles(prompter), c.messages);
        EXPECT_EQ(result.listsRead, c.lists);
        EXPECT_EQ(result.symbolsLoaded, c.symbols);
        EXPECT_EQ(result.sprinfoRead, c.sprinfo);
        // The old names and lists are gone in every case.
        EXPECT_EQ(vocabulary.wallName(7), "");
        EXPECT_EQ(vocabulary.wallName(120), "");
        EXPECT_EQ(vocabulary.wallCodes.size(), c.lists ? 2u : 0u);
        EXPECT_EQ(vocabulary.objectCodes.size(), c.lists ? 1u : 0u);
        EXPECT_EQ(vocabulary.wallName(90), c.lists ? "Door" : "");
        // A symbols file that fails to load leaves the earlier picture as it was.
        EXPECT_EQ(symbols.at(0, 0), c.symbols ? 0x7C00 : 0x03E0);
        EXPECT_EQ(symbols.at(447, 111), c.symbols ? 0x7C00 : 0x03E0);
        if (c.sprinfo) {
            EXPECT_EQ(vocabulary.info(50), TileInfo{}); // cleared before reading
            EXPECT_TRUE(vocabulary.info(23).is(ObjectType::Static));
            ASSERT_EQ(vocabulary.doors.size(), 1u);
            EXPECT_EQ(vocabulary.door(0).code, 90);
            EXPECT_EQ(vocabulary.pushwalls.codes(), std::vector<uint16_t>{98});
            // Floors come from Lists.txt, or the defaults when it gave none.
            EXPECT_EQ(vocabulary.floors.size(), c.lists ? 1u : 38u);
        } else {
            // Without sprinfo.txt the object information stays and no defaults come in.
            EXPECT_TRUE(vocabulary.info(50).is(ObjectType::Static));
            EXPECT_TRUE(vocabulary.doors.empty());
            EXPECT_TRUE(vocabulary.pushwalls.empty());
            EXPECT_EQ(vocabulary.floors.size(), c.lists ? 1u : 0u);
        }
    }
}

TEST(MapObjects, MessagesReadAsTheUserSeesThem) {
    testdata::TempDir dir;
    TileVocabulary vocabulary;
    SymbolImage symbols;
    RecordingPrompter prompter;
    // With no folder at all, the three prompts come in the order Lists, Symbols, SprInfo.
    loadMapObjects(dir / "no such folder", vocabulary, symbols, prompter);
    ASSERT_EQ(prompter.prompts().size(), 3u);
    EXPECT_EQ(prompter.prompts()[0].text, "The names for walls/objects/floors won't be correct!");
    EXPECT_EQ(prompter.prompts()[1].text, "The symbols for walls/objects/floors won't be correct!");
    EXPECT_EQ(prompter.prompts()[2].text, "3DEdit won't be able to display the objects correctly!");
}

TEST(MapObjects, FileNamesMatchWithoutRegardToCase) {
    testdata::TempDir dir;
    writeText(dir / "LISTS.TXT", kLists);
    ASSERT_TRUE(writeWholeFile(dir / "Symbols.BMP", encodeSymbolsBmp(pictureWithMark(0x001F))));
    writeText(dir / "SprInfo.txt", kSprinfo);
    TileVocabulary vocabulary;
    SymbolImage symbols;
    RecordingPrompter prompter;
    loadMapObjects(dir.path(), vocabulary, symbols, prompter);
    // No prompt means all three files were found despite their mixed case.
    EXPECT_TRUE(prompter.empty());
    EXPECT_EQ(symbols.at(0, 0), 0x001F);
}

TEST(MapObjects, SymbolsFileThatIsNoBitmapKeepsThePicture) {
    const Bytes whole = encodeSymbolsBmp(SymbolImage());
    struct Case {
        std::string name;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"truncated header", Bytes(whole.begin(), whole.begin() + 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testdata::TempDir dir;
        ASSERT_TRUE(writeWholeFile(dir / "symbols.bmp", c.data));
        TileVocabulary vocabulary;
        SymbolImage symbols = pictureWithMark(0x1234);
        RecordingPrompter prompter;
        MapObjectsLoadResult result = loadMapObjects(dir.path(), vocabulary, symbols, prompter);
        EXPECT_FALSE(result.symbolsLoaded);
        // Lists.txt and sprinfo.txt are also absent in these folders, so all three titles appear.
        EXPECT_EQ(symbols, pictureWithMark(0x1234));
        EXPECT_EQ(titles(prompter),
                  (std::vector<std::string>{kListsTitle, kSymbolsTitle, kSprinfoTitle}));
    }
}

TEST(SymbolImage, SavedFileIsThe16BitBitmapAndReadsBack) {
    SymbolImage image;
    // The pixel at (3, 3) inside each symbol gets a value that differs from symbol to symbol and
    // is masked to 15 bits.
    for (int s = 0; s < kSymbolCount; ++s)
        image.set(SymbolImage::symbolLeft(s) + 3, SymbolImage::symbolTop(s) + 3,
                  uint16_t((s * 37) & 0x7FFF));
    Bytes file = encodeSymbolsBmp(image);
    ASSERT_EQ(file.size(), kSymbolsBmpFileSize);
    // 54 + 448 × 112 × 2 = 100406. Each row takes 896 bytes, a multiple of 4, so rows need no
    // padding.
    EXPECT_EQ(readU32At(file, 2), 100406u);
    EXPECT_EQ(readU32At(file, 10), 54u);
    EXPECT_EQ(readU32At(file, 18), 448u);
    EXPECT_EQ(readU32At(file, 22), 112u);
    EXPECT_EQ(readU16At(file, 28), 16u);
    EXPECT_EQ(readU32At(file, 38), 1u);
    // The first stored row is the bottom row: symbol 960's centre lies in image row 108.
    EXPECT_EQ(readU16At(file, 54 + 2 * ((111 - 108) * 448 + 3)), uint16_t((960 * 37) & 0x7FFF));

    std::optional<SymbolImage> back = decodeSymbolsBmp(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, image);
    // Object code 130 is drawn by symbol 642, whose pixels start at (14, 70).
    EXPECT_EQ(objectSymbolIndex(130), 642);
    // 642 = 10 × 64 + 2, and with 7-pixel cells that gives left 14 and top 70. Symbol 960 = 15 ×
    // 64 lies at top 105, so its centre row is 108.
    EXPECT_EQ(SymbolImage::symbolLeft(642), 14);
    EXPECT_EQ(SymbolImage::symbolTop(642), 70);
    // Codes far out of range give the last symbol of each kind in these two cases: 1023 for
    // objects and 511 for walls.
    EXPECT_EQ(objectSymbolIndex(70000), 1023);
    EXPECT_EQ(wallSymbolIndex(600), 511);
}

TEST(SymbolImage, LargerBitmapsGiveTheirTopLeftCornerSmallerOnesAreRefused) {
    // A picture smaller than 448 x 112 would leave symbols black: it is refused with the reason.
    std::string error;
    EXPECT_FALSE(decodeSymbolsBmp(bitmap24(10, 5, {255, 128, 8}), &error));
    EXPECT_EQ(error, "The picture is 10 x 5 pixels; map symbols need 448 x 112.");
    // A picture just one row short is refused as well.
    EXPECT_FALSE(decodeSymbolsBmp(bitmap24(448, 111, {255, 128, 8})));
    // A larger one is cut.
    std::optional<SymbolImage> large = decodeSymbolsBmp(bitmap24(500, 130, {0, 0, 255}));
    ASSERT_TRUE(large);
    // The decoder keeps only the top-left 448×112, so both corners have the blue read from the
    // 24-bit pixels.
    EXPECT_EQ(large->at(0, 0), 0x001F);
    EXPECT_EQ(large->at(447, 111), 0x001F);
}
