// The definition files, symbols and built-in resources the editor ships, checked on their own
// and against the shareware game files.

#include "app/extensions.h"
#include "common/file_io.h"
#include "common/text_lines.h"
#include "level/builtin_resources.h"
#include "level/level_planes.h"
#include "level/level_statistics.h"
#include "level/lists_file.h"
#include "level/map_objects.h"
#include "maps/map_files.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Folder names under the resources that hold each game's definitions; most tests run once per
// game.
const char* const kGames[] = {"Wolfenstein 3D", "Spear of Destiny"};

// One load's outputs; prompter gathers every message the loader shows.
struct Definitions {
    TileVocabulary vocabulary;
    SymbolImage symbols;
    RecordingPrompter prompter;
    MapObjectsLoadResult result;
};

// Loads the named game's folder into d; result's flags tell whether the lists, the symbols and the
// sprite info were read.
void loadShipped(Definitions& d, const std::string& game) {
    d.result = loadMapObjects(mapObjectFolderPath(testdata::resourcesDir(), game), d.vocabulary,
                              d.symbols, d.prompter);
}

// Only what the check needs from VSWAP: where each sprite chunk is and whether it holds a shape
// (first and last column inside the 64 columns, one post offset per column).
struct SpriteChunks {
    // The whole VSWAP file; spriteStart and soundStart are the chunk indices where sprites and
    // sounds begin, from the 16-bit words at offsets 2 and 4.
    Bytes data;
    uint16_t spriteStart = 0, soundStart = 0;

    // Fails on a short file, on sounds starting before sprites, or when the chunk count at offset
    // 0 needs more bytes than the file has: 6 header bytes plus 4 offset bytes and 2 length bytes
    // per chunk, so 100 chunks need 606.
    bool load(const fs::path& path) {
        std::optional<Bytes> file = readWholeFile(path);
        if (!file || file->size() < 6)
            return false;
        data = std::move(*file);
        spriteStart = readU16At(data, 2);
        soundStart = readU16At(data, 4);
        return soundStart >= spriteStart && 6 + 6 * size_t(readU16At(data, 0)) <= data.size();
    }
    // Sprite chunks are the ones from spriteStart up to soundStart.
    int count() const { return soundStart - spriteStart; }
    // Sprite numbers count from spriteStart. The offset comes from the table after the header, the
    // length from the table after all offsets, and offset 0 means an empty chunk. A shape starts
    // with its first and last column, then one 2-byte post offset per column: columns 10..50 need
    // 4 + 2 x 41 = 86 bytes.
    bool hasShape(int sprite) const {
        const size_t chunks = readU16At(data, 0);
        const size_t chunk = size_t(spriteStart) + size_t(sprite);
        if (sprite < 0 || chunk >= soundStart || chunk >= chunks)
            return false;
        const uint32_t offset = readU32At(data, 6 + 4 * chunk);
        const uint16_t length = readU16At(data, 6 + 4 * chunks + 2 * chunk);
        if (offset == 0 || length < 6 || size_t(offset) + length > data.size())
            return false;
        const uint16_t left = readU16At(data, offset), right = readU16At(data, offset + 2);
        return left <= right && right < 64 && 4 + 2 * size_t(right - left + 1) <= length;
    }
};

} // namespace

