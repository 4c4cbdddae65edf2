/*
 * Manages the ".pal" files of a palette folder and imports palettes from bitmap or palette files.
 * scanPaletteFolder gives the list of names without extension; paletteListFull guards that list
 * before a new palette is made, and writeNewPalette then checks the name with isPaletteName,
 * matches it against the list without regard to case, asks before replacing and writes through
 * savePaletteFile. importPalette picks its reader by extension and returns a new palette rather
 * than changing the current one. Failures are told through the prompter and reach the caller only
 * as false, nullopt or Refused.
 */
#include "image/palette_files.h"

#include "common/file_io.h"
#include "common/game_file_path.h"
#include "image/bmp.h"

#include <algorithm>
#include <string_view>

namespace fs = std::filesystem;

std::vector<std::string> scanPaletteFolder(const fs::path& paletteFolder, Prompter& prompter) {
    std::vector<std::string> files;
    std::error_code error;
    // An error opening or advancing the iterator ends the loop, so a missing folder simply gives
    // an empty list; is_regular_file writes the same error, so a failure there stops the scan too.
    for (fs::directory_iterator it(paletteFolder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The size test refuses a bare ".pal"; "Red.PAL" passes and is listed as "Red".
        if (name.size() > 4 && equalsIgnoringCase(name.substr(name.size() - 4), ".pal") &&
            it->is_regular_file(error))
            files.push_back(name.substr(0, name.size() - 4));
    }
    // Comparing uppercase copies puts "blue" before "Green"; names differing only in case keep no
    // particular order.
    std::sort(files.begin(), files.end(),
              [](const std::string& a, const std::string& b) { return toUpper(a) < toUpper(b); });
    // Sorting comes first, so the names kept are the first 100 in that order; because the test is
    // >=, a folder with exactly 100 also gets the warning.
    if (files.size() >= kMaxPalettes) {
        files.resize(kMaxPalettes);
        prompter.tell("Warning: Too many palettes!",
                      "Too many palettes! Only 100 supported!\nIf this is an problem for you, "
                      "please contact us, so we can change it!",
                      PromptIcon::Exclamation);
    }
    return files;
}

std::optional<Palette> loadPaletteByName(const fs::path& paletteFolder, const std::string& name,
                                         Prompter& prompter) {
    const fs::path path = paletteFolder / (name + ".pal");
    std::optional<Palette> palette = readPaletteFile(path);
    if (!palette)
        prompter.tell("Cannot Open", path.string());
    return palette;
}

bool savePaletteFile(const fs::path& path, const Palette& palette, Prompter& prompter,
                     const std::string& failureCaption) {
    if (writeWholeFile(path, paletteToBytes(palette)))
        return true;
    prompter.tell(failureCaption, path.string(), PromptIcon::Exclamation);
    return false;
}

bool isPaletteName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.front() == ' ' || name.back() == ' ' ||
        name.back() == '.')
        return false;
    // Only control characters below 32 and the listed separators are refused; bytes from 128 up
    // pass, so UTF-8 names are accepted.
    for (unsigned char c : name)
        if (c < 32 || std::string_view("/\\:*?\"<>|").find(char(c)) != std::string_view::npos)
            return false;
    return true;
}

bool paletteListFull(const std::vector<std::string>& names, Prompter& prompter) {
    if (names.size() < kMaxPalettes)
        return false;
    prompter.tell("Unable to add more palettes!",
                  "Tessarand currently only supports 100 palettes.\nIf this is a problem for you, "
                  "please contact us!",
                  PromptIcon::Exclamation);
    return true;
}

NewPaletteFile writeNewPalette(const fs::path& paletteFolder, const std::vector<std::string>& names,
                               const std::string& name, const Palette& palette,
                               Prompter& prompter) {
    constexpr const char* kCaption = "Unable to create palette file:";
    if (!isPaletteName(name)) {
        prompter.tell(kCaption, "\"" + name + "\" cannot be the name of a palette file.",
                      PromptIcon::Exclamation);
        return NewPaletteFile::Refused;
    }
    const auto known = std::find_if(names.begin(), names.end(), [&](const std::string& other) {
        return equalsIgnoringCase(other, name);
    });
    // Only a name already in the list is asked about; answering No returns Refused before anything
    // is written.
    if (known != names.end() &&
        !prompter.askYesNo("New palette...",
                           "The palette \"" + name + "\" exists already. Replace it?",
                           PromptIcon::Question))
        return NewPaletteFile::Refused;
    std::error_code error;
    // The error is ignored; a folder that still cannot be made shows up as the write failure
    // below.
    fs::create_directories(paletteFolder, error);
    // The listed spelling names the file, on file systems that tell case apart too.
    const std::string fileName = known != names.end() ? *known : name;
    if (!savePaletteFile(paletteFolder / (fileName + ".pal"), palette, prompter, kCaption))
        return NewPaletteFile::Refused;
    // Replaced tells the caller not to append the name again, so the list keeps one entry per
    // name.
    return known != names.end() ? NewPaletteFile::Replaced : NewPaletteFile::Added;
}

std::optional<Palette> importPalette(const fs::path& path, const Palette& current,
                                     Prompter& prompter) {
    std::string extension = path.extension().string();
    // Dropping the dot lets ".BMP" compare as "bmp".
    if (!extension.empty())
        extension.erase(0, 1);
    const bool bitmap = equalsIgnoringCase(extension, "bmp");
    if (!bitmap && !equalsIgnoringCase(extension, "pal"))
        return std::nullopt;

    std::optional<Bytes> data = readWholeFile(path, nullptr, size_t(64) << 20);
    if (!data) {
        prompter.tell("Unable to open palette file:", path.string(), PromptIcon::Exclamation);
        return std::nullopt;
    }
    // Starting from the current palette lets a short bitmap table, such as the 16 colours of a
    // 4-bit file, replace only indices 0 to 15.
    Palette palette = current;
    if (bitmap) {
        BmpProblem problem = BmpProblem::None;
        std::optional<std::vector<Rgb>> table = readBmpColorTable(*data, &problem);
        if (!table) {
            // The problem code chooses the message; the answer is not used.
            prompter.ask(bmpProblemPrompt(problem));
            return std::nullopt;
        }
        if (table->empty()) {
            prompter.tell("Unable to import palette!", "The bitmap does not contain a palette!",
                          PromptIcon::Exclamation);
            return std::nullopt;
        }
        std::copy(table->begin(), table->end(), palette.colors.begin());
        return palette;
    }
    // A ".pal" file replaces the palette as a whole, so current is not used on this path.
    std::optional<Palette> read = paletteFromBytes(*data);
    if (!read)
        prompter.tell("Unable to import palette!",
                      "The given file is not a valid Tessarand palette file!",
                      PromptIcon::Exclamation);
    return read;
}
