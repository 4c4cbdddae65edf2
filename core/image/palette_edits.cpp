/*
 * Holds the Palette page's edits to one palette: colorOffsetValue reads an offset field as a
 * number, changeColor moves one colour by such offsets, and ripPalette lays a screenshot's colour
 * table over a copy of the current palette.
 */
#include "image/palette_edits.h"

#include <algorithm>
#include <cctype>
#include <climits>

int colorOffsetValue(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Anything beyond a few thousand moves every component to its end anyway.
    constexpr long long kLimit = INT_MAX / 2;
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min(kLimit, value * 10 + (text[i] - '0'));
    return int(negative ? -value : value);
}

Rgb changeColor(Rgb colour, const ColorOffsets& offsets) {
    int r = colour.r, g = colour.g, b = colour.b;
    if (offsets.grey)
        r = g = b = (r + g + b) / 3;
    auto component = [&](int value, int offset) {
        return uint8_t(std::clamp<long long>(
            (long long)value + (long long)offset + (long long)offsets.all, 0, 255));
    };
    return {component(r, offsets.red), component(g, offsets.green), component(b, offsets.blue)};
}

std::optional<Palette> ripPalette(const std::vector<Rgb>& colorTable, const Palette& current,
                                  Prompter& prompter) {
    if (colorTable.empty()) {
        prompter.tell("Tessarand", "No screenshot with palette information found in clipboard");
        return std::nullopt;
    }
    Palette palette = current;
    std::copy_n(colorTable.begin(), std::min<size_t>(colorTable.size(), 256),
                palette.colors.begin());
    return palette;
}
