/*
 * Reads a symbols picture from a file or from bytes into a SymbolImage, and writes one back as a
 * 16-bit bitmap. Reading goes through the general bitmap decoder, refuses pictures smaller than
 * 448 x 112, keeps only their top-left part and turns each pixel into RGB555.
 */
#include "level/symbol_image.h"

#include "common/file_io.h"
#include "image/bmp.h"

#include <algorithm>

namespace {
// A symbols bitmap is 100 KB; anything this large is not one.
constexpr size_t kMaxSymbolsFileSize = size_t(64) << 20;
} // namespace

std::optional<SymbolImage> decodeSymbolsBmp(ByteView data, std::string* error) {
    std::optional<RgbImage> bitmap = decodeBmpRgb(data, error);
    if (!bitmap)
        return std::nullopt;
    // A smaller picture would leave symbols black; it is not a symbols picture.
    if (bitmap->width < kSymbolImageWidth || bitmap->height < kSymbolImageHeight) {
        // error may be null; the caller then gets only the empty result.
        if (error)
            *error = "The picture is " + std::to_string(bitmap->width) + " x " +
                     std::to_string(bitmap->height) + " pixels; map symbols need 448 x 112.";
        return std::nullopt;
    }
    SymbolImage image;
    // After the size check these are always 448 and 112, so a larger picture is cropped to its
    // top-left part.
    const int width = std::min(bitmap->width, kSymbolImageWidth);
    const int height = std::min(bitmap->height, kSymbolImageHeight);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb& c = bitmap->at(x, y);
            image.set(x, y, toRgb555(c.r, c.g, c.b));
        }
    return image;
}

std::optional<SymbolImage> readSymbolsBmp(const std::filesystem::path& path, std::string* error) {
    std::optional<Bytes> data = readWholeFile(path, error, kMaxSymbolsFileSize);
    if (!data)
        return std::nullopt;
    return decodeSymbolsBmp(*data, error);
}

Bytes encodeSymbolsBmp(const SymbolImage& image) {
    // 448 x 112 pixels of 2 bytes make 100352 bytes; with the 54 bytes before the pixels the file
    // is 100406 bytes, kSymbolsBmpFileSize.
    const uint32_t pixelBytes = uint32_t(kSymbolImageWidth) * kSymbolImageHeight * 2;
    Bytes out;
    out.reserve(kSymbolsBmpFileSize);
    ByteWriter w(out);
    w.u16(0x4D42);
    w.u32(54 + pixelBytes);
    w.u32(0);
    w.u32(54);
    w.u32(40);
    w.i32(kSymbolImageWidth);
    w.i32(kSymbolImageHeight);
    w.u16(1);
    w.u16(16);
    w.u32(0);
    w.u32(0);
    w.u32(1);
    w.u32(1);
    w.u32(0);
    w.u32(0);
    // pixels() is bottom row first, the order a bitmap with positive height stores, so the rows
    // are written without flipping.
    for (uint16_t pixel : image.pixels())
        w.u16(pixel);
    return out;
}
