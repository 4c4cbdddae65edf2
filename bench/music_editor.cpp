// The Music page's figures on the longest shareware song: drawing the channel view at zoom 20,
// one step of a drag (a note moved and put back in time order), rebuilding the song from its
// model, and "Save music" of the whole shareware AUDIOT into a folder of its own (both files
// written, flushed and replaced, as the editor does it).

#include "music/channel_view_render.h"
#include "music/music_writer.h"
#include "music/song_edits.h"
#include "support/test_data.h"

#include <benchmark/benchmark.h>

namespace {

struct Shareware {
    testdata::TempDir dir;
    MusicArchive archive;
    size_t longest = 0;
    int busiest = 1; // the channel of the longest song with the most notes

    Shareware() {
        if (testdata::gameDataDir().empty())
            return;
        for (const char* name : {"AUDIOHED.WL1", "AUDIOT.WL1"})
            std::filesystem::copy_file(testdata::gameDataDir() / name, dir / name);
        RecordingPrompter prompter;
        LoadMusic(archive, audioData(), prompter);
        for (size_t s = 0; s < archive.songCount(); ++s)
            if (archive.songSize(s) > archive.songSize(longest))
                longest = s;
        if (archive.songCount() == 0)
            return;
        const SongModel model = ParseSong(archive.song(longest));
        for (int c = kFirstSongChannel; c <= kLastSongChannel; ++c)
            if (model.notes(c).size() > model.notes(busiest).size())
                busiest = c;
    }
    GameFilePath audioData() const { return {dir.path().string(), "AUDIOT", "WL1"}; }
    SongModel longestSong() const { return ParseSong(archive.song(longest)); }
    // The busiest channel of the song at zoom 20.
    PianoRoll viewOf(const SongModel& song) const {
        PianoRoll view;
        view.setSong(&song);
        view.setChannel(busiest);
        return view;
    }
    bool missing(benchmark::State& state) const {
        if (archive.songCount() > 0)
            return false;
        state.SkipWithError("shareware songs not found (../shared/data/wl1)");
        return true;
    }
};

Shareware& shareware() {
    static Shareware files;
    return files;
}

// The whole song page by page, one drawing per iteration.
void drawChannelView(benchmark::State& state) {
    Shareware& files = shareware();
    if (files.missing(state))
        return;
    const SongModel model = files.longestSong();
    PianoRoll view = files.viewOf(model);
    view.setSnap(true);
    ChannelViewPicture picture;
    int scroll = 0;
    for (auto _ : state) {
        view.setScroll(scroll, false);
        renderChannelView(view, uint32_t(scroll) * 20 + 3000, picture);
        benchmark::DoNotOptimize(picture.pixels.data());
        scroll = scroll >= view.scrollMax() ? 0 : scroll + pianoroll::kScrollWidth;
    }
    state.counters["notes"] = double(model.notes(files.busiest).size());
    state.counters["zoom"] = view.zoom();
}
BENCHMARK(drawChannelView)->Unit(benchmark::kMicrosecond);

// A note in the middle of the busiest channel dragged back and forth by 100 pixels (2000 ticks,
// past some ten notes), each step moving it and putting it back in order.
void dragStep(benchmark::State& state) {
    Shareware& files = shareware();
    if (files.missing(state))
        return;
    const SongModel model = files.longestSong();
    PianoRoll view = files.viewOf(model);
    const std::vector<Note>& notes = model.notes(files.busiest);
    const Note& middle = notes[notes.size() / 2];
    view.setScroll(int(middle.start / 20) - 200, false);
    const int x = view.xOfTick(middle.start) + 1, y = view.yOfNote(middle);
    if (!view.press(x, y).note || view.dragMode() != GrabMode::Move) {
        state.SkipWithError("the middle note cannot be grabbed to move it");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        view.dragTo(x + (step++ % 2 ? -100 : 100), y);
        benchmark::DoNotOptimize(view.draggedIndex());
    }
    state.counters["notes"] = double(notes.size());
}
BENCHMARK(dragStep)->Unit(benchmark::kMicrosecond);

void rebuildLongestSong(benchmark::State& state) {
    Shareware& files = shareware();
    if (files.missing(state))
        return;
    const SongModel model = files.longestSong();
    const RebuildStyle style = state.range(0) ? RebuildStyle::AsPlayed : RebuildStyle::UpdateImf;
    size_t bytes = 0;
    for (auto _ : state) {
        Bytes song = buildImfSong(model, style);
        bytes = song.size();
        benchmark::DoNotOptimize(song.data());
    }
    state.SetLabel(state.range(0) ? "as played (Save music)" : "Update IMF");
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(rebuildLongestSong)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Save music of every song: unchanged (each written as read) or every one edited (each rebuilt).
void saveMusic(benchmark::State& state) {
    Shareware& files = shareware();
    if (files.missing(state))
        return;
    SongEdits songs(files.archive);
    if (state.range(0))
        for (size_t s = 0; s < songs.songCount(); ++s) {
            songs.model(s);
            songs.countEdit(s, 1);
        }
    RecordingPrompter prompter;
    for (auto _ : state) {
        std::string error;
        std::optional<std::vector<Bytes>> chunks = songs.chunksToSave(&error);
        if (!chunks || !saveMusicHere(files.archive, *chunks, files.audioData(), prompter)) {
            state.SkipWithError("the save failed");
            return;
        }
    }
    state.SetLabel(state.range(0) ? "every song rebuilt" : "songs as read");
    state.counters["AUDIOT_bytes"] = double(files.archive.audioBytes().size());
}
BENCHMARK(saveMusic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The part of the save before the disk: every song rebuilt and both files laid out in memory.
void saveMusicInMemory(benchmark::State& state) {
    Shareware& files = shareware();
    if (files.missing(state))
        return;
    SongEdits songs(files.archive);
    for (size_t s = 0; s < songs.songCount(); ++s) {
        songs.model(s);
        songs.countEdit(s, 1);
    }
    const MusicArchive& archive = files.archive;
    for (auto _ : state) {
        std::string error;
        std::optional<std::vector<Bytes>> chunks = songs.chunksToSave(&error);
        std::map<uint32_t, ByteView> replaced;
        for (size_t s = 0; chunks && s < chunks->size(); ++s)
            replaced[archive.songChunk(s)] = (*chunks)[s];
        std::optional<AudioFileImages> images =
            rebuildAudioFiles(archive.headerBytes(), archive.audioBytes(), replaced, &error);
        benchmark::DoNotOptimize(images);
    }
}
BENCHMARK(saveMusicInMemory)->Unit(benchmark::kMillisecond);

} // namespace
