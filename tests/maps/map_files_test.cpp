/*
 * Exercises reading and writing a set of maps stored as a data file plus a MAPHEAD file of map
 * offsets, mostly against the shareware game data. The tests cover names and planes,
 * save-and-reload round trips under each Carmack setting, and a decoder written apart from the
 * library. They also cover rebuilding a lost MAPHEAD by scanning for headers, signature flags,
 * RLEW tag choice, damaged input, jobs on a worker, and the temporary and backup files of a save.
 * Most tests copy a MapSet from mapstest::sharewareMaps and write into a fresh TempDir. Each load
 * or save goes through prepare, run and finish, either through the loadMapsHere and saveMapsHere
 * helpers or step by step on MapLoad and MapSave.
 */
#include "common/file_io.h"
#include "maps/header_restore.h"
#include "maps/map_files.h"
#include "maps/maps_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace fs = std::filesystem;

namespace {

// The message expected whenever a load finds no usable map. Table cases compare it whole, and the
// random-bytes case at the end checks it as a prefix.
const char* const kNoMaps = "The map header does not point to any maps!";

// An unreadable or missing file yields empty Bytes, so to the assertions a missing file looks the
// same as an empty one.
Bytes fileBytes(const fs::path& path) {
    return readWholeFile(path).value_or(Bytes{});
}

// Each test gets its own writable copies of both shareware files. Owner write permission is added
// so that a save can replace them even when the game data is read-only.
void copyMapFiles(const fs::path& to) {
    for (const char* name : {"GAMEMAPS.WL1", "MAPHEAD.WL1"}) {
        fs::copy_file(testdata::gameDataDir() / name, to / name);
        fs::permissions(to / name, fs::perms::owner_write, fs::perm_options::add);
    }
}

// Builds folder/base.WL1, the path form every test hands to the loader and saver.
GameFilePath pathIn(const fs::path& folder, const std::string& base) {
    return GameFilePath{folder.string(), base, "WL1"};
}

// An ASSERT failure here returns only from this helper, so the calling test keeps running and
// reports the failure under the given label. Planes 0 and 1 are compared, plus plane 2 when the
// third plane is on. Each plane must hold exactly kPlaneCodes words before its contents are
// compared.
void expectSamePlanes(const MapSet& actual, const MapSet& expected, const std::string& what) {
    ASSERT_EQ(actual.mapCount(), expected.mapCount()) << what;
    ASSERT_EQ(actual.thirdPlaneEnabled(), expected.thirdPlaneEnabled()) << what;
    for (int map = 0; map < expected.mapCount(); ++map) {
        EXPECT_EQ(actual.header(map).nameText(), expected.header(map).nameText()) << what;
        for (int p = 0; p < (expected.thirdPlaneEnabled() ? 3 : 2); ++p) {
            std::span<const uint16_t> a = actual.plane(map, p), b = expected.plane(map, p);
            ASSERT_EQ(a.size(), kPlaneCodes) << what << " map " << map << " plane " << p;
            EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()))
                << what << " map " << map << " plane " << p;
        }
    }
}

// Carmack and RLEW decoding written straight from the unit tables, as another program would.
std::vector<uint16_t> decodeCarmackUnits(const Bytes& data) {
    std::vector<uint16_t> out;
    size_t i = 0;
    // Each unit starts with a count byte and a kind byte. The loop stops once fewer than two bytes
    // remain, and the check after the loop demands that no bytes are left over.
    while (i + 2 <= data.size()) {
        const uint8_t count = data[i], kind = data[i + 1];
        // A zero count with a marker kind is an escaped literal: the marker becomes the high byte
        // and the next byte the low byte. For example, bytes 00 A7 12 give the word 0xA712.
        if ((kind == 0xA7 || kind == 0xA8) && count == 0) {
            out.push_back(uint16_t(kind << 8 | data.at(i + 2)));
            i += 3;
        } else if (kind == 0xA7) {
            // Near copy: each step copies the word `back` places before the current end. Because
            // the output grows inside the loop, a short distance repeats a pattern; back 1 with
            // count 3 repeats the last word three times. at() throws on a distance beyond the
            // output, which fails the test.
            const size_t back = data.at(i + 2);
            for (int k = 0; k < count; ++k)
                out.push_back(out.at(out.size() - back));
            i += 3;
        } else if (kind == 0xA8) {
            // Far copy: a little-endian 16-bit word index counted from the start of the output.
            // This makes the unit four bytes long.
            const size_t from = data.at(i + 2) | data.at(i + 3) << 8;
            for (size_t k = 0; k < count; ++k)
                out.push_back(out.at(from + k));
            i += 4;
        } else {
            // Any other pair of bytes is one plain little-endian word.
            out.push_back(uint16_t(count | kind << 8));
            i += 2;
        }
    }
    EXPECT_EQ(i, data.size());
    return out;
}

std::vector<uint16_t> decodeRlewUnits(const std::vector<uint16_t>& words, uint16_t tag) {
    std::vector<uint16_t> out;
    for (size_t i = 0; i < words.size();) {
        if (words[i] == tag) {
            // A tag is followed by a count and then a value, and the insert overload adds count
            // copies of value. For example, tag, 3, 7 expands to 7, 7, 7.
            out.insert(out.end(), words.at(i + 1), words.at(i + 2));
            i += 3;
        } else {
            out.push_back(words[i++]);
        }
    }
    return out;
}

// Records every progress call in order. setRange keeps only the width of the range, high minus
// low.
class RecordingProgress : public ProgressSink {
public:
    void setTitle(const std::string& title) override { titles.push_back(title); }
    void setCount(const std::string& count) override { counts.push_back(count); }
    void setRange(int low, int high) override { ranges.push_back(high - low); }
    void setPosition(int position) override { positions.push_back(position); }
    std::vector<std::string> titles, counts;
    std::vector<int> ranges, positions;
};

// Only the two Carmack fields differ from the default options.
MapFileOptions saveSettings(CarmackCompress compress, CarmackMode mode) {
    MapFileOptions settings;
    settings.carmackCompress = compress;
    settings.carmackMode = mode;
    return settings;
}

} // namespace

