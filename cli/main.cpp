// tessarand-cli: batch access to the editor's core. It never changes its input folder.

#include "app/definition_folders.h"
#include "app/extensions.h"
#include "app/load_all_scan.h"
#include "app/settings.h"
#include "cli_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Lists only the built-ins; printUsage appends each registered command's usage after it.
const char* const kUsage =
    "usage:\n"
    "  tessarand-cli info FOLDER [--ext EXT] [--json]\n"
    "  tessarand-cli export FOLDER OUTDIR [--ext EXT] [--kinds LIST] [--image-format bmp|png]\n"
    "  tessarand-cli compress-all FOLDER OUTDIR [--ext EXT]\n"
    "      [--carmack-compress as-loaded|enable|disable] [--carmack-mode compatible|best]\n"
    "      [--sprite-compression none|good]\n";
const char* const kCommonUsage =
    "every command also takes --settings FILE (an INI with the editor's options; by default the\n"
    "built-in ones are used), --force (write even when an input file changed meanwhile) and\n"
    "--help\n";

// The default set when --kinds is absent; every KindHandler receives the whole set and acts only
// on the names it knows.
const std::vector<std::string> kExportKinds = {"maps",  "walls",  "sprites", "sounds", "pictures",
                                               "fonts", "tile8s", "screens", "music"};
// Kinds written only when named: not part of the default "all".
const std::vector<std::string> kNamedOnlyExportKinds = {"screens-png"};
// The order in which info prints counts, in text and JSON alike; a key the handlers left out is
// skipped, not shown as zero.
const std::vector<std::string> kCountKeys = {"maps",        "walls",   "wall_side", "sprites",
                                             "sprite_side", "sounds",  "pictures",  "fonts",
                                             "tile8s",      "screens", "songs"};

// Options every command takes; a trailing "!" marks a flag.
const std::set<std::string> kCommonOptions = {"ext", "settings", "force!", "help!"};

// A built-in's exact positional count, the message shown when the count differs, and its own
// options in the same "!" notation as kCommonOptions.
struct BuiltIn {
    const char* name;
    size_t positionalCount;
    const char* positionalText;
    std::set<std::string> options;
};
const BuiltIn kBuiltIns[] = {
    {"info", 1, "info takes one FOLDER", {"json!"}},
    {"export", 2, "export takes FOLDER and OUTDIR", {"kinds", "image-format"}},
    {"compress-all",
     2,
     "compress-all takes FOLDER and OUTDIR",
     {"carmack-compress", "carmack-mode", "sprite-compression"}},
};

// Goes to stdout for --help and to stderr after a usage error; registered commands follow in the
// order cliCommands() holds them.
void printUsage(FILE* out) {
    std::fputs(kUsage, out);
    for (const CliCommand& command : cliCommands())
        std::fprintf(out, "  %s\n", command.usage.c_str());
    std::fputs(kCommonUsage, out);
}

// An empty message prints only the usage text; returning kExitUsage lets callers write return
// usageError(...).
int usageError(const std::string& message) {
    if (!message.empty())
        std::fprintf(stderr, "tessarand-cli: %s\n", message.c_str());
    printUsage(stderr);
    return kExitUsage;
}

