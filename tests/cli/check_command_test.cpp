// `tessarand-cli check`: the shareware maps break no engine limit; a copy whose map 0 was given
// 401 more static objects through the core is reported and fails; a missing VSWAP leaves the
// textures unchecked.
#include "maps/map_files.h"
#include "support/cli_runner.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testdata::quoted;
using testdata::runCli;

TEST(CliCheck, SharewareMapsPassAndFourHundredOneMoreStaticsFail) {
    REQUIRE_GAME_DATA();
    if (!fs::exists(testdata::cliBinary()))
        GTEST_SKIP() << "tessarand-cli is not built";
    std::string text;
    EXPECT_EQ(runCli("check " + quoted(testdata::gameDataDir()), &text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(runCli("check " + quoted(testdata::gameDataDir()) + " --json", &text), 0);
    EXPECT_NE(text.find("\"maps\":10,\"textures_checked\":true,\"problems\":[]}"),
              std::string::npos)
        << text;

    // Map 0 holds 122 statics; 401 more on empty cells.
    testdata::TempDir copy;
    testdata::copyGameData(copy.path());
    const GameFilePath maps = GameFilePath::fromPath(copy / "GAMEMAPS.WL1");
    const GameFilePath maphead = GameFilePath::fromPath(copy / "MAPHEAD.WL1");
    MapSet set;
    RecordingPrompter prompter;
    ASSERT_TRUE(loadMapsHere(set, maps, maphead, MapFileOptions(), prompter));
    int added = 0;
    for (uint16_t& code : set.plane(0, 1))
        if (code == 0 && added < 401) {
            code = 23;
            ++added;
        }
    ASSERT_EQ(added, 401);
    ASSERT_TRUE(saveMapsHere(set, maps, maphead, MapFileOptions(), prompter));

    EXPECT_EQ(runCli("check " + quoted(copy.path()), &text), 1);
    EXPECT_EQ(text, "map 0: 523 static objects (limit 400)\n");
    EXPECT_EQ(runCli("check " + quoted(copy.path()) + " --json", &text), 1);
    EXPECT_NE(text.find("\"problems\":[{\"map\":0,\"kind\":\"statics\",\"count\":523,\"limit\":400,"
                        "\"text\":\"523 static objects (limit 400)\"}]"),
              std::string::npos)
        << text;

    // Without a VSWAP the counts are still checked, the textures not.
    fs::remove(copy / "VSWAP.WL1");
    EXPECT_EQ(runCli("check " + quoted(copy.path()), &text, /*withErrors*/ true), 1);
    EXPECT_NE(text.find("the wall textures are not checked"), std::string::npos) << text;
    EXPECT_NE(text.find("map 0: 523 static objects (limit 400)\n"), std::string::npos) << text;
}