TEST(MapFiles, LoadsTheSharewareMaps) {
    REQUIRE_GAME_DATA();
    auto maps = mapstest::sharewareMaps();
    ASSERT_TRUE(maps);
    ASSERT_EQ(maps->mapCount(), 10);
    EXPECT_EQ(maps->rlewTag(), 0xABCD);
    EXPECT_TRUE(maps->carmack());
    EXPECT_FALSE(maps->thirdPlaneEnabled());
    const std::vector<std::string> names = {"Wolf1 Map1", "Wolf1 Map2",  "Wolf1 Map3", "Wolf1 Map4",
                                            "Wolf1 Map5", "Wolf1 Map6",  "Wolf1 Map7", "Wolf1 Map8",
                                            "Wolf1 Boss", "Wolf1 Secret"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(maps->header(i).nameText(), names[size_t(i)]);

    // Plane 1 holds object codes, and this test treats codes 19 to 22 as player starts. The first
    // map must have exactly one, code 20, at cell 57 * 64 + 29 = 3677.
    std::span<const uint16_t> objects = maps->plane(0, 1);
    std::vector<size_t> starts;
    for (size_t cell = 0; cell < objects.size(); ++cell)
        if (objects[cell] >= 19 && objects[cell] <= 22)
            starts.push_back(cell);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], 57u * 64 + 29);
    EXPECT_EQ(objects[starts[0]], 20);
    EXPECT_EQ(maps->plane(0, 0)[0], 1);
    // A load records the paths it actually read, and these become the defaults for later saves.
    EXPECT_EQ(maps->lastMapsPath().baseName, "GAMEMAPS");
    EXPECT_EQ(maps->lastMapheadPath().baseName, "MAPHEAD");
}

TEST(MapFiles, SaveAndReloadReproducesEveryPlane) {
    REQUIRE_GAME_DATA();
    auto original = mapstest::sharewareMaps();
    ASSERT_TRUE(original);
    struct Form {
        const char* name;
        const char* baseName;
        CarmackCompress compress;
        CarmackMode mode;
        bool carmack;
    };
    // Each form gives a label, the base name to save under, the Carmack settings, and whether the
    // set should report Carmack after saving and again after reloading. The RLEW-only form is
    // saved as MAPTEMP.
    const std::vector<Form> forms = {
        {"Carmack compatible", "GAMEMAPS", CarmackCompress::Enable, CarmackMode::Compatible, true},
        {"Carmack best result", "GAMEMAPS", CarmackCompress::Enable, CarmackMode::BestResult, true},
        {"RLEW only", "MAPTEMP", CarmackCompress::Disable, CarmackMode::Compatible, false},
        {"as loaded", "GAMEMAPS", CarmackCompress::AsExpanded, CarmackMode::Compatible, true},
    };
    std::map<std::string, uintmax_t> sizes;
    for (const Form& form : forms) {
        testdata::TempDir dir;
        // Each form saves its own copy, because a save rewrites the headers and the Carmack flag
        // of the set it is given.
        MapSet maps = *original;
        RecordingPrompter prompter;
        ASSERT_TRUE(saveMapsHere(maps, pathIn(dir.path(), form.baseName), std::nullopt,
                                 saveSettings(form.compress, form.mode), prompter))
            << form.name;
        EXPECT_TRUE(prompter.empty()) << form.name;
        EXPECT_EQ(maps.carmack(), form.carmack) << form.name;
        // 2 + 4 * 100 = 402 bytes: a 16-bit tag followed by 100 32-bit offsets, although only 10
        // maps exist.
        EXPECT_EQ(fs::file_size(dir / "MAPHEAD.WL1"), 2u + 4 * 100) << form.name;
        Bytes data = fileBytes(dir / (std::string(form.baseName) + ".WL1"));
        // The data file starts with the signature for default flags and ends with the four bytes
        // MESX.
        const std::string signature = mapSignature({});
        ASSERT_GT(data.size(), signature.size() + 4);
        EXPECT_EQ(std::string(data.begin(), data.begin() + ptrdiff_t(signature.size())), signature);
        EXPECT_EQ(std::string(data.end() - 4, data.end()), "MESX");
        sizes[form.name] = data.size();

        MapSet reloaded;
        // The reload uses default options, so the compression is worked out from the files rather
        // than from the save settings.
        ASSERT_TRUE(loadMapsHere(reloaded, pathIn(dir.path(), form.baseName), std::nullopt,
                                 MapFileOptions(), prompter))
            << form.name;
        EXPECT_EQ(reloaded.carmack(), form.carmack) << form.name;
        EXPECT_EQ(reloaded.rlewTag(), original->rlewTag());
        expectSamePlanes(reloaded, *original, form.name);
        // The headers in memory now describe the new file.
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(reloaded.header(i), maps.header(i)) << form.name << " map " << i;
            // With the third plane off, the saved headers give plane 2 the same start as plane 1.
            EXPECT_EQ(reloaded.header(i).planeStart[2], reloaded.header(i).planeStart[1]);
        }
    }
    // Best result may tie with compatible but may not be larger, and both Carmack forms must be
    // smaller than RLEW only.
    EXPECT_LE(sizes["Carmack best result"], sizes["Carmack compatible"]);
    EXPECT_LT(sizes["Carmack compatible"], sizes["RLEW only"]);
}

TEST(MapFiles, CompatibleFileExpandsWithAnIndependentReader) {
    REQUIRE_GAME_DATA();
    auto original = mapstest::sharewareMaps();
    ASSERT_TRUE(original);
    testdata::TempDir dir;
    MapSet maps = *original;
    RecordingPrompter prompter;
    ASSERT_TRUE(saveMapsHere(maps, pathIn(dir.path(), "GAMEMAPS"), std::nullopt,
                             saveSettings(CarmackCompress::Enable, CarmackMode::Compatible),
                             prompter));
    const Bytes head = fileBytes(dir / "MAPHEAD.WL1");
    const Bytes data = fileBytes(dir / "GAMEMAPS.WL1");
    // MAPHEAD starts with the 16-bit RLEW tag. Map offsets follow from byte 2, four bytes each.
    const uint16_t tag = readU16At(head, 0);
    EXPECT_EQ(tag, 0xABCD);
    for (int map = 0; map < 10; ++map) {
        const size_t at = readU32At(head, 2 + 4 * size_t(map));
        // A header takes at least 40 bytes. Plane starts are 32-bit values at +0, plane lengths
        // are 16-bit values at +12, and the name is read as a C string from +22.
        ASSERT_LE(at + 40, data.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&data[at + 22])),
                  original->header(map).nameText());
        for (int p = 0; p < 2; ++p) {
            const size_t start = readU32At(data, at + 4 * size_t(p));
            const size_t length = readU16At(data, at + 12 + 2 * size_t(p));
            // Each plane's stored bytes lie wholly before its map's header.
            ASSERT_LE(start + length, at);
            ByteView stored(data.data() + start, length);
            // A stored plane begins with 2 bytes giving the RLEW byte length after Carmack
            // expansion, followed by Carmack units. The next check compares that length with twice
            // the decoded word count.
            std::vector<uint16_t> rlew =
                decodeCarmackUnits(Bytes(stored.begin() + 2, stored.end()));
            EXPECT_EQ(rlew.size() * 2, readU16At(stored, 0));
            ASSERT_FALSE(rlew.empty());
            // The first RLEW word, expected to be 8192, is skipped before the run expansion, and
            // the remaining words must equal the loaded plane.
            EXPECT_EQ(rlew[0], 8192);
            std::vector<uint16_t> codes = decodeRlewUnits({rlew.begin() + 1, rlew.end()}, tag);
            std::span<const uint16_t> expected = original->plane(map, p);
            EXPECT_TRUE(std::equal(codes.begin(), codes.end(), expected.begin(), expected.end()))
                << "map " << map << " plane " << p;
        }
    }
}