// /proc/self/exe names the running binary even when it was started through PATH; when it cannot be
// resolved, argv[0] made absolute against the current directory is used. Only the containing
// folder is returned.
fs::path programFolder(const char* argv0) {
    std::error_code error;
    fs::path self = fs::canonical("/proc/self/exe", error);
    if (error)
        self = fs::absolute(argv0, error);
    return self.parent_path();
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Every selected file is stamped, whether or not a later step reads it, so inputsUnchanged can
// compare all of them before anything is replaced.
void rememberSelectedInputs(CliContext& context) {
    const LoadAllSelection& s = context.selection;
    for (const std::optional<GameFilePath>* file :
         {&s.mapData, &s.mapHeader, &s.walls, &s.sprites, &s.sounds, &s.vgaGraph, &s.vgaHead,
          &s.vgaDict, &s.audioData, &s.audioHeader})
        if (*file)
            context.rememberInput((*file)->fullPath());
}

// Chooses the extension and the files of every kind, and the extension's palette. kExitOk, or
// the exit code to end with (the message printed).
int prepareContext(CliContext& context, const fs::path& folder, FolderScan& scan) {
    // The scan is also handed back through scan, which info uses to list the extensions and file
    // groups.
    std::optional<FolderScan> scanned = scanFolder(folder);
    if (!scanned) {
        std::fprintf(stderr,
                     "Unable to find files in directory!: Please select another directory!\n");
        return kExitDataError;
    }
    scan = *scanned;
    context.inputFolder = folder;
    // A given --ext must match a scanned extension ignoring case; the files are then selected with
    // the spelling as typed.
    std::string extension = context.option("ext");
    if (!extension.empty()) {
        const bool found = std::any_of(
            scan.extensions.begin(), scan.extensions.end(),
            [&](const std::string& have) { return equalsIgnoringCase(have, extension); });
        if (!found) {
            std::string present;
            for (const std::string& have : scan.extensions)
                present += " " + have;
            return usageError("unknown extension --ext " + extension + " (the folder has:" +
                              (present.empty() ? std::string(" none") : present) + ")");
        }
    } else {
        // Without --ext, the default is chosen from the scan with the settings' last extension as
        // a hint; when none is chosen the empty string is used, and info prints "(none)".
        extension = chooseDefaultExtension(scan, context.settings.lastExtension).value_or("");
    }
    context.selection = selectFilesForExtension(scan, folder.string(), extension);
    rememberSelectedInputs(context);

    ExtensionTable table =
        readExtensionsFile(context.programFolder / kExtensionsFileName, context.prompter);
    const ExtensionEntry* entry = table.findIgnoringCase(extension);
    std::string paletteName = entry ? entry->paletteName : kDefaultPaletteName;
    context.mapObjectFolder = entry ? entry->mapObjectFolder : kDefaultMapObjectFolder;
    // The built-in palette is set first, so a missing or unreadable palette file leaves it in
    // place instead of failing.
    context.palette = wolfensteinPalette();
    if (auto palette = readPaletteFile(context.programFolder / "palette" / (paletteName + ".pal")))
        context.palette = *palette;
    return kExitOk;
}

// Every handler is asked even after one fails, so the report lists every kind that could be read;
// any failure makes the exit code kExitDataError.
int runInfo(CliContext& context, const fs::path& folder) {
    FolderScan scan;
    if (int code = prepareContext(context, folder, scan); code != kExitOk)
        return code;
    InfoCounts counts;
    bool allRead = true;
    for (KindHandler& handler : kindHandlers())
        if (handler.info && !handler.info(context, counts))
            allRead = false;

    const std::string& extension = context.selection.extension;
    if (context.flag("json")) {
        std::ostringstream out;
        // The JSON is built by hand: folder, chosen and found extensions, the file groups by
        // label, then the counts at top level in kCountKeys order.
        out << "{\"folder\":" << jsonString(folder.string())
            << ",\"extension\":" << jsonString(extension) << ",\"extensions\":[";
        for (size_t i = 0; i < scan.extensions.size(); ++i)
            out << (i ? "," : "") << jsonString(scan.extensions[i]);
        out << "],\"files\":{";
        for (size_t g = 0; g < kFileGroupCount; ++g) {
            out << (g ? "," : "") << jsonString(fileGroupLabel(FileGroup(g))) << ":[";
            for (size_t i = 0; i < scan.groups[g].size(); ++i)
                out << (i ? "," : "") << jsonString(scan.groups[g][i]);
            out << "]";
        }
        out << "}";
        for (const std::string& key : kCountKeys)
            if (auto it = counts.find(key); it != counts.end())
                out << "," << jsonString(key) << ":" << it->second;
        out << "}\n";
        std::fputs(out.str().c_str(), stdout);
        return allRead ? kExitOk : kExitDataError;
    }
    std::printf("Folder: %s\n", folder.string().c_str());
    std::printf("Extensions:");
    for (const std::string& found : scan.extensions)
        std::printf(" %s", found.c_str());
    std::printf("\n");
    for (size_t g = 0; g < kFileGroupCount; ++g) {
        std::printf("%s:", fileGroupLabel(FileGroup(g)));
        for (const std::string& name : scan.groups[g])
            std::printf(" %s", name.c_str());
        std::printf("\n");
    }
    std::printf("Chosen extension: %s\n", extension.empty() ? "(none)" : extension.c_str());
    for (const std::string& key : kCountKeys)
        if (auto it = counts.find(key); it != counts.end())
            std::printf("%s: %ld\n", key.c_str(), it->second);
    return allRead ? kExitOk : kExitDataError;
}

// The steps export and compress-all share: the folder scanned, OUTDIR outside it and created.
int prepareOutput(CliContext& context, const fs::path& folder, const fs::path& outDir) {
    FolderScan scan;
    if (int code = prepareContext(context, folder, scan); code != kExitOk)
        return code;
    // OUTDIR is created before any handler runs, so it exists even when every kind turns out to
    // have nothing to write.
    if (!makeOutputFolder(context, outDir))
        return kExitDataError;
    return kExitOk;
}

int runExport(CliContext& context, const fs::path& folder, const fs::path& outDir) {
    // The default excludes kNamedOnlyExportKinds; --kinds replaces it entirely, so --kinds
    // maps,screens-png exports just those two.
    std::set<std::string> kinds(kExportKinds.begin(), kExportKinds.end());
    if (std::string list = context.option("kinds"); !list.empty()) {
        kinds.clear();
        std::stringstream stream(list);
        std::string kind;
        // Items are split on commas with nothing trimmed: "maps, walls" fails on " walls", and the
        // empty item in "maps,,walls" is rejected too.
        while (std::getline(stream, kind, ',')) {
            if (std::find(kExportKinds.begin(), kExportKinds.end(), kind) == kExportKinds.end() &&
                std::find(kNamedOnlyExportKinds.begin(), kNamedOnlyExportKinds.end(), kind) ==
                    kNamedOnlyExportKinds.end())
                return usageError("unknown kind: " + kind);
            kinds.insert(kind);
        }
    }
    std::string format = context.option("image-format", "bmp");
    if (format != "bmp" && format != "png")
        return usageError("--image-format must be bmp or png");
    // Options are checked before the folder is scanned or OUTDIR created, so a bad value leaves no
    // folder behind.
    if (int code = prepareOutput(context, folder, outDir); code != kExitOk)
        return code;
    bool ok = true;
    for (KindHandler& handler : kindHandlers())
        if (handler.exportKinds && !handler.exportKinds(context, outDir, kinds))
            ok = false;
    return ok ? kExitOk : kExitDataError;
}

int runCompressAll(CliContext& context, const fs::path& folder, const fs::path& outDir) {
    // Only the values are checked here; the handlers read the options themselves, and an absent
    // option leaves the settings' choice.
    const std::map<std::string, std::vector<std::string>> allowed = {
        {"carmack-compress", {"as-loaded", "enable", "disable"}},
        {"carmack-mode", {"compatible", "best"}},
        {"sprite-compression", {"none", "good"}},
    };
    for (const auto& [name, values] : allowed) {
        std::string value = context.option(name);
        if (!value.empty() && std::find(values.begin(), values.end(), value) == values.end())
            return usageError("bad value for --" + name + ": " + value);
    }
    if (int code = prepareOutput(context, folder, outDir); code != kExitOk)
        return code;
    bool ok = true;
    for (KindHandler& handler : kindHandlers())
        if (handler.compress && !handler.compress(context, outDir))
            ok = false;
    return ok ? kExitOk : kExitDataError;
}

// Flags are stored with a trailing "!", so a name is found as only one of the two: "force" is no
// value option, while "force!" marks it as a flag.
bool isValueOption(const std::set<std::string>& accepted, const std::string& name) {
    return accepted.count(name) != 0;
}
bool isFlag(const std::set<std::string>& accepted, const std::string& name) {
    return accepted.count(name + "!") != 0;
}

} // namespace

