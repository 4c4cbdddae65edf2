// The command line as a user meets it when things go wrong: bad options, outputs that would
// overwrite the game, damaged inputs, and a run killed at any moment.
#include "common/file_io.h"
#include "support/cli_runner.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using testdata::quoted;
using testdata::runCli;

namespace {

bool haveCli() {
    return fs::exists(testdata::cliBinary());
}

std::map<std::string, Bytes> filesIn(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = *readWholeFile(entry.path());
    return files;
}

void copyShareware(const fs::path& to) {
    for (const auto& entry : fs::directory_iterator(testdata::gameDataDir()))
        if (entry.path().extension() == ".WL1") {
            fs::copy_file(entry.path(), to / entry.path().filename());
            fs::permissions(to / entry.path().filename(), fs::perms::owner_write,
                            fs::perm_options::add);
        }
}

} // namespace

TEST(CliSafety, UsageErrorsNameWhatIsWrongAndHelpGoesToStandardOutput) {
    REQUIRE_GAME_DATA();
    if (!haveCli())
        GTEST_SKIP() << "tessarand-cli is not built";
    testdata::TempDir out;
    const std::string data = quoted(testdata::gameDataDir());
    struct Case {
        std::string arguments;
        int exitCode;
        std::string said;
    } const cases[] = {
        {"info " + data + " --bogus 1", 2, "unknown option --bogus"},
        {"info " + data + " --ext XYZ", 2, "unknown extension --ext XYZ"},
        {"export " + data + " " + quoted(out / "x") + " --kinds bogus", 2, "unknown kind: bogus"},
        {"compress-all " + data + " " + quoted(out / "y") + " --sprite-compression best", 2,
         "bad value for --sprite-compression: best"},
        {"info " + data + " --ext", 2, "missing value for --ext"},
        {"info " + data + " --settings " + quoted(out / "none.ini"), 1, "Cannot Open"},
    };
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(runCli(c.arguments, &text, true), c.exitCode) << c.arguments;
        EXPECT_NE(text.find(c.said), std::string::npos) << c.arguments << "\n" << text;
    }
    EXPECT_FALSE(fs::exists(out / "x"));
    EXPECT_FALSE(fs::exists(out / "y"));
    std::string help;
    EXPECT_EQ(runCli("--help", &help), 0); // standard output only
    EXPECT_NE(help.find("usage:"), std::string::npos);
    EXPECT_NE(help.find("render-song"), std::string::npos);
}

TEST(CliSafety, NothingIsWrittenIntoTheGameFolderOrOverAFileItReads) {
    REQUIRE_GAME_DATA();
    if (!haveCli())
        GTEST_SKIP() << "tessarand-cli is not built";
    testdata::TempDir game;
    copyShareware(game.path());
    const std::map<std::string, Bytes> before = filesIn(game.path());
    const std::string folder = quoted(game.path());
    for (const std::string& arguments :
         {"render-song " + folder + " 0 " + quoted(game / "VSWAP.WL1"),
          "render-song " + folder + " 0 " + quoted(game / "song.wav"),
          "export " + folder + " " + quoted(game / "out") + " --kinds maps",
          "export " + folder + " " + folder + " --kinds maps",
          "compress-all " + folder + " " + quoted(game / "." / "sub" / "..")}) {
        std::string text;
        EXPECT_EQ(runCli(arguments, &text, true), 1) << arguments;
        EXPECT_NE(text.find("is never written into"), std::string::npos) << text;
    }
    EXPECT_EQ(filesIn(game.path()), before);
    EXPECT_FALSE(fs::exists(game / "out"));
}

// The editor's Tessarand.ini beside the program does not change what the command line writes;
// --settings does.
TEST(CliSafety, OnlyTheSettingsGivenOnTheCommandLineCount) {
    REQUIRE_GAME_DATA();
    if (!haveCli())
        GTEST_SKIP() << "tessarand-cli is not built";
    testdata::TempDir program, plain, beside, given;
    fs::copy_file(testdata::cliBinary(), program / "tessarand-cli");
    const Bytes ini = {'[', 'C', 'o', 'm', 'p', 'r', 'e', 's', 's', 'i', 'o', 'n', ']', '\n'};
    std::string text(ini.begin(), ini.end());
    text += "CarmarckCompress=2\n"; // write GAMEMAPS without Carmack compression
    ASSERT_TRUE(writeWholeFile(program / "Tessarand.ini", Bytes(text.begin(), text.end())));
    const std::string data = quoted(testdata::gameDataDir());
    ASSERT_EQ(runCli("compress-all " + data + " " + quoted(plain.path()) + " --kinds x", nullptr),
              2); // compress-all takes no --kinds
    ASSERT_EQ(runCli("compress-all " + data + " " + quoted(plain.path())), 0);
    ASSERT_EQ(std::system((quoted(program / "tessarand-cli") + " compress-all " + data + " " +
                           quoted(beside.path()) + " >/dev/null 2>&1")
                              .c_str()),
              0);
    EXPECT_EQ(readWholeFile(beside / "GAMEMAPS.WL1"), readWholeFile(plain / "GAMEMAPS.WL1"));
    ASSERT_EQ(runCli("compress-all " + data + " " + quoted(given.path()) + " --settings " +
                     quoted(program / "Tessarand.ini")),
              0);
    EXPECT_GT(fs::file_size(given / "GAMEMAPS.WL1"), fs::file_size(plain / "GAMEMAPS.WL1"));
}