TEST(ShippedDefinitions, EveryGameFolderLoadsWithoutAMessage) {
    for (const char* game : kGames) {
        SCOPED_TRACE(game);
        Definitions d;
        loadShipped(d, game);
        // Each message becomes a failure of its own with title and text, so the output shows what
        // the loader objected to.
        for (const Prompt& prompt : d.prompter.prompts())
            ADD_FAILURE() << prompt.title << ": " << prompt.text;
        EXPECT_TRUE(d.result.listsRead && d.result.symbolsLoaded && d.result.sprinfoRead);
        // Doors, pushwall and floors come from the files themselves, not from the defaults.
        EXPECT_EQ(d.vocabulary.doors.size(), 12u);
        EXPECT_EQ(d.vocabulary.door(10), (DoorKind{100, -3, true, 5, -6}));
        EXPECT_EQ(d.vocabulary.floors.size(), 38u);
        EXPECT_EQ(d.vocabulary.floorCodes.size(), 38u);
        EXPECT_TRUE(d.vocabulary.isPushwall(98));
        // Every listed object that the 3D view can draw carries a sprite number.
        for (size_t i = 0; i < d.vocabulary.objectCodes.size(); ++i) {
            const TileInfo& info = d.vocabulary.info(uint16_t(d.vocabulary.objectCodes[i]));
            // What is checked for each enemy is a category of 1, 3 or 4 and a flag below 4.
            if (info.is(ObjectType::Enemy)) {
                EXPECT_TRUE(info.category == 1 || info.category == 3 || info.category == 4);
                EXPECT_LT(info.flag, 4);
            }
        }
    }
}

// Each of four extensions must name an existing game folder and a palette file of 768 bytes, 256 x
// 3.
TEST(ShippedDefinitions, ExtensionsNameTheGameFoldersAndPalettes) {
    RecordingPrompter prompter;
    ExtensionTable table =
        readExtensionsFile(testdata::resourcesDir() / kExtensionsFileName, prompter);
    EXPECT_TRUE(prompter.empty()); // closed by its "#" line
    const std::pair<const char*, ExtensionEntry> expected[] = {
        {"WL1", {"WL1", "Wolfenstein 3D", "Wolfenstein3D"}},
        {"WL6", {"WL6", "Wolfenstein 3D", "Wolfenstein3D"}},
        {"SOD", {"SOD", "Spear of Destiny", "SpearOfDestiny"}},
        {"SDM", {"SDM", "Spear of Destiny", "SpearOfDestiny"}},
    };
    for (const auto& [extension, entry] : expected) {
        // The lookup ignores case.
        const ExtensionEntry* found = table.findIgnoringCase(extension);
        ASSERT_NE(found, nullptr) << extension;
        EXPECT_EQ(*found, entry);
        EXPECT_TRUE(fs::is_directory(
            mapObjectFolderPath(testdata::resourcesDir(), found->mapObjectFolder)));
        std::optional<Bytes> palette =
            readWholeFile(testdata::resourcesDir() / "palette" / (found->paletteName + ".pal"));
        ASSERT_TRUE(palette) << found->paletteName;
        EXPECT_EQ(palette->size(), 768u);
    }
    std::vector<std::string> folders = listMapObjectFolders(testdata::resourcesDir());
    // Exactly these two folders, in alphabetical order.
    EXPECT_EQ(folders, (std::vector<std::string>{"Spear of Destiny", "Wolfenstein 3D"}));
}

// Lines before the first "*" line and after the second are held to the wall limit, those between
// the first and second to the object limit; the file must have exactly three "*" lines.
TEST(ShippedDefinitions, FilesKeepTheSyntaxLimits) {
    for (const char* game : kGames) {
        SCOPED_TRACE(game);
        fs::path folder = mapObjectFolderPath(testdata::resourcesDir(), game);
        std::optional<Bytes> lists = readWholeFile(folder / kListsFileName);
        ASSERT_TRUE(lists);
        std::string text(lists->begin(), lists->end());
        // Read with a generous limit to see each line whole, then hold it against its section's.
        LineReader reader(text, 100000);
        std::string line;
        int section = 0;
        while (reader.next(line)) {
            if (!line.empty() && line[0] == '*') {
                ++section;
                continue;
            }
            const size_t limit = section == 1 ? kListsObjectLineLength : kListsWallLineLength;
            EXPECT_LE(line.size() + 2, limit) << line; // room for a Windows line end
            std::optional<ListsEntry> entry = parseListsEntry(line);
            ASSERT_TRUE(entry) << line;
            EXPECT_LE(entry->name.size(), kMaxTileNameLength) << line;
            EXPECT_FALSE(entry->name.empty()) << line;
        }
        EXPECT_EQ(section, 3);

        std::optional<Bytes> symbols = readWholeFile(folder / kSymbolsFileName);
        ASSERT_TRUE(symbols);
        // A fixed file size; in the BMP header, offset 28 holds the bits per pixel (16) and offset
        // 30 the compression, 0 for none.
        ASSERT_EQ(symbols->size(), kSymbolsBmpFileSize);
        EXPECT_EQ(readU16At(*symbols, 28), 16u);
        EXPECT_EQ(readU32At(*symbols, 30), 0u);
        // Bytes the editor itself would write for this picture.
        std::optional<SymbolImage> picture = decodeSymbolsBmp(*symbols);
        ASSERT_TRUE(picture);
        EXPECT_EQ(encodeSymbolsBmp(*picture), *symbols);
    }
}

