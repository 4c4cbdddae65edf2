#pragma once
// tessarand-cli is assembled from one file per kind of game data (cli/maps_commands.cpp, ...):
// each registers what it adds to `info`, `export` and `compress-all`, and any command of its own.
// Everything a command writes goes through writeOutputFile() or a safe-writing saver; nothing is
// ever written into the game folder or over a file that was read.

#include "app/load_all_scan.h"
#include "app/settings.h"
#include "common/byte_io.h"
#include "common/file_stamp.h"
#include "common/prompter.h"
#include "image/palette.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitDataError = 1;
constexpr int kExitUsage = 2;

struct CliContext {
    std::filesystem::path programFolder; // resources (extensions.txt, palette/, MapObjects/)
    std::filesystem::path inputFolder;   // the game folder; never written into
    LoadAllSelection selection;          // the files of the chosen extension
    Palette palette;                     // the extension's palette
    std::string mapObjectFolder;         // the extension's folder under MapObjects/
    // Built-in defaults, or the INI given with --settings; never the editor's Tessarand.ini.
    Settings settings;
    std::map<std::string, std::string> options; // --name value; a flag has the value "1"
    StderrPrompter prompter;
    // The input files as they were when read; a write refuses when one changed since, unless
    // --force.
    std::vector<FileStamp> inputStamps;

    std::string option(const std::string& name, const std::string& fallback = "") const {
        auto it = options.find(name);
        return it == options.end() ? fallback : it->second;
    }
    bool flag(const std::string& name) const { return options.count(name) != 0; }
    void rememberInput(const std::filesystem::path& file) {
        inputStamps.push_back(stampFile(file));
    }
};

// Counts by the JSON keys of `info` (maps, walls, wall_side, ...); a kind that cannot be
// read leaves its keys out rather than printing zero.
using InfoCounts = std::map<std::string, long>;

struct KindHandler {
    std::string name;
    // Adds this kind's counts; false (with a message printed) when its files could not be read.
    std::function<bool(CliContext&, InfoCounts&)> info;
    // Writes the requested export kinds it knows ("maps", "walls", ...) into outDir.
    std::function<bool(CliContext&, const std::filesystem::path& outDir,
                       const std::set<std::string>& kinds)>
        exportKinds;
    // Loads this kind and writes it into outDir under the loaded files' names.
    std::function<bool(CliContext&, const std::filesystem::path& outDir)> compress;
};

// A command of its own: receives the positional arguments after the command name.
struct CliCommand {
    std::string name;
    std::string usage;
    std::function<int(CliContext&, const std::vector<std::string>& positional)> run;
    int folderArgument = 0; // which positional argument is the game folder, -1 for none
    // The options it accepts besides --ext, --settings, --force and --help, without the dashes:
    // "seconds" takes a value (--seconds 10), "no-grid!" is a flag (--no-grid). Anything else is
    // a usage error. Left empty, every option is taken, a flag being one followed by nothing or
    // by another option.
    std::set<std::string> options;
};

void registerKindHandler(KindHandler handler);
void registerCliCommand(CliCommand command);
std::vector<KindHandler>& kindHandlers();
std::vector<CliCommand>& cliCommands();

// Registers at static-initialisation time: `static CliRegistration reg(KindHandler{...});`
struct CliRegistration {
    explicit CliRegistration(KindHandler handler) { registerKindHandler(std::move(handler)); }
    explicit CliRegistration(CliCommand command) { registerCliCommand(std::move(command)); }
};

// --- the steps every writing command shares ---

// Whether path lies in the game folder (or is one of the files read); such a path is never
// written. Prints why when it does.
bool refusedAsInput(const CliContext& context, const std::filesystem::path& path);
// Creates a folder of the output; false (after "Cannot Open: folder") when it cannot.
bool makeOutputFolder(CliContext& context, const std::filesystem::path& folder);
// Before replacing files: false (after telling which) when an input changed on disk since it was
// read and --force was not given.
bool inputsUnchanged(CliContext& context);
// Writes one output file through safe writing; false after a message.
bool writeOutputFile(CliContext& context, const std::filesystem::path& path, ByteView data);
// A number of up to nine decimal digits (an index from 0); nothing for anything else.
std::optional<size_t> parseIndex(const std::string& text);
// prefix + the number with at least `digits` digits + suffix: numberedName("wall", 7, 3, "")
// is "wall007".
std::string numberedName(const std::string& prefix, size_t number, int digits,
                         const std::string& suffix = "");
// An export of numbered items into outDir/folderName: each item's bytes (nothing skips it) under
// name(index). The folder is made only when there is something to write.
bool exportNumbered(CliContext& context, const std::filesystem::path& folder, size_t count,
                    const std::function<std::string(size_t)>& name,
                    const std::function<std::optional<Bytes>(size_t)>& encode);

// The maps of the chosen extension. Nothing, after a message, when the folder has no map file
// or they could not be read whole.
class MapSet;
std::unique_ptr<MapSet> loadSelectedMaps(CliContext& context);
// The names, symbols and object information of the chosen extension's map-object folder.
class TileVocabulary;
class SymbolImage;
void loadSelectedMapObjects(CliContext& context, TileVocabulary& vocabulary, SymbolImage& symbols);

// Image exports write BMP or, with --image-format png, PNG.
std::string imageExtension(const CliContext& context);
struct IndexedImage;
// A transparent index (a sprite's 255) is marked so in a PNG.
std::optional<Bytes> encodeExportImage(const CliContext& context, const IndexedImage& image,
                                       int transparentIndex = -1);
bool writeExportImage(CliContext& context, const std::filesystem::path& pathWithoutExtension,
                      const IndexedImage& image);
