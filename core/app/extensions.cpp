/*
 * Reads and writes the extension table, one "extension,map-object folder,palette name" line per
 * entry, ended by a line that starts with '#'. formatExtensions writes the same layout, closing
 * '#' included, so its output parses back into the same entries.
 */
#include "app/extensions.h"

#include "common/file_io.h"
#include "common/game_file_path.h"
#include "common/text_lines.h"

// Returns the first entry that matches without regard to case. startupChoice, by contrast, needs
// an exact match, then falls back to the first entry, then to the built-in defaults.
const ExtensionEntry* ExtensionTable::findIgnoringCase(const std::string& extension) const {
    for (const ExtensionEntry& entry : entries)
        if (equalsIgnoringCase(entry.extension, extension))
            return &entry;
    return nullptr;
}

ExtensionEntry ExtensionTable::startupChoice(const std::string& lastExtension) const {
    for (const ExtensionEntry& entry : entries)
        if (entry.extension == lastExtension)
            return entry;
    if (!entries.empty())
        return entries.front();
    return {"", kDefaultMapObjectFolder, kDefaultPaletteName};
}

ExtensionTable parseExtensions(std::string_view text, Prompter& prompter) {
    // Lines longer than this are read in pieces, as the file format always has.
    constexpr size_t kMaxLineLength = 347;
    ExtensionTable table;
    LineReader lines(text, kMaxLineLength);
    std::string line;
    // Reading stops at kMaxExtensions entries without a message. Running out of lines before the
    // '#' line shows a message, but the entries read so far are kept.
    while (table.entries.size() < kMaxExtensions) {
        if (!lines.next(line)) {
            prompter.tell("Tessarand", "Can't load Extensions.txt");
            break;
        }
        if (!line.empty() && line[0] == '#')
            break;
        size_t first = line.find(',');
        size_t second = first == std::string::npos ? first : line.find(',', first + 1);
        // Lines with fewer than two commas are skipped. The third field takes the rest of the
        // line, so "a,b,c,d" gives "a", "b" and "c,d".
        if (second == std::string::npos)
            continue;
        table.entries.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1),
                                 line.substr(second + 1)});
    }
    return table;
}

ExtensionTable readExtensionsFile(const std::filesystem::path& path, Prompter& prompter) {
    std::optional<Bytes> data = readWholeFile(path, nullptr, 1 << 20);
    // A file that cannot be read gives an empty table and no message.
    if (!data)
        return {};
    return parseExtensions(
        std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), prompter);
}

std::string formatExtensions(const ExtensionTable& table) {
    std::string text;
    for (const ExtensionEntry& entry : table.entries)
        text += entry.extension + "," + entry.mapObjectFolder + "," + entry.paletteName + "\n";
    text += "#\n";
    return text;
}

bool writeExtensionsFile(const std::filesystem::path& path, const ExtensionTable& table,
                         std::string* error) {
    std::string text = formatExtensions(table);
    return writeWholeFile(
        path, ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}