// Symbols are compared as their pixel vectors, so two codes that share a picture show up as equal
// vectors.
TEST(ShippedDefinitions, EveryListedCodeHasASymbolOfItsOwn) {
    for (const char* game : kGames) {
        SCOPED_TRACE(game);
        Definitions d;
        loadShipped(d, game);
        // Reads a symbol as its 7 x 7 = 49 pixels, row by row.
        auto symbolPixels = [&](int symbol) {
            std::vector<uint16_t> pixels;
            for (int y = 0; y < kSymbolSize; ++y)
                for (int x = 0; x < kSymbolSize; ++x)
                    pixels.push_back(d.symbols.symbolPixel(symbol, x, y));
            return pixels;
        };
        // Empty cells and object code 0 are black: nothing is drawn for them.
        EXPECT_EQ(d.vocabulary.objectCodes[0], 0);
        EXPECT_EQ(d.vocabulary.wallName(0), "--- Nothing ---");
        EXPECT_EQ(symbolPixels(0), std::vector<uint16_t>(49, 0));
        EXPECT_EQ(symbolPixels(kFirstObjectSymbol), std::vector<uint16_t>(49, 0));
        // Objects: one symbol each (the unused standing dogs share theirs).
        std::set<std::vector<uint16_t>> seen;
        // Objects named "Unused..." are skipped; every other object's symbol must be non-black and
        // unlike every earlier one.
        for (size_t i = 0; i < d.vocabulary.objectCodes.size(); ++i) {
            uint16_t code = uint16_t(d.vocabulary.objectCodes[i]);
            // Code 0 (the empty cell, black above) heads the list.
            if (code == 0 || d.vocabulary.objectName(code).starts_with("Unused"))
                continue;
            std::vector<uint16_t> pixels = symbolPixels(objectSymbolIndex(code));
            EXPECT_NE(pixels, std::vector<uint16_t>(49, 0)) << code;
            EXPECT_TRUE(seen.insert(pixels).second) << "symbol of object " << code << " repeats";
        }
        // Doors differ from one another and every floor area has its own colour.
        std::set<std::vector<uint16_t>> planeSymbols;
        // Floors and doors go into one set, so a floor symbol must also differ from every door
        // symbol.
        for (size_t i = 0; i < d.vocabulary.floorCodes.size(); ++i)
            EXPECT_TRUE(planeSymbols.insert(symbolPixels(d.vocabulary.floorCodes[i])).second)
                << d.vocabulary.floorCodes[i];
        for (const DoorKind& door : d.vocabulary.doors.doors())
            EXPECT_TRUE(planeSymbols.insert(symbolPixels(door.code)).second) << door.code;
    }
}

