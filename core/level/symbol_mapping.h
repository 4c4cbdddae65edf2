#pragma once
// Which symbol a cell shows: a walls-plane word maps to one of symbols 0..511 by the split mode
// (the top byte falls back to the darkened bottom byte where no ceiling value is set), an object
// code to 512 + min(code, 511). Object symbols are drawn over the cell with their near-black
// pixels left out.

#include "level/level_planes.h"
#include "level/symbol_image.h"

#include <cstdint>

struct WallSymbol {
    int symbol = 0;
    bool darkened = false;
    bool operator==(const WallSymbol&) const = default;
};

inline WallSymbol wallSymbolFor(uint16_t value, SplitMode split) {
    switch (split) {
    case SplitMode::Bottom:
        return {value & 0xFF, false};
    case SplitMode::Top:
        if ((value >> 8) == 0)
            return {value & 0xFF, true};
        return {value >> 8, false};
    default:
        return {wallSymbolIndex(value), false};
    }
}

inline constexpr int red5(uint16_t c) {
    return (c >> 10) & 31;
}
inline constexpr int green5(uint16_t c) {
    return (c >> 5) & 31;
}
inline constexpr int blue5(uint16_t c) {
    return c & 31;
}

// Each of the three 5-bit channels halved.
inline constexpr uint16_t darkenRgb555(uint16_t c) {
    return uint16_t(((red5(c) >> 1) << 10) | ((green5(c) >> 1) << 5) | (blue5(c) >> 1));
}

// Object pixels this dark let the cell below show through.
inline constexpr bool nearBlackRgb555(uint16_t c) {
    return red5(c) <= 2 && green5(c) <= 2 && blue5(c) <= 2;
}

// The object mask of the symbols picture: set where a pixel is black.
inline constexpr bool maskedRgb555(uint16_t c) {
    return (c & 0x7FFF) == 0;
}
