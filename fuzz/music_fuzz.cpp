/*
 * Runs the music code on one fuzz input chosen by the choice byte modulo 4. The four paths are: a
 * song parsed, rebuilt and reparsed with its notes compared per channel; audio chunks split from a
 * header and data; an IMF file turned into a song chunk; or the audio files rebuilt with one chunk
 * replaced.
 */
#include "fuzz_input.h"
#include "music/imf_file.h"
#include "music/music_archive.h"
#include "music/music_writer.h"
#include "music/song_model.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzInput input(bytes, size);
    switch (input.choice % 4) {
    case 0: {
        SongModel model = ParseSong(input.data);
        buildImfSong(model);
        // A song saved as played must come back as the same notes.
        const SongModel again = ParseSong(buildImfSong(model, RebuildStyle::AsPlayed));
        for (int c = kFirstSongChannel; c <= kLastSongChannel; ++c)
            if (again.notes(c) != model.notes(c))
                std::abort();
        return 0;
    }
    case 1: {
        // The header takes choice times 8 bytes, capped at the input size, and the rest is audio
        // data; below, the default case uses choice times 4 instead.
        const size_t split = std::min<size_t>(input.choice * 8u, input.data.size());
        for (ByteView chunk : audioChunks(input.data.first(split), input.data.subspan(split)))
            isSongChunk(chunk);
        return 0;
    }
    case 2: {
        std::string error;
        songChunkFromImfFile(input.data, 1, &error);
        return 0;
    }
    default: {
        const size_t split = std::min<size_t>(input.choice * 4u, input.data.size());
        const ByteView header = input.data.first(split), audio = input.data.subspan(split);
        // The chunk number replaced is choice modulo 7, and its new bytes are the first half of
        // the audio part.
        std::map<uint32_t, ByteView> replaced{
            {uint32_t(input.choice % 7), audio.first(audio.size() / 2)}};
        std::string error;
        rebuildAudioFiles(header, audio, replaced, &error);
        return 0;
    }
    }
}
