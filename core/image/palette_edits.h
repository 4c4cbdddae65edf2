#pragma once
// What the Palette page does to the current palette besides loading files: shifting one colour
// by the "Change Color" offsets, and taking the palette of a screenshot.

#include "common/prompter.h"
#include "image/palette.h"

#include <optional>
#include <string>
#include <vector>

// An offset edit as the page reads it: an optional sign and the digits that follow; text
// without a number counts as 0 ("12px" is 12, "x" is 0). Far too large numbers saturate.
int colorOffsetValue(const std::string& text);

struct ColorOffsets {
    bool grey = false; // start from the average of the three components
    int all = 0, red = 0, green = 0, blue = 0;
};

// The colour moved by the offsets, each component clamped to 0..255.
Rgb changeColor(Rgb colour, const ColorOffsets& offsets);

// A screenshot's colour table (up to its first 256 entries) over the current palette; entries
// the table does not reach keep their colours. An empty table (no indexed picture on the
// clipboard) is told and gives nothing.
std::optional<Palette> ripPalette(const std::vector<Rgb>& colorTable, const Palette& current,
                                  Prompter& prompter);
