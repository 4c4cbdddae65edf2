// `check`: per map, what keeps it from running in the game engine (too many statics, actors or
// doors, not exactly one player start, wall and door codes without a texture in VSWAP). One
// line per problem, "map 3: 412 static objects (limit 400)"; exit 1 when any map has one.

#include "cli_registry.h"
#include "document/level_problems.h"
#include "level/symbol_image.h"
#include "maps/map_set.h"
#include "pagefile/page_file_jobs.h"

#include <cstdio>
#include <sstream>

namespace {

// Snake-case names for the JSON "kind" field; the empty string is returned only for a value
// outside the enumeration.
const char* kindName(LevelProblemKind kind) {
    switch (kind) {
    case LevelProblemKind::Statics:
        return "statics";
    case LevelProblemKind::Actors:
        return "actors";
    case LevelProblemKind::Doors:
        return "doors";
    case LevelProblemKind::PlayerStarts:
        return "player_starts";
    case LevelProblemKind::WallTexture:
        return "wall_texture";
    case LevelProblemKind::DoorTexture:
        return "door_texture";
    }
    return "";
}

// Problem texts are our own ASCII; a folder name may hold anything.
std::string quoted(const std::string& text) {
    std::ostringstream out;
    out << '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\')
            out << '\\' << char(c);
        else if (c < 0x20)
            out << "\\u00"
                << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
        else
            out << char(c);
    }
    out << '"';
    return out.str();
}

// Keeps each problem beside its map index for both forms of output.
struct MapProblem {
    int map;
    LevelProblem problem;
};

int checkCommand(CliContext& context, const std::vector<std::string>& positional) {
    // Exactly one positional argument, the folder.
    if (positional.size() != 1) {
        std::fprintf(stderr, "tessarand-cli: check takes one FOLDER\n");
        return kExitUsage;
    }
    std::unique_ptr<MapSet> maps = loadSelectedMaps(context);
    // A null set means the maps could not be loaded; that is a data error.
    if (!maps)
        return kExitDataError;
    TileVocabulary vocabulary;
    SymbolImage symbols;
    loadSelectedMapObjects(context, vocabulary, symbols);

    PageFile pageFile;
    // Without a VSWAP the page file stays empty, and the JSON reports textures_checked as false.
    if (context.selection.walls) {
        NullProgress progress;
        bool complete = true;
        const JobResult read =
            loadPageFileKind(pageFile, PageKind::Walls, context.selection.walls->fullPath(),
                             context.prompter, progress, &complete);
        // An incomplete read is a data error too, so textures are never checked against part of
        // the file.
        if (read != JobResult::Success || !complete)
            return kExitDataError;
    } else {
        std::fprintf(stderr, "tessarand-cli: no VSWAP: the wall textures are not checked\n");
    }

    std::vector<MapProblem> found;
    // Problems are gathered in map order and, within a map, in the order checkMap returns them.
    for (int map = 0; map < maps->mapCount(); ++map)
        for (LevelProblem& problem : checkMap(*maps, map, vocabulary, pageFile))
            found.push_back({map, problem});

    if (context.flag("json")) {
        std::ostringstream out;
        out << "{\"folder\":" << quoted(context.inputFolder.string())
            << ",\"extension\":" << quoted(context.selection.extension)
            << ",\"maps\":" << maps->mapCount()
            << ",\"textures_checked\":" << (pageFile.isLoaded(PageKind::Walls) ? "true" : "false")
            << ",\"problems\":[";
        for (size_t i = 0; i < found.size(); ++i) {
            const LevelProblem& p = found[i].problem;
            out << (i ? "," : "") << "{\"map\":" << found[i].map << ",\"kind\":\""
                << kindName(p.kind) << "\",\"count\":" << p.count;
            // Texture problems carry the wall or door code that has no texture; the others carry
            // the engine limit that was passed.
            if (p.kind == LevelProblemKind::WallTexture || p.kind == LevelProblemKind::DoorTexture)
                out << ",\"code\":" << p.code;
            else
                out << ",\"limit\":" << p.limit;
            out << ",\"text\":" << quoted(p.text()) << "}";
        }
        out << "]}\n";
        std::fputs(out.str().c_str(), stdout);
    } else {
        for (const MapProblem& entry : found)
            std::printf("map %d: %s\n", entry.map, entry.problem.text().c_str());
    }
    // The same data-error code covers a failed load and any problem found; kExitOk only with none
    // at all.
    return found.empty() ? kExitOk : kExitDataError;
}

// A global object, so the command is set up during static initialisation, before main runs.
CliRegistration checkRegistration(CliCommand{
    "check", "tessarand-cli check FOLDER [--ext EXT] [--json]", checkCommand, 0, {"json!"}});

} // namespace
