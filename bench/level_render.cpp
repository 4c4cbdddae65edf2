// The map control's picture of shareware map 1: the whole 513 x 513 picture, and one cell
// redrawn after a write, in one run.

#include "common/prompter.h"
#include "level/map_objects.h"
#include "level/map_render.h"
#include "maps/map_files.h"
#include "support/test_data.h"

#include <benchmark/benchmark.h>

namespace {

// Map 1, the tile vocabulary and the map-object symbols, loaded together; ok is true only when
// both the maps and the symbols loaded.
struct MapOne {
    MapSet maps;
    TileVocabulary vocabulary;
    SymbolImage symbols;
    bool ok = false;
    MapOne() {
        RecordingPrompter prompter;
        const std::filesystem::path folder = testdata::gameDataDir();
        if (folder.empty())
            return;
        // The && stops before the map objects are loaded if the maps fail.
        ok = loadMapsHere(maps, GameFilePath::fromPath(folder / "GAMEMAPS.WL1"),
                          GameFilePath::fromPath(folder / "MAPHEAD.WL1"), MapFileOptions(),
                          prompter) &&
             loadMapObjects(mapObjectFolderPath(testdata::resourcesDir(), "Wolfenstein 3D"),
                            vocabulary, symbols, prompter)
                 .symbolsLoaded;
    }
    // Level 0's walls plane (plane 0) and objects plane (plane 1).
    MapPlanes planes() const { return {maps.plane(0, 0), maps.plane(0, 1)}; }
};

// A function-local static, so the data is loaded once, on first use, and both benchmarks share it.
const MapOne& mapOne() {
    static const MapOne one;
    return one;
}

void BM_FullRepaintMapOne(benchmark::State& state) {
    const MapOne& one = mapOne();
    if (!one.ok)
        return state.SkipWithError("shareware maps not found");
    MapDrawOptions options;
    // The argument switches the grid on or off; it is registered as 1 and then 0.
    options.grid = state.range(0) != 0;
    Rgb555Image image;
    for (auto _ : state) {
        renderMap(image, one.planes(), {one.symbols, one.vocabulary, options});
        benchmark::DoNotOptimize(image.pixels.data());
    }
}

void BM_SingleCellRedrawMapOne(benchmark::State& state) {
    const MapOne& one = mapOne();
    if (!one.ok)
        return state.SkipWithError("shareware maps not found");
    MapDrawOptions options;
    const MapRenderContext context{one.symbols, one.vocabulary, options};
    // The full picture is drawn once before the loop, so each timed redraw changes one cell of a
    // picture that is already painted.
    Rgb555Image image = renderMap(one.planes(), context);
    int cell = 0;
    for (auto _ : state) {
        // The index advances by 37 each time, so the cells are scattered, e.g. cell 74 gives x 10,
        // y 1. Because 37 and 4096 share no factor, all 4096 cells are visited before any repeats.
        renderMapCell(image, cell % 64, (cell / 64) % 64, one.planes(), context);
        cell += 37;
        benchmark::DoNotOptimize(image.pixels.data());
    }
}

} // namespace

BENCHMARK(BM_FullRepaintMapOne)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleCellRedrawMapOne)->Unit(benchmark::kNanosecond);
