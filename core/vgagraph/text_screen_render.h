#pragma once
// The picture of text-mode cells as the PC shows them: each cell 8 x 16 pixels, filled with its
// back colour and its glyph drawn in its text colour. One renderer serves the Screens page, its
// Border preview and the command line, so they all show the same pixels. Pixels are indices into
// the 16 text-mode colours (textModePalette()).

#include "image/indexed_image.h"
#include "image/palette.h"

#include <cstdint>
#include <span>

constexpr int kTextScreenPixelWidth = 640;
constexpr int kTextScreenPixelHeight = 400;

struct TextScreenLook {
    // Back colours from bits 4..7 of the attribute instead of 4..6 (nothing blinks then).
    bool brightColours = false;
    // Blink shown: back colours from bits 4..6 whatever brightColours says.
    bool blink = false;
    // The blink phase in which cells with attribute bit 7 show their background alone.
    bool blinkHidden = false;

    uint8_t backColour(uint8_t attribute) const {
        return brightColours && !blink ? uint8_t(attribute >> 4) : uint8_t((attribute >> 4) & 7);
    }
    bool glyphShown(uint8_t attribute) const {
        return !(blink && blinkHidden && (attribute & 0x80));
    }
};

// The 16 text-mode colours at indices 0..15, black beyond.
const Palette& textModePalette();

// Draws columns x rows cells (character then attribute, row by row; missing cells draw as
// character 0, attribute 0) into `into`, which is made columns * 8 x rows * 16.
void renderTextCells(std::span<const uint8_t> cells, int columns, int rows,
                     const TextScreenLook& look, IndexedImage& into);
IndexedImage renderTextCells(std::span<const uint8_t> cells, int columns, int rows,
                             const TextScreenLook& look = {});

// A whole 80 x 25 screen, 640 x 400 pixels.
IndexedImage renderTextScreen(std::span<const uint8_t> cells, const TextScreenLook& look = {});
