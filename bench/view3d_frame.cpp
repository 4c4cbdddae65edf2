// The cost of one 3D frame on shareware map 1 at the player start: textured walls and sprites,
// and the same with plane-textured floors and ceilings (the floor casting is the hot spot).
// The movement timer draws one of these on every step.

#include "view3d/shareware_document.h"

#include <benchmark/benchmark.h>

namespace {

void renderFrames(benchmark::State& state, FloorCeilingMode mode) {
    static viewtest::SharewareDocument shareware;
    if (!shareware.loaded) {
        state.SkipWithError("shareware data not found (../shared/data/wl1 or TESSARAND_GAME_DATA)");
        return;
    }
    Document& doc = shareware.doc;
    if (mode == FloorCeilingMode::PlaneTextures && !doc.maps.thirdPlaneEnabled()) {
        // Every cell its own floor and ceiling, so that samples change texture often.
        doc.maps.setThirdPlaneEnabled(true);
        std::span<uint16_t> plane = doc.maps.plane(0, 2);
        for (size_t i = 0; i < plane.size(); ++i)
            plane[i] = uint16_t(((i * 7) % 90) | (((i * 13) % 90) << 8));
    }
    const SymbolColours colours = buildSymbolColours(doc.palette);
    const ViewScene scene = viewScene(doc, &colours);
    ViewState view;
    view.floorCeiling = mode;
    ViewLevel level;
    level.rebuild(scene.planes, doc.vocabulary, view);
    ViewRenderer renderer;
    for (auto _ : state) {
        renderer.render(scene, level, view);
        benchmark::DoNotOptimize(renderer.frame().pixels.data());
    }
}

void BM_ViewFrameWallsAndSprites(benchmark::State& state) {
    renderFrames(state, FloorCeilingMode::None);
}
void BM_ViewFramePlaneTextures(benchmark::State& state) {
    renderFrames(state, FloorCeilingMode::PlaneTextures);
}
void BM_ViewFrameSingleTextures(benchmark::State& state) {
    renderFrames(state, FloorCeilingMode::SingleTextures);
}

} // namespace

BENCHMARK(BM_ViewFrameWallsAndSprites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewFramePlaneTextures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewFrameSingleTextures)->Unit(benchmark::kMicrosecond);
