/*
 * Finds and reads the files of one map-object folder under the program folder's MapObjects
 * directory. They fill a tile vocabulary and a symbols picture, and each file that is missing or
 * not understood is reported through the prompter. listMapObjectFolders offers the folder names
 * and mapObjectFolderPath turns a name into a path. loadMapObjects then reads the folder's lists
 * file, symbols bitmap, limits file and sprinfo file, in that order, each one located through
 * findInFolder. The result flags tell the caller which of the shared structures were replaced, so
 * it knows what to rebuild.
 */
#include "level/map_objects.h"

#include "common/game_file_path.h"
#include "level/lists_file.h"
#include "level/sprinfo_file.h"

#include <algorithm>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

// listMapObjectFolders applies this cap after sorting, so with more folders only the first 100 in
// sort order are offered.
constexpr size_t kMaxMapObjectFolderCount = 100;

std::optional<fs::path> findInFolder(const fs::path& folder, const std::string& name) {
    // is_directory reports a missing or unreadable folder through error instead of throwing, and
    // such a folder counts as having no file.
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return std::nullopt;
    return findFileIgnoringCase(folder, name);
}

// limits.txt is optional: without it the original engine's limits stand.
void readFolderLimits(const fs::path& folder, EngineLimits& limits, Prompter& prompter) {
    // Without a limits file, limits keeps whatever values it already holds; nothing is reset here.
    std::optional<fs::path> path = findInFolder(folder, kLimitsFileName);
    if (!path)
        return;
    std::ifstream in(*path, std::ios::binary);
    // readEngineLimits returns the numbers of the lines it refused. Only the first of them is
    // named in the message, however many there are.
    const std::vector<int> refused = readEngineLimits(in, limits);
    if (!refused.empty())
        prompter.tell("Tessarand: limits.txt not understood!",
                      "Line " + std::to_string(refused.front()) +
                          " of limits.txt is not understood; the default limit stands for it.",
                      PromptIcon::Exclamation);
}

} // namespace

fs::path mapObjectFolderPath(const fs::path& programFolder, const std::string& folderName) {
    return programFolder / kMapObjectsFolderName / folderName;
}

std::vector<std::string> listMapObjectFolders(const fs::path& programFolder) {
    std::vector<std::string> names;
    std::error_code error;
    // A missing or unreadable MapObjects folder gives an empty list instead of an exception.
    fs::directory_iterator it(programFolder / kMapObjectsFolderName, error);
    if (error)
        return names;
    for (const fs::directory_entry& entry : it) {
        std::string name = entry.path().filename().string();
        // Dot-names are skipped. An entry whose type cannot be read counts as not a directory,
        // because is_directory fails through the error code.
        if (!name.empty() && name[0] != '.' && entry.is_directory(error))
            names.push_back(name);
    }
    // Sorting happens before the cap and compares raw bytes, so upper-case names come before
    // lower-case ones.
    std::sort(names.begin(), names.end());
    if (names.size() > kMaxMapObjectFolderCount)
        names.resize(kMaxMapObjectFolderCount);
    return names;
}

std::optional<SymbolImage> loadFolderSymbols(const fs::path& folder, Prompter& prompter) {
    std::optional<fs::path> symbolsPath = findInFolder(folder, kSymbolsFileName);
    std::optional<SymbolImage> picture;
    if (symbolsPath)
        picture = readSymbolsBmp(*symbolsPath);
    if (!picture)
        prompter.tell("Tessarand: Symbols.bmp not available!",
                      "The symbols for walls/objects/floors won't be correct!",
                      PromptIcon::Exclamation);
    return picture;
}

MapObjectsLoadResult loadMapObjects(const fs::path& folder, TileVocabulary& vocabulary,
                                    SymbolImage& symbols, Prompter& prompter) {
    MapObjectsLoadResult result;
    // These are cleared before anything is read, so a folder without a lists file ends up with
    // empty lists rather than keeping the previous folder's.
    vocabulary.clearDefinitions();
    vocabulary.clearCodeLists();

    std::optional<fs::path> listsPath = findInFolder(folder, kListsFileName);
    std::ifstream lists;
    if (listsPath)
        lists.open(*listsPath, std::ios::binary);
    // is_open is false both when no file was found and when an existing file failed to open, and
    // both give the same message.
    if (!lists.is_open()) {
        prompter.tell("Tessarand: Lists.txt not available!",
                      "The names for walls/objects/floors won't be correct!",
                      PromptIcon::Exclamation);
    } else {
        readListsFile(lists, vocabulary, prompter);
        result.listsRead = true;
    }

    // The symbols picture is only replaced on success. A failed read leaves the previous picture
    // in place with symbolsLoaded false.
    if (std::optional<SymbolImage> picture = loadFolderSymbols(folder, prompter)) {
        symbols = std::move(*picture);
        result.symbolsLoaded = true;
    }

    // Limits are read whether or not the lists file was found.
    readFolderLimits(folder, vocabulary.limits, prompter);

    std::optional<fs::path> sprinfoPath = findInFolder(folder, kSprinfoFileName);
    std::ifstream sprinfo;
    if (sprinfoPath)
        sprinfo.open(*sprinfoPath, std::ios::binary);
    if (!sprinfo.is_open()) {
        prompter.tell("Tessarand: SprInfo.txt not available!",
                      "3DEdit won't be able to display the objects correctly!",
                      PromptIcon::Exclamation);
        // This early return leaves tileInfo untouched and skips applyDefaults, so the previous
        // folder's object information remains in use.
        return result;
    }
    // tileInfo is cleared only once the sprinfo file is open, so a failed open can never leave it
    // empty.
    vocabulary.tileInfo.clear();
    readSprinfoFile(sprinfo, vocabulary, prompter);
    // Defaults are applied after the file, so they work on the information just read.
    vocabulary.applyDefaults();
    result.sprinfoRead = true;
    return result;
}
