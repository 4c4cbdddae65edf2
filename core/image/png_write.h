#pragma once
// Writing PNG files with libpng: 8-bit palette images (the game's pictures, with the palette as
// PLTE) and 24-bit colour pictures (renderings that are not paletted).

#include "common/byte_io.h"
#include "image/indexed_image.h"
#include "image/palette.h"

#include <filesystem>
#include <string>
#include <vector>

// An 8-bit indexed PNG with all 256 palette entries; an empty image gives no bytes. A transparent
// index (a sprite's 255) is marked transparent in a tRNS chunk, so that other programs show it so.
Bytes encodePng8(const IndexedImage& image, const Palette& palette, int transparentIndex = -1);
bool writePng8(const std::filesystem::path& path, const IndexedImage& image, const Palette& palette,
               std::string* error = nullptr);

// A 24-bit RGB PNG of width x height colours, top row first.
Bytes encodePngRgb(int width, int height, const Rgb* pixels);
inline Bytes encodePngRgb(int width, int height, const std::vector<Rgb>& pixels) {
    return encodePngRgb(width, height, pixels.data());
}