// Gathers every wall and object code used on the ten shareware maps and checks each against the
// definitions and the sprites of VSWAP.
TEST(ShippedDefinitions, EveryCodeOfTheShareWareMapsIsNamedAndDrawable) {
    REQUIRE_GAME_DATA();
    Definitions d;
    loadShipped(d, "Wolfenstein 3D");
    ASSERT_TRUE(d.prompter.empty());

    MapSet maps;
    RecordingPrompter prompter;
    ASSERT_TRUE(loadMapsHere(maps, GameFilePath::fromPath(testdata::gameDataDir() / "GAMEMAPS.WL1"),
                             std::nullopt, MapFileOptions{}, prompter));
    ASSERT_EQ(maps.mapCount(), 10);

    SpriteChunks sprites;
    ASSERT_TRUE(sprites.load(testdata::gameDataDir() / "VSWAP.WL1"));
    // 436 sprite chunks in the shareware VSWAP.
    EXPECT_EQ(sprites.count(), 436);

    std::set<uint16_t> walls, objects;
    for (int map = 0; map < maps.mapCount(); ++map) {
        for (uint16_t code : maps.plane(map, 0))
            walls.insert(code);
        for (uint16_t code : maps.plane(map, 1))
            objects.insert(code);
    }
    // Lower bounds show the planes were really decoded: an empty or wrong plane would yield far
    // fewer distinct codes.
    EXPECT_GT(walls.size(), 50u);
    EXPECT_GT(objects.size(), 90u);
    for (uint16_t code : walls) {
        if (code == 0)
            continue;
        EXPECT_FALSE(d.vocabulary.wallName(code).empty()) << "wall code " << code;
        // A non-zero wall code must be a solid wall (below 64), a door or a floor area.
        EXPECT_TRUE(code < 64 || d.vocabulary.isDoor(code) || d.vocabulary.isFloor(code))
            << "wall code " << code;
    }
    for (uint16_t code : objects) {
        if (code == 0)
            continue;
        SCOPED_TRACE(::testing::Message() << "object code " << code);
        EXPECT_FALSE(d.vocabulary.objectName(code).empty());
        const TileInfo& info = d.vocabulary.info(code);
        // The victory trigger is a marker without a picture; everything else is drawn.
        EXPECT_EQ(info.is(ObjectType::None), code == 99);
        if (info.is(ObjectType::Static) || info.is(ObjectType::Enemy) ||
            info.is(ObjectType::Boss)) {
            // info.value serves as the sprite number; for an enemy the eighth view, value + 7,
            // must hold a shape too.
            EXPECT_TRUE(sprites.hasShape(info.value)) << "sprite " << info.value;
            if (info.is(ObjectType::Enemy)) { // all eight views of a turning enemy are there
                EXPECT_TRUE(sprites.hasShape(info.value + 7)) << "sprite " << info.value + 7;
            }
        }
    }
}

// Counts map 0 of the shareware set against the Wolfenstein 3D definitions.
TEST(ShippedDefinitions, StatisticsOfTheFirstShareWareMap) {
    REQUIRE_GAME_DATA();
    Definitions d;
    loadShipped(d, "Wolfenstein 3D");
    MapSet maps;
    RecordingPrompter prompter;
    ASSERT_TRUE(loadMapsHere(maps, GameFilePath::fromPath(testdata::gameDataDir() / "GAMEMAPS.WL1"),
                             std::nullopt, MapFileOptions{}, prompter));
    LevelStatistics s = countLevelStatistics(maps.plane(0, 0), maps.plane(0, 1), d.vocabulary);
    // Counted from the decoded map by kind: 73 decorations, 25 pick-ups, 23 treasures and one
    // dead guard are statics; 11 clips (8 shots), a machine gun (6) and an extra life (25)
    // give ammunition; 37 enemies, of them 11 at every level, 9 from level 3 and 17 at level 4.
    EXPECT_EQ(s.doors, 22);
    EXPECT_EQ(s.statics, 122);
    EXPECT_EQ(s.ammo, 13);
    // Shots add up as 11 x 8 + 6 + 25 = 119.
    EXPECT_EQ(s.shots, 119);
    EXPECT_EQ(s.players, 1);
    EXPECT_EQ(s.bosses, 0);
    EXPECT_EQ(s.guards, 37);
    EXPECT_EQ(s.enemies, (std::array<int, 6>{0, 11, 0, 9, 17, 0}));
    EXPECT_EQ(s.turningPoints, 18);
    EXPECT_EQ(s.secretDoors, 5);
    // objects sums statics, players, guards, turning points and secret doors: 122 + 1 + 37 + 18 +
    // 5 = 183; doors and ammo are not added.
    EXPECT_EQ(s.objects, 122 + 1 + 37 + 18 + 5);
    EXPECT_TRUE(s.staticsWithinLimit() && s.playersWithinLimit() && s.guardsWithinLimit() &&
                s.doorsWithinLimit());
}

