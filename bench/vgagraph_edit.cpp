// Saving the shareware VGAGRAPH after one pixel of one picture was edited through the Graphics
// tab's device: the whole road (VGADICT, VGAGRAPH and VGAHEAD rebuilt and written through the
// safe-writing protocol, flushed to the disk), the rebuild in memory alone, and the safe writing
// of the same three files alone (what the disk's flushes cost, whatever is saved).

#include "app/vga_document.h"
#include "common/file_io.h"
#include "common/safe_write.h"
#include "image/draw_tools.h"
#include "vgagraph/graph_device.h"
#include "vgagraph/vga_chunks.h"
#include "vgagraph/vga_load.h"
#include "vgagraph/vga_save.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

// Only this index is used: LoadGraphic opens it on the device.
constexpr int kTitlePicture = 96;

// A non-empty TESSARAND_GAME_DATA overrides the wl1 folder beside the sources.
fs::path sharewareFolder() {
    if (const char* env = std::getenv("TESSARAND_GAME_DATA"); env && *env)
        return env;
    return fs::path(TESSARAND_SOURCE_DIR) / ".." / "shared" / "data" / "wl1";
}

// A writable copy of the set, loaded, with the device on the title picture.
struct EditedSet {
    fs::path folder;
    VgaFiles files;
    GraphicsArchive archive;
    DocumentState state;
    RecordingPrompter prompter;
    NullProgress progress;
    // Members are built in declaration order, so archive exists before the device takes its
    // pictures; moving device above archive would hand it an unbuilt archive.
    CGraphDevice device{archive.pictures()};
    // Stays false when a copy fails or the load does not succeed; every bench checks it before
    // timing.
    bool ready = false;

    EditedSet() {
        folder = fs::temp_directory_path() /
                 ("tessarand-bench-edit-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        for (const char* name : {"VGAGRAPH.WL1", "VGAHEAD.WL1", "VGADICT.WL1"}) {
            std::error_code error;
            // The error_code overload turns a missing data file into an early return with ready
            // false instead of an exception.
            fs::copy_file(sharewareFolder() / name, folder / name, error);
            if (error)
                return;
            fs::permissions(folder / name, fs::perms::owner_write, fs::perm_options::add);
        }
        files = VgaFiles::forGraph(GameFilePath::fromPath(folder / "VGAGRAPH.WL1"));
        ready = loadVgaParts(archive, state, VgaLoadKind::Complete, files, true, prompter,
                             progress) == JobResult::Success;
        device.LoadGraphic(kTitlePicture);
    }
    // Runs even when the constructor stopped partway, so a partial copy is removed too; removal
    // errors are ignored.
    ~EditedSet() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // One pen dot, a colour that differs from the last.
    void edit(int round) {
        // Alternating between two colours makes every dot change the pixel, so each round has a
        // real edit to save.
        device.SetLeftColor(uint8_t(round % 2 == 0 ? 40 : 41));
        CPenTool pen(device);
        // Device coordinates: the origin plus 5 and 2 picture pixels scaled by kGraphZoom; with a
        // zoom of 4 the dot lands 20 and 8 units from the origin.
        const PixelPoint at{device.originX() + 5 * kGraphZoom, device.originY() + 2 * kGraphZoom};
        // A press and release at one point make a single dot.
        pen.ButtonDown(1, at);
        pen.ButtonUp(1, at);
        // Marking graphics changed is what lets vgaPartsToSave(state, true) choose the part to
        // write.
        state.setChanged(DataKind::Graphics, true);
    }
};

void BM_SaveGraphicsAfterOnePictureEdit(benchmark::State& state) {
    EditedSet set;
    if (!set.ready) {
        state.SkipWithError("shareware data not found");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        set.edit(round++);
        // What Save All writes: the one changed part.
        if (saveVgaParts(set.archive, set.state, vgaPartsToSave(set.state, true), set.files,
                         set.prompter, set.progress) != JobResult::Success)
            state.SkipWithError("save failed");
    }
}
// Real time, because the disk's flushes are spent waiting, which CPU time would not count.
BENCHMARK(BM_SaveGraphicsAfterOnePictureEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RebuildGraphicsInMemoryAfterOnePictureEdit(benchmark::State& state) {
    EditedSet set;
    if (!set.ready) {
        state.SkipWithError("shareware data not found");
        return;
    }
    std::optional<std::vector<int64_t>> offsets =
        readVgaHeadFile(set.files.head.fullPath(), "VGAHEAD", set.prompter);
    std::optional<Bytes> graph =
        readVgaGraphFile(set.files.graph.fullPath(), "VGAGRAPH", set.prompter);
    if (!offsets || !graph) {
        state.SkipWithError("files not read");
        return;
    }
    // The files are read and split once; each round copies this, so the rebuild starts from the
    // chunks on disk and not from the previous round's result.
    const VgaChunks file = VgaChunks::fromFile(*offsets, *graph);
    JobContext context(set.progress, set.prompter);
    int round = 0;
    for (auto _ : state) {
        set.edit(round++);
        VgaChunks rebuilt = file;
        if (!rebuildWithPictures(rebuilt, set.archive.pictures(), set.archive.dictionary(),
                                 context))
            state.SkipWithError("rebuild failed");
        benchmark::DoNotOptimize(rebuilt.graphBytes());
    }
}
BENCHMARK(BM_RebuildGraphicsInMemoryAfterOnePictureEdit)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SafeWriteOfTheThreeFilesAlone(benchmark::State& state) {
    EditedSet set;
    if (!set.ready) {
        state.SkipWithError("shareware data not found");
        return;
    }
    std::vector<std::pair<fs::path, Bytes>> files;
    // Read once; each round writes these same unchanged bytes, so only the cost of the writing
    // protocol is measured.
    for (const GameFilePath& file : {set.files.dictionary, set.files.graph, set.files.head})
        files.push_back({file.fullPath(), readWholeFile(file.fullPath()).value_or(Bytes{})});
    for (auto _ : state) {
        // The order is add every path, begin, write each by its index in add order, then commit; a
        // failed write ends the loop and commit is not attempted.
        FileSetWriter output;
        for (const auto& [path, bytes] : files)
            output.add(path);
        bool written = output.begin();
        for (size_t i = 0; written && i < files.size(); ++i)
            written = output.write(i, files[i].second);
        if (!written || !output.commit())
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_SafeWriteOfTheThreeFilesAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
