// The image editors' figures: importing a 128 x 128 24-bit bitmap into a 64 x 64 wall with
// resampling, converting all shareware walls from 64 to 128 blended, and painting the zoomed
// texture view (64 x 64 at zoom 6). The imports and conversions run with the nearest-colour
// cache emptied before each one (as after a change of palette) and with it warm.

#include "common/file_io.h"
#include "image/draw_view_render.h"
#include "image/picture_import.h"
#include "pagefile/page_file_jobs.h"
#include "pagefile/page_resolution.h"
#include "pagefile/tex_device.h"
#include "support/bmp_builder.h"
#include "support/test_data.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

WallSet sharewareWalls() {
    PageFile pageFile;
    NullProgress progress;
    RecordingPrompter prompter;
    loadPageFileKind(pageFile, PageKind::Walls, testdata::gameDataDir() / "VSWAP.WL1", prompter,
                     progress);
    return pageFile.walls;
}

// The whole import as the Textures page runs it: read and parse the file, the question
// (answered Yes), resampling through the cache, and the pixels into the wall as one undo record.
void importResampled(benchmark::State& state, bool coldCache) {
    testdata::TempDir dir;
    std::mt19937 random(11);
    const Bytes bmp = testdata::bmp24(128, 128, [&](int x, int y) {
        return Rgb{uint8_t(x * 2), uint8_t(y * 2), uint8_t(random() % 64 + 96)};
    });
    writeWholeFile(dir / "picture.bmp", bmp);
    WallSet walls;
    walls.block.assign(kLowResBytes, 0);
    walls.images.assign(1, Bytes(kLowResBytes, 0));
    CTexDevice device(walls);
    device.show(0);
    NearestColorCache cache;
    NullProgress progress;
    RecordingPrompter prompter;
    JobContext context(progress, prompter);
    for (auto _ : state) {
        if (coldCache)
            cache.markStale();
        prompter.script(PromptAnswer::Yes);
        if (importPicture(dir / "picture.bmp", device, wolfensteinPalette(), cache, context) !=
            JobResult::Success) {
            state.SkipWithError("import failed");
            return;
        }
        benchmark::DoNotOptimize(walls.block.data());
    }
}

void BM_Import128x128BmpIntoWallResampledColdCache(benchmark::State& state) {
    importResampled(state, true);
}
void BM_Import128x128BmpIntoWallResampledWarmCache(benchmark::State& state) {
    importResampled(state, false);
}
BENCHMARK(BM_Import128x128BmpIntoWallResampledColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import128x128BmpIntoWallResampledWarmCache)->Unit(benchmark::kMillisecond);

void convertAll(benchmark::State& state, bool coldCache) {
    const WallSet walls = sharewareWalls();
    if (walls.count() != 106) {
        state.SkipWithError("VSWAP.WL1 not found");
        return;
    }
    NearestColorCache cache;
    NullProgress progress;
    RecordingPrompter prompter;
    JobContext context(progress, prompter);
    for (auto _ : state) {
        if (coldCache)
            cache.markStale();
        WallSet high;
        convertWallsToHighResolution(walls, UpscaleMethod::Blend, wolfensteinPalette(), cache,
                                     context, high);
        benchmark::DoNotOptimize(high.block.data());
    }
    state.counters["walls"] = double(walls.count());
}

void BM_ConvertAllSharewareWallsTo128BlendedColdCache(benchmark::State& state) {
    convertAll(state, true);
}
void BM_ConvertAllSharewareWallsTo128BlendedWarmCache(benchmark::State& state) {
    convertAll(state, false);
}
BENCHMARK(BM_ConvertAllSharewareWallsTo128BlendedColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertAllSharewareWallsTo128BlendedWarmCache)->Unit(benchmark::kMillisecond);

// What the texture editor paints on every repaint: the view of 384 x 384 screen pixels, with a
// floating selection and its frame so that every layer is drawn.
void BM_PaintZoomedTextureView64AtZoom6(benchmark::State& state) {
    WallSet walls = sharewareWalls();
    if (walls.count() == 0) {
        state.SkipWithError("VSWAP.WL1 not found");
        return;
    }
    CTexDevice device(walls);
    device.show(0);
    device.SetSelection(10, 10, 30, 30);
    device.LiftSelection();
    const ViewColors colors = viewColorsOf(wolfensteinPalette());
    std::vector<uint32_t> view(size_t(device.viewWidth()) * size_t(device.viewHeight()));
    for (auto _ : state) {
        renderDrawView(device, colors, view.data(), device.viewWidth(), 0xFF000000u);
        benchmark::DoNotOptimize(view.data());
    }
    state.counters["zoom"] = device.zoom();
}
BENCHMARK(BM_PaintZoomedTextureView64AtZoom6)->Unit(benchmark::kMicrosecond);

} // namespace