int main(int argc, char** argv) {
    // --help or -h anywhere, even after the command or where an option's value would go, prints
    // the usage to stdout and ends with kExitOk before anything else is parsed.
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            return kExitOk;
        }
    }

    // The command is the first word that is neither an option nor the value of a common one.
    size_t commandAt = args.size();
    // Only the common value options (--ext, --settings) take the next word here; a command's own
    // option placed before it, as in "--kinds maps export", makes "maps" the command.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0) {
            if (isValueOption(kCommonOptions, args[i].substr(2)))
                ++i;
            continue;
        }
        commandAt = i;
        break;
    }
    if (commandAt == args.size())
        return usageError("no command");
    const std::string command = args[commandAt];

    const BuiltIn* builtIn = nullptr;
    // Built-ins take precedence: a registered command with a built-in's name is never run.
    for (const BuiltIn& candidate : kBuiltIns)
        if (command == candidate.name)
            builtIn = &candidate;
    CliCommand* other = nullptr;
    for (CliCommand& candidate : cliCommands())
        if (!builtIn && candidate.name == command)
            other = &candidate;
    if (!builtIn && !other)
        return usageError("unknown command: " + command);

    // Which options the command takes; an empty list from a registered command takes any.
    std::set<std::string> accepted = builtIn ? builtIn->options : other->options;
    // A registered command with an empty set is undeclared and takes any option; a built-in always
    // counts as declared.
    const bool declared = !accepted.empty() || builtIn;
    accepted.insert(kCommonOptions.begin(), kCommonOptions.end());

    CliContext context;
    // The shipped definitions: next to the program, or under the prefix it is installed in.
    context.programFolder = shippedFolder(programFolder(argv[0]));
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i == commandAt)
            continue;
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            positional.push_back(arg);
            continue;
        }
        const std::string name = arg.substr(2);
        // The command word is never taken as a value, so an option standing just before it counts
        // as having nothing after it.
        const bool hasNext = i + 1 < args.size() && i + 1 != commandAt;
        bool flag = false;
        if (isFlag(accepted, name))
            flag = true;
        else if (isValueOption(accepted, name))
            flag = false;
        else if (declared)
            return usageError("unknown option " + arg + " for " + command);
        else
            flag = !hasNext || args[i + 1].rfind("--", 0) == 0;
        if (flag) {
            context.options[name] = "1";
            continue;
        }
        if (!hasNext)
            return usageError("missing value for " + arg);
        // A repeated option keeps its last value.
        context.options[name] = args[++i];
    }

    // The settings file is read before any folder is prepared, because prepareContext uses
    // settings.lastExtension; a path that is not a regular file ends the run.
    if (std::string file = context.option("settings"); !file.empty()) {
        std::error_code error;
        if (!fs::is_regular_file(file, error)) {
            std::fprintf(stderr, "Cannot Open: %s\n", file.c_str());
            return kExitDataError;
        }
        context.settings = readSettingsFile(file);
    }

    // The three built-ins prepare their own context and need exactly their number of positional
    // arguments.
    if (builtIn) {
        if (positional.size() != builtIn->positionalCount)
            return usageError(builtIn->positionalText);
        if (command == "info")
            return runInfo(context, positional[0]);
        if (command == "export")
            return runExport(context, positional[0], positional[1]);
        return runCompressAll(context, positional[0], positional[1]);
    }
    // For a registered command the folder is prepared here, so run gets a context with the
    // selection and palette filled; folderArgument -1 skips this.
    if (other->folderArgument >= 0) {
        if (int(positional.size()) <= other->folderArgument)
            return usageError(other->name + ": missing FOLDER");
        FolderScan scan;
        if (int code = prepareContext(context, positional[size_t(other->folderArgument)], scan);
            code != kExitOk)
            return code;
    }
    // The command receives all positional arguments, the folder included.
    return other->run(context, positional);
}
