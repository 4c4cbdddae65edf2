/*
 * Tests the music side of saving: rebuilding AUDIOHED and AUDIOT with some chunks replaced,
 * importing IMF files as song chunks, note edits and imports as undoable commands, and full saves
 * through saveMusicHere. The helpers build byte images: offsets writes a header, concat joins
 * parts, and fillerEvents pads a song with events. SmallAudio and Shareware write audio files into
 * a temporary folder and load a MusicArchive from them. SongEdits wraps that archive and keeps a
 * model per song. Commands change the models, and chunksToSave rebuilds only the edited songs. The
 * save tests then check backups, untouched chunks, refusals that leave the files alone, a failed
 * rename, and shareware songs that must decode and sound the same after a rebuild.
 */
#include "common/safe_write.h"
#include "imf_fixture.h"
#include "imf_sequencer.h"
#include "music/imf_file.h"
#include "music/music_writer.h"
#include "music/note_commands.h"
#include "music/piano_roll.h"
#include "music/song_edits.h"
#include "support/cli_runner.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Writes each value as a 32-bit word through a ByteWriter appending to out, then appends tail;
// with no tail, the result is 4 bytes per value.
Bytes offsets(std::initializer_list<uint32_t> values, Bytes tail = {}) {
    Bytes out;
    for (uint32_t v : values)
        ByteWriter(out).u32(v);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// Appends the parts in order; an empty list gives an empty result.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// count events that the song test takes for a song: writes without delay (by default to an
// operator of channel 0, which the song model does not keep).
Bytes fillerEvents(size_t count, uint16_t lastDelay = 0, uint8_t reg = 0x20, uint8_t value = 0x01) {
    // Only the last event carries lastDelay; for count 3 and lastDelay 350 the delays are 0, 0,
    // 350.
    Bytes out;
    for (size_t i = 0; i < count; ++i)
        out = concat({out, imf::events({{reg, value, uint16_t(i + 1 == count ? lastDelay : 0)}})});
    return out;
}

TEST(AudioFiles, RebuildKeepsEveryOtherByteAndMovesTheOffsets) {
    // Four bytes before the first chunk, an empty chunk, three bytes after the last offset, and
    // a header that does not end on a whole offset.
    const Bytes header = offsets({4, 10, 10, 20}, {0xAB, 0xCD});
    const Bytes chunk0(6, 0x11), chunk2(10, 0x22);
    const Bytes audio = concat({Bytes(4, 0xEE), chunk0, chunk2, Bytes(3, 0xFF)});
    std::string error;

    // With nothing replaced, both images come back byte for byte.
    std::optional<AudioFileImages> same = rebuildAudioFiles(header, audio, {}, &error);
    ASSERT_TRUE(same) << error;
    EXPECT_EQ(same->header, header);
    EXPECT_EQ(same->audio, audio);

    const Bytes longer(8, 0x33);
    // Chunk 0 grows from 6 to 8 bytes, so every offset after the first moves up by 2: 10 becomes
    // 12 and 20 becomes 22.
    std::optional<AudioFileImages> grown = rebuildAudioFiles(header, audio, {{0, longer}}, &error);
    ASSERT_TRUE(grown) << error;
    EXPECT_EQ(grown->header, offsets({4, 12, 12, 22}, {0xAB, 0xCD}));
    EXPECT_EQ(grown->audio, concat({Bytes(4, 0xEE), longer, chunk2, Bytes(3, 0xFF)}));

    std::optional<AudioFileImages> shrunk =
        rebuildAudioFiles(header, audio, {{2, Bytes{}}}, &error);
    ASSERT_TRUE(shrunk) << error;
    EXPECT_EQ(shrunk->header, offsets({4, 10, 10, 10}, {0xAB, 0xCD}));
    EXPECT_EQ(shrunk->audio, concat({Bytes(4, 0xEE), chunk0, Bytes(3, 0xFF)}));
}

TEST(AudioFiles, BrokenHeadersAreRefused) {
    // AUDIOT is 40 bytes, so an offset of 40 is the exact end and accepted, while 41 is refused.
    const Bytes audio(40, 0x5A);
    const Bytes replacement(4, 1);
    struct Case {
        const char* name;
        Bytes header;
        std::map<uint32_t, ByteView> replaced;
        const char* message;
    } cases[] = {
        {"empty AUDIOHED", {}, {}, "fewer than two offsets"},
        {"one offset", offsets({0}), {}, "fewer than two offsets"},
        {"offsets that decrease",
         offsets({0, 30, 20, 40}),
         {},
         "offset 2 (20) is smaller than the one before it (30)"},
        {"an offset past AUDIOT", offsets({0, 20, 41}), {}, "points past the end of AUDIOT"},
        {"a chunk the header does not list",
         offsets({0, 20, 40}),
         {{2, replacement}},
         "Chunk 2 is not listed"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(rebuildAudioFiles(c.header, audio, c.replaced, &error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ImfFile, ImportTakesBothTypesAndRefusesWhatCannotBeASong) {
    // 40 events, the last of them waiting 350 ticks.
    const Bytes events = fillerEvents(40, 350);
    const Bytes tag = {1, 0, 'S', 'O', 'N', 'G', 0};
    struct Case {
        const char* name;
        Bytes file;
        std::optional<Bytes> chunk; // nothing: refused
        const char* message;
    } cases[] = {
        {"type 1 as it is, tag and all", concat({imf::withLengthWord(events), tag}),
         concat({imf::withLengthWord(events), tag}), nullptr},
        {"type 0 gets a length word", concat({Bytes(4, 0), events}),
         imf::withLengthWord(concat({Bytes(4, 0), events})), nullptr},
        {"0 bytes", {}, std::nullopt, "empty"},
        {"1 byte", {7}, std::nullopt, "too few"},
        {"3 bytes", {0, 0, 1}, std::nullopt, "too few"},
        {"type 0 of an odd size", concat({Bytes(4, 0), events, Bytes{9}}), std::nullopt,
         "not a whole number"},
        {"type 0 of 6 bytes", Bytes{0, 0, 0x20, 1, 0, 0}, std::nullopt, "not a whole number"},
        {"a length word that lies", concat({offsets({}), Bytes{0x00, 0x02}, events}), std::nullopt,
         "promises 512 bytes"},
        {"a length word of broken events", concat({Bytes{0x9E, 0}, events}), std::nullopt,
         "not a whole number of 4-byte events"},
        {"over 65535 bytes", concat({Bytes(4, 0), fillerEvents(16384)}), std::nullopt,
         "at most 65535"},
        {"too few events to be found again", imf::withLengthWord(fillerEvents(12)), std::nullopt,
         "would not be found again"},
        {"mostly waits", imf::withLengthWord(imf::events({{0x20, 1, 5}})), std::nullopt,
         "would not be found again"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A refusal returns nothing; the message is checked only in cases that name one.
        std::optional<Bytes> chunk = songChunkFromImfFile(c.file, 3, &error);
        EXPECT_EQ(chunk, c.chunk) << c.name;
        if (c.message) {
            EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        }
    }
}

// Two songs with tags behind their events, and two other chunks, in files of a temporary folder.
struct SmallAudio {
    // After loading, song 0 lives in chunk 1 and song 1 in chunk 3.
    testdata::TempDir dir;
    MusicArchive archive;
    Bytes header, audio;

    // Uses the OPL layout of register 0xB1: bit 0x20 turns the note on and bits 2 to 4 hold the
    // block. The delays give note 0 700 ticks, then 350 ticks of silence before note 1.
    static Bytes song(uint8_t block) {
        Bytes events = imf::join(imf::sineInstrument(1), {{0xA1, 0x44, 0},
                                                          {0xB1, uint8_t(0x20 | block << 2), 700},
                                                          {0xB1, uint8_t(block << 2), 350},
                                                          {0xA1, 0x80, 0},
                                                          {0xB1, uint8_t(0x20 | block << 2), 700},
                                                          {0xB1, uint8_t(block << 2), 0}});
        // Waveform-select writes: the model keeps them, so a rebuilt song is still a song.
        events = concat({events, fillerEvents(30, 0, 0x01, 0x20)});
        // The song's chunk is its length word and events, followed by a 6-byte tag.
        return concat({imf::withLengthWord(events), Bytes{1, 0, 'T', 'A', 'G', 0}});
    }

    SmallAudio() {
        imf::AudioFiles files =
            imf::audioFiles({Bytes(70, 0x40), song(4), Bytes(88, 0), song(5), Bytes(3, 9)});
        header = files.header;
        audio = files.audio;
        imf::writeFile(dir / "AUDIOHED.WL6", header);
        imf::writeFile(dir / "AUDIOT.WL6", audio);
        RecordingPrompter prompter;
        EXPECT_TRUE(
            LoadMusic(archive, GameFilePath{dir.path().string(), "AUDIOT", "WL6"}, prompter));
        EXPECT_EQ(archive.songCount(), 2u);
    }
    GameFilePath audioData() const { return {dir.path().string(), "AUDIOT", "WL6"}; }
};

// Until a song is edited, its chunk to save is its stored bytes unchanged.
TEST(SongEdits, NoteEditsAreStepsAndOnlyEditedSongsAreRebuilt) {
    SmallAudio files;
    SongEdits songs(files.archive);
    std::string error;
    EXPECT_EQ(songs.chunkToSave(1, &error),
              Bytes(files.archive.song(1).begin(), files.archive.song(1).end()));

    std::vector<Note> before = songs.model(1).notes(1);
    ASSERT_EQ(before.size(), 2u);
    std::vector<Note> after = before;
    after[1].start += 350;
    // between compares the two lists and keeps only the run that differs, here the one note at
    // index 1.
    auto command = NoteListCommand::between(songs, 1, 1, before, after, "Move note");
    ASSERT_TRUE(command);
    // Only the changed run is kept.
    EXPECT_EQ(command->first(), 1u);
    EXPECT_EQ(command->before(), std::vector<Note>{before[1]});
    EXPECT_EQ(command->after(), std::vector<Note>{after[1]});
    // Identical lists give no command at all.
    EXPECT_FALSE(NoteListCommand::between(songs, 1, 1, before, before, "nothing"));

    std::vector<size_t> changed;
    // songChanged fires once on apply and once on revert, giving {1, 1}.
    songs.songChanged.connect([&](size_t song) { changed.push_back(song); });
    command->apply();
    EXPECT_EQ(songs.model(1).notes(1), after);
    EXPECT_TRUE(songs.edited(1));
    EXPECT_FALSE(songs.edited(0));
    std::optional<Bytes> saved = songs.chunkToSave(1, &error);
    ASSERT_TRUE(saved) << error;
    // Rebuilt, with the tag the chunk had behind its events.
    const Bytes tag = {1, 0, 'T', 'A', 'G', 0};
    // The rebuilt chunk still ends with the 6-byte tag of the old chunk.
    EXPECT_TRUE(std::equal(tag.begin(), tag.end(), saved->end() - 6));
    SongModel reread = ParseSong(*saved);
    EXPECT_EQ(reread.notes(1)[1].start, after[1].start);
    EXPECT_EQ(reread.notes(1)[0], songs.model(1).notes(1)[0]);
    EXPECT_EQ(reread.generators(1), songs.model(1).generators(1));

    // Revert restores the notes and clears edited, so the stored bytes are saved again rather than
    // a rebuild.
    command->revert();
    EXPECT_EQ(songs.model(1).notes(1), before);
    EXPECT_FALSE(songs.edited(1));
    EXPECT_EQ(songs.chunkToSave(1, &error),
              Bytes(files.archive.song(1).begin(), files.archive.song(1).end()));
    EXPECT_EQ(changed, (std::vector<size_t>{1, 1}));
}

// Importing writes the new bytes into the archive and reparses the model from them, which discards
// an earlier edit; revert brings back both the bytes and the edited model.
TEST(SongEdits, ImportReplacesTheSlotUntilUndone) {
    SmallAudio files;
    SongEdits songs(files.archive);
    const Bytes old(files.archive.song(0).begin(), files.archive.song(0).end());
    // An edit first: the import replaces it, its undo brings it back.
    std::vector<Note> notes = songs.model(0).notes(1);
    notes[0].block = 6;
    auto edit = NoteListCommand::between(songs, 0, 1, songs.model(0).notes(1), notes, "Pitch");
    edit->apply();

    const Bytes imported = SmallAudio::song(2);
    ImportSongCommand import(songs, 0, imported);
    import.apply();
    EXPECT_EQ(Bytes(files.archive.song(0).begin(), files.archive.song(0).end()), imported);
    EXPECT_EQ(files.archive.songSize(0), imported.size());
    EXPECT_FALSE(songs.edited(0));
    // song(2) was built with block 2, so the model shows the imported song rather than the edited
    // one.
    EXPECT_EQ(songs.model(0).notes(1)[0].block, 2);
    std::string error;
    EXPECT_EQ(songs.chunkToSave(0, &error), imported);

    import.revert();
    EXPECT_EQ(Bytes(files.archive.song(0).begin(), files.archive.song(0).end()), old);
    // Undoing the import restores the earlier edit, with edited set and block 6.
    EXPECT_TRUE(songs.edited(0));
    EXPECT_EQ(songs.model(0).notes(1)[0].block, 6);
    import.apply();
    EXPECT_EQ(songs.chunkToSave(0, &error), imported);
}

// Lengthens note 0 to 1050 ticks and moves note 1 to start right after it, so only song 1's chunk,
// chunk 3, should differ.
TEST(MusicSave, WritesBothFilesWithOnlyTheSongChunksChanged) {
    SmallAudio files;
    SongEdits songs(files.archive);
    std::vector<Note> notes = songs.model(1).notes(1);
    notes[0].length = 1050;
    notes[1].start = 1050;
    notes[1].length = 350;
    NoteListCommand::between(songs, 1, 1, songs.model(1).notes(1), notes, "Length")->apply();

    RecordingPrompter prompter;
    std::string error;
    std::optional<std::vector<Bytes>> chunks = songs.chunksToSave(&error);
    ASSERT_TRUE(chunks) << error;
    ASSERT_TRUE(saveMusicHere(files.archive, *chunks, files.audioData(), prompter));
    EXPECT_TRUE(prompter.empty());
    // A save that succeeds leaves no temporary file and keeps both old files as .bak.
    EXPECT_FALSE(fs::exists(files.dir / "AUDIOT.WL6.tmp"));
    EXPECT_EQ(imf::readFile(files.dir / "AUDIOT.WL6.bak"), files.audio);
    EXPECT_EQ(imf::readFile(files.dir / "AUDIOHED.WL6.bak"), files.header);

    const Bytes header = imf::readFile(files.dir / "AUDIOHED.WL6");
    const Bytes audio = imf::readFile(files.dir / "AUDIOT.WL6");
    std::vector<ByteView> oldChunks = audioChunks(files.header, files.audio);
    std::vector<ByteView> newChunks = audioChunks(header, audio);
    ASSERT_EQ(newChunks.size(), oldChunks.size());
    // Chunks 0, 2 and 4 are not songs, and chunk 1 holds the unedited song 0; all four must come
    // through unchanged.
    for (size_t i : {0, 1, 2, 4})
        EXPECT_TRUE(std::ranges::equal(newChunks[i], oldChunks[i])) << "chunk " << i;
    EXPECT_TRUE(std::ranges::equal(newChunks[3], (*chunks)[1]));
    MusicArchive reread;
    ASSERT_TRUE(LoadMusic(reread, files.audioData(), prompter));
    ASSERT_EQ(reread.songCount(), 2u);
    EXPECT_EQ(ParseSong(reread.song(1)).notes(1), notes);
}

// Each case spoils the state in its own way; the save must then refuse with exactly one message
// and touch no file.
TEST(MusicSave, RefusedSavesLeaveTheFilesAlone) {
    struct Case {
        const char* name;
        std::function<void(SmallAudio&, SongEdits&)> spoil;
        const char* message;
    } cases[] = {
        {"a song emptied of everything",
         [](SmallAudio&, SongEdits& songs) {
             SongModel& model = songs.model(0);
             model = ParseSong(Bytes{});
             // countEdit marks the song edited, so chunksToSave rebuilds it from the changed
             // model.
             songs.countEdit(0, 1);
         },
         "Song 1"},
        {"a song grown past a length word",
         [](SmallAudio&, SongEdits& songs) {
             SongModel& model = songs.model(1);
             // 17000 writes of 4 bytes each make more than 65535 bytes, too much for a 16-bit
             // length word.
             for (uint32_t t = 0; t < 17000; ++t)
                 model.miscellaneous().push_back({0xBD, uint8_t(t), t});
             songs.countEdit(1, 1);
         },
         "Song 2 has grown"},
        {"an AUDIOHED that lists chunks past AUDIOT",
         [](SmallAudio& files, SongEdits& songs) {
             Bytes header = files.header;
             // Appends an offset 100 bytes past the end of AUDIOT, then reloads through this
             // header. The good header is then written back, so only the loaded archive holds the
             // extra offset.
             ByteWriter(header).u32(uint32_t(files.audio.size() + 100));
             imf::writeFile(files.dir / "AUDIOHED.WL6", header);
             RecordingPrompter quiet;
             // The edits are reset before the archive they wrap is reloaded.
             songs.reset();
             ASSERT_TRUE(LoadMusic(files.archive, files.audioData(), quiet));
             imf::writeFile(files.dir / "AUDIOHED.WL6", files.header);
         },
         "not read whole"},
    };
    for (const Case& c : cases) {
        SmallAudio files;
        SongEdits songs(files.archive);
        c.spoil(files, songs);
        // What a previous save left: the refusal must not touch it.
        imf::writeFile(files.dir / "AUDIOT.WL6.bak", Bytes{1, 2, 3});
        RecordingPrompter prompter;
        std::string error;
        std::optional<std::vector<Bytes>> chunks = songs.chunksToSave(&error);
        // A refusal can come from chunksToSave or from saveMusicHere; telling the prompter the
        // first kind lets both be checked by the same lines below.
        if (chunks)
            EXPECT_FALSE(saveMusicHere(files.archive, *chunks, files.audioData(), prompter))
                << c.name;
        else
            prompter.tell("", error);
        ASSERT_EQ(prompter.prompts().size(), 1u) << c.name;
        EXPECT_NE(prompter.prompts()[0].text.find(c.message), std::string::npos)
            << c.name << ": " << prompter.prompts()[0].text;
        EXPECT_EQ(imf::readFile(files.dir / "AUDIOT.WL6"), files.audio) << c.name;
        EXPECT_EQ(imf::readFile(files.dir / "AUDIOHED.WL6"), files.header) << c.name;
        EXPECT_EQ(imf::readFile(files.dir / "AUDIOT.WL6.bak"), (Bytes{1, 2, 3})) << c.name;
        EXPECT_FALSE(fs::exists(files.dir / "AUDIOT.WL6.tmp")) << c.name;
    }
}

TEST(MusicSave, AFailedReplaceKeepsBothOldFiles) {
    SmallAudio files;
    SongEdits songs(files.archive);
    // Counts the edit before the model is changed on the next line, so song 0 is rebuilt with
    // block 7.
    songs.countEdit(0, 1);
    songs.model(0).notes(1)[0].block = 7;
    RecordingPrompter prompter;
    std::string error;
    std::vector<Bytes> chunks = *songs.chunksToSave(&error);
    // AUDIOT is put in place, then AUDIOHED's rename fails: AUDIOT gets its old content back.
    ScopedSafeWriteFault fault(SafeWriteStep::Rename, 2);
    EXPECT_FALSE(saveMusicHere(files.archive, chunks, files.audioData(), prompter));
    EXPECT_TRUE(fault.fired());
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, "Couldn't create audio header file:");
    EXPECT_EQ(imf::readFile(files.dir / "AUDIOT.WL6"), files.audio);
    EXPECT_EQ(imf::readFile(files.dir / "AUDIOHED.WL6"), files.header);
}

// The shareware songs, loaded from a copy of the files.
struct Shareware {
    testdata::TempDir dir;
    MusicArchive archive;
    Shareware() {
        // Works on copies so that saving never writes to the game data.
        fs::copy_file(testdata::gameDataDir() / "AUDIOHED.WL1", dir / "AUDIOHED.WL1");
        fs::copy_file(testdata::gameDataDir() / "AUDIOT.WL1", dir / "AUDIOT.WL1");
        RecordingPrompter prompter;
        EXPECT_TRUE(LoadMusic(archive, audioData(), prompter));
    }
    GameFilePath audioData() const { return {dir.path().string(), "AUDIOT", "WL1"}; }
};

// Notes (their place and pitch, not how they ended), writes and length of two songs match.
void expectSameSong(const SongModel& a, const SongModel& b, const std::string& name) {
    for (int c = kFirstSongChannel; c <= kLastSongChannel; ++c) {
        ASSERT_EQ(a.notes(c).size(), b.notes(c).size()) << name << " channel " << c;
        for (size_t i = 0; i < a.notes(c).size(); ++i) {
            Note x = a.notes(c)[i], y = b.notes(c)[i];
            x.endedByRetrigger = y.endedByRetrigger = false;
            EXPECT_EQ(x, y) << name << " channel " << c << " note " << i;
        }
        EXPECT_EQ(a.generators(c), b.generators(c)) << name << " channel " << c;
    }
    EXPECT_EQ(a.miscellaneous(), b.miscellaneous()) << name;
    EXPECT_EQ(a.totalTime, b.totalTime) << name;
}

// First pass: a save with no edits must write both files byte for byte as they were. Second pass:
// every song is rebuilt, and each must parse, sound and end the same while the other chunks stay
// unchanged.
TEST(MusicSave, SharewareSongsSavedUnchangedOrRebuiltDecodeTheSame) {
    REQUIRE_GAME_DATA();
    const Bytes oldHeader = imf::readFile(testdata::gameDataDir() / "AUDIOHED.WL1");
    const Bytes oldAudio = imf::readFile(testdata::gameDataDir() / "AUDIOT.WL1");
    const std::vector<ByteView> oldChunks = audioChunks(oldHeader, oldAudio);
    for (bool rebuildAll : {false, true}) {
        Shareware game;
        SongEdits songs(game.archive);
        if (rebuildAll)
            for (size_t s = 0; s < songs.songCount(); ++s) {
                // Asks for each model and counts an edit, so that chunksToSave rebuilds every
                // song.
                songs.model(s);
                songs.countEdit(s, 1);
            }
        std::string error;
        std::optional<std::vector<Bytes>> chunks = songs.chunksToSave(&error);
        ASSERT_TRUE(chunks) << error;
        RecordingPrompter prompter;
        ASSERT_TRUE(saveMusicHere(game.archive, *chunks, game.audioData(), prompter));
        EXPECT_TRUE(prompter.empty());

        const Bytes header = imf::readFile(game.dir / "AUDIOHED.WL1");
        const Bytes audio = imf::readFile(game.dir / "AUDIOT.WL1");
        if (!rebuildAll) {
            EXPECT_EQ(header, oldHeader);
            EXPECT_EQ(audio, oldAudio);
            continue;
        }
        const std::vector<ByteView> newChunks = audioChunks(header, audio);
        ASSERT_EQ(newChunks.size(), oldChunks.size());
        std::vector<uint32_t> songChunks;
        for (size_t s = 0; s < game.archive.songCount(); ++s)
            songChunks.push_back(game.archive.songChunk(s));
        for (size_t i = 0; i < oldChunks.size(); ++i) {
            // Song chunks are found by index; any chunk that is not a song must come through
            // unchanged.
            auto song = std::find(songChunks.begin(), songChunks.end(), uint32_t(i));
            if (song == songChunks.end()) {
                EXPECT_TRUE(std::ranges::equal(newChunks[i], oldChunks[i])) << "chunk " << i;
                continue;
            }
            const std::string name = "song " + std::to_string(song - songChunks.begin());
            expectSameSong(ParseSong(oldChunks[i]), ParseSong(newChunks[i]), name);
            // Not only the same notes: the same sound, sample for sample.
            EXPECT_TRUE(renderImf(songEvents(oldChunks[i]), 8000) ==
                        renderImf(songEvents(newChunks[i]), 8000))
                << name;
            // The song's name stays behind its events.
            const ImfSpan oldSpan = songEventSpan(oldChunks[i]),
                          newSpan = songEventSpan(newChunks[i]);
            // Compares the bytes after each event span, where the tag sits.
            EXPECT_TRUE(std::ranges::equal(oldChunks[i].subspan(oldSpan.offset + oldSpan.length),
                                           newChunks[i].subspan(newSpan.offset + newSpan.length)))
                << name;
        }
        MusicArchive reread;
        ASSERT_TRUE(LoadMusic(reread, game.audioData(), prompter));
        // A rebuilt song must still be recognised as a song on reload, or the count would drop.
        EXPECT_EQ(reread.songCount(), game.archive.songCount()) << "every song is found again";
    }
}

TEST(MusicSave, OneMovedNoteOfSongZeroIsTheOnlyChange) {
    REQUIRE_GAME_DATA();
    Shareware game;
    SongEdits songs(game.archive);
    const SongModel original = songs.model(0);
    // A note of channel 1 with room behind it, dragged 10 pixels later at Z = 20.
    const std::vector<Note>& notes = original.notes(1);
    size_t index = 0;
    // Looks for a note whose next note starts at least 220 ticks after it ends, enough room for
    // the 200-tick move plus margin.
    while (index + 1 < notes.size() && notes[index + 1].start < notes[index].end() + 220)
        ++index;
    ASSERT_LT(index + 1, notes.size()) << "no note with room behind it";
    PianoRoll view;
    view.setSong(&songs.model(0));
    view.setChannel(1);
    // Scrolls so that the note is on screen, and presses one pixel inside its start so the grab
    // moves it rather than resizing it.
    view.setScroll(int(notes[index].start / 20) - 100);
    const int x = view.xOfTick(notes[index].start) + 1, y = view.yOfNote(notes[index]);
    ASSERT_EQ(view.press(x, y).mode, GrabMode::Move);
    // 10 pixels at 20 ticks per pixel is the 200-tick shift checked below.
    view.dragTo(x + 10, y);
    auto command =
        NoteListCommand::between(songs, 0, 1, songs.model(0).notes(1), view.release(), "Move");
    ASSERT_TRUE(command);
    command->apply();

    std::string error;
    RecordingPrompter prompter;
    ASSERT_TRUE(
        saveMusicHere(game.archive, *songs.chunksToSave(&error), game.audioData(), prompter));
    MusicArchive reread;
    ASSERT_TRUE(LoadMusic(reread, game.audioData(), prompter));
    SongModel saved = ParseSong(reread.song(0));
    ASSERT_EQ(saved.notes(1).size(), notes.size());
    EXPECT_EQ(saved.notes(1)[index].start, notes[index].start + 200);
    // Once the moved note is put back, the saved song must match the original.
    saved.notes(1)[index].start = notes[index].start;
    expectSameSong(original, saved, "song 0 with its note put back");

    // Played, the saved song sounds as the original until the moved note would have started.
    testdata::TempDir out;
    const fs::path before = out / "before.wav", after = out / "after.wav";
    ASSERT_EQ(testdata::runCli("render-song " + testdata::quoted(testdata::gameDataDir()) + " 0 " +
                               testdata::quoted(before)),
              0);
    ASSERT_EQ(testdata::runCli("render-song " + testdata::quoted(game.dir.path()) + " 0 " +
                               testdata::quoted(after)),
              0);
    const Bytes a = imf::readFile(before), b = imf::readFile(after);
    ASSERT_EQ(a.size(), b.size());
    // Skips the 44-byte WAV header of both files before looking for the first differing byte.
    const auto difference = std::mismatch(a.begin() + 44, a.end(), b.begin() + 44);
    ASSERT_NE(difference.first, a.end()) << "the moved note is heard";
    // Dividing by 2 counts 16-bit samples.
    const size_t firstSample = size_t(difference.first - a.begin() - 44) / 2;
    // 700 ticks a second against 44100 samples a second: a note starting at tick 7000 begins at
    // sample 441000. So the first difference must fall between the note's old start and its new
    // start.
    EXPECT_GE(firstSample, size_t(notes[index].start) * 44100 / 700);
    EXPECT_LT(firstSample, size_t(notes[index].start + 200) * 44100 / 700);
}

} // namespace
