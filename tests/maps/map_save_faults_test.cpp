/*
 * Checks that map saves survive file system faults and that a many-map set keeps every offset
 * after compress-all. The fault test takes each safe-write step in turn and fails its 1st, 2nd,
 * 3rd... occurrence until a save no longer reaches the fault. Each failed save is checked for
 * untouched files, an unchanged set in memory and a message to the user. A save with no fault is
 * then run and checked for a backup and a reload. The second test grows the shareware set to 120
 * maps, saves it, runs the CLI's compress-all, and reads back the header size and the maps.
 */
#include "common/file_io.h"
#include "common/safe_write.h"
#include "maps/map_files.h"
#include "maps/maps_test_support.h"
#include "support/cli_runner.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Adds owner write to each copy because the copies may keep the game data's read-only permissions,
// and a save has to replace them.
void copySharewareMaps(const fs::path& to) {
    for (const char* name : {"GAMEMAPS.WL1", "MAPHEAD.WL1"}) {
        fs::copy_file(testdata::gameDataDir() / name, to / name);
        fs::permissions(to / name, fs::perms::owner_write, fs::perm_options::add);
    }
}

// Compares every one of the kMaxMaps offsets, not just those below mapCount, and only planes 0 and
// 1, so a change to the offset table anywhere counts as a difference.
bool sameSet(const MapSet& a, const MapSet& b) {
    if (a.mapCount() != b.mapCount() || a.carmack() != b.carmack())
        return false;
    for (int i = 0; i < kMaxMaps; ++i)
        if (a.offset(i) != b.offset(i))
            return false;
    for (int i = 0; i < a.mapCount(); ++i) {
        if (!(a.header(i) == b.header(i)))
            return false;
        for (int p = 0; p < 2; ++p)
            if (!std::ranges::equal(a.plane(i, p), b.plane(i, p)))
                return false;
    }
    return true;
}

} // namespace

// Every point where the file system can fail a map save: MAPHEAD and GAMEMAPS stay byte for
// byte, the set in memory keeps its offsets and plane positions (so it still counts as unsaved),
// the user is told, and the next save puts both files in place.
TEST(MapSaveFaults, EveryFailurePointKeepsTheOldFilesAndTheSetAndTheNextSaveWorks) {
    REQUIRE_GAME_DATA();
    // The loaded set is shared and cached; each attempt works on its own copy so that a failed
    // save cannot leak into the next attempt.
    auto original = mapstest::sharewareMaps();
    ASSERT_TRUE(original);
    const Bytes oldHead = *readWholeFile(testdata::gameDataDir() / "MAPHEAD.WL1");
    const Bytes oldData = *readWholeFile(testdata::gameDataDir() / "GAMEMAPS.WL1");
    MapFileOptions options;
    options.carmackCompress = CarmackCompress::Disable; // quick, and the offsets all change
    options.carmackExpand = CarmackExpand::Disable;
    for (SafeWriteStep step : {SafeWriteStep::Create, SafeWriteStep::Write, SafeWriteStep::Flush,
                               SafeWriteStep::Rename}) {
        int fired = 0;
        // nth picks which occurrence of the step fails; if the save makes two Create calls, nth 1
        // and 2 fire and nth 3 is never reached, which ends the loop.
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE("step " + std::to_string(int(step)) + " #" + std::to_string(nth));
            testdata::TempDir dir;
            copySharewareMaps(dir.path());
            MapSet maps = *original;
            RecordingPrompter prompter;
            bool saved = false;
            bool reached = false;
            {
                // The fault lives only in this block, so the retry below runs with no fault.
                ScopedSafeWriteFault fault(step, nth);
                saved = saveMapsHere(maps, mapstest::sharewareMapsPath(dir.path()), std::nullopt,
                                     options, prompter);
                reached = fault.fired();
            }
            // A fault that never fired means the save ran all its occurrences of this step, so it
            // has to have succeeded.
            if (!reached) {
                EXPECT_TRUE(saved);
                break;
            }
            ++fired;
            EXPECT_FALSE(saved);
            EXPECT_FALSE(prompter.empty());
            EXPECT_EQ(readWholeFile(dir / "MAPHEAD.WL1"), oldHead);
            EXPECT_EQ(readWholeFile(dir / "GAMEMAPS.WL1"), oldData);
            EXPECT_TRUE(sameSet(maps, *original));

            // The retry reuses the same set and prompter and must now succeed, even though the
            // failed attempt already told the user something.
            ASSERT_TRUE(saveMapsHere(maps, mapstest::sharewareMapsPath(dir.path()), std::nullopt,
                                     options, prompter));
            // The backup equals the old MAPHEAD, so the retry replaced the untouched original and
            // not a half-written file.
            EXPECT_EQ(readWholeFile(dir / "MAPHEAD.WL1.bak"), oldHead);
            MapSet reloaded;
            ASSERT_TRUE(loadMapsHere(reloaded, mapstest::sharewareMapsPath(dir.path()),
                                     std::nullopt, options, prompter));
            // Compared as RLEW streams rather than with sameSet, because the successful save moved
            // the offsets.
            EXPECT_TRUE(mapstest::rlewStreams(reloaded) == mapstest::rlewStreams(*original));
        }
        // Each step has to be failed at least twice, so the loop covers more than the first
        // occurrence.
        EXPECT_GE(fired, 2) << int(step);
    }
}

// What the game reads of MAPHEAD is a fixed table; a set of 120 maps keeps all 120.
TEST(MapSaveFaults, CompressAllOfManyMapsKeepsEveryOffset) {
    REQUIRE_GAME_DATA();
    if (!fs::exists(testdata::cliBinary()))
        GTEST_SKIP() << "tessarand-cli is not built";
    auto original = mapstest::sharewareMaps();
    ASSERT_TRUE(original);
    MapSet many = *original;
    // Appends maps at the end until there are 120.
    while (many.mapCount() < 120)
        ASSERT_TRUE(many.insertMap(many.mapCount()));
    // Gives maps 10 to 119 a word that differs between them (word i of plane 0 set to i), so each
    // map's streams are distinct.
    for (int i = 10; i < 120; ++i)
        many.plane(i, 0)[size_t(i)] = uint16_t(i);
    testdata::TempDir in, out;
    RecordingPrompter prompter;
    ASSERT_TRUE(saveMapsHere(many, mapstest::sharewareMapsPath(in.path()), std::nullopt,
                             MapFileOptions(), prompter));
    // runCli returns the process exit code, and 0 means success.
    ASSERT_EQ(testdata::runCli("compress-all " + testdata::quoted(in.path()) + " " +
                               testdata::quoted(out.path())),
              0);
    const Bytes head = *readWholeFile(out / "MAPHEAD.WL1");
    // A 2-byte lead followed by one 4-byte offset per map: 2 + 4 × 120 = 482 bytes.
    ASSERT_EQ(head.size(), 2u + 4 * 120);
    MapSet reloaded;
    ASSERT_TRUE(loadMapsHere(reloaded, mapstest::sharewareMapsPath(out.path()), std::nullopt,
                             MapFileOptions(), prompter));
    EXPECT_EQ(reloaded.mapCount(), 120);
    EXPECT_TRUE(mapstest::rlewStreams(reloaded) == mapstest::rlewStreams(many));
}
