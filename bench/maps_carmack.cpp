// CompressCarmack against the plain exhaustive search it must match byte for byte, on the planes
// of the ten shareware maps (as the RLEW streams the map writer hands it).

#include "maps/carmack.h"
#include "maps/carmack_reference.h"
#include "maps/map_files.h"
#include "maps/rlew.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// TESSARAND_GAME_DATA is used when it is set and not empty; otherwise the folder is found relative
// to the source directory.
std::filesystem::path sharewareFolder() {
    if (const char* env = std::getenv("TESSARAND_GAME_DATA"); env && *env)
        return env;
    return std::filesystem::path(TESSARAND_SOURCE_DIR) / ".." / "shared" / "data" / "wl1";
}

// Built once on first call; if the maps fail to load, the result stays empty and the benchmarks
// skip.
const std::vector<std::vector<uint16_t>>& sharewareStreams() {
    static const std::vector<std::vector<uint16_t>> streams = [] {
        std::vector<std::vector<uint16_t>> result;
        MapSet maps;
        RecordingPrompter prompter;
        if (!loadMapsHere(maps, GameFilePath{sharewareFolder().string(), "GAMEMAPS", "WL1"},
                          std::nullopt, MapFileOptions(), prompter))
            return result;
        // Two planes per map, so the ten shareware maps give the 20 streams checked for below.
        for (int map = 0; map < maps.mapCount(); ++map)
            for (int p = 0; p < 2; ++p) {
                // Each stream is one word holding kPlaneBytes followed by the plane's RLEW runs,
                // made with the map set's own tag.
                std::vector<uint16_t> stream{uint16_t(kPlaneBytes)};
                std::vector<uint16_t> runs = CompressRlew(maps.plane(map, p), maps.rlewTag());
                stream.insert(stream.end(), runs.begin(), runs.end());
                result.push_back(std::move(stream));
            }
        return result;
    }();
    return streams;
}

// The compressor is a template argument, so both versions run through the same loop and the call
// is fixed at compile time.
template <Bytes (*Compress)(std::span<const uint16_t>, CarmackMode, CarmackTags)>
void compressAllPlanes(benchmark::State& state, CarmackMode mode) {
    const auto& streams = sharewareStreams();
    if (streams.size() != 20) {
        state.SkipWithError("shareware maps not found (../shared/data/wl1 or TESSARAND_GAME_DATA)");
        return;
    }
    // Before any timing, every stream must come out the same from both compressors in this mode
    // with default tags; otherwise the benchmark skips rather than compare the times of different
    // outputs.
    for (const auto& stream : streams)
        if (CompressCarmack(stream, mode, {}) != referenceCompressCarmack(stream, mode, {})) {
            state.SkipWithError("output differs from the exhaustive search");
            return;
        }
    // The sizes are added up and passed to DoNotOptimize so the compressed results count as used.
    size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& stream : streams) {
            Bytes packed = Compress(stream, mode, CarmackTags{});
            bytes += packed.size();
            benchmark::DoNotOptimize(packed.data());
        }
    }
    state.counters["planes"] = double(streams.size());
    benchmark::DoNotOptimize(bytes);
}

// Plain wrappers with the exact signature the template parameter requires.
Bytes fast(std::span<const uint16_t> source, CarmackMode mode, CarmackTags tags) {
    return CompressCarmack(source, mode, tags);
}
Bytes exhaustive(std::span<const uint16_t> source, CarmackMode mode, CarmackTags tags) {
    return referenceCompressCarmack(source, mode, tags);
}

void BM_CarmackBestResult(benchmark::State& state) {
    compressAllPlanes<fast>(state, CarmackMode::BestResult);
}
void BM_CarmackBestResultExhaustive(benchmark::State& state) {
    compressAllPlanes<exhaustive>(state, CarmackMode::BestResult);
}
void BM_CarmackCompatible(benchmark::State& state) {
    compressAllPlanes<fast>(state, CarmackMode::Compatible);
}
void BM_CarmackCompatibleExhaustive(benchmark::State& state) {
    compressAllPlanes<exhaustive>(state, CarmackMode::Compatible);
}

} // namespace

// Each mode is registered twice: once for the fast compressor and once for the exhaustive one.
BENCHMARK(BM_CarmackBestResult)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarmackBestResultExhaustive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarmackCompatible)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarmackCompatibleExhaustive)->Unit(benchmark::kMillisecond);
