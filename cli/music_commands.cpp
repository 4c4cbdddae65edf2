// Music in tessarand-cli: the song count for `info`, music/songNN.imf for `export`, and
// `render-song`, which plays a song through the sequencer into a WAV file.

#include "cli_registry.h"
#include "imf_sequencer.h"
#include "music/music_archive.h"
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
    GameFilePath audioData = context.selection.audioData.value_or(
        GameFilePath{context.selection.folder, "AUDIOT", context.selection.extension});
    return LoadMusic(archive, audioData, context.prompter) && archive.complete();
}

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
    if (!kinds.count("music") || !context.selection.audioData)
        return true;
    MusicArchive archive;
    if (!loadSongs(context, archive))
        return false;
    return exportNumbered(
        context, outDir / "music", archive.songCount(),
        [](size_t i) { return numberedName("song", i, 2, ".imf"); },
        [&](size_t i) {
            ByteView song = archive.song(i);
            return Bytes(song.begin(), song.end());
        });
}

int renderSong(CliContext& context, const std::vector<std::string>& positional) {
    if (positional.size() != 3) {
        std::fprintf(stderr, "tessarand-cli: render-song takes FOLDER, INDEX and OUT.wav\n");
        return kExitUsage;
    }
    std::optional<size_t> index = parseIndex(positional[1]);
    if (!index) {
        std::fprintf(stderr, "tessarand-cli: INDEX must be a song number from 0\n");
        return kExitUsage;
    }
    double seconds = -1;
    if (std::string text = context.option("seconds"); !text.empty()) {
        char* end = nullptr;
        seconds = std::strtod(text.c_str(), &end);
        if (*end != '\0' || !std::isfinite(seconds) || seconds <= 0) {
            std::fprintf(stderr, "tessarand-cli: --seconds needs a positive number\n");
            return kExitUsage;
        }
    }

    MusicArchive archive;
    if (!loadSongs(context, archive))
        return kExitDataError;
    if (*index >= archive.songCount()) {
        std::fprintf(stderr, "tessarand-cli: there is no song %zu (songs 0 to %zu)\n", *index,
                     archive.songCount() - 1);
        return kExitUsage;
    }

    ImfSequencer sequencer;
    sequencer.start(songEvents(archive.song(*index)));
    uint64_t ticks = sequencer.length();
    if (seconds > 0)
        ticks = std::min<uint64_t>(ticks, uint64_t(std::llround(seconds * kImfTickRate)));
    uint64_t frames = ticks * uint64_t(sequencer.sampleRate()) / kImfTickRate;
    std::optional<Bytes> header = pcm16WavHeader(uint32_t(sequencer.sampleRate()), 1, frames);
    if (!header) {
        std::fprintf(stderr, "tessarand-cli: the song is too long for a WAV file; use --seconds\n");
        return kExitDataError;
    }

    const fs::path out = positional[2];
    if (refusedAsInput(context, out))
        return kExitDataError;
    Bytes wav = std::move(*header);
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

CliRegistration musicKind(KindHandler{"music", musicInfo, exportMusic, nullptr});
CliRegistration renderSongCommand(CliCommand{
    "render-song",
    "tessarand-cli render-song FOLDER INDEX OUT.wav [--ext EXT] [--seconds N]",
    renderSong,
    0,
    {"seconds"}});

} // namespace
