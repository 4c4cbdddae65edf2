// The text screens: drawing a whole 640 x 400 screen (the page redraws it after every edit and
// at every blink), and a fill that reaches all 2000 cells, alone and as the undoable step the
// page makes of it.

#include "vgagraph/screen_editor.h"
#include "vgagraph/text_screen_render.h"

#include <benchmark/benchmark.h>

namespace {

// Varied cells, so every glyph row and colour pair is looked up.
TextScreen busyScreen() {
    TextScreen screen = TextScreen::blank();
    for (int row = 0; row < kScreenRows; ++row)
        for (int column = 0; column < kScreenColumns; ++column)
            screen.setCell(column, row, uint8_t(row * kScreenColumns + column),
                           uint8_t(column * 7 + row));
    return screen;
}

void BM_RenderWholeScreen(benchmark::State& state) {
    const TextScreen screen = busyScreen();
    IndexedImage picture;
    for (auto _ : state) {
        renderTextCells(screen.cells(), kScreenColumns, kScreenRows, {}, picture);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
BENCHMARK(BM_RenderWholeScreen)->Unit(benchmark::kMicrosecond);

// Both blink phases, as the page prepares them when blink is switched on.
void BM_RenderWholeScreenBothBlinkPhases(benchmark::State& state) {
    const TextScreen screen = busyScreen();
    IndexedImage shown, hidden;
    for (auto _ : state) {
        renderTextCells(screen.cells(), kScreenColumns, kScreenRows, {false, true, false}, shown);
        renderTextCells(screen.cells(), kScreenColumns, kScreenRows, {false, true, true}, hidden);
        benchmark::DoNotOptimize(hidden.pixels.data());
    }
}
BENCHMARK(BM_RenderWholeScreenBothBlinkPhases)->Unit(benchmark::kMicrosecond);

// The fill itself over a screen of one kind of cell.
void BM_FillWholeScreen(benchmark::State& state) {
    ScreenCells uniform{};
    const ScreenBrush brushes[2] = {{'a', 7, 1}, {'b', 14, 4}};
    int turn = 0;
    for (auto _ : state) {
        floodFill(uniform, 40, 12, brushes[turn ^= 1], {true, true});
        benchmark::DoNotOptimize(uniform.data());
    }
}
BENCHMARK(BM_FillWholeScreen)->Unit(benchmark::kMicrosecond);

// The fill as the page runs it: copy, fill, the step's difference, applied through the
// history, then undone so the next fill again covers all 2000 cells (the undo is in the figure).
void BM_FillWholeScreenAsUndoStepAndUndo(benchmark::State& state) {
    std::vector<TextScreen> screens(1, TextScreen::blank());
    UndoHistory history;
    ScreenEditor editor(screens, history);
    editor.chooseTool(ScreenTool::Fill);
    editor.setBrushCharacter(true, 0xB1);
    for (auto _ : state) {
        editor.press(40, 12, true);
        editor.release();
        editor.undo();
    }
    if (history.count() != 1 || history.step(0).name() != "Fill")
        state.SkipWithError("the fill did not become one step");
}
BENCHMARK(BM_FillWholeScreenAsUndoStepAndUndo)->Unit(benchmark::kMicrosecond);

} // namespace
