// tessarand-cli render-view as a user runs it: the picture it writes and the mistakes it
// refuses.
#include "common/file_io.h"
#include "support/cli_runner.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

using testdata::quoted;
using testdata::runCli;

namespace {

// PNG stores its lengths and sizes most significant byte first.
uint32_t bigEndian32(const Bytes& bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
           uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

} // namespace

TEST(RenderViewCli, WritesTheFrameAsAnIndexedPngOfTheWholeView) {
    REQUIRE_GAME_DATA();
    testdata::TempDir out;
    const std::string data = quoted(testdata::gameDataDir());
    const char* const options[] = {
        "",
        " --x 29.5 --y 57.5 --angle 90 --floor-ceiling single --difficulty 1 --floor-symbols",
        " --floor-ceiling colours --hover-cell 32,57",
    };
    // The first run uses defaults. The others add position, floor and ceiling, difficulty and
    // hover options, and each must still give the same 600 x 375 indexed picture.
    for (const char* extra : options) {
        const std::filesystem::path png = out / "view.png";
        std::string said;
        ASSERT_EQ(runCli("render-view " + data + " 0 " + quoted(png) + extra, &said, true), 0)
            << extra << ": " << said;
        std::optional<Bytes> bytes = readWholeFile(png);
        // At least the 8-byte signature, the 25-byte header chunk and a 780-byte palette chunk
        // (256 * 3 + 12).
        ASSERT_TRUE(bytes && bytes->size() > 8 + 25 + 780) << extra;
        // The header chunk: 600 x 375, 8 bits, colour type 3 (palette).
        EXPECT_EQ(std::string(bytes->begin() + 12, bytes->begin() + 16), "IHDR");
        // The header chunk's data starts at 16: width, height, bit depth at 24 and colour type at
        // 25.
        EXPECT_EQ(bigEndian32(*bytes, 16), 600u);
        EXPECT_EQ(bigEndian32(*bytes, 20), 375u);
        EXPECT_EQ((*bytes)[24], 8);
        EXPECT_EQ((*bytes)[25], 3);
        // Palette entry 25 (the background) of the Wolfenstein 3D palette: 112, 112, 112.
        EXPECT_EQ(std::string(bytes->begin() + 37, bytes->begin() + 41), "PLTE");
        EXPECT_EQ((*bytes)[41 + 75], 112);
        // Removing the file lets each run prove it wrote its own picture.
        std::filesystem::remove(png);
    }
}

// Bad arguments exit with 2. Data that cannot be drawn exits with 1. Neither must leave a picture
// behind.
TEST(RenderViewCli, RefusesWhatItCannotDraw) {
    REQUIRE_GAME_DATA();
    testdata::TempDir out;
    const std::string data = quoted(testdata::gameDataDir());
    const std::string png = quoted(out / "view.png");
    struct Case {
        std::string arguments;
        int exitCode;
        std::string said;
    } const cases[] = {
        {"0 " + png + " --floor-ceiling mirrors", 2, "--floor-ceiling must be"},
        {"0 " + png + " --difficulty 5", 2, "--difficulty must be"},
        {"0 " + png + " --x 10", 2, "--x and --y go together"},
        {"0 " + png + " --x ten --y 3", 2, "cell coordinates"},
        {"0 " + png + " --angle 12.5", 2, "whole degrees"},
        {"0 " + png + " --hover-cell 64,2", 2, "--hover-cell must be"},
        {"0 " + png + " --zoom 2", 2, "unknown option --zoom"},
        {"10 " + png, 2, "there is no map 10"},
        {"x " + png, 2, "INDEX must be"},
        {"0 " + png + " --floor-ceiling plane", 1, "You need to activate the 3rd plane"},
    };
    for (const Case& c : cases) {
        std::string said;
        EXPECT_EQ(runCli("render-view " + data + " " + c.arguments, &said, true), c.exitCode)
            << c.arguments;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.arguments << ": " << said;
        // Each refusal is checked to leave no file behind.
        EXPECT_FALSE(std::filesystem::exists(out / "view.png")) << c.arguments;
    }
}
