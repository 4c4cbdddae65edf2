// The 3D view in tessarand-cli: `render-view` writes the frame the 3DEdit page shows of a map
// as an 8-bit indexed PNG with the current palette.

#include "app/map_file_settings.h"
#include "cli_registry.h"
#include "image/png_write.h"
#include "level/map_objects.h"
#include "maps/map_files.h"
#include "pagefile/page_file_jobs.h"
#include "view3d/view_document.h"
#include "view3d/view_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// Prints the message and returns kExitUsage, so a caller can write return usage(...).
int usage(const char* text) {
    std::fprintf(stderr, "tessarand-cli: %s\n", text);
    return kExitUsage;
}

std::optional<double> parseNumber(const std::string& text) {
    // Empty text is refused here, because strtod would otherwise read "" as 0 with nothing left
    // over.
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Accepts only finite whole values within one billion, so the cast to int is in range. For
// example, "29" gives 29, "29.5" is refused, and "1e3" gives 1000 because strtod reads exponents.
std::optional<int> parseWhole(const std::string& text) {
    std::optional<double> value = parseNumber(text);
    if (!value || *value != std::floor(*value) || std::fabs(*value) > 1e9)
        return std::nullopt;
    return int(*value);
}

// Maps, walls, sprites and the map objects of the chosen extension; false after a message when
// a file that is there could not be read whole.
bool loadForView(CliContext& context, Document& doc) {
    const LoadAllSelection& files = context.selection;
    // Maps are required. Walls and sprites are each loaded only when selected.
    if (!files.mapData) {
        std::fprintf(stderr, "tessarand-cli: the folder has no maps for extension %s\n",
                     files.extension.c_str());
        return false;
    }
    bool complete = true;
    // A map load that reports success but is incomplete still fails, and Maps is not marked
    // loaded.
    if (!loadMapsHere(doc.maps, *files.mapData, files.mapHeader,
                      mapFileOptionsFrom(context.settings), context.prompter, &complete) ||
        !complete)
        return false;
    doc.setLoaded(DataKind::Maps, true);
    // Each kind is marked loaded only after it has been read whole. One incomplete read stops the
    // whole view.
    for (auto [kind, file, dataKind] :
         {std::tuple{PageKind::Walls, files.walls, DataKind::Walls},
          std::tuple{PageKind::Sprites, files.sprites, DataKind::Sprites}}) {
        if (!file)
            continue;
        NullProgress progress;
        complete = true;
        if (loadPageFileKind(doc.pageFile, kind, file->fullPath(), context.prompter, progress,
                             &complete) != JobResult::Success ||
            !complete)
            return false;
        doc.setLoaded(dataKind, true);
    }
    loadMapObjects(mapObjectFolderPath(context.programFolder, context.mapObjectFolder),
                   doc.vocabulary, doc.symbols, context.prompter);
    return true;
}

int renderView(CliContext& context, const std::vector<std::string>& positional) {
    if (positional.size() != 3)
        return usage("render-view takes FOLDER, INDEX and OUT.png");
    const std::optional<int> index = parseWhole(positional[1]);
    if (!index || *index < 0)
        return usage("INDEX must be a map number from 0");

    ViewState view;
    // Without the option, floors and ceilings are drawn in mode none.
    const std::string mode = context.option("floor-ceiling", "none");
    if (mode == "none")
        view.floorCeiling = FloorCeilingMode::None;
    else if (mode == "colours")
        view.floorCeiling = FloorCeilingMode::Colours;
    else if (mode == "single")
        view.floorCeiling = FloorCeilingMode::SingleTextures;
    else if (mode == "plane")
        view.floorCeiling = FloorCeilingMode::PlaneTextures;
    else
        return usage("--floor-ceiling must be none, colours, single or plane");
    if (context.flag("difficulty")) {
        const std::optional<int> difficulty = parseWhole(context.option("difficulty"));
        // parseWhole rejects fractions, so "2.5" fails here as well as 0 and 5.
        if (!difficulty || *difficulty < 1 || *difficulty > 4)
            return usage("--difficulty must be 1, 2, 3 or 4");
        view.difficulty = *difficulty;
    }
    view.showFloorSymbols = context.flag("floor-symbols");
    std::optional<double> x, y;
    // --x and --y must both be given or both be absent.
    if (context.flag("x") != context.flag("y"))
        return usage("--x and --y go together");
    if (context.flag("x")) {
        x = parseNumber(context.option("x"));
        y = parseNumber(context.option("y"));
        // Coordinates are in cells and limited to 64 in magnitude either way.
        if (!x || !y || std::fabs(*x) > 64 || std::fabs(*y) > 64)
            return usage("--x and --y must be cell coordinates such as 29.5");
    }
    std::optional<int> angle;
    // The angle is parsed only when --angle is given, and a non-whole value is a usage error.
    if (context.flag("angle") && !(angle = parseWhole(context.option("angle"))))
        return usage("--angle must be whole degrees");
    std::optional<ViewCell> hover;
    if (context.flag("hover-cell")) {
        const std::string text = context.option("hover-cell");
        // For example, "12,30" gives cell (12, 30). Text without a comma leaves hy empty and is
        // refused, because substr with npos takes the whole text for hx.
        const size_t comma = text.find(',');
        const std::optional<int> hx = parseWhole(text.substr(0, comma));
        const std::optional<int> hy =
            comma == std::string::npos ? std::nullopt : parseWhole(text.substr(comma + 1));
        if (!hx || !hy || *hx < 0 || *hy < 0 || *hx > 63 || *hy > 63)
            return usage("--hover-cell must be X,Y with cells 0 to 63");
        hover = ViewCell{*hx, *hy};
    }

    RecordingPrompter quiet; // the document's own messages are not wanted here
    Document doc(quiet);
    if (!loadForView(context, doc))
        return kExitDataError;
    if (!doc.maps.hasMap(*index)) {
        std::fprintf(stderr, "tessarand-cli: there is no map %d (maps 0 to %d)\n", *index,
                     doc.maps.highestMapIndex());
        return kExitUsage;
    }
    // The map is chosen before viewScene builds the scene from the document.
    doc.state.currentMap = uint16_t(*index);
    // Plane textures need the map's third plane, so asking for them without it is a data error
    // that prints the prompt's title and text.
    if (view.floorCeiling == FloorCeilingMode::PlaneTextures && !doc.maps.thirdPlaneEnabled()) {
        const Prompt missing = thirdPlaneMissingPrompt();
        std::fprintf(stderr, "%s: %s\n", missing.title.c_str(), missing.text.c_str());
        return kExitDataError;
    }

    const SymbolColours colours = buildSymbolColours(context.palette);
    const ViewScene scene = viewScene(doc, &colours);
    ViewLevel level;
    // The level is rebuilt from the scene's planes before the position, angle and hover are
    // applied to the view.
    level.rebuild(scene.planes, doc.vocabulary, view);
    // Cell coordinates are scaled by kCellUnit and rounded, so 29.5 becomes lround(29.5 *
    // kCellUnit).
    if (x)
        setPosition(view, int32_t(std::lround(*x * kCellUnit)),
                    int32_t(std::lround(*y * kCellUnit)));
    if (angle)
        setAngle(view, *angle);
    if (hover) {
        // A non-zero cell is marked as a hovered wall. A zero cell is marked as hovered floor.
        if (level.cell(hover->x, hover->y) != 0)
            view.hoveredWall = hover;
        else
            view.hoveredFloor = hover;
    }

    ViewRenderer renderer;
    renderer.render(scene, level, view);
    const fs::path out = positional[2];
    // The output path is checked before the frame is encoded. A refused path writes nothing.
    if (refusedAsInput(context, out) ||
        !writeOutputFile(context, out, encodePng8(renderer.frame(), context.palette)))
        return kExitDataError;
    return kExitOk;
}

CliRegistration renderViewCommand(CliCommand{
    "render-view",
    "tessarand-cli render-view FOLDER INDEX OUT.png [--ext EXT] [--x X --y Y --angle A]\n"
    "      [--floor-ceiling none|colours|single|plane] [--difficulty 1..4] [--floor-symbols]\n"
    "      [--hover-cell X,Y]",
    renderView,
    0,
    {"x", "y", "angle", "floor-ceiling", "difficulty", "floor-symbols!", "hover-cell"}});

} // namespace
