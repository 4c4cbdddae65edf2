#include "image/png_read.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

constexpr png_uint_32 kMaxSide = 32768;
// A picture is decoded whole; more than this many pixels is not something to import.
constexpr uint64_t kMaxPixels = uint64_t(1) << 24;

// Enough zeros to finish the rows of a cut file; a chunk that claims gigabytes the file does not
// hold is not read to its end.
constexpr size_t kMaxZerosPastEnd = size_t(1) << 16;

struct ReadState {
    ByteView data;
    size_t position = 0;
    size_t zerosGiven = 0;
    bool rowsRead = false;
    bool ended = false; // the reader ran past the end of the data
    char message[160] = {};
};

// Past the end of the data the reader hands out zeros (up to a limit), so that the rows a cut
// file still holds are decoded before the stream breaks down.
void readData(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    const size_t available = std::min<size_t>(length, state->data.size() - state->position);
    std::memcpy(out, state->data.data() + state->position, available);
    std::memset(out + available, 0, length - available);
    state->position += available;
    if (available < length) {
        state->ended = true;
        state->zerosGiven += length - available;
        if (state->zerosGiven > kMaxZerosPastEnd)
            png_error(png, "the file ends too early");
    }
}

void failRead(png_structp png, png_const_charp message) {
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s",
                  state->ended ? "the file ends too early"
                  : message    ? message
                               : "error");
    std::longjmp(png_jmpbuf(png), 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

struct Header {
    png_uint_32 width = 0, height = 0;
    int colorType = 0, bitDepth = 0;
    int paletteSize = 0;
    png_color palette[256] = {};
    // Palette images: the opacity of each entry from tRNS (255 past its end). Other images: an
    // alpha channel, or a tRNS colour turned into one, makes the rows R, G, B, opacity.
    uint8_t paletteAlpha[256] = {};
    bool alpha = false;
};

// libpng reports errors by longjmp: these two frames hold only plain data, so that nothing is
// skipped that would need a destructor. The first reads the header and sets up the
// transformations; the second reads the rows into memory the caller owns.
bool readHeader(png_structp png, png_infop info, Header* header) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    png_get_IHDR(png, info, &header->width, &header->height, &header->bitDepth, &header->colorType,
                 nullptr, nullptr, nullptr);
    if (header->colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &palette, &count) && palette) {
            header->paletteSize = count < 256 ? count : 256;
            std::memcpy(header->palette, palette, size_t(header->paletteSize) * sizeof(png_color));
        }
        std::memset(header->paletteAlpha, 255, sizeof header->paletteAlpha);
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        if (png_get_tRNS(png, info, &alphas, &alphaCount, nullptr) && alphas) {
            header->alpha = alphaCount > 0;
            std::memcpy(header->paletteAlpha, alphas, size_t(alphaCount < 256 ? alphaCount : 256));
        }
        if (header->bitDepth < 8)
            png_set_packing(png);
    } else {
        if (header->bitDepth == 16)
            png_set_strip_16(png);
        if (header->colorType == PNG_COLOR_TYPE_GRAY && header->bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_set_tRNS_to_alpha(png);
            header->alpha = true;
        }
        if (header->colorType & PNG_COLOR_MASK_ALPHA)
            header->alpha = true;
        if (!(header->colorType & PNG_COLOR_MASK_COLOR))
            png_set_gray_to_rgb(png);
    }
    return true;
}

// Rows reached before an error stay; the rest keep their zeros. A file cut after its last
// row (without IEND) has all its pixels.
void readRows(png_structp png, png_infop info, png_bytep pixels, size_t rowBytes,
              png_uint_32 height, ReadState* state) {
    if (setjmp(png_jmpbuf(png)))
        return;
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "unexpected row size");
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, pixels + size_t(y) * rowBytes, nullptr);
    state->rowsRead = true;
    png_read_end(png, nullptr);
}

} // namespace

