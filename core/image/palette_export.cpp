/*
 * Writes a palette as C source text: a gamepal array of 768 values, or a list of 256 RGB() entries
 * when the path ends in ".inc" in any case. Each 8-bit component is shifted right by two, so 255
 * is written as 63 and 130 as 32. The text gets the platform's line ends, and success or failure
 * is told through the prompter.
 */
#include "image/palette_export.h"

#include "common/file_io.h"
#include "common/game_file_path.h"

#include <cstdio>

namespace {

std::string entryText(const char* format, const Rgb& c) {
    char text[32];
    // After the shift every value is at most 63, so even "RGB( 63, 63, 63)" is only 16 characters
    // and fits the buffer.
    std::snprintf(text, sizeof text, format, c.r >> 2, c.g >> 2, c.b >> 2);
    return text;
}

// Source files get the line ends of the system they are written on.
Bytes textFileBytes(const std::string& text) {
#ifdef _WIN32
    Bytes out;
    for (char c : text) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(uint8_t(c));
    }
    return out;
#else
    return Bytes(text.begin(), text.end());
#endif
}

} // namespace

std::string paletteAsGameSource(const Palette& palette) {
    std::string out = "unsigned char gamepal[768]={\n";
    // 64 lines of 4 entries cover indices 0 to 255.
    for (size_t line = 0; line < 64; ++line) {
        for (size_t i = 4 * line; i < 4 * line + 4; ++i)
            out += entryText("%3i,%3i,%3i,", palette[i]);
        out += "\n";
    }
    return out + "};\n";
}

std::string paletteAsWolf4sdlInclude(const Palette& palette) {
    std::string out;
    for (size_t line = 0; line < 64; ++line) {
        for (size_t i = 4 * line; i < 4 * line + 4; ++i)
            out += entryText("RGB(%3i,%3i,%3i)", palette[i]) + (i == 255 ? "\n" : ",");
        out += "\n";
    }
    return out;
}

bool exportPalette(const std::filesystem::path& path, const Palette& palette, Prompter& prompter) {
    std::string extension = path.extension().string();
    const bool wolf4sdl = equalsIgnoringCase(extension, ".inc");
    const std::string text =
        wolf4sdl ? paletteAsWolf4sdlInclude(palette) : paletteAsGameSource(palette);
    if (!writeWholeFile(path, textFileBytes(text))) {
        prompter.tell("Palette export...", "Unable to create palette file:\n" + path.string(),
                      PromptIcon::Exclamation);
        return false;
    }
    prompter.tell("Palette export...",
                  wolf4sdl ? "Successfully exported to Wolf4SDL format!"
                           : "Successfully exported to Wolfenstein 3D format!",
                  PromptIcon::Information);
    return true;
}