TEST(MapFiles, RestoresAMissingMapheadWhenTheUserAgrees) {
    REQUIRE_GAME_DATA();
    auto original = mapstest::sharewareMaps();
    ASSERT_TRUE(original);
    testdata::TempDir dir;
    MapSet written = *original;
    RecordingPrompter prompter;
    ASSERT_TRUE(saveMapsHere(written, pathIn(dir.path(), "GAMEMAPS"), std::nullopt,
                             MapFileOptions(), prompter));
    // With MAPHEAD gone, only the data file remains to restore the offsets from.
    fs::remove(dir / "MAPHEAD.WL1");

    MapFileOptions settings;
    settings.rlewTag = 0x1234; // restoring always uses 0xABCD
    MapSet kept = *original;
    kept.header(0).setName("untouched");
    // Answering No makes the load fail, and the set passed in keeps its contents, as the renamed
    // first map shows.
    prompter.script(PromptAnswer::No);
    EXPECT_FALSE(
        loadMapsHere(kept, pathIn(dir.path(), "GAMEMAPS"), std::nullopt, settings, prompter));
    EXPECT_EQ(kept.header(0).nameText(), "untouched");

    prompter.clear();
    MapSet restored;
    MapLoad load;
    // This time prepare succeeds after one yes/no question and records that a restore is to be
    // done during run.
    ASSERT_TRUE(load.prepare(pathIn(dir.path(), "GAMEMAPS"), std::nullopt, settings, prompter));
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, "Tessarand");
    EXPECT_EQ(prompter.prompts()[0].text, "Should I try to restore the maphead-file ?");
    EXPECT_EQ(prompter.prompts()[0].buttons, PromptButtons::YesNo);
    EXPECT_TRUE(load.restoreRequested());
    NullProgress progress;
    // runJobHere runs the job on this thread, and finish moves the loaded maps into restored only
    // on success. The tag comes out as 0xABCD although the settings ask for 0x1234.
    JobResult result = runJobHere([&](JobContext& c) { return load.run(c); }, progress, prompter);
    ASSERT_TRUE(load.finish(result, restored));
    EXPECT_EQ(load.rlewTagInUse(), 0xABCD);
    expectSamePlanes(restored, *original, "restored");
    // The restored set names the MAPHEAD sibling as its header path even though no such file was
    // read, so a later save writes it there.
    EXPECT_EQ(restored.lastMapheadPath(), pathIn(dir.path(), "MAPHEAD"));
}

TEST(MapFiles, RestoringTheOriginalFileFindsEveryMap) {
    REQUIRE_GAME_DATA();
    const Bytes data = fileBytes(testdata::gameDataDir() / "GAMEMAPS.WL1");
    const Bytes head = fileBytes(testdata::gameDataDir() / "MAPHEAD.WL1");
    std::vector<int32_t> expected;
    // The real MAPHEAD lists offsets until its first zero. Scanning the data file alone must find
    // the same offsets in the same order.
    for (size_t at = 2; at + 4 <= head.size() && readU32At(head, at) != 0; at += 4)
        expected.push_back(int32_t(readU32At(head, at)));
    EXPECT_EQ(restoreMapOffsets(data), expected);
}

