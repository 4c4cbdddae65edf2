/*
 * Tests conversion of wall and sprite pages between the 64-pixel and 128-pixel sides, in both
 * directions. Each test builds a set by hand, runs one conversion through a Job, and checks the
 * resulting pixels against the palette's nearest-colour rule. Stretch copies each low pixel into a
 * 2 x 2 block. Blend mixes neighbouring pixels, and wall pixels wrap around at the edge. Shrinking
 * maps the mixes back to palette indices, and for sprites a transparent pixel counts as colour 0.
 * A cancel requested on the job's channel before a conversion makes it return Failure.
 */
#include "image/nearest_color.h"
#include "pagefile/page_resolution.h"
#include "pagefile/sprite_shape.h"

#include <gtest/gtest.h>

namespace {

// The members are built in declaration order, so progress and prompter exist before context takes
// references to them; moving context above them would bind it to members that are not yet
// constructed.
struct Job {
    NullProgress progress;
    RecordingPrompter prompter;
    NearestColorCache cache;
    JobContext context{progress, prompter};
};

// Fills wall w's byte i with (i * 37 + w * 11) mod 256, so each wall spreads over many indices and
// neighbouring walls differ; for example, wall 1, byte 2 holds 85. imageFromBlock(w) runs after
// the wall's bytes are written, so its image matches the block.
WallSet patternedWalls(size_t count) {
    WallSet set;
    set.block.resize(count * kLowResBytes);
    set.images.resize(count);
    for (size_t w = 0; w < count; ++w) {
        for (size_t i = 0; i < kLowResBytes; ++i)
            set.block[w * kLowResBytes + i] = uint8_t((i * 37 + w * 11) % 256);
        set.imageFromBlock(w);
    }
    return set;
}

TEST(Resolution, StretchThenShrinkKeepsTheColoursThatMixToThemselves) {
    const Palette& palette = wolfensteinPalette();
    WallSet low = patternedWalls(2);
    // The block is grown to three walls as well, so the block still covers the third slot while
    // its image stays empty.
    low.images.push_back({}); // a slot without data stays without
    low.block.resize(3 * kLowResBytes);
    Job job;
    WallSet high, back;
    ASSERT_EQ(convertWallsToHighResolution(low, UpscaleMethod::Stretch, palette, job.cache,
                                           job.context, high),
              JobResult::Success);
    ASSERT_EQ(high.side, 128);
    ASSERT_EQ(high.count(), 3u);
    EXPECT_FALSE(high.hasImage(2));
    // Each high pixel equals the low pixel at half its coordinates, which means Stretch turns
    // every low pixel into a 2 x 2 block.
    for (int x = 0; x < 128; ++x)
        for (int y = 0; y < 128; ++y)
            ASSERT_EQ(high.pixel(1, x, y), low.pixel(1, x / 2, y / 2));
    // The picture view must agree with pixel(): (5, 7) halves to (2, 3).
    EXPECT_EQ(high.picture(1).at(5, 7), low.picture(1).at(2, 3)); // both copies in step

    ASSERT_EQ(convertWallsToLowResolution(high, palette, job.cache, job.context, back),
              JobResult::Success);
    ASSERT_EQ(back.side, 64);
    int kept = 0;
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            const uint8_t old = low.pixel(0, x, y);
            // A pixel survives the round trip exactly when the nearest colour to its own RGB is
            // its own index; otherwise the shrink must hand back the other index.
            const bool mixesToItself = NearestColor(palette, palette[old]) == old;
            ASSERT_EQ(back.pixel(0, x, y) == old, mixesToItself) << int(old);
            kept += mixesToItself;
        }
    // More than 3000 of the 4096 pixels of wall 0 come back unchanged.
    EXPECT_GT(kept, 3000); // most of the palette is its own nearest colour
    EXPECT_FALSE(back.hasImage(2));
}

