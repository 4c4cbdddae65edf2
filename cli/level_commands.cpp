// `render-map`: the picture the map control shows for one map, as a PNG.

#include "app/extensions.h"
#include "cli_registry.h"
#include "image/png_write.h"
#include "image/rgb555.h"
#include "level/map_objects.h"
#include "level/map_render.h"
#include "maps/map_set.h"

#include <cstdio>

namespace fs = std::filesystem;

// Looks the chosen extension up in extensions.txt ignoring case and falls back to the default
// map-object folder when it has no entry; the table is read anew on each call, its messages going
// to the context's prompter.
void loadSelectedMapObjects(CliContext& context, TileVocabulary& vocabulary, SymbolImage& symbols) {
    ExtensionTable table =
        readExtensionsFile(context.programFolder / kExtensionsFileName, context.prompter);
    const ExtensionEntry* entry = table.findIgnoringCase(context.selection.extension);
    const std::string folder = entry ? entry->mapObjectFolder : kDefaultMapObjectFolder;
    loadMapObjects(mapObjectFolderPath(context.programFolder, folder), vocabulary, symbols,
                   context.prompter);
}

namespace {

// Arguments and options are checked before the maps are loaded, so a bad index or --split costs no
// file reading.
int renderMapCommand(CliContext& context, const std::vector<std::string>& positional) {
    if (positional.size() != 3) {
        std::fprintf(stderr, "tessarand-cli: render-map takes FOLDER, INDEX and OUT.png\n");
        return kExitUsage;
    }
    std::optional<size_t> index = parseIndex(positional[1]);
    if (!index) {
        std::fprintf(stderr, "tessarand-cli: INDEX must be a map number from 0\n");
        return kExitUsage;
    }
    MapDrawOptions options;
    // Each layer is drawn unless its --no- flag was given; these flags carry no value.
    options.grid = !context.flag("no-grid");
    options.showFloors = !context.flag("no-floors");
    options.showObjects = !context.flag("no-objects");
    // Without --split the whole map is drawn; any value other than the three names is a usage
    // error.
    const std::string split = context.option("split", "whole");
    if (split == "bottom")
        options.split = SplitMode::Bottom;
    else if (split == "top")
        options.split = SplitMode::Top;
    else if (split != "whole") {
        std::fprintf(stderr, "tessarand-cli: --split must be whole, bottom or top\n");
        return kExitUsage;
    }

    std::unique_ptr<MapSet> maps = loadSelectedMaps(context);
    if (!maps)
        return kExitDataError;
    // The index is narrowed to int here; a number with no map is a usage error, and the message
    // names the highest map index.
    if (!maps->hasMap(int(*index))) {
        std::fprintf(stderr, "tessarand-cli: there is no map %zu (maps 0 to %d)\n", *index,
                     maps->highestMapIndex());
        return kExitUsage;
    }
    TileVocabulary vocabulary;
    SymbolImage symbols;
    loadSelectedMapObjects(context, vocabulary, symbols);

    const int map = int(*index);
    // Planes 0 and 1 of the map are passed as the two layers; the result has 15-bit colour pixels.
    const Rgb555Image image =
        renderMap({maps->plane(map, 0), maps->plane(map, 1)}, {symbols, vocabulary, options});
    // Each 15-bit pixel is widened to 24-bit RGB in the same order, because encodePngRgb takes
    // RGB.
    std::vector<Rgb> pixels;
    pixels.reserve(image.pixels.size());
    for (uint16_t pixel : image.pixels)
        pixels.push_back(rgb555ToRgb(pixel));

    const fs::path out = positional[2];
    // The PNG path is checked against the game folder before it is written.
    if (refusedAsInput(context, out) ||
        !writeOutputFile(context, out, encodePngRgb(image.width, image.height, pixels)))
        return kExitDataError;
    return kExitOk;
}

CliRegistration renderMapRegistration(CliCommand{
    "render-map",
    "tessarand-cli render-map FOLDER INDEX OUT.png [--ext EXT] [--no-grid] [--no-floors] "
    "[--no-objects] [--split whole|bottom|top]",
    renderMapCommand,
    0,
    {"no-grid!", "no-floors!", "no-objects!", "split"}});

} // namespace
