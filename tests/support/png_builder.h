#pragma once
// PNG files of any colour type written by libpng itself, for tests.

#include "common/byte_io.h"

#include <png.h>

#include <csetjmp>
#include <optional>
#include <vector>

namespace testdata {

// A tRNS chunk: the opacity of the first palette entries, or the grey or RGB colour that is
// transparent.
struct PngTransparency {
    std::vector<uint8_t> paletteAlpha = {};
    std::optional<png_color_16> colour = {};
};

namespace detail {
inline void appendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
inline void noFlush(png_structp) {}
} // namespace detail

// Rows are the raw (packed) bytes libpng expects for the type and depth.
inline Bytes writePng(int width, int height, int colorType, int bitDepth, bool interlaced,
                      std::vector<Bytes> rows, std::vector<png_color> palette = {},
                      PngTransparency transparency = {}) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, detail::appendPng, detail::noFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!transparency.paletteAlpha.empty())
        png_set_tRNS(png, info, transparency.paletteAlpha.data(),
                     int(transparency.paletteAlpha.size()), nullptr);
    if (transparency.colour)
        png_set_tRNS(png, info, nullptr, 0, &*transparency.colour);
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows)
        pointers.push_back(row.data());
    png_set_rows(png, info, pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace testdata
