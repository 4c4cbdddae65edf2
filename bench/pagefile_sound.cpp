// The Sounds page's two costs: drawing the longest shareware sound into the page's view, and
// importing a 10-second 44.1 kHz 16-bit stereo WAV at 7042 Hz (cut at 65535 samples).

#include "pagefile/page_file_jobs.h"
#include "pagefile/sound_wave.h"
#include "pagefile/wav.h"
#include "support/wav_builder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// VSWAP.WL1 in TESSARAND_GAME_DATA if that is set and not empty, otherwise in the shareware folder
// beside the sources.
fs::path sharewareVswap() {
    if (const char* env = std::getenv("TESSARAND_GAME_DATA"); env && *env)
        return fs::path(env) / "VSWAP.WL1";
    return fs::path(TESSARAND_SOURCE_DIR) / ".." / "shared" / "data" / "wl1" / "VSWAP.WL1";
}

void BM_DrawLongestSharewareSound(benchmark::State& state) {
    PageFile pageFile;
    NullProgress progress;
    RecordingPrompter prompter;
    // The benchmark skips if the sounds fail to load or there are none.
    if (loadPageFileKind(pageFile, PageKind::Sounds, sharewareVswap(), prompter, progress) !=
            JobResult::Success ||
        pageFile.sounds.count() == 0) {
        state.SkipWithError("VSWAP.WL1 not found");
        return;
    }
    // Picks the largest sound; the strict > keeps the first of several sounds of equal size.
    const Bytes* longest = &pageFile.sounds.sounds.front();
    for (const Bytes& sound : pageFile.sounds.sounds)
        if (sound.size() > longest->size())
            longest = &sound;
    // One 32-bit pixel per view pixel; the row stride passed below is the view width.
    std::vector<uint32_t> view(size_t(kSoundViewWidth) * kSoundViewHeight);
    for (auto _ : state) {
        renderSoundWave(*longest, true, kSoundViewWidth, kSoundViewHeight, view.data(),
                        kSoundViewWidth);
        benchmark::DoNotOptimize(view.data());
    }
    state.counters["samples"] = double(longest->size());
}
BENCHMARK(BM_DrawLongestSharewareSound)->Unit(benchmark::kMicrosecond);

void BM_ImportTenSecondStereoWav(benchmark::State& state) {
    constexpr uint32_t kRate = 44100;
    Bytes data;
    ByteWriter w(data);
    // 10 x 44100 = 441000 frames, each a left then a right 16-bit sample; the sine amplitudes
    // 12000 and 9000 stay within int16_t.
    for (uint32_t i = 0; i < 10 * kRate; ++i) {
        w.i16(int16_t(12000 * std::sin(i * 0.0314)));
        w.i16(int16_t(9000 * std::sin(i * 0.0271)));
    }
    // A RIFF WAVE with a fmt chunk for 2 channels at 44100 Hz and 16 bits, followed by the samples
    // as the data chunk.
    const Bytes file = testdata::riffWave(
        {{"fmt ", testdata::pcmFormat(2, kRate, 16)}, {"data", std::move(data)}});
    RecordingPrompter prompter; // answers "Sound too long!" with OK
    size_t length = 0;
    for (auto _ : state) {
        // Ten seconds at 7042 Hz would be 70420 samples, more than 65535, so every import meets
        // the length prompt.
        std::optional<Bytes> sound = importWavSound(file, kDefaultSampleRate, prompter);
        length = sound ? sound->size() : 0;
        benchmark::DoNotOptimize(sound);
        // Clears what the prompter recorded, so its prompts do not pile up from one iteration to
        // the next.
        prompter.clear();
    }
    // The length of the last import's result, or 0 if it gave nothing.
    state.counters["samples"] = double(length);
}
BENCHMARK(BM_ImportTenSecondStereoWav)->Unit(benchmark::kMillisecond);

} // namespace
