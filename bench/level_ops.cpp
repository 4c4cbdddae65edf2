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

// Before an add, 499 levels with level 2 current (the new one becomes level 3 of 500); before a
// delete, 500 levels with level 3 current. Each level's first cell holds its number.
struct Levels {
    RecordingPrompter prompter;
    Document doc{prompter};
    explicit Levels(bool add) {
        const int count = add ? 499 : 500;
        doc.maps.setHighestMapIndex(count - 1);
        for (int m = 0; m < count; ++m) {
            doc.maps.header(m).setName("level " + std::to_string(m));
            doc.maps.plane(m, 0)[0] = uint16_t(m);
        }
        doc.setLoaded(DataKind::Maps, true);
        doc.mapsReplaced();
        doc.selectMap(add ? 2 : 3);
    }
};

// Add level after level 2 of 499 (the new one is level 3 of 500), or delete level 3 of 500,
// timed alone; the undo that gives the set back between two runs is not timed.
void BM_LevelAt3Of500(benchmark::State& state) {
    const bool add = state.range(0) == 0;
    Levels levels(add);
    Document& doc = levels.doc;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool done = add ? insertMap(doc) : deleteMap(doc);
        const auto end = std::chrono::steady_clock::now();
        // Added: the new level is current at 3; deleted: old level 4 moved down to 3.
        const bool where = add ? doc.maps.mapCount() == 500 && doc.currentMap() == 3
                               : doc.maps.mapCount() == 499 && doc.maps.plane(3, 0)[0] == 4;
        if (!done || !where) {
            state.SkipWithError(add ? "the level was not added at 3" : "level 3 was not deleted");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        doc.mapHistory.undo();
    }
}
BENCHMARK(BM_LevelAt3Of500)
    ->ArgName("ofDelete")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The undo of each, the other half of the pair.
void BM_UndoOfLevelAt3Of500(benchmark::State& state) {
    const bool ofAdd = state.range(0) == 0;
    Levels levels(ofAdd);
    Document& doc = levels.doc;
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
