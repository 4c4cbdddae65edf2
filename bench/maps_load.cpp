// Loading the ten shareware maps from disk: MAPHEAD, GAMEMAPS, Carmack and RLEW expansion.

#include "maps/map_files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The same folder lookup as the Carmack benchmark: the environment variable if it is set and not
// empty, otherwise the folder beside the sources.
std::filesystem::path sharewareFolder() {
    if (const char* env = std::getenv("TESSARAND_GAME_DATA"); env && *env)
        return env;
    return std::filesystem::path(TESSARAND_SOURCE_DIR) / ".." / "shared" / "data" / "wl1";
}

void BM_LoadSharewareMaps(benchmark::State& state) {
    const GameFilePath path{sharewareFolder().string(), "GAMEMAPS", "WL1"};
    MapSet maps;
    // A new prompter for each load, while the same MapSet is loaded into again and again.
    for (auto _ : state) {
        RecordingPrompter prompter;
        // The benchmark skips if loading fails or does not give exactly ten maps.
        if (!loadMapsHere(maps, path, std::nullopt, MapFileOptions(), prompter) ||
            maps.mapCount() != 10) {
            state.SkipWithError("shareware maps not found (../shared/data/wl1 or "
                                "TESSARAND_GAME_DATA)");
            return;
        }
        // Uses the last map's objects plane (map 9, plane 1).
        benchmark::DoNotOptimize(maps.plane(9, 1).data());
    }
}

} // namespace

BENCHMARK(BM_LoadSharewareMaps)->Unit(benchmark::kMillisecond);
