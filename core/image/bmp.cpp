/*
 * Writes 8-bit BMPs from an indexed image and a palette, and reads uncompressed BMPs. Reading
 * starts with readHeaders and checkHeaders, shared by parseBmp and readBmpColorTable. parseBmp
 * keeps the whole file in a BmpPicture with its row size, colour table and a truncation flag. The
 * picture decodes pixels on demand through rowByte, which reads missing bytes as zero.
 * decodeBmpRgb parses, refuses unsupported depths and oversized pixel counts, then fills an
 * RgbImage row by row through rowColors.
 */
#include "image/bmp.h"

#include "common/file_io.h"

#include <algorithm>
#include <cstdlib>

Bytes encodeBmp8(const IndexedImage& image, const Palette& palette) {
    // Rows are padded to a multiple of 4 bytes: width 5 gives stride 8, with 3 padding bytes per
    // row.
    const uint32_t stride = (uint32_t(image.width) + 3) & ~3u;
    const uint32_t pixelBytes = stride * uint32_t(image.height);
    // A 14-byte file header, a 40-byte info header and 256 table entries of 4 bytes put the pixels
    // at byte 1078.
    const uint32_t dataOffset = 14 + 40 + 256 * 4;
    Bytes out;
    out.reserve(dataOffset + pixelBytes);
    ByteWriter w(out);
    // Written little-endian, this is the "BM" signature that checkHeaders compares against.
    w.u16(0x4D42);
    w.u32(dataOffset + pixelBytes);
    w.u32(0);
    w.u32(dataOffset);
    w.u32(40);
    w.i32(image.width);
    w.i32(image.height); // positive: bottom row first, as stored
    w.u16(1);
    w.u16(8);
    w.u32(0);
    w.u32(0); // image size: may be 0 for uncompressed rows
    // Both resolutions are 0, 256 colours are used, and 0 important colours means all of them are.
    w.u32(0);
    w.u32(0);
    w.u32(256);
    w.u32(0);
    // Table entries are stored blue, green, red, then a zero byte, the order colorTableOf reads
    // back.
    for (const Rgb& c : palette.colors) {
        w.u8(c.b);
        w.u8(c.g);
        w.u8(c.r);
        w.u8(0);
    }
    for (int row = 0; row < image.height; ++row) {
        w.bytes(
            ByteView(image.pixels).subspan(size_t(row) * size_t(image.width), size_t(image.width)));
        // Pads each row with stride minus width zero bytes, 0 to 3 of them.
        w.fill(stride - uint32_t(image.width), 0);
    }
    return out;
}

bool writeBmp8(const std::filesystem::path& path, const IndexedImage& image, const Palette& palette,
               std::string* error) {
    Bytes data = encodeBmp8(image, palette);
    return writeWholeFile(path, data, error);
}

// None breaks out of the switch and gets an empty Prompt; decodeBmpRgb uses the text as its error.
Prompt bmpProblemPrompt(BmpProblem problem) {
    switch (problem) {
    case BmpProblem::None:
        break;
    case BmpProblem::NotBitmap:
        return {"File format error!", "Not a bitmap!", PromptIcon::Exclamation};
    case BmpProblem::Compressed:
        return {"Unsupported file format",
                "Sorry, but compressed bitmaps aren't supported!\nPlease save as uncompressed "
                "bitmap.",
                PromptIcon::Exclamation};
    case BmpProblem::TooLarge:
        return {"Picture too large!",
                "This picture is too large (as you probably already guessed ;)",
                PromptIcon::Exclamation};
    case BmpProblem::NoPixels:
        return {"File format error!", "This bitmap has no pixels!", PromptIcon::Exclamation};
    case BmpProblem::UnsupportedDepth:
        return {"Unsupported file format",
                "Sorry, only bitmaps with 1, 4, 8, 16, 24 or 32 bits per pixel are supported!",
                PromptIcon::Exclamation};
    }
    return {};
}

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
// A width or height of this or more is TooLarge.
constexpr int64_t kMaxSide = 32768;

// Up to 2^bitCount entries after the information header; entries that would lie in the pixel
// rows or past the end of the file are not part of the table.
std::vector<Rgb> colorTableOf(ByteView data, uint32_t headerSize, uint16_t bitCount,
                              uint32_t dataOffset) {
    std::vector<Rgb> table;
    // Only 1 to 8 bits carry a table; other depths get an empty one.
    if (bitCount < 1 || bitCount > 8)
        return table;
    // The table follows an info header of the size the file states, so a larger header moves it.
    const size_t tableStart = kFileHeaderSize + size_t(headerSize);
    // The table ends at dataOffset, clipped to the file end; a dataOffset before tableStart leaves
    // no room. At 8 bits with a 40-byte header, dataOffset 1078 in a full file gives 1024 bytes
    // (256 entries), while dataOffset 70 gives 16 bytes (4 entries).
    const size_t tableEnd = std::min<size_t>(data.size(), std::max<size_t>(dataOffset, tableStart));
    const size_t entries =
        std::min(size_t(1) << bitCount, tableEnd > tableStart ? (tableEnd - tableStart) / 4 : 0);
    table.reserve(entries);
    for (size_t i = 0; i < entries; ++i) {
        const size_t at = tableStart + 4 * i;
        // Stored blue, green, red; the fourth byte is ignored.
        table.push_back({data[at + 2], data[at + 1], data[at]});
    }
    return table;
}

