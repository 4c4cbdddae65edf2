// Music in tessarand-cli: the song count for `info`, music/songNN.imf for `export`,
// `render-song`, which plays a song through the sequencer into a WAV file, and `replace-song`,
// which puts an ".imf" file into a song slot the way the Music page imports it and writes AUDIOT
// and AUDIOHED the way "Save music" does.

#include "cli_registry.h"
#include "imf_sequencer.h"
#include "music/imf_file.h"
#include "music/music_archive.h"
#include "music/music_writer.h"
#include "music/note_commands.h"
#include "music/pcm_wav.h"

#include "common/file_io.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace {

// Loads the songs of the chosen extension; false (LoadMusic has said why) when they cannot be
// read whole. Without an AUDIOT of that extension the loader reports the one it looked for.
bool loadSongs(CliContext& context, MusicArchive& archive) {
    // With no AUDIOT in the selection, the path is built from the selected folder and extension.
    // That way the loader's message names the file it looked for. musicInfo and exportMusic return
    // early in that case, but loadSongsFor does not, so render-song and replace-song depend on
    // this fallback.
    GameFilePath audioData = context.selection.audioData.value_or(
        GameFilePath{context.selection.folder, "AUDIOT", context.selection.extension});
    // A load that reports success but leaves the archive incomplete still counts as a failure. No
    // count, export, render or replacement ever works from part of the songs.
    return LoadMusic(archive, audioData, context.prompter) && archive.complete();
}

// Returns true with no count when there is no AUDIOT selected, since nothing failed. Returns false
// only when a selected AUDIOT cannot be read whole.
bool musicInfo(CliContext& context, InfoCounts& counts) {
    MusicArchive archive;
    if (!context.selection.audioData)
        return true;
    if (!loadSongs(context, archive))
        return false;
    counts["songs"] = long(archive.songCount());
    return true;
}

bool exportMusic(CliContext& context, const fs::path& outDir, const std::set<std::string>& kinds) {
    // A run that did not ask for music, or has no AUDIOT, succeeds without loading anything.
    if (!kinds.count("music") || !context.selection.audioData)
        return true;
    MusicArchive archive;
    if (!loadSongs(context, archive))
        return false;
    // Songs are written to a "music" folder under OUTDIR, named with width 2 as in songNN.imf.
    return exportNumbered(
        context, outDir / "music", archive.songCount(),
        [](size_t i) { return numberedName("song", i, 2, ".imf"); },
        [&](size_t i) {
            // Each song is copied out of the archive's view into its own Bytes, which becomes the
            // exported file unchanged.
            ByteView song = archive.song(i);
            return Bytes(song.begin(), song.end());
        });
}

// The songs loaded and INDEX checked against them: kExitOk, or the code to end with (the
// message printed).
int loadSongsFor(CliContext& context, const std::string& indexText, MusicArchive& archive,
                 size_t& index) {
    // INDEX is parsed before anything is loaded, so a malformed number is a usage error without
    // reading AUDIOT. The range check has to wait for the loaded song count.
    std::optional<size_t> parsed = parseIndex(indexText);
    if (!parsed) {
        std::fprintf(stderr, "tessarand-cli: INDEX must be a song number from 0\n");
        return kExitUsage;
    }
    if (!loadSongs(context, archive))
        return kExitDataError;
    // With 12 songs, INDEX 12 fails here and the message reads "songs 0 to 11". Like a malformed
    // INDEX, this is a usage error rather than a data error.
    if (*parsed >= archive.songCount()) {
        std::fprintf(stderr, "tessarand-cli: there is no song %zu (songs 0 to %zu)\n", *parsed,
                     archive.songCount() - 1);
        return kExitUsage;
    }
    // The caller's index is written only on success.
    index = *parsed;
    return kExitOk;
}

