#pragma once
// 15-bit colours (5 bits each of red, green, blue) as the map pictures keep them. Widened to 8
// bits by repeating the high bits, so that 31 becomes 255 and the picture keeps its white.

#include "image/palette.h"

#include <cstdint>

inline uint8_t widenColour5(unsigned c5) {
    return uint8_t((c5 << 3) | (c5 >> 2));
}

inline Rgb rgb555ToRgb(uint16_t c) {
    return {widenColour5((c >> 10) & 31), widenColour5((c >> 5) & 31), widenColour5(c & 31)};
}