// The header fields reading needs; complete is the reader's ok() after the last field, false when
// the data ran out.
struct BmpHeaders {
    uint16_t type = 0;
    uint32_t dataOffset = 0, headerSize = 0, compression = 0;
    int32_t width = 0, height = 0;
    uint16_t bitCount = 0;
    bool complete = false;
};

BmpHeaders readHeaders(ByteView data) {
    BmpHeaders h;
    ByteReader in(data);
    h.type = in.u16();
    // Skips the file size and the two reserved words.
    in.skip(8);
    h.dataOffset = in.u32();
    h.headerSize = in.u32();
    h.width = in.i32();
    h.height = in.i32();
    in.u16(); // planes
    h.bitCount = in.u16();
    h.compression = in.u32();
    h.complete = in.ok();
    return h;
}

// The checks run in order: a short or foreign file is NotBitmap before its compression field
// counts, and an info header under 40 bytes is refused.
BmpProblem checkHeaders(const BmpHeaders& h) {
    if (!h.complete || h.type != 0x4D42 || h.headerSize < kInfoHeaderSize)
        return BmpProblem::NotBitmap;
    if (h.compression != 0)
        return BmpProblem::Compressed;
    return BmpProblem::None;
}

} // namespace

// *problem is set even on success (to None); no pixel data is checked or read.
std::optional<std::vector<Rgb>> readBmpColorTable(ByteView data, BmpProblem* problem) {
    const BmpHeaders h = readHeaders(data);
    const BmpProblem why = checkHeaders(h);
    if (problem)
        *problem = why;
    if (why != BmpProblem::None)
        return std::nullopt;
    return colorTableOf(data, h.headerSize, h.bitCount, h.dataOffset);
}

std::optional<BmpPicture> parseBmp(Bytes data, BmpProblem* problem) {
    auto fail = [&](BmpProblem why) -> std::optional<BmpPicture> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    // Starting at None leaves *problem None after a successful parse.
    if (problem)
        *problem = BmpProblem::None;
    const BmpHeaders h = readHeaders(data);
    if (BmpProblem why = checkHeaders(h); why != BmpProblem::None)
        return fail(why);
    const int32_t width = h.width, height = h.height;
    const uint16_t bitCount = h.bitCount;
    const uint32_t dataOffset = h.dataOffset;
    // A negative height marks rows stored top first; the picture keeps only the absolute value.
    const bool topDown = height < 0;
    // Widened to 64 bits so that the most negative 32-bit height still has an absolute value.
    const int64_t absHeight = std::llabs(int64_t(height));
    // Size is checked before emptiness, so width 40000 is TooLarge, while width 0 or below, or
    // height 0, is NoPixels.
    if (int64_t(width) >= kMaxSide || absHeight >= kMaxSide)
        return fail(BmpProblem::TooLarge);
    if (width <= 0 || absHeight == 0)
        return fail(BmpProblem::NoPixels);

    BmpPicture picture;
    picture.m_width = width;
    picture.m_height = int(absHeight);
    picture.m_bitCount = bitCount;
    picture.m_topDown = topDown;
    picture.m_dataOffset = dataOffset;
    // Bits per row are rounded up to bytes, then to a multiple of 4. Width 10 at 4 bits is 40 bits
    // or 5 bytes, row 8; at 24 bits it is 30 bytes, row 32.
    picture.m_rowSize = ((size_t(width) * bitCount + 7) / 8 + 3) & ~size_t(3);

    picture.m_table = colorTableOf(data, h.headerSize, bitCount, dataOffset);
    // Computed in 64 bits so offset plus rows cannot wrap; a short file is accepted and only
    // flagged truncated.
    const uint64_t pixelEnd =
        uint64_t(dataOffset) + uint64_t(picture.m_rowSize) * uint64_t(absHeight);
    picture.m_truncated = pixelEnd > data.size();
    // The file's bytes move into the picture, which decodes pixels from them later.
    picture.m_data = std::move(data);
    return picture;
}

