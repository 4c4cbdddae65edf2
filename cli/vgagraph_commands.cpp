// VGAGRAPH in tessarand-cli: counts for `info`, pictures, font characters, tile8s and screens
// for `export`, and VGAHEAD, VGAGRAPH and VGADICT for `compress-all`.

#include "cli_registry.h"
#include "vgagraph_set.h"

#include "vgagraph/font.h"
#include "vgagraph/tile8.h"
#include "vgagraph/vga_load.h"
#include "vgagraph/vga_save.h"

#include <cstdio>
#include <memory>

namespace fs = std::filesystem;

std::optional<VgaFiles> selectedVgaFiles(const CliContext& context) {
    const LoadAllSelection& selection = context.selection;
    // Without a VGAGRAPH there is no set, even when VGAHEAD or VGADICT are selected.
    if (!selection.vgaGraph)
        return std::nullopt;
    // Starts from the files forGraph gives for the graph, then replaces the head and dictionary
    // with the ones in the selection when those are present.
    VgaFiles files = VgaFiles::forGraph(*selection.vgaGraph);
    if (selection.vgaHead)
        files.head = *selection.vgaHead;
    if (selection.vgaDict)
        files.dictionary = *selection.vgaDict;
    return files;
}

std::unique_ptr<LoadedVgaSet> loadVgaSet(CliContext& context) {
    std::optional<VgaFiles> files = selectedVgaFiles(context);
    if (!files)
        return nullptr;
    auto set = std::make_unique<LoadedVgaSet>();
    set->files = *files;
    // The dictionary and head are remembered as inputs, so a later inputsUnchanged check covers
    // them.
    context.rememberInput(files->dictionary.fullPath());
    context.rememberInput(files->head.fullPath());
    NullProgress progress;
    // The Huffman dictionary is loaded into the archive before any part is read.
    if (!LoadHuffman(set->archive.dictionary(), files->dictionary.fullPath(), context.prompter))
        return nullptr;
    std::optional<VgaLoaded> loaded;
    // A call that reports success but leaves loaded empty is treated as a failure.
    if (loadVgaParts(set->archive, VgaLoadKind::Complete, *files, false, context.prompter, progress,
                     {}, &loaded) != JobResult::Success ||
        !loaded)
        return nullptr;
    // An incomplete read discards the whole set with a message, so no count, export or rewrite
    // ever uses part of a VGAGRAPH.
    if (!loaded->complete) {
        std::fprintf(stderr, "tessarand-cli: %s could not be read whole; nothing of it is used\n",
                     files->graph.fullPath().string().c_str());
        return nullptr;
    }
    // parts records which parts were read. info and export use it to decide whether tile8s exist.
    set->parts = loaded->parts;
    return set;
}

