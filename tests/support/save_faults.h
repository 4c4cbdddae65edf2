#pragma once
// Fault injection for every writer of the program. A save is run once for each point where the
// file system can fail it (every time it reaches create, write, flush, link, backup or rename in
// core/common/safe_write.h), each time in a fresh folder, and after each failure it checks:
//   - every file the save replaces is byte for byte what it was;
//   - the data in memory is unchanged and still marked changed;
//   - the user was told, with a message that names the file;
//   - the next save, without a fault, succeeds, clears the changed mark and keeps the old
//     content as ".bak", with no ".tmp" left.
// A hard link that fails is no failure: the ".bak" is copied and the save must succeed.
//
// A writer plugs in with one SaveUnderTest (see tests/document/save_faults_test.cpp):
//
//   savefaults::SaveUnderTest save;
//   save.name = "palette .pal";
//   save.files = {"WL6.pal"};
//   save.setUp = [&](const fs::path& folder) { /* old files; data in memory, marked changed */ };
//   save.save = [&](const fs::path& folder) { return savePaletteFile(folder / "WL6.pal", ...); };
//   save.told = savefaults::toldBy(prompter);
//   save.memory = [&] { return paletteToBytes(palette); };
//   savefaults::expectEveryFailurePointIsSafe(save);

#include "common/file_io.h"
#include "common/prompter.h"
#include "common/safe_write.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace savefaults {

struct SaveUnderTest {
    std::string name;
    // The files the save replaces, relative to the folder. A set is listed whole.
    std::vector<std::string> files;
    // Called before every attempt with a fresh empty folder: puts the old files there and the
    // data to save into memory, marked changed.
    std::function<void(const std::filesystem::path& folder)> setUp;
    // The save as the program runs it; true when it reports success.
    std::function<bool(const std::filesystem::path& folder)> save;
    // Everything the user was told since setUp, one text per message.
    std::function<std::vector<std::string>()> told;
    // Optional: the data the save writes, as bytes, to show a failure left it alone.
    std::function<Bytes()> memory;
    // Optional, for kinds with a changed flag: whether it is set.
    std::function<bool()> markedChanged;
    // Optional: more checks of the files after a successful save.
    std::function<void(const std::filesystem::path& folder)> checkSaved;
};

// The messages of a RecordingPrompter, as "title\ntext".
inline std::function<std::vector<std::string>()> toldBy(const RecordingPrompter& prompter) {
    return [&prompter] {
        std::vector<std::string> texts;
        for (const Prompt& prompt : prompter.prompts())
            texts.push_back(prompt.title + "\n" + prompt.text);
        return texts;
    };
}

inline const char* stepName(SafeWriteStep step) {
    switch (step) {
    case SafeWriteStep::Create:
        return "create";
    case SafeWriteStep::Write:
        return "write";
    case SafeWriteStep::Flush:
        return "flush";
    case SafeWriteStep::Link:
        return "link";
    case SafeWriteStep::Backup:
        return "backup";
    case SafeWriteStep::Rename:
        return "rename";
    }
    return "";
}

namespace detail {

using Snapshot = std::map<std::string, std::optional<Bytes>>;

inline Snapshot snapshot(const std::filesystem::path& folder,
                         const std::vector<std::string>& files) {
    Snapshot taken;
    for (const std::string& file : files)
        taken[file] =
            std::filesystem::exists(folder / file) ? readWholeFile(folder / file) : std::nullopt;
    return taken;
}

// Clears the process-wide hook however the attempt ends.
struct HookGuard {
    explicit HookGuard(SafeWriteFaultHook hook) { setSafeWriteFaultHook(std::move(hook)); }
    ~HookGuard() { setSafeWriteFaultHook({}); }
    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;
};

inline void expectToldAboutTheFolder(const SaveUnderTest& save,
                                     const std::filesystem::path& folder) {
    const std::vector<std::string> texts = save.told();
    bool named = false;
    std::string all;
    for (const std::string& text : texts) {
        named = named || text.find(folder.string()) != std::string::npos;
        all += text + "\n---\n";
    }
    EXPECT_FALSE(texts.empty()) << "nothing was told";
    EXPECT_TRUE(named) << "no message names a file of " << folder << ":\n" << all;
}

inline void expectSaved(const SaveUnderTest& save, const std::filesystem::path& folder,
                        const Snapshot& old) {
    for (const auto& [file, bytes] : old) {
        const std::filesystem::path path = folder / file;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << file;
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp")) << file;
        if (bytes) {
            EXPECT_EQ(readWholeFile(path.string() + ".bak"), bytes) << file << ".bak";
        }
    }
    if (save.markedChanged) {
        EXPECT_FALSE(save.markedChanged()) << "still marked changed after a save";
    }
    if (save.checkSaved)
        save.checkSaved(folder);
}

} // namespace detail

inline void expectEveryFailurePointIsSafe(const SaveUnderTest& save) {
    constexpr SafeWriteStep kSteps[] = {SafeWriteStep::Create, SafeWriteStep::Write,
                                        SafeWriteStep::Flush,  SafeWriteStep::Link,
                                        SafeWriteStep::Backup, SafeWriteStep::Rename};
    for (SafeWriteStep step : kSteps) {
        int failures = 0;
        bool hadOldFiles = false;
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(save.name + ": " + stepName(step) + " #" + std::to_string(nth));
            testdata::TempDir dir;
            save.setUp(dir.path());
            const detail::Snapshot old = detail::snapshot(dir.path(), save.files);
            for (const auto& entry : old)
                hadOldFiles = hadOldFiles || entry.second.has_value();
            const Bytes memoryBefore = save.memory ? save.memory() : Bytes();

            int reached = 0;
            bool fired = false;
            bool saved = false;
            {
                detail::HookGuard guard([&](SafeWriteStep at, const std::filesystem::path&) {
                    // The backup copy is only made where hard links fail.
                    if (step == SafeWriteStep::Backup && at == SafeWriteStep::Link)
                        return true;
                    if (at != step || ++reached != nth)
                        return false;
                    fired = true;
                    return true;
                });
                saved = save.save(dir.path());
            }
            if (!fired) {
                EXPECT_TRUE(saved) << "the save failed without a fault";
                break;
            }
            if (step == SafeWriteStep::Link) {
                EXPECT_TRUE(saved) << "without hard links the backup is a copy";
                detail::expectSaved(save, dir.path(), old);
                continue;
            }
            ++failures;
            EXPECT_FALSE(saved) << "a failed step was reported as success";
            EXPECT_EQ(detail::snapshot(dir.path(), save.files), old) << "an old file changed";
            if (save.memory) {
                EXPECT_EQ(save.memory(), memoryBefore) << "the data in memory changed";
            }
            if (save.markedChanged) {
                EXPECT_TRUE(save.markedChanged()) << "no longer marked changed";
            }
            detail::expectToldAboutTheFolder(save, dir.path());

            EXPECT_TRUE(save.save(dir.path())) << "the next save failed";
            detail::expectSaved(save, dir.path(), old);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        // Every save creates, writes, flushes and renames; a backup is made only of old files.
        const bool reachable =
            step != SafeWriteStep::Link && (step != SafeWriteStep::Backup || hadOldFiles);
        if (reachable) {
            EXPECT_GE(failures, 1)
                << save.name << ": the " << stepName(step) << " step was never reached";
        }
    }
}

} // namespace savefaults
