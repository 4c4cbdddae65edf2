/*
 * Turns character/attribute cell bytes into an indexed image, one 8 x 16 block per cell. Each
 * glyph row is written eight pixels at a time. The glyph's row bits pick a precomputed 64-bit mask
 * of whole bytes, and the text and back colour indices, each spread over all eight bytes, are
 * merged through it.
 */
#include "vgagraph/text_screen_render.h"

#include "vgagraph/glyph_sheet.h"
#include "vgagraph/text_screen.h"

#include <array>
#include <cstring>

namespace {

// Each of the 256 row patterns as eight byte masks, so a glyph row is written in one go.
const std::array<uint64_t, 256>& rowMasks() {
    // Bit 7 of a pattern becomes byte 0, the leftmost pixel. Copying the bytes with memcpy keeps
    // that order in memory whatever the machine's byte order.
    static const std::array<uint64_t, 256> masks = [] {
        std::array<uint64_t, 256> table{};
        for (unsigned bits = 0; bits < 256; ++bits) {
            uint8_t bytes[8];
            for (int x = 0; x < 8; ++x)
                bytes[x] = (bits & (0x80u >> x)) ? 0xFF : 0x00;
            std::memcpy(&table[bits], bytes, 8);
        }
        return table;
    }();
    return masks;
}

uint64_t repeated(uint8_t value) {
    // Multiplying copies the byte into all eight bytes, so 12 gives 0x0C0C0C0C0C0C0C0C. A value of
    // at most 255 cannot carry into the next byte.
    return 0x0101010101010101ull * value;
}

} // namespace

const Palette& textModePalette() {
    static const Palette palette = [] {
        Palette p;
        for (size_t i = 0; i < 16; ++i)
            p[i] = textModeColours()[i];
        return p;
    }();
    return palette;
}

void renderTextCells(std::span<const uint8_t> cells, int columns, int rows,
                     const TextScreenLook& look, IndexedImage& into) {
    // Negative sizes collapse to an empty 0 x 0 image.
    if (columns < 0 || rows < 0)
        columns = rows = 0;
    const int width = columns * kGlyphWidth;
    const int height = rows * kGlyphHeight;
    // The image is reallocated only when the size changes, so redrawing into the same image reuses
    // its storage.
    if (into.width != width || into.height != height)
        into = IndexedImage(width, height);
    const auto& masks = rowMasks();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Two bytes per cell, row by row. Column 3 of row 1 in an 80-column grid starts at 2 x
            // 83 = 166.
            const size_t at = 2 * (size_t(row) * size_t(columns) + size_t(column));
            const uint8_t character = at < cells.size() ? cells[at] : 0;
            const uint8_t attribute = at + 1 < cells.size() ? cells[at + 1] : 0;
            const uint64_t fore = repeated(attribute & 15);
            const uint64_t back = repeated(look.backColour(attribute));
            const bool shown = look.glyphShown(attribute);
            for (int line = 0; line < kGlyphHeight; ++line) {
                // A hidden glyph uses a zero mask, so the whole row takes the back colour.
                const uint64_t mask = shown ? masks[glyphRowBits(character, line)] : 0;
                const uint64_t pixels = (fore & mask) | (back & ~mask);
                const int y = row * kGlyphHeight + line;
                std::memcpy(&into.pixels[into.indexOf(column * kGlyphWidth, y)], &pixels, 8);
            }
        }
    }
}

IndexedImage renderTextCells(std::span<const uint8_t> cells, int columns, int rows,
                             const TextScreenLook& look) {
    IndexedImage image;
    renderTextCells(cells, columns, rows, look, image);
    return image;
}

IndexedImage renderTextScreen(std::span<const uint8_t> cells, const TextScreenLook& look) {
    return renderTextCells(cells, kScreenColumns, kScreenRows, look);
}