TEST(MapFiles, RestoreIgnoresPatternsThatCannotBeHeaders) {
    // Serialises a header with all three plane starts equal and every plane length 2.
    auto header = [](int32_t planeStart) {
        MapHeader h;
        h.planeStart = {planeStart, planeStart, planeStart};
        h.planeLength = {2, 2, 2};
        Bytes bytes;
        ByteWriter out(bytes);
        h.write(out);
        return bytes;
    };
    // A four-byte pattern that the first two cases show is not enough by itself to count as a
    // header.
    const Bytes pattern = {0x40, 0x00, 0x40, 0x00};
    struct Case {
        const char* name;
        Bytes file;
        std::vector<int32_t> expected;
    };
    Bytes lowPattern = pattern;
    lowPattern.resize(100, 0);
    Bytes falseInData(200, 0x11); // the 0x11111111 plane starts lie far outside
    std::copy(pattern.begin(), pattern.end(), falseInData.begin() + 64);
    // A real header placed at byte 30, with its planes starting at byte 4, must be found at 30.
    Bytes trueHeader(30, 0);
    Bytes h = header(4);
    trueHeader.insert(trueHeader.end(), h.begin(), h.end());
    // 600 headers of 40 bytes each after 10 zero bytes lie at 10 + 40 * i. Only the first 500 are
    // returned.
    Bytes manyHeaders(10, 0);
    for (int i = 0; i < 600; ++i) {
        Bytes next = header(2);
        manyHeaders.insert(manyHeaders.end(), next.begin(), next.end());
    }
    std::vector<int32_t> firstFiveHundred;
    for (int i = 0; i < 500; ++i)
        firstFiveHundred.push_back(10 + 40 * i);
    const std::vector<Case> cases = {
        {"pattern before byte 18", lowPattern, {}},
        {"pattern inside plane data", falseInData, {}},
        {"a real header", trueHeader, {30}},
        {"header cut by the end of the file", Bytes(trueHeader.begin(), trueHeader.end() - 1), {}},
        {"at most 500", manyHeaders, firstFiveHundred},
        {"empty file", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(restoreMapOffsets(c.file), c.expected) << c.name;
}

TEST(MapFiles, SignatureCarriesThirdPlaneAndFeatureFlags) {
    struct Case {
        std::string start;
        bool thirdPlane, featureFlags;
    };
    // The cases show that a marker counts only when it is complete with its closing colon and lies
    // near the start. After 17 letters ":3P:" is still seen but an unclosed "FF" is not. After 20
    // letters neither marker is seen, and a short or empty signature gives no flags.
    const std::vector<Case> cases = {
        {"TR1.27:3P:FF:Mapfile was edited", true, true},
        {"TR1.27:3P:Mapfile was edited", true, false},
        {"TR1.27:FF:Mapfile was edited", false, true},
        {"TR1.27:Mapfile was edited", false, false},
        {"TED5v1.0", false, false},
        {"ABCDEFGHIJKLMNOPQRST:3P:FF:", false, false},
        {"ABCDEFGHIJKLMNOPQ:3P:FF", true, false},
        {"x:3", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        MapFileFlags flags = recogniseMapSignature(
            ByteView(reinterpret_cast<const uint8_t*>(c.start.data()), c.start.size()));
        EXPECT_EQ(flags.thirdPlane, c.thirdPlane) << c.start;
        EXPECT_EQ(flags.featureFlags, c.featureFlags) << c.start;
    }
    // Every combination of flags written by mapSignature must be read back unchanged.
    for (bool third : {false, true})
        for (bool ff : {false, true}) {
            std::string text = mapSignature({third, ff});
            MapFileFlags flags = recogniseMapSignature(
                ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
            EXPECT_EQ(flags.thirdPlane, third);
            EXPECT_EQ(flags.featureFlags, ff);
        }
}

TEST(MapFiles, ThirdPlaneAndFeatureFlagsSurviveASave) {
    REQUIRE_GAME_DATA();
    auto original = mapstest::sharewareMaps();
    ASSERT_TRUE(original);
    testdata::TempDir dir;
    MapSet maps = *original;
    maps.setThirdPlaneEnabled(true);
    maps.setFeatureFlagsEnabled(true);
    // Each third-plane word has the high byte 0xA7, which the decoder above reads as a near-copy
    // kind, so storing this plane needs escaped literals throughout.
    for (int map = 0; map < maps.mapCount(); ++map)
        for (size_t cell = 0; cell < kPlaneCodes; ++cell)
            maps.plane(map, 2)[cell] = uint16_t((cell * (map + 3)) % 29 | 0xA700);
    RecordingPrompter prompter;
    ASSERT_TRUE(saveMapsHere(maps, pathIn(dir.path(), "GAMEMAPS"), std::nullopt, MapFileOptions(),
                             prompter));
    const Bytes data = fileBytes(dir / "GAMEMAPS.WL1");
    // Both markers appear right after the version prefix when both features are on.
    EXPECT_EQ(std::string(data.begin(), data.begin() + 13), "TR1.27:3P:FF:");
    MapSet reloaded;
    ASSERT_TRUE(loadMapsHere(reloaded, pathIn(dir.path(), "GAMEMAPS"), std::nullopt,
                             MapFileOptions(), prompter));
    EXPECT_TRUE(reloaded.featureFlagsEnabled());
    expectSamePlanes(reloaded, maps, "third plane");
}

TEST(MapFiles, CarmackAndFileNameFollowTheSettings) {
    REQUIRE_GAME_DATA();
    testdata::TempDir dir;
    copyMapFiles(dir.path());
    // MAPTEMP and LEVELS are byte copies of the Carmack-compressed GAMEMAPS. Under Auto, the cases
    // show that the name MAPTEMP is taken as RLEW-only while GAMEMAPS and any other name are taken
    // as Carmack. Enable and Disable override the name.
    fs::copy_file(dir / "GAMEMAPS.WL1", dir / "MAPTEMP.WL1");
    fs::copy_file(dir / "GAMEMAPS.WL1", dir / "LEVELS.WL1");
    // This folder has no MAPTEMP, for the fallback and missing-file cases.
    testdata::TempDir onlyGamemaps;
    copyMapFiles(onlyGamemaps.path());

    struct Case {
        const char* name;
        const fs::path& folder;
        const char* baseName;
        CarmackExpand expand;
        bool mapsOnly;
        const char* expectedBase; // nullptr: nothing can be loaded
        bool carmack;
    };
    // With mapsOnly the given name is replaced by GAMEMAPS, or by MAPTEMP when expansion is
    // disabled, and a missing MAPTEMP falls back to GAMEMAPS. Without mapsOnly a missing file ends
    // in a Cannot Open message that names its full path.
    const std::vector<Case> cases = {
        {"MAPTEMP with Auto", dir.path(), "MAPTEMP", CarmackExpand::Auto, false, "MAPTEMP", false},
        {"GAMEMAPS with Auto", dir.path(), "GAMEMAPS", CarmackExpand::Auto, false, "GAMEMAPS",
         true},
        {"other name with Auto", dir.path(), "LEVELS", CarmackExpand::Auto, false, "LEVELS", true},
        {"MAPTEMP with Enable", dir.path(), "MAPTEMP", CarmackExpand::Enable, false, "MAPTEMP",
         true},
        {"GAMEMAPS with Disable", dir.path(), "GAMEMAPS", CarmackExpand::Disable, false, "GAMEMAPS",
         false},
        {"maps only renames to GAMEMAPS", dir.path(), "LEVELS", CarmackExpand::Auto, true,
         "GAMEMAPS", true},
        {"maps only with Disable renames to MAPTEMP", dir.path(), "LEVELS", CarmackExpand::Disable,
         true, "MAPTEMP", false},
        {"maps only falls back to GAMEMAPS", onlyGamemaps.path(), "MAPTEMP", CarmackExpand::Auto,
         true, "GAMEMAPS", true},
        {"missing file", onlyGamemaps.path(), "MAPTEMP", CarmackExpand::Auto, false, nullptr,
         false},
    };
    for (const Case& c : cases) {
        MapFileOptions settings;
        settings.carmackExpand = c.expand;
        settings.mapsOnly = c.mapsOnly;
        RecordingPrompter prompter;
        MapLoad load;
        const bool prepared =
            load.prepare(pathIn(c.folder, c.baseName), std::nullopt, settings, prompter);
        if (!c.expectedBase) {
            EXPECT_FALSE(prepared) << c.name;
            ASSERT_EQ(prompter.prompts().size(), 1u) << c.name;
            EXPECT_EQ(prompter.prompts()[0].title, "Cannot Open") << c.name;
            EXPECT_EQ(prompter.prompts()[0].text, (c.folder / "MAPTEMP.WL1").string());
            continue;
        }
        ASSERT_TRUE(prepared) << c.name;
        EXPECT_TRUE(prompter.empty()) << c.name;
        EXPECT_EQ(load.mapsPath().baseName, c.expectedBase) << c.name;
        EXPECT_EQ(load.carmack(), c.carmack) << c.name;
    }
}

TEST(MapFiles, TagsComeFromMapheadAndTheSettings) {
    REQUIRE_GAME_DATA();
    auto original = mapstest::sharewareMaps();
    ASSERT_TRUE(original);
    struct Case {
        const char* name;
        uint16_t savedTag;
        uint8_t nearTag, farTag;
        bool dontLoadRlew;
        uint16_t settingsTag;
        uint16_t tagInUse;
        bool planesRight;
    };
    // The saved tag goes into MAPHEAD. With ignoreMapheadTag the settings tag is used instead, and
    // a wrong one still loads but garbles the planes. Changed near and far tags are used both for
    // saving and for loading.
    const std::vector<Case> cases = {
        {"tag read from MAPHEAD", 0x4242, 0xA7, 0xA8, false, 0xABCD, 0x4242, true},
        {"MAPHEAD tag ignored, the setting matches", 0x4242, 0xA7, 0xA8, true, 0x4242, 0x4242,
         true},
        {"MAPHEAD tag ignored, the setting is wrong", 0x4242, 0xA7, 0xA8, true, 0xABCD, 0xABCD,
         false},
        {"other near and far tags", 0xABCD, 0x12, 0x34, false, 0xABCD, 0xABCD, true},
    };
    for (const Case& c : cases) {
        testdata::TempDir dir;
        MapSet maps = *original;
        maps.setRlewTag(c.savedTag);
        MapFileOptions settings;
        settings.nearTag = c.nearTag;
        settings.farTag = c.farTag;
        RecordingPrompter prompter;
        ASSERT_TRUE(
            saveMapsHere(maps, pathIn(dir.path(), "GAMEMAPS"), std::nullopt, settings, prompter));
        // The first word of MAPHEAD is the RLEW tag of the set that was saved.
        EXPECT_EQ(readU16At(fileBytes(dir / "MAPHEAD.WL1"), 0), c.savedTag) << c.name;
        settings.ignoreMapheadTag = c.dontLoadRlew;
        settings.rlewTag = c.settingsTag;
        MapLoad load;
        ASSERT_TRUE(load.prepare(pathIn(dir.path(), "GAMEMAPS"), std::nullopt, settings, prompter));
        NullProgress progress;
        MapSet reloaded;
        ASSERT_TRUE(load.finish(
            runJobHere([&](JobContext& context) { return load.run(context); }, progress, prompter),
            reloaded));
        EXPECT_EQ(load.rlewTagInUse(), c.tagInUse) << c.name;
        EXPECT_EQ(reloaded.rlewTag(), c.tagInUse) << c.name;
        bool same = true;
        // Planes are compared only for the two planes of the ten maps. A single mismatch marks the
        // case as garbled.
        for (int map = 0; map < 10; ++map)
            for (int p = 0; p < 2; ++p)
                same =
                    same && std::equal(reloaded.plane(map, p).begin(), reloaded.plane(map, p).end(),
                                       original->plane(map, p).begin());
        EXPECT_EQ(same, c.planesRight) << c.name;
    }
}

TEST(MapFiles, MapheadComesFromTheGivenPathTheSiblingOrTheChooser) {
    REQUIRE_GAME_DATA();
    testdata::TempDir dir;
    copyMapFiles(dir.path());
    // After the rename, the MAPHEAD sibling no longer exists, so every load must get the header
    // some other way.
    fs::rename(dir / "MAPHEAD.WL1", dir / "HEADER.BIN");
    const GameFilePath chosen{dir.path().string(), "HEADER", "BIN"};

    RecordingPrompter prompter;
    MapSet maps;
    MapLoad given;
    // A MAPHEAD path given directly is used without any prompt, and it is recorded as the set's
    // header path.
    ASSERT_TRUE(given.prepare(pathIn(dir.path(), "GAMEMAPS"), chosen, MapFileOptions(), prompter));
    NullProgress progress;
    ASSERT_TRUE(given.finish(
        runJobHere([&](JobContext& c) { return given.run(c); }, progress, prompter), maps));
    EXPECT_EQ(maps.mapCount(), 10);
    EXPECT_EQ(maps.lastMapheadPath(), chosen);
    EXPECT_TRUE(prompter.empty());

    int asked = 0;
    MapLoad viaDialog;
    // With no path given and no sibling, the chooser callback is asked once. Its answer is used in
    // place of a restore.
    ASSERT_TRUE(viaDialog.prepare(pathIn(dir.path(), "GAMEMAPS"), std::nullopt, MapFileOptions(),
                                  prompter, [&] {
                                      ++asked;
                                      return std::optional<GameFilePath>(chosen);
                                  }));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(viaDialog.restoreRequested());

    // Without "Try first Maphead" the sibling is not looked at.
    MapFileOptions noSibling;
    noSibling.checkMaphead = false;
    // A sibling exists again, but with checkMaphead off and no chooser, prepare goes straight to
    // offering a restore. The scripted No then fails it.
    fs::copy_file(dir / "HEADER.BIN", dir / "MAPHEAD.WL1");
    prompter.script(PromptAnswer::No);
    MapLoad unchecked;
    EXPECT_FALSE(
        unchecked.prepare(pathIn(dir.path(), "GAMEMAPS"), std::nullopt, noSibling, prompter));
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].text, "Should I try to restore the maphead-file ?");
    fs::remove(dir / "MAPHEAD.WL1");
    prompter.clear();

    // A chosen file that cannot be opened is reported, then restoring is offered.
    prompter.script(PromptAnswer::Ok);
    prompter.script(PromptAnswer::No);
    MapLoad missing;
    EXPECT_FALSE(missing.prepare(
        pathIn(dir.path(), "GAMEMAPS"), std::nullopt, MapFileOptions(), prompter, [&] {
            return std::optional<GameFilePath>(GameFilePath{dir.path().string(), "NONE", "WL1"});
        }));
    ASSERT_EQ(prompter.prompts().size(), 2u);
    EXPECT_EQ(prompter.prompts()[0].title, "Cannot Open");
    EXPECT_EQ(prompter.prompts()[0].text, (dir / "NONE.WL1").string());
    EXPECT_EQ(prompter.prompts()[1].text, "Should I try to restore the maphead-file ?");
}

TEST(MapFiles, BadFilesGiveClearMessagesAndKeepTheMapsInMemory) {
    REQUIRE_GAME_DATA();
    auto original = mapstest::sharewareMaps();
    ASSERT_TRUE(original);
    const Bytes head = fileBytes(testdata::gameDataDir() / "MAPHEAD.WL1");
    const Bytes data = fileBytes(testdata::gameDataDir() / "GAMEMAPS.WL1");
    // Looks up a map's header offset in the real MAPHEAD.
    auto offsetOf = [&](int map) { return int32_t(readU32At(head, 2 + 4 * size_t(map))); };
    // Writes the tag 0xABCD followed by only the given offsets, with no padding to 100 slots.
    auto mapheadWith = [&](std::vector<int32_t> offsets) {
        Bytes bytes;
        ByteWriter out(bytes);
        out.u16(0xABCD);
        for (int32_t offset : offsets)
            out.i32(offset);
        return bytes;
    };
    // Copies the data file and overwrites one 2- or 4-byte field of a map's header. Field 0 is the
    // first plane start, and fields 12 and 14 are the plane lengths.
    auto patched = [&](int map, size_t field, int32_t value, size_t size) {
        Bytes bytes = data;
        ByteWriter out(bytes);
        if (size == 2)
            out.patchU16(size_t(offsetOf(map)) + field, uint16_t(value));
        else
            out.patchU32(size_t(offsetOf(map)) + field, uint32_t(value));
        return bytes;
    };
    // The fixed seed makes the garbage the same on every run. Each MAPHEAD byte gets its top bit
    // set, so every 32-bit offset read from it is negative.
    std::mt19937 random(7);
    Bytes garbage(data.size());
    for (uint8_t& byte : garbage)
        byte = uint8_t(random());
    Bytes garbageHead(head.size());
    for (uint8_t& byte : garbageHead)
        byte = uint8_t(random() | 0x80);
    Bytes bigHead = head;
    // Pads the real MAPHEAD with zeros to 1 MiB. Its ten offsets must still load.
    bigHead.resize(1 << 20, 0);

    std::vector<int32_t> sixty, sixHundred;
    // Sixty offsets cycle through the ten real maps and then 20 zeros end the list. Six hundred
    // offsets are cut to 500, so maps 490 to 499 match originals 0 to 9 (490 % 10 = 0).
    for (int i = 0; i < 60; ++i)
        sixty.push_back(offsetOf(i % 10));
    sixty.insert(sixty.end(), 20, 0);
    for (int i = 0; i < 600; ++i)
        sixHundred.push_back(offsetOf(i % 10));

    struct Case {
        const char* name;
        std::optional<Bytes> maphead; // nothing: the original file
        std::optional<Bytes> gamemaps;
        int maps;            // 0: the load fails
        std::string message; // the one message expected, "" for none
        std::function<void(const MapSet&)> check;
    };
    // Returns a check that map first + i equals original map (from + i) % 10 in planes 0 and 1.
    // original is captured by reference.
    auto sameAsOriginal = [&](int first, int count, int from) {
        return [&, first, count, from](const MapSet& maps) {
            for (int i = 0; i < count; ++i)
                for (int p = 0; p < 2; ++p) {
                    std::span<const uint16_t> a = maps.plane(first + i, p);
                    std::span<const uint16_t> b = original->plane((from + i) % 10, p);
                    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()))
                        << "map " << first + i;
                }
        };
    };
    // The cut MAPHEAD is 16 bytes: the tag, three whole offsets and half a fourth, and the half is
    // ignored. The last offset beyond the file leaves only 39 bytes, one short of a header. A
    // negative offset still takes its slot as an unnamed map with zeroed planes. Plane lengths are
    // clamped rather than refused. A negative plane start empties only that map's planes and names
    // the map in the message.
    const std::vector<Case> cases = {
        {"empty MAPHEAD", Bytes{}, {}, 0, kNoMaps, {}},
        {"MAPHEAD of one byte", Bytes{0xCD}, {}, 0, kNoMaps, {}},
        {"MAPHEAD with a cut offset",
         Bytes(head.begin(), head.begin() + 2 + 4 * 3 + 2),
         {},
         3,
         "",
         sameAsOriginal(0, 3, 0)},
        {"garbage MAPHEAD", garbageHead, {}, 0, kNoMaps, {}},
        {"offsets beyond the file",
         mapheadWith({0x7FFFFFF0, 30000, int32_t(data.size()) - 39}),
         {},
         0,
         kNoMaps,
         {}},
        {"negative offsets are skipped",
         mapheadWith({-5, offsetOf(1), offsetOf(2)}),
         {},
         3,
         "",
         [&](const MapSet& maps) {
             EXPECT_EQ(maps.header(0).nameText(), "");
             EXPECT_EQ(maps.plane(0, 0).size(), kPlaneCodes);
             EXPECT_TRUE(std::all_of(maps.plane(0, 0).begin(), maps.plane(0, 0).end(),
                                     [](uint16_t code) { return code == 0; }));
             sameAsOriginal(1, 2, 1)(maps);
         }},
        {"sixty offsets then zeros", mapheadWith(sixty), {}, 60, "", sameAsOriginal(0, 60, 0)},
        {"at most 500 offsets", mapheadWith(sixHundred), {}, 500, "", sameAsOriginal(490, 10, 0)},
        {"oversized MAPHEAD", bigHead, {}, 10, "", sameAsOriginal(0, 10, 0)},
        {"empty GAMEMAPS", {}, Bytes{}, 0, kNoMaps, {}},
        {"500 maps in a 41-byte GAMEMAPS are refused before planes are made",
         mapheadWith(std::vector<int32_t>(500, 1)),
         Bytes(41, 0),
         0,
         "The map header lists 500 maps, more than the 41 bytes of GAMEMAPS.WL1 can hold.",
         {}},
        {"GAMEMAPS cut before the fifth header",
         {},
         Bytes(data.begin(), data.begin() + offsetOf(4) + 20),
         4,
         "The maps file GAMEMAPS.WL1 is damaged.\nThe header of map 4 lies beyond its end; it "
         "and the maps after it were not loaded.",
         sameAsOriginal(0, 4, 0)},
        {"GAMEMAPS cut inside a plane",
         {},
         Bytes(data.begin(), data.begin() + 100),
         0,
         kNoMaps,
         {}},
        {"plane length above 16384 is limited",
         {},
         patched(0, 12, 0xFFFF, 2),
         10,
         "",
         sameAsOriginal(0, 10, 0)},
        {"plane length below 2 is limited",
         {},
         patched(3, 14, 0, 2),
         10,
         "",
         [&](const MapSet& maps) {
             EXPECT_TRUE(std::all_of(maps.plane(3, 1).begin(), maps.plane(3, 1).end(),
                                     [](uint16_t code) { return code == 0; }));
             sameAsOriginal(4, 6, 4)(maps);
         }},
        {"negative plane start",
         {},
         patched(2, 0, -100, 4),
         10,
         "The maps file GAMEMAPS.WL1 is damaged.\nPlane data beyond its end was left empty in "
         "map(s) 2.",
         sameAsOriginal(3, 7, 3)},
    };
    for (const Case& c : cases) {
        testdata::TempDir dir;
        copyMapFiles(dir.path());
        if (c.maphead) {
            ASSERT_TRUE(writeWholeFile(dir / "MAPHEAD.WL1", *c.maphead));
        }
        if (c.gamemaps) {
            ASSERT_TRUE(writeWholeFile(dir / "GAMEMAPS.WL1", *c.gamemaps));
        }
        // Renaming map 9 in memory shows whether a failed load touched the set.
        MapSet maps = *original;
        maps.header(9).setName("in memory");
        RecordingPrompter prompter;
        const bool loaded = loadMapsHere(maps, pathIn(dir.path(), "GAMEMAPS"), std::nullopt,
                                         MapFileOptions(), prompter);
        EXPECT_EQ(loaded, c.maps > 0) << c.name;
        if (c.message.empty()) {
            EXPECT_TRUE(prompter.empty()) << c.name << ": " << prompter.prompts()[0].text;
        } else {
            ASSERT_EQ(prompter.prompts().size(), 1u) << c.name;
            EXPECT_EQ(prompter.prompts()[0].title, "Tessarand") << c.name;
            EXPECT_EQ(prompter.prompts()[0].text, c.message) << c.name;
        }
        // After a failed load, the set must equal the original with the same rename.
        if (!loaded) {
            MapSet unchanged = *original;
            unchanged.header(9).setName("in memory");
            expectSamePlanes(maps, unchanged, c.name);
            continue;
        }
        // A successful load gives every loaded map full-sized planes, including maps whose data
        // was missing or cut.
        EXPECT_EQ(maps.mapCount(), c.maps) << c.name;
        for (int i = 0; i < maps.mapCount(); ++i)
            for (int p = 0; p < 2; ++p)
                EXPECT_EQ(maps.plane(i, p).size(), kPlaneCodes) << c.name;
        if (c.check)
            c.check(maps);
    }

    // Random bytes in place of GAMEMAPS: whatever is found is reported, nothing breaks.
    testdata::TempDir dir;
    copyMapFiles(dir.path());
    ASSERT_TRUE(writeWholeFile(dir / "GAMEMAPS.WL1", garbage));
    MapSet maps = *original;
    RecordingPrompter prompter;
    const bool loaded = loadMapsHere(maps, pathIn(dir.path(), "GAMEMAPS"), std::nullopt,
                                     MapFileOptions(), prompter);
    ASSERT_EQ(prompter.prompts().size(), 1u);
    // rfind at position 0 tests for a prefix. Random bytes may either load some maps, with a
    // damage report, or load none.
    EXPECT_EQ(prompter.prompts()[0].text.rfind(
                  loaded ? "The maps file GAMEMAPS.WL1 is damaged" : kNoMaps, 0),
              0u);
}