namespace {

bool info(CliContext& context, InfoCounts& counts) {
    if (!selectedVgaFiles(context))
        return true; // no VGAGRAPH in the folder: nothing to count, nothing failed
    std::unique_ptr<LoadedVgaSet> set = loadVgaSet(context);
    if (!set)
        return false;
    const GraphicsArchive& archive = set->archive;
    counts["pictures"] = archive.pictures().count();
    counts["fonts"] = long(archive.fonts().size());
    // The tile8 count is reported only when that part was read.
    if (set->parts.tile8s)
        counts["tile8s"] = kTile8Count;
    counts["screens"] = long(archive.screens().size());
    return true;
}

bool exportKinds(CliContext& context, const fs::path& outDir, const std::set<std::string>& kinds) {
    // When none of its kinds was asked for, nothing is loaded.
    if (!kinds.count("pictures") && !kinds.count("fonts") && !kinds.count("tile8s") &&
        !kinds.count("screens"))
        return true;
    if (!selectedVgaFiles(context))
        return true;
    std::unique_ptr<LoadedVgaSet> set = loadVgaSet(context);
    if (!set)
        return false;
    const GraphicsArchive& archive = set->archive;
    const std::string image = "." + imageExtension(context);
    bool ok = true;
    if (kinds.count("pictures"))
        ok = exportNumbered(
                 context, outDir / "pictures", size_t(archive.pictures().count()),
                 [&](size_t i) { return numberedName("pic", i, 3, image); },
                 [&](size_t i) {
                     return encodeExportImage(context, archive.pictures().pictures[i]);
                 }) &&
             ok;
    if (kinds.count("fonts")) {
        // Each font gets its own folder, font0, font1 and so on, holding kFontCharacterCount
        // entries named with width 3.
        for (size_t f = 0; f < archive.fonts().size(); ++f) {
            const Bytes& font = archive.fonts()[f];
            ok = exportNumbered(
                     context, outDir / "fonts" / ("font" + std::to_string(f)),
                     size_t(kFontCharacterCount),
                     [&](size_t c) { return numberedName("char", c, 3, image); },
                     [&](size_t c) -> std::optional<Bytes> {
                         // Characters that fontCharacterShown rejects produce no file.
                         if (!fontCharacterShown(font, int(c)))
                             return std::nullopt;
                         return encodeExportImage(context, fontCharacterImage(font, int(c)));
                     }) &&
                 ok;
        }
    }
    // Tile8s are exported only when that part was read. A request for them otherwise passes
    // silently.
    if (kinds.count("tile8s") && set->parts.tile8s)
        ok = exportNumbered(
                 context, outDir / "tile8s", size_t(kTile8Count),
                 [&](size_t t) { return numberedName("tile", t, 2, image); },
                 [&](size_t t) {
                     return encodeExportImage(context, tile8Image(archive.tile8s(), int(t)));
                 }) &&
             ok;
    // Screens are written as their raw cells with a .SCR name, not as pictures.
    if (kinds.count("screens"))
        ok = exportNumbered(
                 context, outDir / "screens", archive.screens().size(),
                 [](size_t s) { return numberedName("screen", s, 2, ".SCR"); },
                 [&](size_t s) {
                     const TextScreen& screen = archive.screens()[s];
                     return Bytes(screen.cells().begin(), screen.cells().end());
                 }) &&
             ok;
    return ok;
}

// The set is rebuilt from the files read and written into OUTDIR as one set: VGADICT, VGAGRAPH
// and VGAHEAD there hold the old files or the whole new ones.
bool compress(CliContext& context, const fs::path& outDir) {
    if (!context.selection.vgaGraph)
        return true;
    std::unique_ptr<LoadedVgaSet> set = loadVgaSet(context);
    if (!set)
        return false;
    // Makes a copy of a file path with only its folder changed to OUTDIR, so the name and
    // extension stay as read.
    auto into = [&](const GameFilePath& file) {
        GameFilePath moved = file;
        moved.folder = outDir.string();
        return moved;
    };
    const VgaFiles target{into(set->files.graph), into(set->files.head),
                          into(set->files.dictionary)};
    // If any target is also an input, the whole rewrite is refused before anything is prepared.
    for (const GameFilePath& file : {target.graph, target.head, target.dictionary})
        if (refusedAsInput(context, file.fullPath()))
            return false;
    std::optional<VgaSaveJob> job =
        prepareVgaSave(set->archive, set->parts, target, context.prompter);
    if (!job)
        return false;
    // The job is told which files were read.
    job->existing = set->files;
    NullProgress progress;
    const JobResult result =
        runJobHere([&](JobContext& jobContext) { return runVgaSave(*job, jobContext); }, progress,
                   context.prompter);
    // If an input changed while the job ran, finishVgaSave is called with Failure instead of the
    // real result, and the command reports failure.
    if (result == JobResult::Success && !inputsUnchanged(context)) {
        finishVgaSave(*job, JobResult::Failure, context.prompter);
        return false;
    }
    return finishVgaSave(*job, result, context.prompter);
}

CliRegistration registration(KindHandler{"vgagraph", info, exportKinds, compress});

} // namespace
