// Repainting the Textures page's zoomed view as the window does it: the editor control paints
// the 64 x 64 wall at zoom 6 (with a floating selection) into an image of its size, on the
// offscreen platform. Beside it, the same control painting nothing but its frame (no device),
// to show what the view itself costs.
#include "common/draw_editor_ctrl.h"
#include "pagefile/tex_device.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void repaint(benchmark::State& state, bool withDevice) {
    WallSet walls;
    walls.block.resize(kLowResBytes);
    for (size_t i = 0; i < kLowResBytes; ++i)
        walls.block[i] = uint8_t(i * 7 % 256);
    walls.images.resize(1);
    walls.imageFromBlock(0);
    CTexDevice device(walls);
    device.show(0);
    device.SetSelection(10, 10, 30, 30);
    device.LiftSelection();
    CDrawEditorCtrl editor(QSize(kTextureView, kTextureView));
    editor.setDevice(withDevice ? &device : nullptr);
    editor.resize(386, 386);
    QImage target(editor.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        editor.render(&painter);
        benchmark::DoNotOptimize(target.bits());
    }
}

void BM_RepaintTextureView64AtZoom6(benchmark::State& state) {
    repaint(state, true);
}
void BM_RepaintEmptyEditorFrame(benchmark::State& state) {
    repaint(state, false);
}
BENCHMARK(BM_RepaintTextureView64AtZoom6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintEmptyEditorFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
