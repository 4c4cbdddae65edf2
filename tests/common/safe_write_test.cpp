/*
 * Tests the save path of writeFileSafely, SafeWriter and FileSetWriter. New bytes go to a ".tmp"
 * beside the target, and a commit puts them in place while the content they replace is kept as a
 * single ".bak". Failures are forced in two ways: at a named SafeWriteStep through
 * ScopedSafeWriteFault or setSafeWriteFaultHook, and for real on a small tmpfs that fills up or
 * turns read-only. Each failure must leave the old files whole, give a message, and let the next
 * save succeed.
 */
#include "common/file_io.h"
#include "common/safe_write.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Copies the characters byte for byte, so that file contents can be written and compared as plain
// text.
Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// An absent or unreadable file gives "<missing>" rather than "", so it never matches an expected
// text; an existing empty file still reads as "".
std::string contents(const fs::path& path) {
    auto data = readWholeFile(path);
    return data ? std::string(data->begin(), data->end()) : std::string("<missing>");
}

} // namespace

// The .bak always holds the content from just before the latest save, so after two saves it is
// "first save", not "original".
TEST(SafeWrite, TwoSavesLeaveOneBakWithTheContentBeforeTheSecond) {
    testdata::TempDir dir;
    fs::path file = dir / "GAMEMAPS.WL6";
    ASSERT_TRUE(writeWholeFile(file, text("original")));
    ASSERT_TRUE(writeFileSafely(file, text("first save")));
    EXPECT_EQ(contents(file.string() + ".bak"), "original");
    ASSERT_TRUE(writeFileSafely(file, text("second save")));
    EXPECT_EQ(contents(file), "second save");
    EXPECT_EQ(contents(file.string() + ".bak"), "first save");
    // A successful save leaves no .tmp behind.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    int backups = 0;
    // This counts every name in the folder that ends in .bak, so a second backup under another
    // name would also fail the check.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        backups += entry.path().extension() == ".bak";
    EXPECT_EQ(backups, 1);
}

// The abandoned .tmp stays on disk until the next writer's begin, which must start it empty so
// that half-written bytes cannot reach a later commit.
TEST(SafeWrite, CancelKeepsOldFileAndTmpUntilTheNextSave) {
    testdata::TempDir dir;
    fs::path file = dir / "VSWAP.WL6";
    ASSERT_TRUE(writeWholeFile(file, text("old")));
    {
        SafeWriter writer(file);
        ASSERT_TRUE(writer.begin());
        ASSERT_TRUE(writer.write(text("half of the new")));
        // Nothing is committed, so the target is untouched and no .bak is made.
        writer.abandon();
    }
    EXPECT_EQ(contents(file), "old");
    EXPECT_TRUE(fs::exists(file.string() + ".tmp"));
    EXPECT_FALSE(fs::exists(file.string() + ".bak"));

    SafeWriter next(file);
    ASSERT_TRUE(next.begin());
    // The stale "half of the new" bytes are gone as soon as begin succeeds, before anything new is
    // written.
    EXPECT_EQ(contents(file.string() + ".tmp"), "");
    ASSERT_TRUE(next.write(text("new")));
    ASSERT_TRUE(next.commit());
    EXPECT_EQ(contents(file), "new");
    EXPECT_EQ(contents(file.string() + ".bak"), "old");
}

// There is no earlier content to keep, so no .bak is expected.
TEST(SafeWrite, FirstSaveOfANewFileMakesNoBak) {
    testdata::TempDir dir;
    fs::path file = dir / "MAPHEAD.WL1";
    ASSERT_TRUE(writeFileSafely(file, text("new")));
    EXPECT_EQ(contents(file), "new");
    EXPECT_FALSE(fs::exists(file.string() + ".bak"));
}