int renderSong(CliContext& context, const std::vector<std::string>& positional) {
    if (positional.size() != 3) {
        std::fprintf(stderr, "tessarand-cli: render-song takes FOLDER, INDEX and OUT.wav\n");
        return kExitUsage;
    }
    // INDEX is checked before --seconds, so a bad INDEX is reported first. loadSongsFor parses it
    // again after loading.
    if (!parseIndex(positional[1])) {
        std::fprintf(stderr, "tessarand-cli: INDEX must be a song number from 0\n");
        return kExitUsage;
    }
    // A value of -1 means no limit: the whole song is rendered.
    double seconds = -1;
    if (std::string text = context.option("seconds"); !text.empty()) {
        char* end = nullptr;
        seconds = std::strtod(text.c_str(), &end);
        // strtod has to consume the whole text, so "3s" is refused. Infinity, NaN, zero and
        // negative values are refused as well. An absent option gives empty text and skips this
        // check.
        if (*end != '\0' || !std::isfinite(seconds) || seconds <= 0) {
            std::fprintf(stderr, "tessarand-cli: --seconds needs a positive number\n");
            return kExitUsage;
        }
    }

    MusicArchive archive;
    size_t index = 0;
    if (int code = loadSongsFor(context, positional[1], archive, index); code != kExitOk)
        return code;

    ImfSequencer sequencer;
    sequencer.start(songEvents(archive.song(index)));
    // The length is counted in sequencer ticks. --seconds can only shorten it, never lengthen it.
    uint64_t ticks = sequencer.length();
    if (seconds > 0)
        ticks = std::min<uint64_t>(ticks, uint64_t(std::llround(seconds * kImfTickRate)));
    // The multiplication comes before the division to lose as little as possible. For example,
    // ticks equal to kImfTickRate gives exactly sampleRate() frames, which is one second.
    uint64_t frames = ticks * uint64_t(sequencer.sampleRate()) / kImfTickRate;
    // The header is absent when the frame count does not fit a WAV file. This is found before any
    // output path is checked or any sample rendered.
    std::optional<Bytes> header = pcm16WavHeader(uint32_t(sequencer.sampleRate()), 1, frames);
    if (!header) {
        std::fprintf(stderr, "tessarand-cli: the song is too long for a WAV file; use --seconds\n");
        return kExitDataError;
    }

    const fs::path out = positional[2];
    // The output path is checked against the inputs before rendering starts. A refused path ends
    // with a data error.
    if (refusedAsInput(context, out))
        return kExitDataError;
    Bytes wav = std::move(*header);
    // Samples are rendered one second at a time, and the last block may be shorter. For example,
    // 2.5 seconds is two full blocks and one half block. The header's single channel means one
    // int16 per frame, appended after the header.
    std::vector<int16_t> block(size_t(sequencer.sampleRate()));
    ByteWriter writer(wav);
    for (uint64_t left = frames; left > 0;) {
        size_t count = size_t(std::min<uint64_t>(left, block.size()));
        sequencer.render(block.data(), count);
        for (size_t i = 0; i < count; ++i)
            writer.i16(block[i]);
        left -= count;
    }
    if (!writeOutputFile(context, out, wav))
        return kExitDataError;
    return kExitOk;
}

int replaceSong(CliContext& context, const std::vector<std::string>& positional) {
    if (positional.size() != 4) {
        std::fprintf(stderr,
                     "tessarand-cli: replace-song takes FOLDER, INDEX, SONG.imf and OUTDIR\n");
        return kExitUsage;
    }
    MusicArchive archive;
    size_t index = 0;
    if (int code = loadSongsFor(context, positional[1], archive, index); code != kExitOk)
        return code;

    const fs::path imfPath = positional[2];
    std::string error;
    std::optional<Bytes> file = readWholeFile(imfPath, &error);
    if (!file) {
        context.prompter.tell("Cannot Open", imfPath.string() + ": " + error);
        return kExitDataError;
    }
    // The .imf joins the remembered inputs, so inputsUnchanged below also covers it.
    context.rememberInput(imfPath);
    std::optional<Bytes> chunk = songChunkFromImfFile(*file, index + 1, &error);
    if (!chunk) {
        context.prompter.tell(imfPath.string(), error);
        return kExitDataError;
    }

    const fs::path outDir = positional[3];
    // The output folder is made, and every remembered input is checked as unchanged, before
    // anything is written.
    if (!makeOutputFolder(context, outDir) || !inputsUnchanged(context))
        return kExitDataError;
    // The import goes through SongEdits and ImportSongCommand, and chunksToSave then builds every
    // chunk to write. A failure is reported under the dialog's SaveMusic title.
    SongEdits songs(archive);
    ImportSongCommand(songs, index, std::move(*chunk)).apply();
    std::optional<std::vector<Bytes>> chunks = songs.chunksToSave(&error);
    if (!chunks) {
        context.prompter.tell("CTessarandDlg::SaveMusic()", error);
        return kExitDataError;
    }
    // Only the folder changes. The written files keep the base name and extension of the AUDIOT
    // that was read.
    const GameFilePath destination{outDir.string(), archive.audioData().baseName,
                                   archive.audioData().extension};
    return saveMusicHere(archive, *chunks, destination, context.prompter) ? kExitOk
                                                                          : kExitDataError;
}

// The music kind offers info and export, with no compress-all handler.
CliRegistration musicKind(KindHandler{"music", musicInfo, exportMusic, nullptr});
CliRegistration renderSongCommand(CliCommand{
    "render-song",
    "tessarand-cli render-song FOLDER INDEX OUT.wav [--ext EXT] [--seconds N]",
    renderSong,
    0,
    {"seconds"}});
CliRegistration replaceSongCommand(CliCommand{
    "replace-song",
    "tessarand-cli replace-song FOLDER INDEX SONG.imf OUTDIR [--ext EXT]",
    replaceSong,
    0,
    // Naming a common option declares the list: nothing else is taken.
    {"ext"}});

} // namespace
