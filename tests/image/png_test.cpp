/*
 * Tests decodePng, which turns PNG bytes into a PngPicture or returns empty with a PngProblem and
 * a detail text, and the encoders encodePng8 and encodePngRgb. A decoded picture is read through
 * indexed, colorTable and indexAt for palette images, rowColors and rowAlpha for any image, and
 * truncated for a file that ends inside its pixels. Valid files come from the libpng-based
 * writePng; broken ones are built by hand with chunk and headerOnly. colorsOf and opacityOf gather
 * a whole picture row by row into width-times-height vectors for comparison.
 */
#include "image/png_read.h"
#include "image/png_write.h"
#include "support/png_builder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <functional>

namespace {

using testdata::writePng;

// A chunk with its length and CRC, for files libpng would refuse to write.
Bytes chunk(const char* type, const Bytes& body) {
    // Layout: the body's length as big-endian, the four type letters, the body, then a CRC-32
    // taken over type and body only, not the length.
    Bytes out;
    auto be32 = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            out.push_back(uint8_t(v >> s));
    };
    be32(uint32_t(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    be32(uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
    return out;
}

// The signature and one IHDR with bit depth 8, colour type 2 (RGB) and no interlacing, with
// nothing after it, so only the header's own checks decide the outcome.
Bytes headerOnly(uint32_t width, uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    for (uint32_t v : {width, height})
        for (int s = 24; s >= 0; s -= 8)
            ihdr.push_back(uint8_t(v >> s));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Bytes c = chunk("IHDR", ihdr);
    out.insert(out.end(), c.begin(), c.end());
    return out;
}

std::vector<Rgb> colorsOf(const PngPicture& picture) {
    // Row y lands at offset y * width; sizes are multiplied as size_t.
    std::vector<Rgb> all(size_t(picture.width()) * size_t(picture.height()));
    for (int y = 0; y < picture.height(); ++y)
        picture.rowColors(y, &all[size_t(y) * size_t(picture.width())]);
    return all;
}

std::vector<uint8_t> opacityOf(const PngPicture& picture) {
    std::vector<uint8_t> all(size_t(picture.width()) * size_t(picture.height()));
    for (int y = 0; y < picture.height(); ++y)
        picture.rowAlpha(y, &all[size_t(y) * size_t(picture.width())]);
    return all;
}

TEST(Png, EveryColourTypeAndDepthReadsAsItsColours) {
    // 4 x 2 pictures; expected colours from the top-left, row by row.
    auto grey = [](std::initializer_list<uint8_t> values) {
        std::vector<Rgb> out;
        for (uint8_t v : values)
            out.push_back({v, v, v});
        return out;
    };
    // (1, 2, 3), (4, 5, 6), ... (22, 23, 24)
    std::vector<Rgb> counted;
    // i runs 1, 4, ..., 22, eight colours for the eight pixels of a 4 x 2 picture.
    for (uint8_t i = 1; i < 24; i += 3)
        counted.push_back({i, uint8_t(i + 1), uint8_t(i + 2)});
    struct Case {
        const char* name;
        int colorType, bitDepth;
        bool interlaced;
        std::vector<Bytes> rows;
        std::vector<Rgb> expected;
        std::vector<uint8_t> opacity = {}; // empty: the picture has no opacity of its own
        testdata::PngTransparency transparency = {};
    };
    // Low depths are scaled to 0..255: 1 bit gives 0 or 255, 2 bits step by 85 (0x1B packs 0, 1,
    // 2, 3, read as 0, 85, 170, 255), 4 bits step by 17. Sixteen-bit samples keep their high byte:
    // bytes 1, 2 read as 1. In "rgb16Transparent" the tRNS match uses all 16 bits, so pixel 1,
    // whose blue is 0x0301 rather than 0x0300, stays opaque though its colour reads (1, 2, 3).
    const std::vector<Case> cases = {
        {"grey1",
         PNG_COLOR_TYPE_GRAY,
         1,
         false,
         {{0xA0}, {0x50}},
         grey({255, 0, 255, 0, 0, 255, 0, 255})},
        {"grey2",
         PNG_COLOR_TYPE_GRAY,
         2,
         false,
         {{0x1B}, {0xE4}},
         grey({0, 85, 170, 255, 255, 170, 85, 0})},
        {"grey4",
         PNG_COLOR_TYPE_GRAY,
         4,
         false,
         {{0x01, 0x23}, {0xCD, 0xEF}},
         grey({0, 17, 34, 51, 204, 221, 238, 255})},
        {"grey16",
         PNG_COLOR_TYPE_GRAY,
         16,
         false,
         {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}},
         grey({1, 3, 5, 7, 9, 11, 13, 15})},
        {"greyAlpha",
         PNG_COLOR_TYPE_GRAY_ALPHA,
         8,
         false,
         {{10, 0, 20, 255, 30, 9, 40, 9}, {50, 9, 60, 9, 70, 9, 80, 9}},
         grey({10, 20, 30, 40, 50, 60, 70, 80}),
         {0, 255, 9, 9, 9, 9, 9, 9}},
        {"grey4Transparent",
         PNG_COLOR_TYPE_GRAY,
         4,
         false,
         {{0x01, 0x23}, {0xCD, 0xE2}},
         grey({0, 17, 34, 51, 204, 221, 238, 34}),
         {255, 255, 0, 255, 255, 255, 255, 0},
         {{}, png_color_16{0, 0, 0, 0, 2}}},
        {"rgb16",
         PNG_COLOR_TYPE_RGB,
         16,
         false,
         {Bytes(24, 0x11),
          {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0, 11, 0, 12, 0}},
         {{17, 17, 17},
          {17, 17, 17},
          {17, 17, 17},
          {17, 17, 17},
          {1, 2, 3},
          {4, 5, 6},
          {7, 8, 9},
          {10, 11, 12}}},
        {"rgba",
         PNG_COLOR_TYPE_RGB_ALPHA,
         8,
         false,
         {{1, 2, 3, 0, 4, 5, 6, 127, 7, 8, 9, 128, 10, 11, 12, 255},
          {13, 14, 15, 1, 16, 17, 18, 1, 19, 20, 21, 1, 22, 23, 24, 1}},
         counted,
         {0, 127, 128, 255, 1, 1, 1, 1}},
        {"rgb16Transparent",
         PNG_COLOR_TYPE_RGB,
         16,
         false,
         {{1, 0, 2, 0, 3, 0, 1, 0, 2, 0, 3, 1, 1, 0, 2, 0, 3, 0, 9, 0, 9, 0, 9, 0}, Bytes(24, 0)},
         {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {9, 9, 9}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
         {0, 255, 0, 255, 255, 255, 255, 255},
         {{}, png_color_16{0, 0x0100, 0x0200, 0x0300, 0}}},
        {"rgbInterlaced",
         PNG_COLOR_TYPE_RGB,
         8,
         true,
         {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
          {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
         counted},
    };
    // No case is indexed or cut short; hasAlpha must hold exactly when an opacity list is given,
    // whether it comes from an alpha channel or from tRNS.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngProblem problem;
        std::optional<PngPicture> picture = decodePng(
            writePng(4, 2, c.colorType, c.bitDepth, c.interlaced, c.rows, {}, c.transparency),
            &problem);
        ASSERT_TRUE(picture);
        EXPECT_FALSE(picture->indexed());
        EXPECT_FALSE(picture->truncated());
        EXPECT_EQ(colorsOf(*picture), c.expected);
        EXPECT_EQ(picture->hasAlpha(), !c.opacity.empty());
        if (!c.opacity.empty()) {
            EXPECT_EQ(opacityOf(*picture), c.opacity);
        }
    }
}

TEST(Png, PaletteImagesKeepTheirIndices) {
    const std::vector<png_color> table = {{0, 0, 0}, {10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    for (int depth : {1, 2, 4, 8}) {
        SCOPED_TRACE(depth);
        // Indices 0,1,0,1 / 1,0,1,0 packed at the depth.
        auto pack = [&](std::vector<int> indices) {
            // Four indices of depth bits each, rounded up to whole bytes: 1, 1, 2 and 4 bytes for
            // depths 1, 2, 4 and 8.
            Bytes row((4 * size_t(depth) + 7) / 8, 0);
            for (size_t x = 0; x < indices.size(); ++x) {
                const size_t bit = x * size_t(depth);
                // Pixels fill each byte from its most significant bits: at depth 2, pixel 1 starts
                // at bit 2 and is shifted left by 8 - 2 - 2 = 4.
                row[bit / 8] |= uint8_t(indices[x] << (8 - depth - bit % 8));
            }
            return row;
        };
        // A depth-1 palette holds only two entries, so the table is cut to min(4, 2^depth).
        const std::vector<png_color> entries(table.begin(),
                                             table.begin() + std::min(4, 1 << depth));
        std::optional<PngPicture> picture =
            decodePng(writePng(4, 2, PNG_COLOR_TYPE_PALETTE, depth, false,
                               {pack({0, 1, 0, 1}), pack({1, 0, 1, 0})}, entries));
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->indexed());
        EXPECT_EQ(picture->colorTable().size(), entries.size());
        // Pixel (1, 0) is index 1, (1, 1) is index 0, and row 1 starts with entry 1's colour, so
        // rows and packing are read the right way round.
        EXPECT_EQ(picture->indexAt(1, 0), 1);
        EXPECT_EQ(picture->indexAt(1, 1), 0);
        Rgb row[4];
        picture->rowColors(1, row);
        EXPECT_EQ(row[0], (Rgb{10, 20, 30}));
        EXPECT_FALSE(picture->hasAlpha());
    }
    // A tRNS chunk shorter than the palette: the entries past its end are opaque.
    std::optional<PngPicture> picture = decodePng(writePng(
        4, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {{0, 1, 2, 3}}, table, {.paletteAlpha = {0, 100}}));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->indexed());
    EXPECT_TRUE(picture->hasAlpha());
    EXPECT_EQ(opacityOf(*picture), (std::vector<uint8_t>{0, 100, 255, 255}));
}

TEST(Png, WrittenPicturesReadBack) {
    // Thirteen columns, an odd width, with indices x * 19 + y * 7 wrapping at 256.
    IndexedImage image(13, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            image.set(x, y, uint8_t(x * 19 + y * 7));
    std::optional<PngPicture> indexed = decodePng(encodePng8(image, wolfensteinPalette()));
    ASSERT_TRUE(indexed);
    // encodePng8 writes the whole 256-entry table.
    ASSERT_EQ(indexed->colorTable().size(), 256u);
    EXPECT_EQ(indexed->colorTable()[255], wolfensteinPalette()[255]);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(indexed->indexAt(x, y), image.at(x, y)) << x << "," << y;
    EXPECT_FALSE(indexed->hasAlpha());
    // With a transparent index, that index alone reads as transparent.
    for (int transparent : {255, 0, 19}) {
        SCOPED_TRACE(transparent);
        std::optional<PngPicture> sprite =
            decodePng(encodePng8(image, wolfensteinPalette(), transparent));
        ASSERT_TRUE(sprite);
        EXPECT_TRUE(sprite->hasAlpha());
        const std::vector<uint8_t> opacity = opacityOf(*sprite);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(opacity[size_t(y * 13 + x)], image.at(x, y) == transparent ? 0 : 255)
                    << x << "," << y;
    }

    // Six colours for a 3 x 2 RGB picture, read back in row order.
    std::vector<Rgb> colors;
    for (int i = 0; i < 6; ++i)
        colors.push_back({uint8_t(i), uint8_t(40 * i), uint8_t(255 - i)});
    std::optional<PngPicture> rgb = decodePng(encodePngRgb(3, 2, colors.data()));
    ASSERT_TRUE(rgb);
    EXPECT_EQ(colorsOf(*rgb), colors);
}

TEST(Png, BadFilesAreRefusedWithTheirReason) {
    const Bytes good = encodePng8(IndexedImage(64, 64, 7), wolfensteinPalette());
    Bytes badCrc = good;
    // The signature takes 8 bytes and IHDR's length, type and body 4 + 4 + 13, so byte 29 is the
    // first byte of its CRC.
    badCrc[29] ^= 0xFF; // inside the IHDR chunk's CRC
    // A grey picture whose header is changed to promise a palette that never comes.
    Bytes noPalette = writePng(2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {{1, 2}});
    // Bytes 16 to 28 are IHDR's 13-byte body, and byte 9 of that body is the colour type.
    Bytes header(noPalette.begin() + 16, noPalette.begin() + 29);
    header[9] = PNG_COLOR_TYPE_PALETTE;
    // The rebuilt chunk has a correct CRC and the same 25-byte size, so it overwrites the old IHDR
    // in place and only the missing PLTE is wrong.
    const Bytes ihdr = chunk("IHDR", header);
    std::copy(ihdr.begin(), ihdr.end(), noPalette.begin() + 8);
    // After the signature, "IHDR" stands where the length is read and "abiv" where the type is
    // read.
    Bytes longChunk(good.begin(), good.begin() + 8);
    for (char c : std::string("IHDRabiv"))
        longChunk.push_back(uint8_t(c));
    struct Case {
        const char* name;
        Bytes data;
        PngProblem expected;
    };
    // Empty and random bytes fail the signature; a valid signature with a broken body is Damaged;
    // a single row 40000 wide is refused as TooLarge as well as 30000 x 30000.
    const std::vector<Case> cases = {
        {"empty", {}, PngProblem::NotPng},
        {"garbage", Bytes(100, 'x'), PngProblem::NotPng},
        {"signatureOnly", Bytes(good.begin(), good.begin() + 8), PngProblem::Damaged},
        {"headerCut", Bytes(good.begin(), good.begin() + 20), PngProblem::Damaged},
        {"badCrc", badCrc, PngProblem::Damaged},
        {"zeroSized", headerOnly(0, 5), PngProblem::Damaged},
        {"huge", headerOnly(30000, 30000), PngProblem::TooLarge},
        {"wideAndFlat", headerOnly(40000, 1), PngProblem::TooLarge},
        {"paletteWithoutPlte", noPalette, PngProblem::Damaged},
        // The first chunk's length reads as 1.2 GB: given zeros to its end it took seconds.
        {"chunkLongerThanTheFile", longChunk, PngProblem::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngProblem problem = PngProblem::None;
        std::string detail;
        EXPECT_FALSE(decodePng(c.data, &problem, &detail));
        EXPECT_EQ(problem, c.expected);
        // Only damaged files must carry a detail text.
        if (c.expected == PngProblem::Damaged) {
            EXPECT_FALSE(detail.empty());
        }
    }
}

// Rows that a short file still holds are kept; the rest read as zero and the picture says so.
TEST(Png, ShortFileKeepsTheRowsItHolds) {
    IndexedImage image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.set(x, y, uint8_t((x * 31 + y * 17) % 251 + 1));
    Bytes file = encodePng8(image, wolfensteinPalette());
    // Cutting a third off keeps the first row and loses the last.
    file.resize(file.size() * 2 / 3);
    std::optional<PngPicture> picture = decodePng(file);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->truncated());
    EXPECT_EQ(picture->indexAt(5, 0), image.at(5, 0));
    EXPECT_EQ(picture->indexAt(5, 63), 0);

    // Without its IEND (the end cut off after the last row) nothing is missing.
    Bytes noEnd = encodePng8(image, wolfensteinPalette());
    // IEND is 12 bytes: length, type and CRC with an empty body.
    noEnd.resize(noEnd.size() - 12);
    std::optional<PngPicture> whole = decodePng(noEnd);
    ASSERT_TRUE(whole);
    EXPECT_FALSE(whole->truncated());
    EXPECT_EQ(whole->indexAt(5, 63), image.at(5, 63));
}

} // namespace