TEST(MapFiles, JobsReportTheirPhasesAndRunOnAWorker) {
    REQUIRE_GAME_DATA();
    auto original = mapstest::sharewareMaps();
    ASSERT_TRUE(original);
    testdata::TempDir dir;
    copyMapFiles(dir.path());
    RecordingPrompter prompter;

    MapSave save;
    MapSet maps = *original;
    // prepare returns Ready when both temporary files can be made. The job itself runs later on
    // the worker.
    ASSERT_EQ(save.prepare(maps, pathIn(dir.path(), "GAMEMAPS"), std::nullopt, MapFileOptions(),
                           prompter),
              MapSavePreparation::Ready);
    RecordingProgress saveProgress;
    // The same channel and worker serve both jobs. The result is read only after join has
    // returned.
    JobChannel channel;
    Worker worker;
    worker.start(channel, saveProgress, prompter, [&](JobContext& c) { return save.run(c); });
    channel.markReady();
    worker.join();
    ASSERT_EQ(channel.result(), JobResult::Success);
    EXPECT_TRUE(save.finish(*channel.result(), maps, prompter));
    // Progress goes as follows: a header phase, then a maps phase with one range of width 10,
    // counts from 1/10 to 10/10, and a final position of 10.
    EXPECT_EQ(saveProgress.titles,
              (std::vector<std::string>{"Saving Header...", "Saving Maps..."}));
    EXPECT_EQ(saveProgress.ranges, std::vector<int>{10});
    EXPECT_EQ(saveProgress.counts.front(), "1/10");
    EXPECT_EQ(saveProgress.counts.back(), "10/10");
    EXPECT_EQ(saveProgress.positions.back(), 10);

    MapLoad load;
    ASSERT_TRUE(
        load.prepare(pathIn(dir.path(), "GAMEMAPS"), std::nullopt, MapFileOptions(), prompter));
    RecordingProgress loadProgress;
    // The channel is reset so that the load job does not see the save's result.
    channel.reset();
    worker.start(channel, loadProgress, prompter, [&](JobContext& c) { return load.run(c); });
    channel.markReady();
    worker.join();
    MapSet reloaded;
    ASSERT_TRUE(load.finish(channel.result().value_or(JobResult::Failure), reloaded));
    EXPECT_EQ(loadProgress.titles,
              (std::vector<std::string>{"Loading Headers...", "Loading Maps..."}));
    EXPECT_EQ(loadProgress.counts.size(), 10u);
    EXPECT_EQ(loadProgress.counts.back(), "10/10");
    expectSamePlanes(reloaded, *original, "worker");
    EXPECT_TRUE(prompter.empty());
}

