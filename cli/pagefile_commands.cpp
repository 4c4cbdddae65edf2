// The page file in tessarand-cli: wall, sprite and sound counts for `info`, walls/wallNNN,
// sprites/spriteNNN and sounds/soundNNN.wav for `export`, and VSWAP rewritten for `compress-all`.

#include "cli_registry.h"
#include "common/file_io.h"
#include "common/safe_write.h"
#include "pagefile/page_file_jobs.h"
#include "pagefile/sprite_shape.h"
#include "pagefile/wav.h"

#include <cstdio>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr PageKind kKinds[] = {PageKind::Walls, PageKind::Sprites, PageKind::Sounds};

// Sounds breaks out of the switch to the final return, so every path returns a reference into
// context.selection. That reference lives as long as the context.
const std::optional<GameFilePath>& selected(const CliContext& context, PageKind kind) {
    switch (kind) {
    case PageKind::Walls:
        return context.selection.walls;
    case PageKind::Sprites:
        return context.selection.sprites;
    case PageKind::Sounds:
        break;
    }
    return context.selection.sounds;
}

// False when a file was there but could not be read whole (the loader has printed why).
bool load(CliContext& context, PageFile& pageFile, PageKind kind) {
    // A kind that is not selected counts as success with nothing loaded, so callers test isLoaded
    // before using it.
    const std::optional<GameFilePath>& file = selected(context, kind);
    if (!file)
        return true;
    NullProgress progress;
    bool complete = true;
    const JobResult result =
        loadPageFileKind(pageFile, kind, file->fullPath(), context.prompter, progress, &complete);
    // A read that succeeds but is not complete frees that kind, so no partial walls, sprites or
    // sounds are ever counted, exported or rewritten.
    if (result == JobResult::Success && !complete)
        pageFile.free(kind);
    return result == JobResult::Success && complete;
}

bool pageFileInfo(CliContext& context, InfoCounts& counts) {
    PageFile pageFile;
    bool ok = true;
    for (PageKind kind : kKinds)
        ok = load(context, pageFile, kind) && ok;
    // Counts are added only for kinds actually loaded. Walls and sprites also report their side.
    if (pageFile.isLoaded(PageKind::Walls)) {
        counts["walls"] = long(pageFile.walls.count());
        counts["wall_side"] = pageFile.walls.side;
    }
    if (pageFile.isLoaded(PageKind::Sprites)) {
        counts["sprites"] = long(pageFile.sprites.count());
        counts["sprite_side"] = pageFile.sprites.side;
    }
    if (pageFile.isLoaded(PageKind::Sounds))
        counts["sounds"] = long(pageFile.sounds.count());
    return ok;
}

bool exportPageFile(CliContext& context, const fs::path& outDir,
                    const std::set<std::string>& kinds) {
    PageFile pageFile;
    bool ok = true;
    // A kind that was not asked for or not selected is skipped without touching ok. A selected
    // kind that cannot be loaded sets ok to false.
    auto wanted = [&](PageKind kind, const char* name) {
        if (!kinds.count(name) || !selected(context, kind))
            return false;
        if (!load(context, pageFile, kind) || !pageFile.isLoaded(kind)) {
            ok = false;
            return false;
        }
        return true;
    };
    const std::string image = "." + imageExtension(context);
    // Each exportNumbered call sits left of && ok, so later kinds still export after an earlier
    // failure.
    if (wanted(PageKind::Walls, "walls"))
        ok = exportNumbered(
                 context, outDir / "walls", pageFile.walls.count(),
                 [&](size_t i) { return numberedName("wall", i, 3, image); },
                 [&](size_t i) { return encodeExportImage(context, pageFile.walls.picture(i)); }) &&
             ok;
    if (wanted(PageKind::Sprites, "sprites"))
        ok = exportNumbered(
                 context, outDir / "sprites", pageFile.sprites.count(),
                 [&](size_t i) { return numberedName("sprite", i, 3, image); },
                 [&](size_t i) {
                     // Sprites pass kTransparentIndex, while walls are encoded without one.
                     return encodeExportImage(context, pageFile.sprites.picture(i),
                                              kTransparentIndex);
                 }) &&
             ok;
    if (wanted(PageKind::Sounds, "sounds"))
        ok = exportNumbered(
                 context, outDir / "sounds", pageFile.sounds.count(),
                 [](size_t i) { return numberedName("sound", i, 3, ".wav"); },
                 [&](size_t i) -> std::optional<Bytes> {
                     // A sound whose pages the file leaves out has no samples: no file.
                     const Bytes& sound = pageFile.sounds.sounds[i];
                     if (sound.empty())
                         return std::nullopt;
                     // Each non-empty sound is wrapped as an 8-bit WAV at kDefaultSampleRate.
                     return encodeWav8(sound, kDefaultSampleRate);
                 }) &&
             ok;
    return ok;
}

// Only "none" and "good" are recognised. Any other text, including an absent option, falls back to
// the saved setting.
SpriteCompression spriteCompression(const CliContext& context) {
    const std::string chosen = context.option("sprite-compression");
    if (chosen == "none")
        return SpriteCompression::None;
    if (chosen == "good")
        return SpriteCompression::Good;
    return context.settings.spriteCompression;
}

// Every kind of one page file is rebuilt in memory, starting from the file as read, and the
// result written once: its name in OUTDIR holds the old file or the whole new one, never a step
// between. A kind that cannot be read whole leaves that file unwritten.
bool compressPageFile(CliContext& context, const fs::path& outDir) {
    // Kinds are grouped by the file that holds them. When walls, sprites and sounds share one
    // file, they are rebuilt one after another into a single buffer and written once.
    std::map<fs::path, std::vector<PageKind>> byFile;
    for (PageKind kind : kKinds)
        if (const std::optional<GameFilePath>& file = selected(context, kind))
            byFile[file->fullPath()].push_back(kind);
    const ShapeCompressor compressor = shapeCompressorFor(spriteCompression(context));
    bool ok = true;
    for (const auto& [source, kinds] : byFile) {
        // An unreadable file is reported, and the remaining files are still processed.
        std::optional<Bytes> file = readWholeFile(source);
        if (!file) {
            context.prompter.tell("Cannot Open", source.string());
            ok = false;
            continue;
        }
        PageFile pageFile;
        NullProgress progress;
        JobContext job(progress, context.prompter);
        bool built = true;
        for (PageKind kind : kinds) {
            // load reads the kind again from its path. An incomplete read stops this file so that
            // it is not written.
            if (!load(context, pageFile, kind)) {
                built = false;
                break;
            }
            Bytes out;
            JobResult result = JobResult::Failure;
            switch (kind) {
            case PageKind::Walls:
                // Each writer takes the current bytes of the file and produces a new copy in out
                // with that kind replaced.
                result = writeWalls(*file, pageFile.walls, out, job);
                break;
            case PageKind::Sprites:
                result = writeSprites(*file, pageFile.sprites, compressor, out, job);
                break;
            case PageKind::Sounds:
                result = writeSounds(*file, pageFile.sounds, out, job);
                break;
            }
            // The kind is freed right after its rewrite, whether the rewrite succeeded or not.
            pageFile.free(kind);
            if (result != JobResult::Success) {
                built = false;
                break;
            }
            *file = std::move(out);
        }
        // If any kind failed, this file is not written, and its name in OUTDIR keeps whatever it
        // held before.
        if (!built || !writeOutputFile(context, outDir / source.filename(), *file))
            ok = false;
    }
    return ok;
}

CliRegistration registration(KindHandler{"pagefile", pageFileInfo, exportPageFile,
                                         compressPageFile});

} // namespace
