// Sounds whose pages a file leaves out, the sound list's edits, and the sounds of the real
// shareware file through load, save, WAV export and import.

#include "common/file_io.h"
#include "pagefile/page_file_jobs.h"
#include "pagefile/sound_edits.h"
#include "pagefile/wav.h"
#include "support/cli_runner.h"
#include "support/test_data.h"
#include "vswap_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;

namespace {

// Collects stored(k) for every sound, so the comparisons include each sound's left-out page record
// as well as its samples.
std::vector<StoredSound> contents(const SoundSet& sounds) {
    std::vector<StoredSound> all;
    for (size_t k = 0; k < sounds.count(); ++k)
        all.push_back(sounds.stored(k));
    return all;
}

// Byte i is seed + i * 13, wrapped to 8 bits; different seeds keep the pages apart.
Bytes pattern(size_t size, uint8_t seed) {
    Bytes data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = uint8_t(seed + i * 13);
    return data;
}

// Writes each entry as a 16-bit first page followed by a 16-bit byte length. For example, {0,
// 9000} starts at sound page 0 and spans 4096 + 4096 + 808 bytes, which is three pages.
Bytes infoChunk(const std::vector<std::pair<uint16_t, uint16_t>>& entries) {
    Bytes info;
    ByteWriter w(info);
    for (const auto& [page, length] : entries) {
        w.u16(page);
        w.u16(length);
    }
    return info;
}

// The info chunk is the file's last chunk.
ByteView lastChunk(const Bytes& file) {
    const PageFileHeader header = readPageFileHeader(file).value();
    return header.chunk(file, header.chunkCount - 1u);
}

// ---- Hand-made files ----

TEST(SoundPages, PagesAtOffsetZeroAreLeftOutAndWrittenBackSo) {
    // 808 is what is left of 9000 after two full 4096-byte pages.
    const Bytes first = pattern(4096, 1), last = pattern(808, 2), whole = pattern(50, 3);
    struct Case {
        const char* name;
        std::vector<Bytes> chunks; // sound pages and the info chunk; {} is a page left out
        std::vector<Bytes> samples;
        std::vector<std::optional<SoundPages>> leftOut;
        std::vector<bool> absent;
        size_t messages;
    };
    // In the first case, sound 0 loses its middle page, so its samples are first followed by last;
    // sound 1 (page 3, 100 bytes) is left out whole and reads as absent; sound 2 (page 4) is whole
    // and has no record. In the second case, 5000 bytes need two pages but only one sound page
    // comes before the info chunk, which gives one prompt.
    const std::vector<Case> cases = {
        {"middlePageAndOneSoundLeftOut",
         {first, {}, last, {}, whole, infoChunk({{0, 9000}, {3, 100}, {4, 50}})},
         {[&] {
              Bytes kept = first;
              kept.insert(kept.end(), last.begin(), last.end());
              return kept;
          }(),
          {},
          whole},
         {SoundPages{9000, {4096, std::nullopt, 808}}, SoundPages{100, {std::nullopt}},
          std::nullopt},
         {false, true, false},
         0},
        // The table ends before the sound's second page: that page is missing, and said so.
        {"pageBeyondTheTable",
         {first, infoChunk({{0, 5000}})},
         {first},
         {SoundPages{5000, {4096, std::nullopt}}},
         {false},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = vswap::build(c.chunks, 0, 0);
        NullProgress progress;
        RecordingPrompter prompter;
        JobContext context(progress, prompter);
        SoundSet sounds;
        ASSERT_EQ(readSounds(file, sounds, context), JobResult::Success);
        EXPECT_EQ(prompter.prompts().size(), c.messages);
        ASSERT_EQ(sounds.count(), c.samples.size());
        for (size_t k = 0; k < sounds.count(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(sounds.sounds[k], c.samples[k]);
            EXPECT_EQ(sounds.stored(k).pages, c.leftOut[k]);
            EXPECT_EQ(sounds.absent(k), c.absent[k]);
        }

        Bytes out;
        // Writing back must copy the info chunk byte for byte, give each left-out page offset 0
        // and length 0, and give every other page its recorded length, or 50 for the one sound
        // without a record.
        ASSERT_EQ(writeSounds(file, sounds, out, context), JobResult::Success);
        const PageFileHeader header = readPageFileHeader(out).value();
        const ByteView info = lastChunk(out), oldInfo = lastChunk(file);
        EXPECT_TRUE(std::equal(info.begin(), info.end(), oldInfo.begin(), oldInfo.end()));
        size_t chunk = 0;
        for (const std::optional<SoundPages>& stored : c.leftOut) {
            // A sound without a record is the 50-byte sound here, which fills one page.
            const size_t pages = stored ? stored->pages.size() : 1;
            for (size_t p = 0; p < pages; ++p, ++chunk) {
                const bool leftOut = stored && !stored->pages[p];
                EXPECT_EQ(header.offsets[chunk] == 0, leftOut) << chunk;
                EXPECT_EQ(header.lengths[chunk], leftOut ? 0 : (stored ? *stored->pages[p] : 50))
                    << chunk;
            }
        }
        // The extra chunk is the info chunk.
        EXPECT_EQ(chunk + 1, header.chunkCount);
        SoundSet back;
        ASSERT_EQ(readSounds(out, back, context), JobResult::Success);
        // Reading the written file gives the same samples and records, so left-out pages survive a
        // save.
        EXPECT_EQ(contents(back), contents(sounds));
    }
}

// An empty set shows N/A and no counter. The counter is 1-based, and the duration is bytes over
// rate: 7042 / 7042 shows as 1.000 and 7042 / 4000 = 1.7605 shows as 1.760.
TEST(SoundPages, PageTexts) {
    SoundSet sounds;
    EXPECT_EQ(soundPageTexts(sounds, 0, 7042).size, "Size: N/A");
    EXPECT_EQ(soundPageTexts(sounds, 0, 7042).duration, "Duration: N/A");
    EXPECT_EQ(soundPageTexts(sounds, 0, 7042).counter, "");
    sounds.sounds = {Bytes(3), Bytes(7042)};
    const SoundPageTexts texts = soundPageTexts(sounds, 1, 7042);
    EXPECT_EQ(texts.counter, "2/2");
    EXPECT_EQ(texts.size, "Size: 7042 bytes");
    EXPECT_EQ(texts.duration, "Duration: 1.000 secs");
    EXPECT_EQ(soundPageTexts(sounds, 1, 4000).duration, "Duration: 1.760 secs");
}

// Every edit: applied it gives the list it should, reverted the list as it was, and applied
// again the same list once more.
TEST(SoundEdits, ApplyRevertAndApplyAgain) {
    const StoredSound a{{1, 2, 3}, std::nullopt};
    // No samples, and a record of 3057 bytes in one left-out page.
    const StoredSound absent{{}, SoundPages{3057, {std::nullopt}}};
    const StoredSound c{{9, 9}, std::nullopt};
    const StoredSound fresh{{128}, std::nullopt};
    const StoredSound imported{{40, 50}, std::nullopt};
    using Make = std::function<std::unique_ptr<SoundEditCommand>(SoundSet&)>;
    struct Case {
        const char* name;
        std::vector<StoredSound> before;
        Make make;
        std::vector<StoredSound> after;
        size_t shownAfterApply, shownAfterRevert;
    };
    // The two counts are the indices shown after apply and after revert. For example, inserting
    // after index 0 shows the new sound at 1, and revert shows 0 again; removing the last of three
    // shows 1, and revert shows 2.
    const std::vector<Case> cases = {
        {"insertAfterTheFirst",
         {a, absent, c},
         [](SoundSet& s) { return std::make_unique<InsertSoundCommand>(s, 0); },
         {a, fresh, absent, c},
         1,
         0},
        {"insertAfterTheLast",
         {a, absent, c},
         [](SoundSet& s) { return std::make_unique<InsertSoundCommand>(s, 2); },
         {a, absent, c, fresh},
         3,
         2},
        {"insertIntoNoSounds",
         {},
         [](SoundSet& s) { return std::make_unique<InsertSoundCommand>(s, 0); },
         {fresh},
         0,
         0},
        {"removeTheAbsentOne",
         {a, absent, c},
         [](SoundSet& s) { return std::make_unique<RemoveSoundCommand>(s, 1); },
         {a, c},
         1,
         1},
        {"removeTheLast",
         {a, absent, c},
         [](SoundSet& s) { return std::make_unique<RemoveSoundCommand>(s, 2); },
         {a, absent},
         1,
         2},
        {"removeTheOnlyOne",
         {a},
         [](SoundSet& s) { return std::make_unique<RemoveSoundCommand>(s, 0); },
         {},
         0,
         0},
        {"importOverTheAbsentOne",
         {a, absent, c},
         [&](SoundSet& s) { return std::make_unique<ImportSoundCommand>(s, 1, imported.samples); },
         {a, imported, c},
         1,
         1},
        {"importIntoNoSounds",
         {},
         [&](SoundSet& s) { return std::make_unique<ImportSoundCommand>(s, 0, imported.samples); },
         {imported},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundSet sounds;
        // Inserting each sound at the end carries its left-out record into the set, which the
        // ASSERT below confirms.
        for (const StoredSound& sound : c.before)
            sounds.insert(sounds.count(), sound);
        ASSERT_EQ(contents(sounds), c.before);
        std::unique_ptr<SoundEditCommand> command = c.make(sounds);
        command->apply();
        EXPECT_EQ(contents(sounds), c.after);
        EXPECT_EQ(command->shownAfterApply(), c.shownAfterApply);
        command->revert();
        EXPECT_EQ(contents(sounds), c.before);
        EXPECT_EQ(command->shownAfterRevert(), c.shownAfterRevert);
        // Applying after a revert must give the same list, so a command keeps everything it needs
        // across a revert.
        command->apply();
        EXPECT_EQ(contents(sounds), c.after);
    }
}

// ---- The shareware file ----

class SharewareSounds : public ::testing::Test {
protected:
    // The game data is copied into a temporary directory, so saves overwrite only the copy; raw
    // keeps the game's bytes for chunk comparisons.
    void SetUp() override {
        if (testdata::gameDataDir().empty())
            GTEST_SKIP() << "shareware data not found";
        testdata::copyGameData(dir.path());
        path = dir / "VSWAP.WL1";
        raw = readWholeFile(path).value();
    }

    // Loads all three kinds into one PageFile from the copied file. The fixture's prompter
    // collects prompts across calls, so a test can check that none were raised.
    void loadAll(PageFile& pageFile) {
        NullProgress progress;
        for (PageKind kind : {PageKind::Walls, PageKind::Sprites, PageKind::Sounds})
            ASSERT_EQ(loadPageFileKind(pageFile, kind, path, prompter, progress),
                      JobResult::Success);
    }

    // Saves only the sounds kind; a sprite compression setting is still passed to
    // savePageFileKind.
    void saveSounds(PageFile& pageFile) {
        NullProgress progress;
        ASSERT_EQ(savePageFileKind(pageFile, PageKind::Sounds, path, SpriteCompression::Good,
                                   prompter, progress),
                  JobResult::Success);
    }

    // Walls, sprites and sounds of the saved file read back as they were read from the game's,
    // and its sound chunks are the game's chunk for chunk (pages left out stay left out).
    void expectSameAsTheGame(const PageFile& original) {
        PageFile back;
        loadAll(back);
        EXPECT_EQ(back.walls.block, original.walls.block);
        EXPECT_EQ(back.walls.images, original.walls.images);
        EXPECT_EQ(back.sprites.images, original.sprites.images);
        EXPECT_EQ(contents(back.sounds), contents(original.sounds));
        const Bytes saved = readWholeFile(path).value();
        const PageFileHeader game = readPageFileHeader(raw).value();
        const PageFileHeader header = readPageFileHeader(saved).value();
        ASSERT_EQ(header.chunkCount, game.chunkCount);
        EXPECT_EQ(header.firstSound, game.firstSound);
        // The loop runs from the first sound chunk up to and including the info chunk.
        for (size_t i = game.firstSound; i < game.chunkCount; ++i) {
            SCOPED_TRACE(i);
            // Only whether an offset is zero is compared, not the offset itself.
            EXPECT_EQ(header.offsets[i] == 0, game.offsets[i] == 0);
            EXPECT_EQ(header.lengths[i], game.lengths[i]);
            const ByteView a = game.chunk(raw, i), b = header.chunk(saved, i);
            EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
        }
    }

    testdata::TempDir dir;
    fs::path path;
    Bytes raw;
    RecordingPrompter prompter;
};

// The indices, out of 46, of the sounds that have sample data in the shareware file.
const std::vector<size_t> kSoundsWithData = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                             10, 11, 12, 13, 14, 15, 20, 21, 22, 32};

TEST_F(SharewareSounds, TwentyOfTheFortySixSoundsHaveData) {
    PageFile pageFile;
    loadAll(pageFile);
    EXPECT_TRUE(prompter.empty());
    ASSERT_EQ(pageFile.sounds.count(), 46u);
    std::vector<size_t> withData;
    for (size_t k = 0; k < pageFile.sounds.count(); ++k) {
        // In this file a sound is absent exactly when its samples are empty.
        EXPECT_EQ(pageFile.sounds.absent(k), pageFile.sounds.sounds[k].empty()) << k;
        if (!pageFile.sounds.absent(k))
            withData.push_back(k);
    }
    EXPECT_EQ(withData, kSoundsWithData);
}

TEST_F(SharewareSounds, SavedUnchangedTheyReadBackWithTheAbsentStillAbsent) {
    PageFile pageFile;
    loadAll(pageFile);
    saveSounds(pageFile);
    expectSameAsTheGame(pageFile);
    EXPECT_TRUE(prompter.empty());
}

TEST_F(SharewareSounds, ExportedAndImportedBackAtTheSameRateTheySaveTheSame) {
    PageFile pageFile;
    loadAll(pageFile);
    // Kept before the imports, so the saved file is compared with what was loaded from the game.
    const PageFile original = pageFile;
    for (size_t k : kSoundsWithData) {
        // The samples are encoded as 8-bit WAV at the default rate and imported back at that same
        // rate, and ImportSoundCommand puts them in place; the saved chunks must then match the
        // game's.
        const Bytes wav = encodeWav8(pageFile.sounds.sounds[k], kDefaultSampleRate);
        std::optional<Bytes> samples = importWavSound(wav, kDefaultSampleRate, prompter);
        ASSERT_TRUE(samples) << k;
        ImportSoundCommand(pageFile.sounds, k, *samples).apply();
    }
    saveSounds(pageFile);
    expectSameAsTheGame(original);
    EXPECT_TRUE(prompter.empty());
}

TEST_F(SharewareSounds, CliExportWritesOnlySoundsWithDataAsTheirPages) {
    // The CLI binary is built separately, so the test is skipped when that binary is absent.
    if (!fs::exists(testdata::cliBinary()))
        GTEST_SKIP() << "build tessarand-cli to run this test";
    testdata::TempDir outDir;
    const fs::path out = outDir.path();
    ASSERT_EQ(testdata::runCli("export " + testdata::quoted(dir.path()) + " " +
                               testdata::quoted(out) + " --kinds sounds"),
              0);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out / "sounds"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (size_t k : kSoundsWithData) {
        char name[32];
        // For example, k = 7 gives sound007.wav; each file must equal the WAV of the sound rebuilt
        // straight from the game's pages.
        std::snprintf(name, sizeof name, "sound%03zu.wav", k);
        expected.push_back(name);
        EXPECT_EQ(readWholeFile(out / "sounds" / name),
                  encodeWav8(vswap::soundFromPages(raw, k), kDefaultSampleRate))
            << name;
    }
    // Only sounds with data are exported, so the directory holds exactly these names.
    EXPECT_EQ(names, expected);
}

} // namespace
