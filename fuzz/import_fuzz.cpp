// The readers of files the user imports: BMP and PNG pictures into an image (resampled and
// copied), palettes (".pal" or a BMP's colour table), ".SCR" text screens, WAV sounds, and the
// songs of AUDIOT with AUDIOHED. The first byte picks the reader; for the songs it is also the
// length of AUDIOHED.
#include "fuzz_input.h"
#include "image/palette_files.h"
#include "image/picture_import.h"
#include "music/music_archive.h"
#include "pagefile/wav.h"
#include "vgagraph/text_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzInput input(bytes, size);
    RecordingPrompter prompter;
    const Palette& palette = wolfensteinPalette();
    switch (input.choice % 6) {
    case 0: {
        // Both ways of fitting a picture into an image; small targets keep the runs quick, and
        // a width unlike the height keeps the two scales apart. BMP or PNG by the first bytes;
        // into a sprite (with a transparent index) or an opaque image.
        NullProgress progress;
        JobContext context(progress, prompter);
        std::unique_ptr<PictureSource> picture =
            openPictureForImport(putScratchFile("in.pic", input.data), context);
        if (!picture)
            break;
        static NearestColorCache cache;
        cache.prepare(palette);
        const int width = input.choice & 0x80 ? 13 : 8, height = input.choice & 0x40 ? 5 : 8;
        const int transparentIndex = input.choice & 0x20 ? 255 : -1;
        resamplePicture(*picture, width, height, cache, context, transparentIndex);
        copyPicture(*picture, width, height, palette, cache, context, transparentIndex);
        break;
    }
    case 1:
        importPalette(putScratchFile(input.choice & 0x80 ? "in.bmp" : "in.pal", input.data),
                      palette, prompter);
        break;
    case 2: {
        TextScreen screen = TextScreen::blank();
        importScreenFile(screen, putScratchFile("in.SCR", input.data), prompter);
        break;
    }
    case 3:
        importWavSound(putScratchFile("in.wav", input.data), 7042, prompter);
        break;
    default: {
        const size_t split = std::min<size_t>(size_t(input.choice) * 4, input.data.size());
        putScratchFile("AUDIOHED.WL1", input.data.first(split));
        putScratchFile("AUDIOT.WL1", input.data.subspan(split));
        MusicArchive archive;
        LoadMusic(archive, GameFilePath{scratchFolder().string(), "AUDIOT", "WL1"}, prompter);
        break;
    }
    }
    return 0;
}
