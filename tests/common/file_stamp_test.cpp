/*
 * Checks confirmOverwriteOfChangedFiles, which compares the stamps taken when files were loaded
 * with the files on disk before a save. A change in size or modification time, or a removed file,
 * raises one overwrite prompt, and its answer decides whether the save goes on.
 */
#include "common/file_io.h"
#include "common/file_stamp.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;

TEST(FileStamp, ASaveOverAFileChangedOnDiskAsksFirst) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> meanwhile;
        PromptAnswer answer;
        bool asked;
        bool goOn;
    } const cases[] = {
        {"unchanged", [](const fs::path&) {}, PromptAnswer::No, false, true},
        {"grown, answer No", [](const fs::path& file) { writeWholeFile(file, Bytes(20, 1)); },
         PromptAnswer::No, true, false},
        {"grown, answer Yes", [](const fs::path& file) { writeWholeFile(file, Bytes(20, 1)); },
         PromptAnswer::Yes, true, true},
        {"same size, newer time",
         [](const fs::path& file) {
             // Keeps the size of ten bytes and moves only the modification time, so that the time
             // alone must count as a change.
             fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
         },
         PromptAnswer::No, true, false},
        {"removed", [](const fs::path& file) { fs::remove(file); }, PromptAnswer::No, true, false},
    };
    for (const Case& c : cases) {
        testdata::TempDir dir;
        const fs::path file = dir / "GAMEMAPS.WL6";
        ASSERT_TRUE(writeWholeFile(file, Bytes(10, 0)));
        // MAPHEAD.WL6 is never created; a file that was missing when stamped and is still missing
        // raises no prompt, as the unchanged case shows.
        const std::vector<FileStamp> loaded = {stampFile(file), stampFile(dir / "MAPHEAD.WL6")};
        c.meanwhile(file);
        RecordingPrompter prompter;
        prompter.script(c.answer);
        EXPECT_EQ(confirmOverwriteOfChangedFiles(loaded, prompter), c.goOn) << c.name;
        // Exactly one prompt is expected, for the changed file only, even though two stamps are
        // checked.
        ASSERT_EQ(prompter.prompts().size(), c.asked ? 1u : 0u) << c.name;
        if (c.asked) {
            EXPECT_EQ(prompter.prompts()[0].text,
                      "The file " + file.string() +
                          " was changed on disk since it was loaded. Overwrite it?")
                << c.name;
        }
    }
}