TEST(MapFiles, FailedOrCancelledSavesLeaveTheOldFiles) {
    REQUIRE_GAME_DATA();
    auto original = mapstest::sharewareMaps();
    ASSERT_TRUE(original);
    const Bytes oldHead = fileBytes(testdata::gameDataDir() / "MAPHEAD.WL1");
    const Bytes oldData = fileBytes(testdata::gameDataDir() / "GAMEMAPS.WL1");

    struct Case {
        const char* name;
        std::function<void(const fs::path& dir, MapFileOptions&, MapSet&)> arrange;
        MapSavePreparation preparation;
        bool cancel;
        std::string title; // of the one message expected, "" for none
    };
    // The cases fail in different ways. One cancels through the channel before run. One has a
    // plane that cannot be stored. One has equal near and far tags, which prepare refuses. Two put
    // a non-empty directory in place of a temporary file name, which stops it being created.
    const std::vector<Case> cases = {
        {"cancelled", [](const fs::path&, MapFileOptions&, MapSet&) {}, MapSavePreparation::Ready,
         true, ""},
        {"plane that cannot be stored",
         [](const fs::path&, MapFileOptions&, MapSet& maps) {
             std::span<uint16_t> plane = maps.plane(3, 0);
             for (size_t cell = 0; cell < plane.size(); ++cell)
                 plane[cell] = cell % 2 ? uint16_t(cell) : maps.rlewTag();
         },
         MapSavePreparation::Ready, false, "Error while saving maps:"},
        {"equal near and far tags",
         [](const fs::path&, MapFileOptions& settings, MapSet&) {
             settings.nearTag = settings.farTag;
         },
         MapSavePreparation::Refused, false, "Tessarand"},
        {"maps .tmp cannot be created",
         [](const fs::path& dir, MapFileOptions&, MapSet&) {
             fs::create_directory(dir / "GAMEMAPS.WL1.tmp");
             writeWholeFile(dir / "GAMEMAPS.WL1.tmp" / "keep", Bytes{1});
         },
         MapSavePreparation::CannotCreate, false,
         "Error while saving maps: Cannot open data file for writing:"},
        {"MAPHEAD .tmp cannot be created",
         [](const fs::path& dir, MapFileOptions&, MapSet&) {
             fs::create_directory(dir / "MAPHEAD.WL1.tmp");
             writeWholeFile(dir / "MAPHEAD.WL1.tmp" / "keep", Bytes{1});
         },
         MapSavePreparation::CannotCreate, false,
         "Error while saving maps: Cannot open header file for writing:"},
    };
    for (const Case& c : cases) {
        testdata::TempDir dir;
        copyMapFiles(dir.path());
        MapFileOptions settings;
        settings.carmackMode = CarmackMode::BestResult;
        MapSet maps = *original;
        c.arrange(dir.path(), settings, maps);
        // A snapshot taken after arranging, so that headers and the Carmack flag can be checked as
        // unchanged.
        const MapSet before = maps;
        RecordingPrompter prompter;
        MapSave save;
        ASSERT_EQ(
            save.prepare(maps, pathIn(dir.path(), "GAMEMAPS"), std::nullopt, settings, prompter),
            c.preparation)
            << c.name;
        if (c.preparation == MapSavePreparation::Ready) {
            JobChannel channel;
            if (c.cancel)
                channel.requestCancel();
            NullProgress progress;
            // run is called directly on this thread with a context that carries the channel, so a
            // cancel requested beforehand is seen during the save.
            JobContext context(progress, prompter, &channel);
            const JobResult result = save.run(context);
            EXPECT_EQ(result, JobResult::Failure) << c.name;
            EXPECT_FALSE(save.finish(result, maps, prompter)) << c.name;
            // A failed run leaves its temporary files in place. The real files keep their old
            // bytes, and no backup is made.
            EXPECT_TRUE(fs::exists(dir / "GAMEMAPS.WL1.tmp")) << c.name;
            EXPECT_TRUE(fs::exists(dir / "MAPHEAD.WL1.tmp")) << c.name;
        }
        if (c.title.empty()) {
            EXPECT_TRUE(prompter.empty()) << c.name;
        } else {
            ASSERT_EQ(prompter.prompts().size(), 1u) << c.name;
            EXPECT_EQ(prompter.prompts()[0].title, c.title) << c.name;
        }
        EXPECT_EQ(fileBytes(dir / "MAPHEAD.WL1"), oldHead) << c.name;
        EXPECT_EQ(fileBytes(dir / "GAMEMAPS.WL1"), oldData) << c.name;
        EXPECT_FALSE(fs::exists(dir / "GAMEMAPS.WL1.bak")) << c.name;
        EXPECT_FALSE(fs::exists(dir / "MAPHEAD.WL1.bak")) << c.name;
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(maps.header(i), before.header(i)) << c.name;
        EXPECT_EQ(maps.carmack(), before.carmack()) << c.name;
    }
}

