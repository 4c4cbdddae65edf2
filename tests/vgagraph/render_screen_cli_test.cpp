// tessarand-cli render-screen when it is asked for something it cannot do.
#include "support/cli_runner.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testdata::quoted;
using testdata::runCli;

// Each case must end with its exit code: 2 for bad arguments, and 1 for a folder without VGAGRAPH
// or an output naming the game's own file. Each must also leave no PNG behind. The last call
// proves the same output path works for a valid screen.
TEST(RenderScreenCli, RefusesBadIndexesFoldersAndOutputsAndWritesNothing) {
    REQUIRE_GAME_DATA();
    if (!fs::exists(testdata::cliBinary()))
        GTEST_SKIP() << "tessarand-cli is not built";
    testdata::TempDir out;
    testdata::TempDir empty;
    const std::string data = quoted(testdata::gameDataDir());
    const fs::path png = out / "screen.png";
    struct Case {
        std::string arguments;
        int exitCode;
        std::string said;
    } const cases[] = {
        {data + " 2 " + quoted(png), 2, "there is no screen 2 (screens 0 to 1)"},
        {data + " -1 " + quoted(png), 2, "INDEX must be a screen number from 0"},
        {data + " one " + quoted(png), 2, "INDEX must be a screen number from 0"},
        {data + " 0", 2, "render-screen takes FOLDER, INDEX and OUT.png"},
        {data + " 0 " + quoted(png) + " --blink", 2, "unknown option --blink"},
        {quoted(empty.path()) + " 0 " + quoted(png), 1, "no VGAGRAPH"},
        {data + " 0 " + quoted(testdata::gameDataDir() / "VGAGRAPH.WL1"), 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string said;
        EXPECT_EQ(runCli("render-screen " + c.arguments, &said, true), c.exitCode);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // Checked after every case and never removed in between, so a file written by any refused
        // call is caught.
        EXPECT_FALSE(fs::exists(png));
    }
    // Screen 1 is the highest index, as the first case's message says.
    ASSERT_EQ(runCli("render-screen " + data + " 1 " + quoted(png)), 0);
    EXPECT_TRUE(fs::exists(png));
}
