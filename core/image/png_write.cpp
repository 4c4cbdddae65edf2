/*
 * Encodes indexed images and RGB pixel arrays into PNG bytes in memory with libpng, and writes the
 * indexed form to a file. Each public encoder builds an array of row pointers into the caller's
 * pixels and hands it to encodeRows. encodeRows sets IHDR, PLTE and tRNS, writes through
 * appendData into a growing byte buffer, and turns any libpng error into a false return through
 * longjmp. An empty result means failure or nothing to write.
 */
#include "image/png_write.h"

#include "common/file_io.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace {

// libpng's write callback appends each block of output to the Bytes given to png_set_write_fn, so
// the whole file builds up in memory.
void appendData(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

// Jumps back to the setjmp in encodeRows; libpng's message is dropped, so callers only see an
// empty result.
void failWrite(png_structp png, png_const_charp) {
    std::longjmp(png_jmpbuf(png), 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Only plain data lives in this frame, so that a longjmp out of libpng skips no destructor.
// `rows` are the top-down rows, each `rowBytes` long; the palette is optional.
bool encodeRows(Bytes* out, int width, int height, int colorType, png_bytepp rows,
                const png_color* palette, int paletteSize, png_const_bytep paletteAlpha = nullptr,
                int paletteAlphaSize = 0) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failWrite, ignoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // This setjmp is also where every later libpng error lands: the partly built write struct is
    // destroyed and false is returned.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendData, noFlush);
    // The bit depth is always 8, for palette and RGB alike.
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette)
        png_set_PLTE(png, info, palette, paletteSize);
    if (paletteAlpha)
        png_set_tRNS(png, info, paletteAlpha, paletteAlphaSize, nullptr);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

Bytes encodePng8(const IndexedImage& image, const Palette& palette, int transparentIndex) {
    if (image.empty())
        return {};
    // All 256 entries are written whatever the image uses, so each possible index has a PLTE
    // colour.
    std::vector<png_color> colors(256);
    for (size_t i = 0; i < 256; ++i)
        colors[i] = {palette[i].r, palette[i].g, palette[i].b};
    // The image keeps its bottom row first; PNG wants the top row first.
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    // Each pointer addresses the start of row y as indexOf places it; no pixels are copied.
    for (int y = 0; y < image.height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(&image.pixels[image.indexOf(0, y)]);
    // tRNS holds the entries up to the last one that is not opaque.
    const bool transparent = transparentIndex >= 0 && transparentIndex < 256;
    // Worked case: transparentIndex 3 gives {255, 255, 255, 0}, and 255 gives 256 entries with
    // only the last one 0. With -1 the vector is empty and no tRNS is written.
    std::vector<png_byte> alphas(transparent ? size_t(transparentIndex) + 1 : 0, 255);
    if (transparent)
        alphas.back() = 0;
    Bytes out;
    if (!encodeRows(&out, image.width, image.height, PNG_COLOR_TYPE_PALETTE, rows.data(),
                    colors.data(), 256, transparent ? alphas.data() : nullptr, int(alphas.size())))
        return {};
    return out;
}

bool writePng8(const std::filesystem::path& path, const IndexedImage& image, const Palette& palette,
               std::string* error) {
    // No transparent index is passed, so the file has no tRNS. An empty image becomes an error
    // message instead of an empty file.
    const Bytes data = encodePng8(image, palette);
    if (data.empty()) {
        if (error)
            *error = path.string() + ": nothing to write";
        return false;
    }
    return writeWholeFile(path, data, error);
}

Bytes encodePngRgb(int width, int height, const Rgb* pixels) {
    if (width <= 0 || height <= 0)
        return {};
    // The pointer cast needs each Rgb to be exactly three bytes, so a row is width R, G, B triples
    // and rows start width Rgbs apart.
    static_assert(sizeof(Rgb) == 3, "rows are handed to libpng as they are");
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] =
            reinterpret_cast<png_bytep>(const_cast<Rgb*>(pixels + size_t(y) * size_t(width)));
    Bytes out;
    if (!encodeRows(&out, width, height, PNG_COLOR_TYPE_RGB, rows.data(), nullptr, 0))
        return {};
    return out;
}