// The parent folder does not exist, so the save fails before any file is made and must still fill
// in the error text.
TEST(SafeWrite, UnwritableFolderFailsAndTouchesNothing) {
    testdata::TempDir dir;
    fs::path file = dir / "missing-folder" / "GAMEMAPS.WL1";
    std::string error;
    EXPECT_FALSE(writeFileSafely(file, text("x"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(file));
}

namespace {

// Three old files in a folder, as a set that belongs together.
struct OldSet {
    testdata::TempDir dir;
    std::vector<fs::path> files;

    // Each file gets its own old text; any .bak is removed so that later .bak checks see only what
    // the tested save produced.
    OldSet() {
        for (const char* name : {"VGADICT.WL6", "VGAGRAPH.WL6", "VGAHEAD.WL6"}) {
            files.push_back(dir / name);
            EXPECT_TRUE(writeFileSafely(files.back(), text(std::string("old ") + name)));
            fs::remove(files.back().string() + ".bak");
        }
    }
    // The expected text after a save is made distinct per file by its name.
    std::string newContent(size_t i) const { return "new " + files[i].filename().string(); }
    // begin, one write per file, commit.
    bool save(std::string* error) const {
        // All files are added before begin; write takes the index in the order of add, and write
        // reports only a bool, so its message is fetched through writeError. The error pointer
        // must not be null.
        FileSetWriter writer;
        for (const fs::path& file : files)
            writer.add(file);
        if (!writer.begin(error))
            return false;
        for (size_t i = 0; i < files.size(); ++i)
            if (!writer.write(i, text(newContent(i)))) {
                *error = writer.writeError();
                return false;
            }
        // Only commit puts the new files in place; a failure at any earlier point has not touched
        // the targets.
        return writer.commit(error);
    }
};

} // namespace

TEST(SafeWrite, EveryFailurePointOfASetKeepsAllOldFilesAndTheNextSaveWorks) {
    struct Case {
        const char* name;
        SafeWriteStep step;
        int points; // how often a save of the set reaches the step
    } const cases[] = {
        {"create", SafeWriteStep::Create, 3},
        {"write", SafeWriteStep::Write, 3},
        {"flush", SafeWriteStep::Flush, 4}, // three files, then their folder
        {"rename", SafeWriteStep::Rename, 3},
    };
    for (const Case& c : cases) {
        for (int nth = 1; nth <= c.points; ++nth) {
            SCOPED_TRACE(std::string(c.name) + " #" + std::to_string(nth));
            // A fresh set per failure point keeps leftovers of one case out of the next.
            OldSet set;
            std::string error;
            {
                // The fault lives only in this block, so the retry below runs without it.
                ScopedSafeWriteFault fault(c.step, nth);
                EXPECT_FALSE(set.save(&error));
                // fired shows the nth occurrence was really reached, so the failed save is due to
                // this fault and nothing else.
                EXPECT_TRUE(fault.fired());
            }
            EXPECT_FALSE(error.empty());
            for (const fs::path& file : set.files)
                EXPECT_EQ(contents(file), "old " + file.filename().string());
            // Retrying over the leftovers of the failed save shows that they do not block the next
            // one.
            ASSERT_TRUE(set.save(&error)) << error;
            for (size_t i = 0; i < set.files.size(); ++i) {
                EXPECT_EQ(contents(set.files[i]), set.newContent(i));
                EXPECT_EQ(contents(set.files[i].string() + ".bak"),
                          "old " + set.files[i].filename().string());
                EXPECT_FALSE(fs::exists(set.files[i].string() + ".tmp"));
            }
        }
        // One point more is not reached: the table holds every failure point.
        OldSet set;
        std::string error;
        ScopedSafeWriteFault fault(c.step, c.points + 1);
        // With nth one past the count, the save completes and the fault never fires, so the count
        // in the table is not too low.
        EXPECT_TRUE(set.save(&error)) << c.name;
        EXPECT_FALSE(fault.fired()) << c.name;
    }
}

TEST(SafeWrite, WithoutHardLinksTheBackupIsACopyAndAFailedCopyKeepsTheOldFiles) {
    // With failedCopy 0 no copy fails; 1 to 3 make that file's backup copy fail, counted in the
    // order the copies happen.
    for (int failedCopy = 0; failedCopy <= 3; ++failedCopy) {
        SCOPED_TRACE(failedCopy);
        OldSet set;
        int copies = 0;
        // Returning true makes that step fail; every Link attempt fails here, so backups must be
        // made by copying.
        setSafeWriteFaultHook([&](SafeWriteStep step, const fs::path&) {
            return step == SafeWriteStep::Link ||
                   (step == SafeWriteStep::Backup && ++copies == failedCopy);
        });
        std::string error;
        const bool saved = set.save(&error);
        // The hook is cleared before the checks, so it cannot reach a later case or test.
        setSafeWriteFaultHook({});
        // A failed copy of any file, even the last one, leaves all three old files in place.
        EXPECT_EQ(saved, failedCopy == 0) << error;
        for (size_t i = 0; i < set.files.size(); ++i) {
            const std::string old = "old " + set.files[i].filename().string();
            EXPECT_EQ(contents(set.files[i]), saved ? set.newContent(i) : old);
            if (saved) {
                EXPECT_EQ(contents(set.files[i].string() + ".bak"), old);
                // A link count of 1 shows the .bak is a separate copy and not a second name for
                // the new file.
                EXPECT_EQ(fs::hard_link_count(set.files[i].string() + ".bak"), 1u);
            }
        }
    }
}

TEST(SafeWrite, LinksFoldersStrangeNamesAndVanishedFiles) {
    // A symbolic link stays a link; the file it points to gets the new content and the backup.
    {
        testdata::TempDir dir;
        ASSERT_TRUE(writeWholeFile(dir / "VSWAP.WL6", text("old")));
        // The link target is relative, so it resolves inside the same folder.
        fs::create_symlink("VSWAP.WL6", dir / "link.WL6");
        ASSERT_TRUE(writeFileSafely(dir / "link.WL6", text("new")));
        EXPECT_TRUE(fs::is_symlink(dir / "link.WL6"));
        EXPECT_EQ(contents(dir / "VSWAP.WL6"), "new");
        EXPECT_EQ(contents(dir / "VSWAP.WL6.bak"), "old");
    }
    // A name that is a folder is refused with a message and the folder is left alone.
    {
        testdata::TempDir dir;
        fs::create_directory(dir / "GAMEMAPS.WL6");
        ASSERT_TRUE(writeWholeFile(dir / "GAMEMAPS.WL6" / "keep", text("kept")));
        std::string error;
        // A target that is a folder is refused with a message containing "is a folder", and no
        // .tmp is created next to it.
        EXPECT_FALSE(writeFileSafely(dir / "GAMEMAPS.WL6", text("new"), &error));
        EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
        EXPECT_EQ(contents(dir / "GAMEMAPS.WL6" / "keep"), "kept");
        EXPECT_FALSE(fs::exists(dir / "GAMEMAPS.WL6.tmp"));
    }
    // Non-ASCII folders and names work like any other.
    {
        testdata::TempDir dir;
        // The path holds non-ASCII characters, so appending ".bak" to file.string() must keep its
        // encoding intact.
        const fs::path file = dir / "Spiele Wölfe ÄÖÜ" / "Kärte.WL6";
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(writeFileSafely(file, text("one")));
        ASSERT_TRUE(writeFileSafely(file, text("two")));
        EXPECT_EQ(contents(file), "two");
        EXPECT_EQ(contents(file.string() + ".bak"), "one");
    }
    // A file removed by someone else during the save: the new one takes its place, no backup.
    {
        testdata::TempDir dir;
        const fs::path file = dir / "AUDIOT.WL6";
        ASSERT_TRUE(writeWholeFile(file, text("old")));
        fs::remove(file.string() + ".bak");
        SafeWriter writer(file);
        ASSERT_TRUE(writer.begin());
        ASSERT_TRUE(writer.write(text("new")));
        // The target vanishes between write and commit; the commit still succeeds, and since there
        // is nothing to keep, no .bak appears.
        fs::remove(file);
        ASSERT_TRUE(writer.commit());
        EXPECT_EQ(contents(file), "new");
        EXPECT_FALSE(fs::exists(file.string() + ".bak"));
    }
}

// The first write is faulted to act like a full disk, and the writer then stays failed.
TEST(SafeWrite, AFailedWriteFreesItsTmpAndSaysWhy) {
    testdata::TempDir dir;
    const fs::path file = dir / "VSWAP.WL6";
    ASSERT_TRUE(writeWholeFile(file, text("old")));
    SafeWriter writer(file);
    ASSERT_TRUE(writer.begin());
    {
        ScopedSafeWriteFault full(SafeWriteStep::Write, 1);
        EXPECT_FALSE(writer.write(text("new")));
    }
    // With the fault gone, a later write still fails and the first message is kept.
    EXPECT_FALSE(writer.write(text("more")));
    EXPECT_NE(writer.writeError().find("No space left on device"), std::string::npos)
        << writer.writeError();
    // The .tmp is deleted at the failed write, so its space is freed before commit or destruction.
    EXPECT_FALSE(fs::exists(writer.tmpPath()));
    std::string error;
    EXPECT_FALSE(writer.commit(&error));
    EXPECT_EQ(contents(file), "old");
}

namespace {

// A small file system of its own, where the test may mount one (as root); removed at the end.
class SmallDisk {
public:
    // The mount point is created in any case, but tmpfs is mounted only when running as root;
    // otherwise mounted() is false.
    explicit SmallDisk(const fs::path& at, const char* options) : m_at(at) {
        fs::create_directories(at);
        if (geteuid() == 0)
            m_mounted = mount("tmpfs", at.c_str(), "tmpfs", 0, options) == 0;
    }
    // MNT_DETACH unmounts lazily, so this succeeds even if something still holds the mount.
    ~SmallDisk() {
        if (m_mounted)
            umount2(m_at.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    // Remounts in place as read-only; the existing files stay readable.
    bool makeReadOnly() {
        return mount("tmpfs", m_at.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    fs::path m_at;
    bool m_mounted = false;
};

} // namespace

// The real thing rather than the fault hook: a disk that fills up during the save and a folder
// that cannot be written. The old file stays whole, the reason is given, and space is freed.
TEST(SafeWrite, AFullDiskAndAReadOnlyFolderKeepTheOldFile) {
    testdata::TempDir dir;
    // Declared after dir, so the disk is unmounted before the TempDir is removed.
    SmallDisk disk(dir / "disk", "size=64k");
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    const fs::path file = dir / "disk" / "VSWAP.WL6";
    // 40000 bytes fit in 64k once, but a second 40000-byte .tmp beside them would need 80000
    // bytes, which is more than 65536.
    const Bytes old(40000, 1);
    ASSERT_TRUE(writeFileSafely(file, old));

    std::string error;
    EXPECT_FALSE(writeFileSafely(file, Bytes(40000, 2), &error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(readWholeFile(file), old);
    // Because the .tmp is removed, the space it held is free for the next save.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp")); // the space is given back
    // A smaller file still fits beside the old one.
    ASSERT_TRUE(writeFileSafely(file, Bytes(10000, 3), &error)) << error;
    // The 10000-byte file plus the 40000-byte backup take 50000 bytes, which fits in 64k.
    EXPECT_EQ(readWholeFile(file.string() + ".bak"), old);

    ASSERT_TRUE(disk.makeReadOnly());
    error.clear();
    EXPECT_FALSE(writeFileSafely(file, Bytes(10, 4), &error));
    EXPECT_NE(error.find("Read-only file system"), std::string::npos) << error;
    // The message names the .tmp path, because creating it is the step the read-only disk refuses.
    EXPECT_NE(error.find(file.string() + ".tmp"), std::string::npos) << error;
    // The file still holds the content of the last successful save.
    EXPECT_EQ(readWholeFile(file), Bytes(10000, 3));
}