// A load that could not read everything its tables promise fails the command and its kind is
// not written, so a second run can never replace a good file with a broken one.
TEST(CliSafety, CutFilesFailTheRunAndAreNotWritten) {
    REQUIRE_GAME_DATA();
    if (!haveCli())
        GTEST_SKIP() << "tessarand-cli is not built";
    struct Case {
        const char* file;
        size_t keep;
        const char* command;
        const char* notWritten;
    } const cases[] = {
        {"GAMEMAPS.WL1", 9000, "compress-all", "GAMEMAPS.WL1"},
        {"VSWAP.WL1", 600000, "compress-all", "VSWAP.WL1"},
        {"VGAGRAPH.WL1", 200000, "compress-all", "VGAGRAPH.WL1"},
        {"AUDIOT.WL1", 20000, "info", nullptr},
    };
    for (const Case& c : cases) {
        testdata::TempDir game, out;
        copyShareware(game.path());
        Bytes cut = *readWholeFile(game / c.file);
        cut.resize(c.keep);
        ASSERT_TRUE(writeWholeFile(game / c.file, cut));
        std::string text;
        EXPECT_EQ(runCli(std::string(c.command) + " " + quoted(game.path()) + " " +
                             (c.notWritten ? quoted(out.path()) : std::string()),
                         &text, true),
                  1)
            << c.file << "\n"
            << text;
        if (c.notWritten)
            EXPECT_FALSE(fs::exists(out / c.notWritten)) << c.file;
    }
}

// compress-all killed at many moments of its run: every name in OUTDIR holds either the file
// that was there before or the whole new one.
TEST(CliSafety, KilledCompressAllLeavesEveryFileWholeOldOrWholeNew) {
    REQUIRE_GAME_DATA();
    if (!haveCli())
        GTEST_SKIP() << "tessarand-cli is not built";
    const std::string data = quoted(testdata::gameDataDir());
    testdata::TempDir oldDir, newDir;
    ASSERT_EQ(runCli("compress-all " + data + " " + quoted(oldDir.path()) +
                     " --carmack-compress disable --sprite-compression none"),
              0);
    // The game's own VGAGRAPH and VGAHEAD stand for the old ones: what compress-all writes of
    // them differs only from those.
    for (const char* name : {"VGAGRAPH.WL1", "VGAHEAD.WL1"})
        fs::copy_file(testdata::gameDataDir() / name, oldDir / name,
                      fs::copy_options::overwrite_existing);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runCli("compress-all " + data + " " + quoted(newDir.path())), 0);
    const auto runTime = std::chrono::steady_clock::now() - start;
    const std::map<std::string, Bytes> oldFiles = filesIn(oldDir.path());
    const std::map<std::string, Bytes> newFiles = filesIn(newDir.path());
    ASSERT_EQ(oldFiles.size(), 6u);
    int differing = 0;
    for (const auto& [name, bytes] : newFiles)
        differing += oldFiles.at(name) != bytes;
    ASSERT_GE(differing, 5); // all but VGADICT, which no save changes

    constexpr int kPoints = 24;
    int killed = 0;
    std::set<int> newCounts;
    for (int point = 0; point < kPoints; ++point) {
        testdata::TempDir out;
        for (const auto& [name, bytes] : oldFiles)
            ASSERT_TRUE(writeWholeFile(out / name, bytes));
        for (const auto& [name, bytes] : oldFiles)
            fs::remove(out / (name + ".bak"));
        const std::string binary = testdata::cliBinary().string();
        const std::string folder = testdata::gameDataDir().string();
        const std::string target = out.path().string();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            freopen("/dev/null", "w", stderr);
            execl(binary.c_str(), binary.c_str(), "compress-all", folder.c_str(), target.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(runTime * (point + 1) / (kPoints + 2));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        killed += WIFSIGNALED(status);
        int newOnes = 0;
        for (const auto& [name, bytes] : newFiles) {
            const std::optional<Bytes> now = readWholeFile(out / name);
            ASSERT_TRUE(now) << name << " at point " << point;
            const bool isNew = *now == bytes;
            EXPECT_TRUE(isNew || *now == oldFiles.at(name)) << name << " at point " << point;
            newOnes += isNew;
        }
        newCounts.insert(newOnes);
    }
    EXPECT_GT(killed, kPoints / 2);
    EXPECT_GE(newCounts.size(), 2u); // the kills met the run at different steps
}