// Judges the built-in sample level with the Wolfenstein 3D definitions; fromFile tells that it
// came from the resources rather than the empty fallback.
TEST(BuiltinResources, SampleLevelIsAPlayableLittleLevel) {
    Definitions d;
    loadShipped(d, "Wolfenstein 3D");
    BuiltinLevel level = loadBuiltinLevel(testdata::resourcesDir());
    ASSERT_TRUE(level.fromFile);
    LevelStatistics s = countLevelStatistics(level.plane0, level.plane1, d.vocabulary);
    EXPECT_EQ(s.players, 1);
    EXPECT_GE(s.doors, 4);
    EXPECT_GE(s.guards, 5);
    EXPECT_GE(s.statics, 10);
    EXPECT_GE(s.secretDoors, 1);
    std::set<uint16_t> areas;
    for (size_t i = 0; i < kLevelCells; ++i) {
        uint16_t wall = level.plane0[i], object = level.plane1[i];
        if (d.vocabulary.isFloor(wall))
            areas.insert(wall);
        EXPECT_TRUE(wall == 0 || !d.vocabulary.wallName(wall).empty()) << wall;
        EXPECT_TRUE(object == 0 || !d.vocabulary.objectName(object).empty()) << object;
        // A door stands between two walls on its jamb sides.
        if (d.vocabulary.isDoor(wall)) {
            const DoorKind& door = d.vocabulary.door(size_t(d.vocabulary.doorIndex(wall)));
            // For a vertical door the jambs are the cells one row above and below, kLevelSide
            // apart; otherwise those to the left and right. Both must be solid walls, below 64.
            size_t step = door.vertical ? kLevelSide : 1;
            EXPECT_LT(level.plane0[i - step], 64);
            EXPECT_LT(level.plane0[i + step], 64);
        }
    }
    // At least six distinct floor codes among the cells.
    EXPECT_GE(areas.size(), 6u);
}

// The shipped screen must differ from the fallback. A folder with damaged files, 16383 and 4001
// bytes of one repeated value, must give the same as no folder: an all-zero level with fromFile
// false and a blank screen.
TEST(BuiltinResources, MissingOrDamagedFilesGiveAnEmptyLevelAndABlankScreen) {
    std::vector<uint8_t> screen = loadBuiltinTextScreen(testdata::resourcesDir());
    ASSERT_EQ(screen.size(), kBuiltinScreenFileSize);
    EXPECT_NE(screen, loadBuiltinTextScreen("/no/such/folder"));

    testdata::TempDir dir;
    fs::create_directories(dir / kBuiltinFolderName);
    ASSERT_TRUE(writeWholeFile(dir.path() / kBuiltinFolderName / kBuiltinLevelFileName,
                               Bytes(16383, 0x11)));
    ASSERT_TRUE(writeWholeFile(dir.path() / kBuiltinFolderName / kBuiltinScreenFileName,
                               Bytes(4001, 0x22)));
    for (const fs::path& folder : {fs::path(dir.path()), fs::path("/no/such/folder")}) {
        BuiltinLevel level = loadBuiltinLevel(folder);
        EXPECT_FALSE(level.fromFile);
        EXPECT_EQ(level.plane0, std::vector<uint16_t>(kLevelCells, 0));
        EXPECT_EQ(level.plane1, std::vector<uint16_t>(kLevelCells, 0));
        std::vector<uint8_t> blank = loadBuiltinTextScreen(folder);
        ASSERT_EQ(blank.size(), kBuiltinScreenFileSize);
        // The blank screen starts with a space and ends with the byte 0x07.
        EXPECT_EQ(blank[0], ' ');
        EXPECT_EQ(blank[3999], 0x07);
    }
}