bool BmpPicture::supportedDepth() const {
    switch (m_bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

uint8_t BmpPicture::rowByte(int y, size_t offset) const {
    // Bottom-up files store the last row first: in a 4-row picture, y 0 reads stored row 3.
    const size_t row = size_t(m_topDown ? y : m_height - 1 - y);
    const size_t at = m_dataOffset + row * m_rowSize + offset;
    return at < m_data.size() ? m_data[at] : 0; // short pixel data reads as black
}

uint8_t BmpPicture::indexAt(int x, int y) const {
    auto byte = [&](size_t offset) { return rowByte(y, offset); };
    switch (m_bitCount) {
    case 1:
        // The leftmost pixel is the most significant bit: x 9 is bit 6 of byte 1.
        return (byte(size_t(x) / 8) >> (7 - x % 8)) & 1;
    case 4:
        // Even x takes the high nibble, odd x the low one.
        return x % 2 == 0 ? byte(size_t(x) / 2) >> 4 : byte(size_t(x) / 2) & 0x0F;
    case 8:
        return byte(size_t(x));
    // Depths above 8 have no index and give 0.
    default:
        return 0;
    }
}

Rgb BmpPicture::colorAt(int x, int y) const {
    // An index at or past the table's end gives Rgb{}, as happens when the file stores fewer than
    // 2^bits entries.
    if (indexed() && supportedDepth()) {
        const uint8_t index = indexAt(x, y);
        return index < m_table.size() ? m_table[index] : Rgb{};
    }
    auto byte = [&](size_t offset) { return rowByte(y, offset); };
    switch (m_bitCount) {
    case 16: {
        // A 16-bit pixel is a little-endian word of 5 bits per channel, red highest, each scaled
        // by 8, so 31 gives 248.
        const unsigned word = byte(2 * size_t(x)) | (byte(2 * size_t(x) + 1) << 8);
        return {uint8_t(((word >> 10) & 31) * 8), uint8_t(((word >> 5) & 31) * 8),
                uint8_t((word & 31) * 8)};
    }
    case 24:
        // Stored blue, green, red; at 32 bits the fourth byte is skipped.
        return {byte(3 * size_t(x) + 2), byte(3 * size_t(x) + 1), byte(3 * size_t(x))};
    case 32:
        return {byte(4 * size_t(x) + 2), byte(4 * size_t(x) + 1), byte(4 * size_t(x))};
    default:
        return {255, 255, 0};
    }
}

void BmpPicture::rowColors(int y, Rgb* out) const {
    const size_t row = size_t(m_topDown ? y : m_height - 1 - y);
    const size_t base = m_dataOffset + row * m_rowSize;
    // Bytes this row's pixels use, without padding.
    const size_t used = (size_t(m_width) * m_bitCount + 7) / 8;
    // base is compared with the size first, so the subtraction cannot wrap.
    const bool whole = base <= m_data.size() && used <= m_data.size() - base;
    // Short rows, unsupported depths and depths under 8 bits go pixel by pixel through colorAt,
    // which reads missing bytes as zero. Whole rows of 8 to 32 bits decode straight from the bytes
    // by the same rules.
    if (!whole || !supportedDepth() || m_bitCount < 8) {
        for (int x = 0; x < m_width; ++x)
            out[x] = colorAt(x, y);
        return;
    }
    const uint8_t* bytes = m_data.data() + base;
    const size_t width = size_t(m_width);
    switch (m_bitCount) {
    case 8:
        for (size_t x = 0; x < width; ++x)
            out[x] = bytes[x] < m_table.size() ? m_table[bytes[x]] : Rgb{};
        break;
    case 16:
        for (size_t x = 0; x < width; ++x) {
            const unsigned word = bytes[2 * x] | (bytes[2 * x + 1] << 8);
            out[x] = {uint8_t(((word >> 10) & 31) * 8), uint8_t(((word >> 5) & 31) * 8),
                      uint8_t((word & 31) * 8)};
        }
        break;
    case 24:
        for (size_t x = 0; x < width; ++x)
            out[x] = {bytes[3 * x + 2], bytes[3 * x + 1], bytes[3 * x]};
        break;
    case 32:
        for (size_t x = 0; x < width; ++x)
            out[x] = {bytes[4 * x + 2], bytes[4 * x + 1], bytes[4 * x]};
        break;
    }
}

std::optional<RgbImage> decodeBmpRgb(ByteView data, std::string* error) {
    auto fail = [&](BmpProblem why) -> std::optional<RgbImage> {
        if (error)
            *error = bmpProblemPrompt(why).text;
        return std::nullopt;
    };
    BmpProblem problem = BmpProblem::None;
    // parseBmp takes its bytes by value, so the view's contents are copied into a new buffer.
    std::optional<BmpPicture> picture = parseBmp(Bytes(data.begin(), data.end()), &problem);
    if (!picture)
        return fail(problem);
    if (!picture->supportedDepth())
        return fail(BmpProblem::UnsupportedDepth);
    // A real BMP holds at least one byte per eight pixels; a header promising far more than the
    // file could hold is not allowed to make us allocate for it.
    const uint64_t pixelCount = uint64_t(picture->width()) * uint64_t(picture->height());
    // At most 16777216 pixels, and at most 8 per file byte: a 100-byte file allows 800, so a 40 x
    // 40 header is TooLarge.
    if (pixelCount > (uint64_t(1) << 24) || pixelCount > 8 * uint64_t(data.size()))
        return fail(BmpProblem::TooLarge);

    RgbImage image;
    image.width = picture->width();
    image.height = picture->height();
    // Each row y is written at offset y times width.
    image.pixels.resize(size_t(pixelCount));
    for (int y = 0; y < image.height; ++y)
        picture->rowColors(y, &image.pixels[size_t(y) * size_t(image.width)]);
    return image;
}
