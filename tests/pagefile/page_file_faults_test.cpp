/*
 * Checks that failed page-file saves and loads leave files and memory in a known state. The first
 * test uses ScopedSafeWriteFault to make the file system fail at one save step (create, write,
 * flush or rename), the nth time that step is reached. For each kind it counts n up from 1 until a
 * save finishes without the fault firing. After each injected failure the old file must be
 * unchanged, memory untouched and the user told, and a second save with no fault must succeed and
 * leave a backup. The second test checks that walls of differing lengths give a single message and
 * mark the load as not complete.
 */
#include "common/file_io.h"
#include "common/safe_write.h"
#include "pagefile/page_file_jobs.h"
#include "support/test_data.h"
#include "vswap_builder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// Every point where the file system can fail a page file save, for each kind: VSWAP stays byte
// for byte, the kind in memory is unchanged, the user is told, and the next save works.
TEST(PageFileFaults, EveryFailurePointKeepsTheOldFileAndTheNextSaveWorks) {
    // The old file: two 4096-byte walls and an empty chunk, with the sprite and sound starts both
    // at 3, so it holds only walls.
    const Bytes old = vswap::build({vswap::filled(4096, 1), vswap::filled(4096, 2), {}}, 3, 3);
    for (PageKind kind : {PageKind::Walls, PageKind::Sprites, PageKind::Sounds}) {
        PageFile memory;
        // Two walls of value 9, with their images derived from the block so that block and images
        // agree.
        memory.walls.block.assign(2 * kLowResBytes, 9);
        memory.walls.images.assign(2, {});
        memory.walls.imageFromBlock(0);
        memory.walls.imageFromBlock(1);
        memory.sprites.images = {Bytes(kLowResBytes, 5)};
        memory.sounds.sounds = {Bytes(300, 128)};
        for (SafeWriteStep step : {SafeWriteStep::Create, SafeWriteStep::Write,
                                   SafeWriteStep::Flush, SafeWriteStep::Rename}) {
            int fired = 0;
            // `nth` grows until the step is reached fewer than `nth` times in a save, which ends
            // the loop.
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE("kind " + std::to_string(int(kind)) + " step " +
                             std::to_string(int(step)) + " #" + std::to_string(nth));
                testdata::TempDir dir;
                const fs::path path = dir / "VSWAP.WL6";
                ASSERT_TRUE(writeWholeFile(path, old));
                // A copy taken before the save, compared with memory after a failure.
                const PageFile before = memory;
                RecordingPrompter prompter;
                NullProgress progress;
                JobResult result = JobResult::Failure;
                bool reached = false;
                {
                    ScopedSafeWriteFault fault(step, nth);
                    result = savePageFileKind(memory, kind, path, SpriteCompression::Good, prompter,
                                              progress);
                    reached = fault.fired();
                }
                if (!reached) {
                    EXPECT_EQ(result, JobResult::Success);
                    break;
                }
                ++fired;
                EXPECT_EQ(result, JobResult::Failure);
                EXPECT_FALSE(prompter.empty());
                // An injected failure must leave the file at the path byte for byte as it was.
                EXPECT_EQ(readWholeFile(path), old);
                EXPECT_EQ(memory.walls.block, before.walls.block);
                EXPECT_EQ(memory.sprites.images, before.sprites.images);
                EXPECT_EQ(memory.sounds.sounds, before.sounds.sounds);

                // The retry uses the same memory, which shows the failed save left it usable. The
                // previous file must now be the `.bak`.
                ASSERT_EQ(savePageFileKind(memory, kind, path, SpriteCompression::Good, prompter,
                                           progress),
                          JobResult::Success);
                EXPECT_EQ(readWholeFile(path.string() + ".bak"), old);
                PageFile again;
                ASSERT_EQ(loadPageFileKind(again, kind, path, prompter, progress),
                          JobResult::Success);
                // Only the saved kind is loaded back, so only that kind is compared.
                if (kind == PageKind::Walls) {
                    EXPECT_EQ(again.walls.block, memory.walls.block);
                } else if (kind == PageKind::Sprites) {
                    EXPECT_EQ(again.sprites.images, memory.sprites.images);
                } else {
                    EXPECT_EQ(again.sounds.sounds, memory.sounds.sounds);
                }
            }
            // Each step fires at least once for each kind, so every save passes through all four
            // steps.
            EXPECT_GE(fired, 1);
        }
    }
}

// A header whose wall lengths are garbled gives one message for the load, with the count, and
// the load is marked as not whole.
TEST(PageFileFaults, GarbledWallLengthsAreToldOnceWithTheirCount) {
    // Thirty wall chunks: the first has 4096 bytes, the other 29 have 100.
    std::vector<Bytes> chunks(30, vswap::filled(100, 3));
    chunks[0] = vswap::filled(4096, 1);
    const Bytes file = vswap::build(chunks, 30, 30);
    testdata::TempDir dir;
    ASSERT_TRUE(writeWholeFile(dir / "VSWAP.WL6", file));
    PageFile pageFile;
    RecordingPrompter prompter;
    NullProgress progress;
    bool complete = true;
    ASSERT_EQ(loadPageFileKind(pageFile, PageKind::Walls, dir / "VSWAP.WL6", prompter, progress,
                               &complete),
              JobResult::Success);
    // One prompt for the whole load, not one per left-out wall.
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].text, "Error 10: TextureLength is not constant !!\n"
                                          "29 wall(s) of another length were left out.");
    // The optional out-parameter reports that not every wall was taken in.
    EXPECT_FALSE(complete);
}