TEST(MapFiles, EachSaveKeepsOneBackupOfTheFilesBeforeIt) {
    REQUIRE_GAME_DATA();
    auto original = mapstest::sharewareMaps();
    ASSERT_TRUE(original);
    testdata::TempDir dir;
    copyMapFiles(dir.path());
    const Bytes oldData = fileBytes(dir / "GAMEMAPS.WL1");
    MapSet maps = *original;
    RecordingPrompter prompter;
    ASSERT_TRUE(saveMapsHere(maps, pathIn(dir.path(), "GAMEMAPS"), std::nullopt, MapFileOptions(),
                             prompter));
    // A successful save keeps the previous data file as a .bak copy.
    EXPECT_EQ(fileBytes(dir / "GAMEMAPS.WL1.bak"), oldData);
    const Bytes firstSave = fileBytes(dir / "GAMEMAPS.WL1");
    const Bytes firstHead = fileBytes(dir / "MAPHEAD.WL1");
    // Saving again after removing two maps replaces the backups with the files of the first save.
    maps.removeMap(9);
    maps.removeMap(8);
    ASSERT_TRUE(saveMapsHere(maps, pathIn(dir.path(), "GAMEMAPS"), std::nullopt, MapFileOptions(),
                             prompter));
    EXPECT_EQ(fileBytes(dir / "GAMEMAPS.WL1.bak"), firstSave);
    EXPECT_EQ(fileBytes(dir / "MAPHEAD.WL1.bak"), firstHead);
    // The game reads 100 offsets whatever the count: the 8 maps, then zeros.
    const Bytes head = fileBytes(dir / "MAPHEAD.WL1");
    ASSERT_EQ(head.size(), 2u + 4 * 100);
    for (size_t slot = 0; slot < 100; ++slot)
        EXPECT_EQ(readU32At(head, 2 + 4 * slot) != 0, slot < 8) << slot;
    // Exactly two backups exist, one per file, and no temporary data file is left behind.
    int backups = 0;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        backups += entry.path().extension() == ".bak";
    EXPECT_EQ(backups, 2);
    EXPECT_FALSE(fs::exists(dir / "GAMEMAPS.WL1.tmp"));
}
