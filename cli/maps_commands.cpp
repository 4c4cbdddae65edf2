// Maps in tessarand-cli: the count for `info`, maps/mapNNN.MAP for `export`, and MAPHEAD with
// GAMEMAPS/MAPTEMP rewritten for `compress-all`.

#include "app/map_file_settings.h"
#include "cli_registry.h"
#include "maps/map_exchange.h"
#include "maps/map_files.h"

#include <cstdio>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Starts from the settings' map options and lets --carmack-compress and --carmack-mode override
// them; an absent or unknown value leaves the settings' choice, and "as-loaded" selects
// AsExpanded.
MapFileOptions mapOptions(const CliContext& context) {
    MapFileOptions options = mapFileOptionsFrom(context.settings);
    const std::string compress = context.option("carmack-compress");
    if (compress == "as-loaded")
        options.carmackCompress = CarmackCompress::AsExpanded;
    else if (compress == "enable")
        options.carmackCompress = CarmackCompress::Enable;
    else if (compress == "disable")
        options.carmackCompress = CarmackCompress::Disable;
    const std::string mode = context.option("carmack-mode");
    if (mode == "compatible")
        options.carmackMode = CarmackMode::Compatible;
    else if (mode == "best")
        options.carmackMode = CarmackMode::BestResult;
    return options;
}

// Three outcomes: a MapSet; null with *failed false when the extension has no map data file; null
// with *failed true when loading failed or read only part.
std::unique_ptr<MapSet> loadMaps(CliContext& context, const MapFileOptions& options, bool* failed) {
    *failed = false;
    if (!context.selection.mapData)
        return nullptr;
    auto maps = std::make_unique<MapSet>();
    bool complete = true;
    if (!loadMapsHere(*maps, *context.selection.mapData, context.selection.mapHeader, options,
                      context.prompter, &complete) ||
        !complete) {
        *failed = true;
        return nullptr;
    }
    return maps;
}

bool mapsInfo(CliContext& context, InfoCounts& counts) {
    bool failed = false;
    std::unique_ptr<MapSet> maps = loadMaps(context, mapOptions(context), &failed);
    // Having no map file is no error: the maps key is left out and true returned.
    if (!maps)
        return !failed;
    counts["maps"] = maps->mapCount();
    return true;
}

bool exportMaps(CliContext& context, const fs::path& outDir, const std::set<std::string>& kinds) {
    if (!kinds.count("maps"))
        return true;
    bool failed = false;
    std::unique_ptr<MapSet> maps = loadMaps(context, mapOptions(context), &failed);
    if (!maps)
        return !failed;
    // Names are zero-based and padded to three digits: map 7 becomes maps/map007.MAP, map 1234
    // becomes maps/map1234.MAP.
    return exportNumbered(
        context, outDir / "maps", size_t(maps->mapCount()),
        [](size_t i) { return numberedName("map", i, 3, ".MAP"); },
        [&](size_t i) -> std::optional<Bytes> {
            // An index for which hasMap is false yields no bytes.
            if (!maps->hasMap(int(i)))
                return std::nullopt;
            return encodeMapExchange(*maps, int(i));
        });
}

bool compressMaps(CliContext& context, const fs::path& outDir) {
    const MapFileOptions options = mapOptions(context);
    bool failed = false;
    std::unique_ptr<MapSet> maps = loadMaps(context, options, &failed);
    if (!maps)
        return !failed;
    // The names of the files last loaded are kept but moved into OUTDIR, so the output files carry
    // the input files' names.
    GameFilePath mapsPath = maps->lastMapsPath();
    GameFilePath mapheadPath = maps->lastMapheadPath();
    mapsPath.folder = mapheadPath.folder = outDir.string();
    // Both target paths are checked against the inputs and the input stamps compared before
    // anything is written; any refusal returns false.
    if (refusedAsInput(context, mapsPath.fullPath()) ||
        refusedAsInput(context, mapheadPath.fullPath()) || !inputsUnchanged(context))
        return false;
    return saveMapsHere(*maps, mapsPath, mapheadPath, options, context.prompter);
}

CliRegistration registration(KindHandler{"maps", mapsInfo, exportMaps, compressMaps});

} // namespace

// Adds the "no maps" message that loadMaps leaves unsaid for a folder without map data, so a
// caller can return on null without printing anything.
std::unique_ptr<MapSet> loadSelectedMaps(CliContext& context) {
    bool failed = false;
    std::unique_ptr<MapSet> maps = loadMaps(context, mapOptions(context), &failed);
    // A failed load has printed why.
    if (!maps && !failed)
        std::fprintf(stderr, "tessarand-cli: the folder has no maps\n");
    return maps;
}
