#pragma once
// Files a palette import must refuse, each with the message it gives: ".pal" files shorter than
// a palette and bitmaps that carry no colour table.

#include "image/bmp.h"
#include "support/bmp_builder.h"

#include <string>
#include <vector>

namespace testdata {

struct BadPaletteFile {
    const char* name;
    Bytes data;
    std::string text;
};

inline std::vector<BadPaletteFile> badPaletteFiles() {
    // An 8-bit bitmap cut off where its colour table would begin.
    Bytes tableCut = encodeBmp8(IndexedImage(2, 2), wolfensteinPalette());
    tableCut.resize(54);
    const std::string notPalette = "The given file is not a valid Tessarand palette file!";
    const std::string noTable = "The bitmap does not contain a palette!";
    return {
        {"empty.pal", {}, notPalette},
        {"short.pal", Bytes(767, 9), notPalette},
        {"seven.pal", Bytes(700, 9), notPalette},
        {"cut.bmp", tableCut, noTable},
        {"rgb.bmp",
         bmp24(2, 2,
               [](int, int) {
                   return Rgb{1, 2, 3};
               }),
         noTable},
        {"noise.bmp", Bytes(100, 0x42), "Not a bitmap!"},
        {"header.bmp", Bytes(tableCut.begin(), tableCut.begin() + 30), "Not a bitmap!"},
    };
}

} // namespace testdata
