// The MapEdit page's whole-level operations: Autofloor of shareware map 1 (as shipped, where
// every floor cell already has its area, and with its areas taken away, where it fills the
// whole level), alone and as an undoable step; Add level and Delete level at position 3 of 500
// levels as undoable steps, which move the levels' planes by pointer.

#include "document/document.h"
#include "document/map_level_edits.h"
#include "document/map_set_commands.h"
#include "level/map_operations.h"
#include "maps/map_files.h"
#include "support/test_data.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Walls plane of shareware map 1; empty when the data is not there.
std::vector<uint16_t> sharewareMap1(bool withoutAreas) {
    const auto folder = testdata::gameDataDir();
    if (folder.empty())
        return {};
    MapSet maps;
    RecordingPrompter prompter;
    if (!loadMapsHere(maps, GameFilePath::fromPath(folder / "GAMEMAPS.WL1"),
                      GameFilePath::fromPath(folder / "MAPHEAD.WL1"), MapFileOptions(), prompter))
        return {};
    std::span<const uint16_t> plane = maps.plane(0, 0);
    std::vector<uint16_t> walls(plane.begin(), plane.end());
    if (withoutAreas)
        for (uint16_t& code : walls)
            if (code >= 106 && code <= 143)
                code = 0;
    return walls;
}

void BM_AutofloorMap1(benchmark::State& state) {
    const bool withoutAreas = state.range(0) != 0;
    const std::vector<uint16_t> original = sharewareMap1(withoutAreas);
    if (original.empty()) {
        state.SkipWithError("shareware data not found");
        return;
    }
    std::vector<uint16_t> walls;
    for (auto _ : state) {
        walls = original;
        autofloor(walls);
        benchmark::DoNotOptimize(walls.data());
    }
    if (std::count(walls.begin(), walls.end(), 0) != 0)
        state.SkipWithError("an empty cell was left");
}
BENCHMARK(BM_AutofloorMap1)->ArgName("withoutAreas")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The button's whole road: planes copied, filled, the difference made a history step; the undo
// between two runs is not timed.
void BM_AutofloorMap1AsHistoryStep(benchmark::State& state) {
    const std::vector<uint16_t> original = sharewareMap1(true);
    if (original.empty()) {
        state.SkipWithError("shareware data not found");
        return;
    }
    RecordingPrompter prompter;
    Document doc(prompter);
    doc.maps.setHighestMapIndex(0);
    std::copy(original.begin(), original.end(), doc.maps.plane(0, 0).begin());
    doc.setLoaded(DataKind::Maps, true);
    doc.mapsReplaced();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool made = autofloorLevel(doc, {0, 0});
        const auto end = std::chrono::steady_clock::now();
        if (!made) {
            state.SkipWithError("Autofloor made no step");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        doc.mapHistory.undo();
    }
}
BENCHMARK(BM_AutofloorMap1AsHistoryStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A set of `count` levels, each with its planes, the current one `current`.
void fillLevels(Document& doc, int count, int current) {
    doc.maps.setHighestMapIndex(count - 1);
    for (int m = 0; m < count; ++m) {
        doc.maps.header(m).setName("level " + std::to_string(m));
        doc.maps.plane(m, 0)[0] = uint16_t(m);
    }
    doc.setLoaded(DataKind::Maps, true);
    doc.mapsReplaced();
    doc.selectMap(current);
}

// Add level after level 2 of 499 (the new one is level 3 of 500), timed alone; the undo that
// takes it out again is not timed.
void BM_AddLevelAt3Of500(benchmark::State& state) {
    RecordingPrompter prompter;
    Document doc(prompter);
    fillLevels(doc, 499, 2);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool added = insertMap(doc);
        const auto end = std::chrono::steady_clock::now();
        if (!added || doc.maps.mapCount() != 500 || doc.currentMap() != 3) {
            state.SkipWithError("the level was not added at 3");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        doc.mapHistory.undo();
    }
}
BENCHMARK(BM_AddLevelAt3Of500)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Delete level 3 of 500, timed alone; the undo that puts it back is not timed.
void BM_DeleteLevelAt3Of500(benchmark::State& state) {
    RecordingPrompter prompter;
    Document doc(prompter);
    fillLevels(doc, 500, 3);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool deleted = deleteMap(doc);
        const auto end = std::chrono::steady_clock::now();
        if (!deleted || doc.maps.mapCount() != 499 || doc.maps.plane(3, 0)[0] != 4) {
            state.SkipWithError("level 3 was not deleted");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        doc.mapHistory.undo();
    }
}
BENCHMARK(BM_DeleteLevelAt3Of500)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The undo of each, the other half of the pair.
void BM_UndoOfLevelAt3Of500(benchmark::State& state) {
    const bool ofAdd = state.range(0) == 0;
    RecordingPrompter prompter;
    Document doc(prompter);
    fillLevels(doc, ofAdd ? 499 : 500, ofAdd ? 2 : 3);
    for (auto _ : state) {
        if (ofAdd)
            insertMap(doc);
        else
            deleteMap(doc);
        const auto start = std::chrono::steady_clock::now();
        doc.mapHistory.undo();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    if (doc.maps.mapCount() != (ofAdd ? 499 : 500) || doc.maps.plane(3, 0)[0] != 3)
        state.SkipWithError("the undo did not give the set back");
}
BENCHMARK(BM_UndoOfLevelAt3Of500)
    ->ArgName("ofDelete")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
