/*
 * Serves the build-generated glyph bits as a fixed-size span and turns them into point lookups and
 * pictures, reading each sheet row as kGlyphSheetRowBytes bytes with the leftmost pixel in the
 * high bit.
 */
#include "vgagraph/glyph_sheet.h"

// Written by the build from the console font.
extern const uint8_t kCp437GlyphSheetBits[kGlyphSheetBytes];

std::span<const uint8_t, kGlyphSheetBytes> cp437GlyphSheet() {
    return std::span<const uint8_t, kGlyphSheetBytes>(kCp437GlyphSheetBits, kGlyphSheetBytes);
}

int glyphAtSheetPoint(int x, int y) {
    if (x < 0 || y < 0 || x >= kGlyphSheetWidth || y >= kGlyphSheetHeight)
        return -1;
    // Glyph row times 64 plus glyph column: the point (100, 20) lies in glyph 1 * 64 + 12 = 76.
    return y / kGlyphHeight * kGlyphsPerSheetRow + x / kGlyphWidth;
}

IndexedImage glyphSheetImage(uint8_t set, uint8_t clear) {
    IndexedImage image(kGlyphSheetWidth, kGlyphSheetHeight, clear);
    const auto sheet = cp437GlyphSheet();
    for (int y = 0; y < kGlyphSheetHeight; ++y)
        for (int x = 0; x < kGlyphSheetWidth; ++x)
            if (sheet[size_t(y) * kGlyphSheetRowBytes + size_t(x / 8)] & (0x80 >> (x % 8)))
                image.set(x, y, set);
    return image;
}
