// Build-time converter: turns a PC screen font (PSF 1 or 2, gzip-compressed or plain) with a
// Unicode table into the text screens' glyph sheet, 512 x 64 pixels of one bit, 64 glyphs of
// 8 x 16 a row in code page 437 order, written as a C++ source file:
//
//     psf_glyph_sheet FONT.psf.gz OUT.cpp
//
// The build runs it on "default8x16.psf.gz" of Debian's console-data package, the 8 x 16 VGA
// font of the PC in code page 437 order. console-data's copyright file puts its fonts under the
// GNU General Public License, version 2. The font is read from the installed package at build
// time and its glyphs are not kept in this repository.
//
// Glyphs are found through the font's Unicode table, so a font in another order works as long
// as it has a glyph for every character of code page 437; when one is missing the build stops.

#include "vgagraph/cp437.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr int kGlyphsPerRow = 64;
constexpr int kSheetBytesPerRow = kGlyphsPerRow * kGlyphWidth / 8;
constexpr int kSheetRows = 256 / kGlyphsPerRow * kGlyphHeight;

struct Font {
    int width = 0;
    int height = 0;
    size_t bytesPerGlyph = 0;
    std::vector<std::vector<uint8_t>> glyphs;
    std::map<char32_t, size_t> glyphOf; // first glyph named for each code point
};

bool fail(const std::string& message) {
    std::fprintf(stderr, "psf_glyph_sheet: %s\n", message.c_str());
    return false;
}

bool readAll(const char* path, std::vector<uint8_t>& out) {
    gzFile file = gzopen(path, "rb");
    if (!file)
        return fail(std::string("cannot open ") + path);
    uint8_t buffer[8192];
    int n = 0;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0) {
        out.insert(out.end(), buffer, buffer + n);
        if (out.size() > (16u << 20)) {
            gzclose(file);
            return fail(std::string(path) + " is far too large for a console font");
        }
    }
    gzclose(file);
    if (n < 0)
        return fail(std::string("cannot read ") + path);
    return true;
}

uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
           uint32_t(d[at + 3]) << 24;
}

// Decodes one UTF-8 sequence at d[at]; false when it is malformed or cut off.
bool utf8(const std::vector<uint8_t>& d, size_t& at, char32_t& out) {
    const uint8_t lead = d[at];
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    if (extra < 0 || at + size_t(extra) >= d.size())
        return false;
    out = extra == 0 ? lead : char32_t(lead & (0x3F >> extra));
    for (int i = 1; i <= extra; ++i) {
        const uint8_t next = d[at + size_t(i)];
        if ((next & 0xC0) != 0x80)
            return false;
        out = out << 6 | (next & 0x3F);
    }
    at += size_t(extra) + 1;
    return true;
}

bool parse(const std::vector<uint8_t>& d, Font& font) {
    size_t glyphCount = 0, glyphsAt = 0;
    bool hasTable = false;
    bool version2 = false;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        glyphCount = (d[2] & 0x01) ? 512 : 256;
        hasTable = (d[2] & 0x06) != 0;
        font.width = 8;
        font.height = d[3];
        font.bytesPerGlyph = d[3];
        glyphsAt = 4;
    } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572u) {
        version2 = true;
        const uint32_t headerSize = le32(d, 8);
        hasTable = (le32(d, 12) & 1) != 0;
        glyphCount = le32(d, 16);
        font.bytesPerGlyph = le32(d, 20);
        font.height = int(le32(d, 24));
        font.width = int(le32(d, 28));
        glyphsAt = headerSize;
        if (glyphCount > 65536 || font.bytesPerGlyph > 4096)
            return fail("the font header is implausible");
    } else {
        return fail("not a PC screen font");
    }
    if (font.width != kGlyphWidth || font.height != kGlyphHeight ||
        font.bytesPerGlyph != size_t(kGlyphHeight))
        return fail("the font's glyphs are not 8 x 16");
    if (!hasTable)
        return fail("the font has no Unicode table to find the code page 437 characters");
    const size_t tableAt = glyphsAt + glyphCount * font.bytesPerGlyph;
    if (glyphsAt > d.size() || tableAt > d.size())
        return fail("the font is shorter than its glyphs");
    for (size_t g = 0; g < glyphCount; ++g) {
        auto from = d.begin() + std::ptrdiff_t(glyphsAt + g * font.bytesPerGlyph);
        font.glyphs.emplace_back(from, from + std::ptrdiff_t(font.bytesPerGlyph));
    }

    size_t at = tableAt;
    for (size_t g = 0; g < glyphCount; ++g) {
        bool inSequence = false;
        for (;;) {
            if (version2) {
                if (at >= d.size())
                    return fail("the Unicode table ends early");
                if (d[at] == 0xFF) {
                    ++at;
                    break;
                }
                if (d[at] == 0xFE) {
                    inSequence = true;
                    ++at;
                    continue;
                }
                char32_t code = 0;
                if (!utf8(d, at, code))
                    return fail("the Unicode table holds malformed UTF-8");
                if (!inSequence)
                    font.glyphOf.try_emplace(code, g);
            } else {
                if (at + 2 > d.size())
                    return fail("the Unicode table ends early");
                const char32_t code = char32_t(d[at] | d[at + 1] << 8);
                at += 2;
                if (code == 0xFFFF)
                    break;
                if (code == 0xFFFE) {
                    inSequence = true;
                    continue;
                }
                if (!inSequence)
                    font.glyphOf.try_emplace(code, g);
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: psf_glyph_sheet FONT.psf[.gz] OUT.cpp\n");
        return 2;
    }
    std::vector<uint8_t> data;
    Font font;
    if (!readAll(argv[1], data) || !parse(data, font))
        return 1;

    std::vector<uint8_t> sheet(size_t(kSheetBytesPerRow) * kSheetRows, 0);
    for (int c = 0; c < 256; ++c) {
        // Character 0 shows as a blank, as the PC's text mode draws it.
        const char32_t code = cp437ToUnicode(uint8_t(c));
        auto found = font.glyphOf.find(code);
        if (found == font.glyphOf.end()) {
            std::fprintf(stderr, "psf_glyph_sheet: %s has no glyph for character %d (U+%04X)\n",
                         argv[1], c, unsigned(code));
            return 1;
        }
        const std::vector<uint8_t>& glyph = font.glyphs[found->second];
        for (int row = 0; row < kGlyphHeight; ++row) {
            const int y = c / kGlyphsPerRow * kGlyphHeight + row;
            sheet[size_t(y) * kSheetBytesPerRow + size_t(c % kGlyphsPerRow)] = glyph[size_t(row)];
        }
    }

    std::string text = "// Generated at build time by tools/psf_glyph_sheet.cpp from the console "
                       "font of the build machine.\n#include <cstdint>\n\n"
                       "extern const uint8_t kCp437GlyphSheetBits[" +
                       std::to_string(sheet.size()) + "] = {\n";
    for (size_t i = 0; i < sheet.size(); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X,", sheet[i]);
        text += hex;
        text += (i % 16 == 15) ? "\n" : " ";
    }
    text += "};\n";
    // Written beside and renamed, so a stopped build never leaves half a table behind.
    const std::string partial = std::string(argv[2]) + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            return fail("cannot write " + partial), 1;
    }
    if (std::rename(partial.c_str(), argv[2]) != 0)
        return fail(std::string("cannot write ") + argv[2]), 1;
    return 0;
}
