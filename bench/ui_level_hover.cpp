// Moving the mouse over the map control to another cell (the hover report to the status panel)
// against a full repaint of the control, in one run: hovering must not cost a repaint.

#include "document/document.h"
#include "level/level_map_ctrl.h"
#include "level/map_objects.h"
#include "maps/map_files.h"
#include "support/test_data.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

namespace {

struct Editor {
    RecordingPrompter prompter;
    Document doc{prompter};
    std::unique_ptr<CLevelMapCtrl> map;
    bool ok = false;
    Editor() {
        const std::filesystem::path folder = testdata::gameDataDir();
        if (folder.empty())
            return;
        ok = loadMapsHere(doc.maps, GameFilePath::fromPath(folder / "GAMEMAPS.WL1"),
                          GameFilePath::fromPath(folder / "MAPHEAD.WL1"), MapFileOptions(),
                          prompter);
        loadMapObjects(mapObjectFolderPath(testdata::resourcesDir(), "Wolfenstein 3D"),
                       doc.vocabulary, doc.symbols, prompter);
        doc.setLoaded(DataKind::Maps, true);
        map = std::make_unique<CLevelMapCtrl>(doc);
        map->show();
        map->image(); // the first picture, before anything is measured
        doc.cursorMoved.connect([](CellReport) {});
    }
};

void move(CLevelMapCtrl& map, QPoint at) {
    QMouseEvent event(QEvent::MouseMove, at, map.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&map, &event);
}

void BM_HoverToAnotherCell(benchmark::State& state) {
    static Editor editor;
    if (!editor.ok)
        return state.SkipWithError("shareware maps not found");
    const int renders = editor.map->fullRenders();
    int cell = 0;
    for (auto _ : state) {
        move(*editor.map, QPoint(4 + 8 * (cell % 64), 4 + 8 * ((cell / 64) % 64)));
        cell += 65;
    }
    QApplication::processEvents();
    if (editor.map->fullRenders() != renders)
        state.SkipWithError("hovering redrew the whole picture");
}

void BM_FullRepaintOfTheControl(benchmark::State& state) {
    static Editor editor;
    if (!editor.ok)
        return state.SkipWithError("shareware maps not found");
    // Drawn into a pixmap: the offscreen window is never exposed.
    for (auto _ : state) {
        editor.map->redrawAll();
        benchmark::DoNotOptimize(editor.map->grab());
    }
}

} // namespace

BENCHMARK(BM_HoverToAnotherCell)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaintOfTheControl)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
