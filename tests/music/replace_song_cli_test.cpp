/*
 * Runs the tessarand-cli `replace-song` command against the shareware game data and checks the
 * AUDIOT.WL1 it writes. The first test loads the music archive to get song 3 and the chunk index
 * of song slot 0. It then writes song 3 as an IMF file in two forms and runs the command once per
 * form, each into its own folder. Every chunk of the result is compared with the original, and
 * only slot 0 may differ. The second test feeds bad files, bad arguments and the game folder as
 * the target, then checks the exit code, the message and that no output file appeared. Both tests
 * first require the game data and the built CLI binary.
 */
#include "imf_fixture.h"
#include "music/music_archive.h"
#include "support/cli_runner.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

using testdata::quoted;
using testdata::runCli;

// A macro rather than a helper function, so that a failing ASSERT_TRUE returns from the test body
// itself; the do/while(0) makes it one statement after an `if`.
#define REQUIRE_CLI_AND_DATA()                                                                     \
    do {                                                                                           \
        REQUIRE_GAME_DATA();                                                                       \
        ASSERT_TRUE(fs::exists(testdata::cliBinary())) << "build tessarand-cli first";             \
    } while (0)

// The audio header and data files of one folder, split into chunks. `chunks` must stay declared
// after `header` and `audio`, because members are initialised in declaration order and it is built
// from both.
struct Chunks {
    Bytes header, audio;
    std::vector<ByteView> chunks;
    explicit Chunks(const fs::path& folder)
        : header(imf::readFile(folder / "AUDIOHED.WL1")),
          audio(imf::readFile(folder / "AUDIOT.WL1")), chunks(audioChunks(header, audio)) {}
};

TEST(ReplaceSongCli, PutsTheFileIntoItsSlotAndKeepsEveryOtherChunk) {
    REQUIRE_CLI_AND_DATA();
    MusicArchive archive;
    RecordingPrompter prompter;
    // The archive supplies the song bytes and the chunk slot; the test reads the chunk files
    // itself through Chunks to compare them raw.
    ASSERT_TRUE(LoadMusic(archive, {testdata::gameDataDir().string(), "AUDIOT", "WL1"}, prompter));
    const Chunks original(testdata::gameDataDir());
    // Song 3 is copied into its own buffer because it serves both as the file to import and as the
    // expected chunk of the type-1 case.
    const Bytes song3(archive.song(3).begin(), archive.song(3).end());
    // A view into `song3`, so `song3` must outlive it.
    const ByteView events3 = songEvents(song3);

    testdata::TempDir work;
    struct Case {
        const char* name;
        Bytes file;
        Bytes chunk; // what slot 0 holds afterwards
    } cases[] = {
        {"type 1, as exported", song3, song3},
        {"type 0", Bytes(events3.begin(), events3.end()), {}},
    };
    // A type-0 file of song 3 needs a zero event first to be read as one.
    cases[1].file.insert(cases[1].file.begin(), 4, 0);
    // A type-0 file goes into the slot with a length word added in front, so the expected chunk is
    // the padded file passed through imf::withLengthWord. A type-1 file goes in as it is.
    cases[1].chunk = imf::withLengthWord(cases[1].file);

    // Each case writes to a folder named after it, so the two outputs never overwrite each other;
    // the IMF input file is rewritten each time.
    for (const Case& c : cases) {
        const fs::path imf = work / "song.imf";
        const fs::path out = work / c.name;
        imf::writeFile(imf, c.file);
        std::string output;
        ASSERT_EQ(runCli("replace-song " + quoted(testdata::gameDataDir()) + " 0 " + quoted(imf) +
                             " " + quoted(out),
                         &output, true),
                  0)
            << c.name << ": " << output;
        // The written folder must hold as many chunks as the original, and only the chunk of song
        // 0 may differ from it.
        const Chunks written(out);
        ASSERT_EQ(written.chunks.size(), original.chunks.size()) << c.name;
        const uint32_t slot = archive.songChunk(0);
        for (size_t i = 0; i < original.chunks.size(); ++i) {
            if (i == slot)
                EXPECT_TRUE(std::ranges::equal(written.chunks[i], c.chunk)) << c.name;
            else
                EXPECT_TRUE(std::ranges::equal(written.chunks[i], original.chunks[i]))
                    << c.name << " chunk " << i;
        }
        // The written files must still load as a music archive with the same number of songs.
        MusicArchive reread;
        ASSERT_TRUE(LoadMusic(reread, {out.string(), "AUDIOT", "WL1"}, prompter)) << c.name;
        EXPECT_EQ(reread.songCount(), archive.songCount()) << c.name;
    }
    // The game folder is read, never written.
    EXPECT_EQ(Chunks(testdata::gameDataDir()).audio, original.audio);
}

// Each refusal must happen before any output is written, so the shared `out` folder must never get
// an AUDIOT.WL1 in any case.
TEST(ReplaceSongCli, RefusesBadInputAndWritesNothing) {
    REQUIRE_CLI_AND_DATA();
    testdata::TempDir work;
    const fs::path good = work / "good.imf";
    {
        MusicArchive archive;
        RecordingPrompter prompter;
        ASSERT_TRUE(
            LoadMusic(archive, {testdata::gameDataDir().string(), "AUDIOT", "WL1"}, prompter));
        // A valid IMF (song 1 as stored), so that in the argument cases only the argument is at
        // fault.
        imf::writeFile(good, Bytes(archive.song(1).begin(), archive.song(1).end()));
    }
    const fs::path odd = work / "odd.imf", big = work / "big.imf", lying = work / "lying.imf";
    // Five bytes, which the command must reject as "not a whole number".
    imf::writeFile(odd, Bytes{0, 0, 1, 2, 3});
    // One byte past the limit would do; 70000 zero bytes is well over 65535.
    imf::writeFile(big, Bytes(70000, 0));
    // The first two bytes claim a length that the six bytes after them do not hold.
    imf::writeFile(lying, Bytes{0xF0, 0xFF, 1, 2, 3, 4, 5, 6});
    const std::string game = quoted(testdata::gameDataDir());
    const fs::path out = work / "out";
    struct Case {
        const char* name;
        std::string arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {"an IMF of an odd size", game + " 0 " + quoted(odd) + " " + quoted(out), 1,
         "not a whole number"},
        {"an IMF over 65535 bytes", game + " 0 " + quoted(big) + " " + quoted(out), 1,
         "at most 65535"},
        {"a lying length word", game + " 0 " + quoted(lying) + " " + quoted(out), 1, "promises"},
        {"a missing IMF", game + " 0 " + quoted(work / "none.imf") + " " + quoted(out), 1,
         "Cannot Open"},
        {"no such song", game + " 11 " + quoted(good) + " " + quoted(out), 2,
         "there is no song 11"},
        {"a song number that is no number", game + " x " + quoted(good) + " " + quoted(out), 2,
         "INDEX"},
        {"into the game folder", game + " 0 " + quoted(good) + " " + game, 1, "never written"},
        {"too few arguments", game + " 0 " + quoted(good), 2, "takes FOLDER"},
        {"an option it does not take",
         game + " 0 " + quoted(good) + " " + quoted(out) + " --seconds 3", 2, "unknown option"},
    };
    // In this table argument errors exit with 2 and failures on the files or the target folder
    // exit with 1.
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(runCli("replace-song " + c.arguments, &output, true), c.exitCode) << c.name;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.name << ": " << output;
        EXPECT_FALSE(fs::exists(out / "AUDIOT.WL1")) << c.name;
    }
}

} // namespace
