#pragma once
// A minimal PNG encoder for 8-bit palette and 24-bit images (stored deflate blocks: no compression
// library needed, every viewer reads it).

#include "common/byte_io.h"
#include "image/indexed_image.h"
#include "image/palette.h"

#include <filesystem>
#include <string>
#include <vector>

Bytes encodePng8(const IndexedImage& image, const Palette& palette);
// A true-colour PNG of width x height pixels, top row first.
Bytes encodePngRgb(int width, int height, const std::vector<Rgb>& pixels);
bool writePng8(const std::filesystem::path& path, const IndexedImage& image,
               const Palette& palette, std::string* error = nullptr);
