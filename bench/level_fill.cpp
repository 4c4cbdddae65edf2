// Fill of an empty 64 x 64 plane (4096 cells) with the map control's Fill tool: straight into
// a plane, and through the document as one undoable step.

#include "document/document.h"
#include "document/map_tool_edits.h"
#include "level/map_tools.h"

#include <benchmark/benchmark.h>

namespace {

// A sink that writes every cell into the one walls vector, whatever layer it is given, and does
// nothing at step boundaries, so the timing covers the fill itself without any undo bookkeeping.
struct PlaneSink : MapEditSink {
    std::vector<uint16_t>& walls;
    explicit PlaneSink(std::vector<uint16_t>& w) : walls(w) {}
    void beginStep(const std::string&) override {}
    void write(MapLayer, int x, int y, uint16_t word) override { walls[cellIndex(x, y)] = word; }
    void flush() override {}
    void endStep() override {}
};

void BM_FillEmptyPlane(benchmark::State& state) {
    TileVocabulary vocabulary;
    // Both planes hold 4096 words (64 x 64), all zero, so the whole walls plane is one connected
    // empty region for the fill to cover.
    std::vector<uint16_t> walls(4096, 0), objects(4096, 0);
    PlaneSink sink(walls);
    LevelMapTools tools(vocabulary);
    tools.setSink(&sink);
    tools.setPlanes(walls, objects);
    tools.setPenMode(PenMode::Fill);
    tools.setPens({1, 0}, {});
    for (auto _ : state) {
        // Resetting the plane is left out of the timing; without it, every fill after the first
        // would start from a plane that is already filled.
        state.PauseTiming();
        std::fill(walls.begin(), walls.end(), 0);
        state.ResumeTiming();
        // One press and release at cell (31, 31) is one use of the tool.
        tools.press(MouseButton::Left, MapCell{31, 31}, 0);
        tools.release(MouseButton::Left);
    }
    // Only the last iteration's result is checked: every one of the 4096 cells must now hold 1.
    if (std::count(walls.begin(), walls.end(), 1) != 4096)
        state.SkipWithError("the fill did not reach every cell");
}

// The same fill with the document's MapToolEdits as the sink, so each fill is recorded in the map
// history.
void BM_FillEmptyPlaneAsHistoryStep(benchmark::State& state) {
    RecordingPrompter prompter;
    Document doc(prompter);
    doc.maps.setHighestMapIndex(0);
    doc.setLoaded(DataKind::Maps, true);
    MapToolEdits edits(doc);
    LevelMapTools tools(doc.vocabulary);
    tools.setSink(&edits);
    tools.setPlanes(doc.maps.plane(0, 0), doc.maps.plane(0, 1));
    tools.setPenMode(PenMode::Fill);
    tools.setPens({1, 0}, {});
    for (auto _ : state) {
        state.PauseTiming();
        // The check after the loop expects exactly one history step, which relies on this untimed
        // call dropping the step left by the previous iteration.
        doc.mapsReplaced();
        std::span<uint16_t> plane = doc.maps.plane(0, 0);
        std::fill(plane.begin(), plane.end(), 0);
        state.ResumeTiming();
        tools.press(MouseButton::Left, MapCell{31, 31}, 0);
        tools.release(MouseButton::Left);
    }
    if (doc.mapHistory.count() != 1)
        state.SkipWithError("the fill is not one step");
}

} // namespace

BENCHMARK(BM_FillEmptyPlane)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillEmptyPlaneAsHistoryStep)->Unit(benchmark::kMicrosecond);