Prompt pngProblemPrompt(PngProblem problem, const std::string& detail) {
    switch (problem) {
    case PngProblem::None:
        break;
    case PngProblem::NotPng:
        return {"File format error!", "Not a PNG image!", PromptIcon::Exclamation};
    case PngProblem::Damaged:
        return {"File format error!",
                "This PNG image is damaged" + (detail.empty() ? "!" : ": " + detail),
                PromptIcon::Exclamation};
    case PngProblem::TooLarge:
        return {"Picture too large!",
                "This picture is too large (as you probably already guessed ;)",
                PromptIcon::Exclamation};
    }
    return {};
}

bool hasPngSignature(ByteView data) {
    return data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0;
}

uint8_t PngPicture::indexAt(int x, int y) const {
    return m_indexed ? m_pixels[size_t(y) * size_t(m_width) + size_t(x)] : 0;
}

void PngPicture::rowColors(int y, Rgb* out) const {
    const uint8_t* row = m_pixels.data() + size_t(y) * size_t(m_width) * size_t(m_channels);
    if (m_indexed) {
        for (int x = 0; x < m_width; ++x)
            out[x] = row[x] < m_table.size() ? m_table[row[x]] : Rgb{};
        return;
    }
    for (int x = 0; x < m_width; ++x, row += m_channels)
        out[x] = {row[0], row[1], row[2]};
}

void PngPicture::rowAlpha(int y, uint8_t* out) const {
    const uint8_t* row = m_pixels.data() + size_t(y) * size_t(m_width) * size_t(m_channels);
    for (int x = 0; x < m_width; ++x)
        out[x] = m_indexed ? m_indexAlpha[row[x]] : m_channels == 4 ? row[4 * x + 3] : 255;
}

std::optional<PngPicture> decodePng(ByteView data, PngProblem* problem, std::string* detail) {
    auto fail = [&](PngProblem why, const char* words = "") -> std::optional<PngPicture> {
        if (problem)
            *problem = why;
        if (detail)
            *detail = words;
        return std::nullopt;
    };
    if (problem)
        *problem = PngProblem::None;
    if (!hasPngSignature(data))
        return fail(PngProblem::NotPng);

    // The size is judged before libpng reads on, so that a header alone says "too large".
    if (data.size() >= 24 && std::memcmp(data.data() + 12, "IHDR", 4) == 0) {
        auto be32 = [&](size_t at) {
            return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 |
                   uint32_t(data[at + 2]) << 8 | data[at + 3];
        };
        if (be32(16) >= kMaxSide || be32(20) >= kMaxSide ||
            uint64_t(be32(16)) * be32(20) > kMaxPixels)
            return fail(PngProblem::TooLarge);
    }

    ReadState state;
    state.data = data;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, failRead, ignoreWarning);
    if (!png)
        return fail(PngProblem::Damaged, "out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return fail(PngProblem::Damaged, "out of memory");
    }
    png_set_read_fn(png, &state, readData);
    // The sides are checked below with a message of our own.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);

    Header header;
    if (!readHeader(png, info, &header)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail(PngProblem::Damaged, state.message);
    }
    if (header.width >= kMaxSide || header.height >= kMaxSide ||
        uint64_t(header.width) * header.height > kMaxPixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail(PngProblem::TooLarge);
    }

    PngPicture picture;
    picture.m_width = int(header.width);
    picture.m_height = int(header.height);
    picture.m_indexed = header.colorType == PNG_COLOR_TYPE_PALETTE;
    picture.m_hasAlpha = header.alpha;
    picture.m_channels = picture.m_indexed ? 1 : header.alpha ? 4 : 3;
    for (int i = 0; i < header.paletteSize; ++i)
        picture.m_table.push_back(
            {header.palette[i].red, header.palette[i].green, header.palette[i].blue});
    std::copy(std::begin(header.paletteAlpha), std::end(header.paletteAlpha),
              picture.m_indexAlpha.begin());
    const size_t rowBytes = size_t(header.width) * size_t(picture.m_channels);
    picture.m_pixels.assign(rowBytes * header.height, 0);
    readRows(png, info, picture.m_pixels.data(), rowBytes, header.height, &state);
    picture.m_truncated = !state.rowsRead;
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}
