#pragma once
// The 256 glyphs of the PC's 8 x 16 text-mode font in code page 437, kept as one 512 x 64 sheet
// of one bit a pixel: 64 glyphs a row, glyph g at x = (g mod 64) * 8, y = (g div 64) * 16. Every
// picture of a text screen is drawn from it. The sheet is made at build time from a console font
// (tools/psf_glyph_sheet.cpp).

#include "image/indexed_image.h"

#include <cstddef>
#include <cstdint>
#include <span>

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr int kGlyphsPerSheetRow = 64;
constexpr int kGlyphSheetWidth = kGlyphsPerSheetRow * kGlyphWidth;         // 512
constexpr int kGlyphSheetHeight = 256 / kGlyphsPerSheetRow * kGlyphHeight; // 64
constexpr size_t kGlyphSheetRowBytes = kGlyphSheetWidth / 8;
constexpr size_t kGlyphSheetBytes = kGlyphSheetRowBytes * kGlyphSheetHeight;

// The sheet's rows from the top, 64 bytes each, the leftmost pixel in the high bit.
std::span<const uint8_t, kGlyphSheetBytes> cp437GlyphSheet();

// The 8 pixels of row 0..15 of a glyph, the leftmost in the high bit.
inline uint8_t glyphRowBits(uint8_t glyph, int row) {
    return cp437GlyphSheet()[size_t(glyph / kGlyphsPerSheetRow * kGlyphHeight + row) *
                                 kGlyphSheetRowBytes +
                             glyph % kGlyphsPerSheetRow];
}

// The glyph under a point of the sheet; -1 outside it.
int glyphAtSheetPoint(int x, int y);

// The sheet as a picture: `set` where a glyph has a pixel, `clear` elsewhere.
IndexedImage glyphSheetImage(uint8_t set, uint8_t clear);