// Walls tile: the sample right of column 63 is column 0. Column 127 of the blend takes 1/256 of
// black column 0 into white column 63; the palette tells that 251 from the white's 252 (and the
// two fall into different buckets of the cache).
TEST(Resolution, BlendedWallsMixTheirOppositeEdge) {
    // Every entry except 0, 1 and 2 is blue, so a grey mix can only land on black, 252 white or
    // 251 grey.
    Palette palette{};
    for (Rgb& c : palette.colors)
        c = {0, 0, 200};
    palette[0] = {0, 0, 0};
    palette[1] = {252, 252, 252};
    palette[2] = {251, 251, 251};
    WallSet low;
    low.block.assign(kLowResBytes, 1);
    std::fill(low.block.begin(), low.block.begin() + 64, 0); // column 0 black
    low.images.resize(1);
    low.imageFromBlock(0);
    Job job;
    WallSet high;
    ASSERT_EQ(convertWallsToHighResolution(low, UpscaleMethod::Blend, palette, job.cache,
                                           job.context, high),
              JobResult::Success);
    // Column 127 is the second half of low column 63, blended toward the wrapped column 0, so the
    // white dims just enough to match entry 2.
    EXPECT_EQ(high.pixel(0, 127, 40), 2);
    // Column 126 is the first half of column 63 and stays pure white.
    EXPECT_EQ(high.pixel(0, 126, 40), 1);
    EXPECT_EQ(high.pixel(0, 0, 40), 0);
    // Half way into the wrap, column 63 and column 0 weigh the same.
    NearestColorCache fresh;
    fresh.prepare(palette);
    // The position is counted in 256ths of a column: 63 * 256 + 128 lies half way from column 63
    // to the wrapped column 0, so the mix is (252 + 0) / 2 = 126.
    EXPECT_EQ(BlendSample(low.block.data(), 64, 63 * 256 + 128, 0, palette, fresh),
              NearestColor(palette, 126, 126, 126));
}

TEST(Resolution, ShrunkSpritesMixTransparency) {
    const Palette& palette = wolfensteinPalette();
    const uint8_t white = 15;
    struct Case {
        const char* name;
        std::array<bool, 4> opaque; // the 2 x 2 block, row by row
        int expected;               // -1: the nearest of the mix computed below
    };
    // With zero or one opaque pixel the block stays transparent, with two or three it becomes the
    // nearest colour to the mix, and with four it is plain white.
    const std::vector<Case> cases = {
        {"clear", {false, false, false, false}, kTransparentIndex},
        {"oneOpaque", {true, false, false, false}, kTransparentIndex},
        {"halfOpaque", {true, true, false, false}, -1},
        {"threeOpaque", {true, false, true, true}, -1},
        {"opaque", {true, true, true, true}, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteSet high;
        high.side = kHighResSide;
        high.byteLength = kHighResBytes;
        high.images.assign(1, Bytes(kHighResBytes, kTransparentIndex));
        int count = 0;
        for (int i = 0; i < 4; ++i)
            if (c.opaque[size_t(i)]) {
                // The block covers rows 20 and 21 and columns 40 and 41 of the 128-wide image,
                // which shrinks to low row 10, column 20.
                high.images[0][size_t(20 + i / 2) * 128 + size_t(40 + i % 2)] = white;
                ++count;
            }
        Job job;
        SpriteSet low;
        ASSERT_EQ(convertSpritesToLowResolution(high, palette, job.cache, job.context, low),
                  JobResult::Success);
        // Transparent corners count as palette colour 0 (black).
        const uint8_t mix = uint8_t(count * palette[white].r / 4);
        const int expected = c.expected >= 0 ? c.expected : NearestColor(palette, mix, mix, mix);
        EXPECT_EQ(low.images[0][10 * 64 + 20], expected);
        // The next low pixel comes from an all-transparent block and must stay transparent.
        EXPECT_EQ(low.images[0][11 * 64 + 21], kTransparentIndex);
    }
}

// Low pixel (30, 30) doubles to rows and columns 60 and 61; the blend may spread it only into 59
// to 61, and the second image, which is fully transparent, must come out unchanged.
TEST(Resolution, BlendedSpritesKeepTheirSurroundingsTransparent) {
    SpriteSet low;
    low.images.assign(2, Bytes(kLowResBytes, kTransparentIndex));
    low.images[0][30 * 64 + 30] = 15;
    Job job;
    SpriteSet high;
    ASSERT_EQ(convertSpritesToHighResolution(low, UpscaleMethod::Blend, wolfensteinPalette(),
                                             job.cache, job.context, high),
              JobResult::Success);
    int opaque = 0;
    for (int r = 0; r < 128; ++r)
        for (int c = 0; c < 128; ++c)
            if (high.images[0][size_t(r) * 128 + size_t(c)] != kTransparentIndex) {
                ++opaque;
                EXPECT_TRUE(r >= 59 && r <= 61 && c >= 59 && c <= 61) << r << "," << c;
            }
    EXPECT_GE(opaque, 1);
    EXPECT_EQ(high.images[1], Bytes(kHighResBytes, kTransparentIndex));
}

TEST(Resolution, CancelIsAFailure) {
    JobChannel channel;
    // Cancel is requested before the call, so the conversion sees it on its first check and
    // reports the plain Failure result.
    channel.requestCancel();
    NullProgress progress;
    RecordingPrompter prompter;
    JobContext context(progress, prompter, &channel);
    NearestColorCache cache;
    WallSet out;
    EXPECT_EQ(convertWallsToHighResolution(patternedWalls(1), UpscaleMethod::Blend,
                                           wolfensteinPalette(), cache, context, out),
              JobResult::Failure);
}

} // namespace
