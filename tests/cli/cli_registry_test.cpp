// The checks every writing command makes before it writes, run in-process.
#include "cli_registry.h"
#include "common/file_io.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;

// An input file another program changed after the command read it stops every write, unless
// --force; one that did not change lets it through.
TEST(CliRegistry, AChangedInputStopsTheWriteUnlessForced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> meanwhile;
        bool force;
        bool written;
    } const cases[] = {
        {"unchanged", [](const fs::path&) {}, false, true},
        {"rewritten", [](const fs::path& file) { writeWholeFile(file, Bytes(9, 1)); }, false,
         false},
        {"touched",
         [](const fs::path& file) {
             fs::last_write_time(file, fs::last_write_time(file) + std::chrono::minutes(1));
         },
         false, false},
        {"removed", [](const fs::path& file) { fs::remove(file); }, false, false},
        {"rewritten, --force", [](const fs::path& file) { writeWholeFile(file, Bytes(9, 1)); },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testdata::TempDir game, out;
        const fs::path input = game / "VSWAP.WL6";
        ASSERT_TRUE(writeWholeFile(input, Bytes(5, 0)));
        CliContext context;
        context.inputFolder = game.path();
        context.rememberInput(input);
        if (c.force)
            context.options["force"] = "1";
        c.meanwhile(input);
        EXPECT_EQ(inputsUnchanged(context), c.written);
        EXPECT_EQ(writeOutputFile(context, out / "wall000.bmp", Bytes(3, 7)), c.written);
        EXPECT_EQ(fs::exists(out / "wall000.bmp"), c.written);
    }
}

// Outputs inside the game folder, or over a file that was read (even through a link), are
// refused; a folder beside it is not.
TEST(CliRegistry, NothingIsWrittenIntoTheGameFolderOrOverAnInput) {
    testdata::TempDir root;
    const fs::path game = root / "game";
    fs::create_directories(game / "sub");
    ASSERT_TRUE(writeWholeFile(game / "GAMEMAPS.WL6", Bytes(4, 0)));
    fs::create_symlink(game / "GAMEMAPS.WL6", root / "link.WL6");
    CliContext context;
    context.inputFolder = game;
    context.rememberInput(game / "GAMEMAPS.WL6");
    struct Case {
        fs::path path;
        bool refused;
    } const cases[] = {
        {game / "out.bmp", true},
        {game / "sub" / "out.bmp", true},
        {root / "game" / ".." / "game" / "x.wav", true},
        {root / "link.WL6", true},
        {root / "game-out" / "x.wav", false},
        {root / "out.bmp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusedAsInput(context, c.path), c.refused) << c.path;
    EXPECT_EQ(readWholeFile(game / "GAMEMAPS.WL6"), Bytes(4, 0));
}
