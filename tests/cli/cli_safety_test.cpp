// The command line as a user meets it when things go wrong: bad options, outputs that would
// overwrite the game, damaged inputs, and a run killed at any moment.
#include "common/file_io.h"
#include "support/cli_runner.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <set>
#include <sys/ptrace.h>
#include <sys/syscall.h>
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
        if (c.notWritten) {
            EXPECT_FALSE(fs::exists(out / c.notWritten)) << c.file;
        }
    }
}

namespace {

// The system calls by which a run changes files: creating, writing, flushing, linking, renaming
// and removing them.
bool changesFiles(const __ptrace_syscall_info& call) {
    if (call.op != PTRACE_SYSCALL_INFO_ENTRY)
        return false;
    switch (call.entry.nr) {
    case SYS_openat:
        return (call.entry.args[2] & O_CREAT) != 0;
    case SYS_write:
    case SYS_pwrite64:
    case SYS_fsync:
    case SYS_fdatasync:
    case SYS_rename:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_link:
    case SYS_linkat:
    case SYS_unlink:
    case SYS_unlinkat:
        return true;
    default:
        return false;
    }
}

enum class RunEnd { Killed, Finished, Failed, NoTracing };

// Runs the program and kills it with SIGKILL as it enters its step-th call that changes a file;
// Finished when it ended before that.
RunEnd runUntilStep(const std::vector<std::string>& arguments, int step) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return RunEnd::Failed;
    if (child == 0) {
        freopen("/dev/null", "w", stderr);
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(126);
        raise(SIGSTOP);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status))
        return RunEnd::NoTracing;
    ptrace(PTRACE_SETOPTIONS, child, nullptr,
           PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
    int seen = 0;
    int signal = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, signal) != 0)
            return RunEnd::Failed;
        signal = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status))
            return WEXITSTATUS(status) == 0 ? RunEnd::Finished : RunEnd::Failed;
        if (WIFSIGNALED(status) || !WIFSTOPPED(status))
            return RunEnd::Failed;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info call{};
            ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call);
            if (changesFiles(call) && ++seen == step) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return WIFSIGNALED(status) ? RunEnd::Killed : RunEnd::Failed;
            }
        } else if (WSTOPSIG(status) != SIGTRAP) {
            signal = WSTOPSIG(status); // the program's own signals go through
        }
    }
}

} // namespace

// compress-all killed as it enters each of the calls by which it changes a file, one run per
// call until a run ends by itself: every name in OUTDIR holds either the file that was there
// before or the whole new one.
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
    ASSERT_EQ(runCli("compress-all " + data + " " + quoted(newDir.path())), 0);
    const std::map<std::string, Bytes> oldFiles = filesIn(oldDir.path());
    const std::map<std::string, Bytes> newFiles = filesIn(newDir.path());
    ASSERT_EQ(oldFiles.size(), 6u);
    int differing = 0;
    for (const auto& [name, bytes] : newFiles)
        differing += oldFiles.at(name) != bytes;
    ASSERT_GE(differing, 5); // all but VGADICT, which no save changes

    int killed = 0, killedWithTmp = 0;
    std::set<int> newCounts;
    for (int step = 1; step < 1000; ++step) {
        testdata::TempDir out;
        for (const auto& [name, bytes] : oldFiles)
            ASSERT_TRUE(writeWholeFile(out / name, bytes));
        for (const auto& [name, bytes] : oldFiles)
            fs::remove(out / (name + ".bak"));
        const RunEnd end = runUntilStep({testdata::cliBinary().string(), "compress-all",
                                         testdata::gameDataDir().string(), out.path().string()},
                                        step);
        if (end == RunEnd::NoTracing)
            GTEST_SKIP() << "this system does not let a test trace its child";
        ASSERT_NE(end, RunEnd::Failed) << "step " << step;
        int newOnes = 0;
        for (const auto& [name, bytes] : newFiles) {
            const std::optional<Bytes> now = readWholeFile(out / name);
            ASSERT_TRUE(now) << name << " at step " << step;
            const bool isNew = *now == bytes;
            EXPECT_TRUE(isNew || *now == oldFiles.at(name)) << name << " at step " << step;
            newOnes += isNew;
        }
        newCounts.insert(newOnes);
        if (end == RunEnd::Finished) {
            EXPECT_EQ(newOnes, 6);
            break;
        }
        ++killed;
        for (const auto& entry : fs::directory_iterator(out.path()))
            if (entry.path().extension() == ".tmp") {
                ++killedWithTmp;
                break;
            }
    }
    // The kills met the run all along: while ".tmp" files were written and between the
    // replacement of one file and the next.
    EXPECT_GE(killed, 30);
    EXPECT_GE(killedWithTmp, 20);
    EXPECT_EQ(newCounts.size(), size_t(differing + 1)); // 0 .. every changed file new
}
