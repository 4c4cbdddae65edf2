// boxrunner run as a user runs it: in a folder of its own, with a PATH of the test's choosing and
// a stand-in for DOSBox.

#include "support/test_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Notes how it was started in "started", then waits for "release" (at most about 10 s) before
// writing "finished": while it waits, boxrunner has to be gone already.
constexpr const char* kFakeDosBox = "#!/bin/sh\n"
                                    "PATH=/usr/bin:/bin\n"
                                    "echo \"$0\" > started\n"
                                    "i=0\n"
                                    "while [ ! -e release ] && [ $i -lt 200 ]; do\n"
                                    "    sleep 0.05; i=$((i + 1))\n"
                                    "done\n"
                                    "echo done > finished\n";

// Fake is the waiting shell script, executable by owner and group. FakeNotExecutable is the same
// script with read and write bits only. NotAProgram is a few bytes that are not a script but still
// get execute bits. Folder is a directory.
enum class Kind { Fake, FakeNotExecutable, NotAProgram, Folder };

struct Entry {
    std::string path; // relative to the folder boxrunner starts in
    Kind kind;
};

// Parent folders are created first, so entries such as "b/dosbox.exe" work in an empty root. A
// Folder entry ends there; any other entry gets its content and then its permission bits.
void make(const fs::path& root, const Entry& entry) {
    const fs::path path = root / entry.path;
    fs::create_directories(path.parent_path());
    if (entry.kind == Kind::Folder) {
        fs::create_directories(path);
        return;
    }
    // The temporary stream is flushed and closed at the end of this statement, before the
    // permissions change.
    std::ofstream(path, std::ios::binary)
        << (entry.kind == Kind::NotAProgram ? std::string("\x01\x02 no program\n") : kFakeDosBox);
    // fs::permissions replaces all bits by default, so NotAProgram ends up executable even though
    // it holds no script.
    fs::permissions(path,
                    entry.kind == Kind::FakeNotExecutable
                        ? fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                        : fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// A missing file gives an empty string. The tests rely on this to snapshot "dosbox" when the case
// creates none.
std::string text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

// Checks every 20 ms for up to 5 s. The file must also be non-empty, because the script's
// redirection creates the file before echo writes into it.
bool waitFor(const fs::path& path) {
    for (auto waited = 0ms; waited < 5s; waited += 20ms) {
        if (fs::exists(path) && !text(path).empty())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// exitCode stays -1 when the child was killed or ended by a signal, because only a normal exit
// sets it.
struct Outcome {
    bool endedInTime = false;
    int exitCode = -1;
    std::string printed;
};

// Runs boxrunner in `folder` with PATH set to `path`; gives it 5 s to end.
Outcome runBoxrunner(const fs::path& folder, const std::string& path, const fs::path& outputFile) {
    Outcome run;
    const pid_t child = fork();
    // Only the child runs this block. The output file is opened before chdir, so a relative
    // outputFile is resolved from the test's own folder.
    if (child == 0) {
        const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Exit codes 120 and 121 tell a failed setup apart from a failed exec.
        if (output < 0 || chdir(folder.c_str()) != 0)
            _exit(120);
        // stdout and stderr share the file, so "printed" catches anything boxrunner writes to
        // either.
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        // PATH changes only in the child; the test process keeps its own.
        setenv("PATH", path.c_str(), 1);
        // boxrunner gets no arguments beyond argv[0] and inherits the edited environment.
        execl(BOXRUNNER_PATH, "boxrunner", static_cast<char*>(nullptr));
        _exit(121);
    }
    int status = 0;
    // WNOHANG lets the loop give up after 5 s instead of blocking on a boxrunner that waits for
    // DOSBox.
    for (auto waited = 0ms; waited < 5s; waited += 10ms) {
        if (waitpid(child, &status, WNOHANG) == child) {
            run.endedInTime = true;
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    // The blocking waitpid after SIGKILL reaps the child, so no zombie remains and status is
    // filled in.
    if (!run.endedInTime) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    // This read runs only after the child has ended, so everything it wrote is already in the
    // file.
    run.printed = text(outputFile);
    return run;
}

} // namespace

TEST(Boxrunner, StartsTheFirstDosBoxFoundWithoutWaitingAndPrintsNothing) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::string path; // "@" stands for the folder boxrunner starts in, as an absolute path
        std::string startedAs;
    } const cases[] = {
        {"dosbox in the folder", {{"dosbox", Kind::Fake}}, "", "./dosbox"},
        {"dosbox.exe when there is no dosbox", {{"dosbox.exe", Kind::Fake}}, "", "./dosbox.exe"},
        {"the folder before PATH",
         {{"dosbox", Kind::Fake}, {"bin/dosbox", Kind::Fake}},
         "@/bin",
         "./dosbox"},
        {"through PATH past empty, missing and relative entries",
         {{"bin/dosbox", Kind::Fake}},
         "::/nonexistent/folder:missing:@/bin",
         "@/bin/dosbox"},
        {"a relative PATH entry from the current folder",
         {{"tools/dosbox", Kind::Fake}},
         "/nonexistent:tools",
         "tools/dosbox"},
        {"past a dosbox that is not executable and a folder named dosbox",
         {{"dosbox", Kind::FakeNotExecutable},
          {"a/dosbox", Kind::Folder},
          {"b/dosbox.exe", Kind::Fake}},
         "@/a:@/b",
         "@/b/dosbox.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The output file lives in a separate scratch folder, so it never appears among the files
        // boxrunner searches.
        testdata::TempDir folder, scratch;
        for (const Entry& entry : c.entries)
            make(folder.path(), entry);
        const std::string root = folder.path().string();
        std::string path = c.path, startedAs = c.startedAs;
        // Every "@" in both strings becomes the absolute root, e.g. "@/a:@/b" turns into
        // "<root>/a:<root>/b".
        for (std::string* s : {&path, &startedAs})
            for (size_t at; (at = s->find('@')) != std::string::npos;)
                s->replace(at, 1, root);
        // This snapshot lets the test check that boxrunner leaves the dosbox file unchanged.
        const std::string before = text(folder / "dosbox");

        const Outcome run = runBoxrunner(folder.path(), path, scratch / "printed");
        // The script is still waiting for "release" at this point, so boxrunner ending in time
        // shows it did not wait for DOSBox.
        ASSERT_TRUE(run.endedInTime) << "boxrunner waited for DOSBox";
        // An exit code above 32 means a start; the failure test expects 32 or less.
        EXPECT_GT(run.exitCode, 32);
        EXPECT_EQ(run.printed, "");
        ASSERT_TRUE(waitFor(folder / "started")) << "DOSBox was not started";
        // The script writes its $0, which is the path exactly as it was executed, so relative
        // entries show up as "./dosbox" or "tools/dosbox".
        EXPECT_EQ(text(folder / "started"), startedAs + "\n");
        EXPECT_FALSE(fs::exists(folder / "finished"));
        EXPECT_EQ(text(folder / "dosbox"), before);

        // Creating "release" lets the script's loop end within about 50 ms and write "finished"
        // before the next case begins.
        std::ofstream(folder / "release") << "go";
        EXPECT_TRUE(waitFor(folder / "finished"));
    }
}

TEST(Boxrunner, WithoutAStartableDosBoxEndsAtOnceWithASmallCode) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::string path;
        // This is the exact code expected. The last case expects 11 even though bin/dosbox would
        // start, so boxrunner stops at the first executable candidate it finds.
        int code;
    } const cases[] = {
        {"nothing anywhere", {}, "::/nonexistent/folder:relative/missing", 2},
        {"an empty PATH", {}, "", 2},
        {"only a dosbox that is not executable", {{"dosbox", Kind::FakeNotExecutable}}, "", 5},
        {"a folder named dosbox", {{"dosbox", Kind::Folder}}, "", 5},
        {"an executable dosbox that is no program",
         {{"dosbox", Kind::NotAProgram}, {"bin/dosbox", Kind::Fake}},
         "bin",
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testdata::TempDir folder, scratch;
        for (const Entry& entry : c.entries)
            make(folder.path(), entry);
        const std::string before = text(folder / "dosbox");

        const Outcome run = runBoxrunner(folder.path(), c.path, scratch / "printed");
        ASSERT_TRUE(run.endedInTime);
        EXPECT_EQ(run.exitCode, c.code);
        EXPECT_LE(run.exitCode, 32);
        EXPECT_EQ(run.printed, "");
        // boxrunner may already have spawned something before it returned, so the test waits
        // before checking that nothing wrote "started".
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(fs::exists(folder / "started"));
        EXPECT_EQ(text(folder / "dosbox"), before);
    }
}
