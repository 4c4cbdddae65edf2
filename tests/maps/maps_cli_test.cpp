/*
 * Runs the built CLI as a separate process on the shareware data and checks exit codes, output and
 * the files it writes. The first test exports the maps once, then for each of three option sets
 * runs compress-all, exports the result again and compares every exported map byte for byte. The
 * second test writes map files that cannot be read and checks that info, export and compress-all
 * fail with code 1 and leave no output. It also checks that one option value fails with code 2.
 * Both tests skip when the CLI binary has not been built.
 */
#include "common/file_io.h"
#include "support/cli_runner.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using testdata::cliBinary;
using testdata::quoted;
using testdata::runCli;

// Sorted so that comparisons do not depend on the order the directory is listed in.
std::vector<std::string> mapFileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(MapsCli, CompressAllThenExportGivesTheSameMapFiles) {
    REQUIRE_GAME_DATA();
    if (!fs::exists(cliBinary()))
        GTEST_SKIP() << "build tessarand-cli to run this test (" << cliBinary() << ")";
    testdata::TempDir dir;
    const fs::path data = testdata::gameDataDir();

    std::string info;
    ASSERT_EQ(runCli("info " + quoted(data) + " --json", &info), 0);
    // A plain substring search, so it relies on the JSON having no space after the colon.
    EXPECT_NE(info.find("\"maps\":10"), std::string::npos) << info;

    ASSERT_EQ(runCli("export " + quoted(data) + " " + quoted(dir / "original") + " --kinds maps"),
              0);
    // These names are the reference for each later re-export.
    const std::vector<std::string> names = mapFileNames(dir / "original" / "maps");
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "map000.MAP");
    EXPECT_EQ(names.back(), "map009.MAP");
    EXPECT_EQ(fs::file_size(dir / "original" / "maps" / "map009.MAP"), 16418u);

    // The empty set runs compress-all with the CLI's defaults.
    const std::vector<std::string> optionSets = {
        "",
        "--carmack-compress as-loaded --carmack-mode compatible",
        "--carmack-compress enable --carmack-mode best",
    };
    for (size_t k = 0; k < optionSets.size(); ++k) {
        const fs::path out = dir / ("out" + std::to_string(k));
        const fs::path again = dir / ("again" + std::to_string(k));
        ASSERT_EQ(runCli("compress-all " + quoted(data) + " " + quoted(out) + " " + optionSets[k]),
                  0)
            << optionSets[k];
        // 402 = 2 + 4 × 100, so with 10 maps the header still holds room for 100 offsets.
        EXPECT_EQ(fs::file_size(out / "MAPHEAD.WL1"), 402u); // as the game's own file
        ASSERT_EQ(runCli("export " + quoted(out) + " " + quoted(again) + " --kinds maps"), 0);
        // Equal name lists mean no map was lost or added before the byte comparison below.
        ASSERT_EQ(mapFileNames(again / "maps"), names) << optionSets[k];
        for (const std::string& name : names)
            EXPECT_EQ(readWholeFile(again / "maps" / name),
                      readWholeFile(dir / "original" / "maps" / name))
                << optionSets[k] << " " << name;
    }
    // Best result never makes the file bigger than compatible.
    EXPECT_LE(fs::file_size(dir / "out2" / "GAMEMAPS.WL1"),
              fs::file_size(dir / "out1" / "GAMEMAPS.WL1"));
}

// A GAMEMAPS of filler bytes and a MAPHEAD of only two bytes: the header holds no offsets, so it
// points to no maps.
TEST(MapsCli, UnreadableMapsFailWithoutACount) {
    if (!fs::exists(cliBinary()))
        GTEST_SKIP() << "build tessarand-cli to run this test (" << cliBinary() << ")";
    testdata::TempDir dir, outside;
    ASSERT_TRUE(writeWholeFile(dir / "GAMEMAPS.WL6", Bytes(100, 0x33)));
    ASSERT_TRUE(writeWholeFile(dir / "MAPHEAD.WL6", Bytes{0xCD, 0xAB}));
    std::string info;
    // Unreadable data: the count is left out and the exit code tells.
    EXPECT_EQ(runCli("info " + quoted(dir.path()) + " --json", &info), 1);
    // The JSON may still be printed, but without a map count.
    EXPECT_EQ(info.find("\"maps\""), std::string::npos) << info;
    EXPECT_EQ(
        runCli("export " + quoted(dir.path()) + " " + quoted(outside / "x") + " --kinds maps"), 1);
    // This call also fills errors, where the message is searched for.
    std::string errors;
    EXPECT_EQ(
        runCli("compress-all " + quoted(dir.path()) + " " + quoted(outside / "y"), &errors, true),
        1);
    EXPECT_NE(errors.find("Tessarand: The map header does not point to any maps!"),
              std::string::npos)
        << errors;
    // The failed compress-all must not leave a GAMEMAPS in the output folder.
    EXPECT_FALSE(fs::exists(outside / "y" / "GAMEMAPS.WL6"));
    // The mode value "fastest" is answered with exit code 2, which differs from the 1 given for
    // unreadable data.
    EXPECT_EQ(runCli("compress-all " + quoted(dir.path()) + " " + quoted(outside / "z") +
                     " --carmack-mode fastest"),
              2);
}
