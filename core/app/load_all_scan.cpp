/*
 * Finds the game files among a folder's names for Load All. scanFolder lists and sorts the names,
 * and sortFileNames groups them by the word they begin with and collects their extensions.
 * chooseDefaultExtension then picks the extension most names share. selectFilesForExtension takes
 * from each group the first name with that extension.
 */
#include "app/load_all_scan.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// fileGroupLabel indexes kRules by the group's value, so the rules must stay in FileGroup order.
struct GroupRule {
    FileGroup group;
    const char* mainWord; // the name put first: MAINWORD.EXT
    const char* otherWord;
    const char* label;
};

// Tested in this order; a name joins the first group that matches.
constexpr GroupRule kRules[] = {
    {FileGroup::PageFiles, "VSWAP", "GFXTILES", "page files"},
    {FileGroup::MapData, "GAMEMAPS", "MAPTEMP", "map data"},
    {FileGroup::MapHeaders, "MAPHEAD", nullptr, "map headers"},
    {FileGroup::VgaData, "VGAGRAPH", nullptr, "VGA data"},
    {FileGroup::VgaHeaders, "VGAHEAD", nullptr, "VGA headers"},
    {FileGroup::HuffmanTables, "VGADICT", nullptr, "Huffman tables"},
    {FileGroup::AudioData, "AUDIOT", nullptr, "audio data"},
    {FileGroup::AudioHeaders, "AUDIOHED", nullptr, "audio headers"},
};

const GroupRule* ruleOf(const std::string& name) {
    for (const GroupRule& rule : kRules) {
        // A case-insensitive prefix test, so "maptemp.wl6" joins the map data and "VSWAP2.WL6"
        // joins the page files.
        if (startsWithIgnoringCase(name, rule.mainWord) ||
            (rule.otherWord && startsWithIgnoringCase(name, rule.otherWord)))
            return &rule;
    }
    return nullptr;
}

bool containsIgnoringCase(const std::vector<std::string>& list, const std::string& text) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& item) { return equalsIgnoringCase(item, text); });
}

} // namespace

const char* fileGroupLabel(FileGroup group) {
    return kRules[static_cast<size_t>(group)].label;
}

std::optional<FileGroup> fileGroupOf(const std::string& fileName) {
    const GroupRule* rule = ruleOf(fileName);
    return rule ? std::optional(rule->group) : std::nullopt;
}

std::string extensionOfScannedName(const std::string& fileName) {
    // Only the first 13 characters are searched for a dot, and everything after the first dot
    // counts. "GAMEMAPS.WL6" gives "WL6", and "MAPTEMP.OLD.WL6" gives "OLD.WL6". A name whose
    // first dot lies later gives nothing.
    size_t dot = fileName.substr(0, 13).find('.');
    return dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}

FolderScan sortFileNames(const std::vector<std::string>& fileNames) {
    FolderScan scan;
    for (const std::string& name : fileNames) {
        const GroupRule* rule = ruleOf(name);
        if (!rule)
            continue;
        std::vector<std::string>& list = scan.groups[static_cast<size_t>(rule->group)];
        size_t dot = name.find('.');
        // Only the exact word with one dot, such as "VSWAP.WL6", is a main name. A later main name
        // is inserted before an earlier one; the other names keep their sorted order behind them.
        bool isMainName = dot != std::string::npos &&
                          equalsIgnoringCase(name.substr(0, dot), rule->mainWord) &&
                          name.find('.', dot + 1) == std::string::npos;
        if (isMainName)
            list.insert(list.begin(), name);
        else
            list.push_back(name);
        std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
        // An extension seen again in another case is not added; the first spelling is kept.
        if (!extension.empty() && !containsIgnoringCase(scan.extensions, extension))
            scan.extensions.push_back(extension);
    }
    return scan;
}

std::optional<FolderScan> scanFolder(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return std::nullopt;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : it) {
        if (entry.is_directory(error))
            continue;
        names.push_back(entry.path().filename().string());
    }
    // Directory order is arbitrary on Linux; sorting keeps the lists the same on every run.
    std::sort(names.begin(), names.end());
    return sortFileNames(names);
}

std::optional<std::string> chooseDefaultExtension(const FolderScan& scan,
                                                  const std::string& lastExtension) {
    std::optional<std::string> chosen;
    int bestCount = 0;
    // Each extension is counted over the names in every group, and a strictly higher count wins. A
    // tie goes to lastExtension, otherwise to the extension seen first. With six "WL6" and six
    // "SOD" names and lastExtension "sod", SOD is chosen. When every count is 0, nothing is
    // chosen.
    for (const std::string& extension : scan.extensions) {
        int count = 0;
        for (const auto& names : scan.groups)
            for (const std::string& name : names)
                if (equalsIgnoringCase(extensionOfScannedName(name), extension))
                    ++count;
        if (count > bestCount ||
            (count == bestCount && count > 0 && equalsIgnoringCase(extension, lastExtension))) {
            bestCount = count;
            chosen = extension;
        }
    }
    return chosen;
}

std::optional<std::string> firstNameWithExtension(const std::vector<std::string>& names,
                                                  const std::string& extension) {
    for (const std::string& name : names)
        if (equalsIgnoringCase(extensionOfScannedName(name), extension))
            return name;
    return std::nullopt;
}

LoadAllSelection selectFilesForExtension(const FolderScan& scan, const std::string& folder,
                                         const std::string& extension) {
    LoadAllSelection selection;
    selection.folder = folder;
    selection.extension = extension;
    auto pick = [&](FileGroup group) -> std::optional<GameFilePath> {
        std::optional<std::string> name = firstNameWithExtension(scan.names(group), extension);
        if (!name)
            return std::nullopt;
        return GameFilePath::fromFolderAndName(folder, *name);
    };
    selection.mapData = pick(FileGroup::MapData);
    selection.mapHeader = pick(FileGroup::MapHeaders);
    selection.walls = pick(FileGroup::PageFiles);
    // Walls, sprites and sounds all live in the page file, so they share its path. A group with no
    // match leaves its field empty.
    selection.sprites = selection.walls;
    selection.sounds = selection.walls;
    selection.vgaGraph = pick(FileGroup::VgaData);
    selection.vgaHead = pick(FileGroup::VgaHeaders);
    selection.vgaDict = pick(FileGroup::HuffmanTables);
    selection.audioData = pick(FileGroup::AudioData);
    selection.audioHeader = pick(FileGroup::AudioHeaders);
    return selection;
}
