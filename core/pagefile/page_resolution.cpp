/*
 * Converts every wall or sprite between the low and high sides by calling one sampling function
 * per output pixel inside a shared job frame. runPerImage handles progress and cancellation,
 * convertWalls and convertSprites allocate the new set and fill each image through fillSquare, and
 * the public entry points choose the sampler: stretched, which duplicates pixels, or BlendSample
 * and BlendSampleTransparent, which mix four palette colours in 8.8 fixed point and map the mix
 * back through the NearestColorCache. Each blending entry point prepares the cache with the
 * palette before any sample is taken.
 */
#include "pagefile/page_resolution.h"

#include "pagefile/sprite_shape.h"

namespace {

// The job frame every conversion shares: title, "0/n", range, then one step per image.
template <typename Step>
JobResult runPerImage(JobContext& context, const char* title, size_t count, Step step) {
    context.title(title);
    context.count(0, int(count));
    context.range(int(count));
    context.position(0);
    // Cancellation is checked before each image, so a cancel leaves result holding only the images
    // converted so far.
    for (size_t i = 0; i < count; ++i) {
        if (context.cancelled())
            return JobResult::Failure;
        step(i);
        context.count(int(i + 1), int(count));
        context.position(int(i + 1));
    }
    return JobResult::Success;
}

// Bilinear weights in 8.8 fixed point. The four weights always sum to 65536, so shifting right by
// 16 keeps the result within 0..255. With fx = fy = 128 each corner weighs 16384, and corners 0,
// 255, 0, 255 mix to (2 * 255 * 16384) >> 16 = 127.
uint8_t mixWeights(int fx, int fy, uint8_t c00, uint8_t c10, uint8_t c01, uint8_t c11) {
    return uint8_t(((256 - fx) * (256 - fy) * c00 + fx * (256 - fy) * c10 + (256 - fx) * fy * c01 +
                    fx * fy * c11) >>
                   16);
}

} // namespace

uint8_t BlendSample(const uint8_t* slot, int side, int sx, int sy, const Palette& palette,
                    NearestColorCache& cache) {
    // The second neighbour wraps modulo side, so tiling walls blend across the edge: with side 64
    // and sx = 63 * 256 + 100, ix is 63 and ix2 is 0.
    const int ix = sx / 256, iy = sy / 256;
    const int ix2 = ((sx + 256) / 256) % side, iy2 = ((sy + 256) / 256) % side;
    const int fx = sx % 256, fy = sy % 256;
    // The slot is column-major: the x index selects the column, hence slot[ix * side + iy].
    const Rgb c00 = palette[slot[ix * side + iy]], c10 = palette[slot[ix2 * side + iy]];
    const Rgb c01 = palette[slot[ix * side + iy2]], c11 = palette[slot[ix2 * side + iy2]];
    return cache.lookup(mixWeights(fx, fy, c00.r, c10.r, c01.r, c11.r),
                        mixWeights(fx, fy, c00.g, c10.g, c01.g, c11.g),
                        mixWeights(fx, fy, c00.b, c10.b, c01.b, c11.b));
}

uint8_t BlendSampleTransparent(const uint8_t* image, int side, int sRow, int sColumn,
                               const Palette& palette, NearestColorCache& cache) {
    const int ir = sRow / 256, ic = sColumn / 256;
    const int ir2 = ((sRow + 256) / 256) % side, ic2 = ((sColumn + 256) / 256) % side;
    const int fr = sRow % 256, fc = sColumn % 256;
    // The image is row-major, so the row index is the outer one.
    const uint8_t p00 = image[ir * side + ic], p10 = image[ir * side + ic2];
    const uint8_t p01 = image[ir2 * side + ic], p11 = image[ir2 * side + ic2];
    // Transparency is mixed as 0/255 coverage with the same weights, and more than 127 means over
    // half the weight lies on transparent corners. At fr = fc = 128, two transparent corners mix
    // to 127 and the pixel stays opaque; three mix to 191 and it becomes transparent.
    auto clear = [](uint8_t p) { return uint8_t(p == kTransparentIndex ? 255 : 0); };
    if (mixWeights(fc, fr, clear(p00), clear(p10), clear(p01), clear(p11)) > 127)
        return kTransparentIndex;
    // Transparent corners add palette colour 0 to the colour mix; palette[255] is never read for
    // them.
    auto color = [&](uint8_t p) { return palette[p == kTransparentIndex ? 0 : p]; };
    const Rgb c00 = color(p00), c10 = color(p10), c01 = color(p01), c11 = color(p11);
    return cache.lookup(mixWeights(fc, fr, c00.r, c10.r, c01.r, c11.r),
                        mixWeights(fc, fr, c00.g, c10.g, c01.g, c11.g),
                        mixWeights(fc, fr, c00.b, c10.b, c01.b, c11.b));
}

namespace {

// The new square of side `side` from an old one, both stored with one index outside the other
// (a wall slot's columns, a sprite image's rows): out[i * side + j] = sample(old, i, j).
template <typename Sample> void fillSquare(uint8_t* out, int side, Sample sample) {
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            out[size_t(i) * size_t(side) + size_t(j)] = sample(i, j);
}

// Every wall with data converted through its slot; both copies of the new set in step.
template <typename Sample>
JobResult convertWalls(const WallSet& walls, int side, const char* title, JobContext& context,
                       WallSet& result, Sample sample) {
    // result is reset so nothing from an earlier conversion remains; the block is zero-filled for
    // every slot, so walls without data keep zero bytes.
    result = {};
    result.side = side;
    result.byteLength = size_t(side) * size_t(side);
    result.block.assign(walls.count() * result.byteLength, 0);
    result.images.resize(walls.count());
    return runPerImage(context, title, walls.count(), [&](size_t w) {
        // Slots without an image, or whose bytes would run past the old block, are skipped and
        // keep the zeroed bytes.
        if (!walls.hasImage(w) || (w + 1) * walls.byteLength > walls.block.size())
            return;
        const uint8_t* old = &walls.block[w * walls.byteLength];
        fillSquare(&result.block[w * result.byteLength], side,
                   [&](int i, int j) { return sample(old, i, j); });
        // Refreshes the second copy of slot w from the block just written, keeping the two in
        // step.
        result.imageFromBlock(w);
    });
}

template <typename Sample>
JobResult convertSprites(const SpriteSet& sprites, int side, const char* title, JobContext& context,
                         SpriteSet& result, Sample sample) {
    result = {};
    result.side = side;
    result.byteLength = size_t(side) * size_t(side);
    result.images.resize(sprites.count());
    return runPerImage(context, title, sprites.count(), [&](size_t k) {
        // An image whose size differs from the old byteLength is skipped, so the sampler never
        // reads outside it; its new entry stays empty.
        if (!sprites.hasImage(k) || sprites.images[k].size() != sprites.byteLength)
            return;
        const uint8_t* old = sprites.images[k].data();
        result.images[k].resize(result.byteLength);
        fillSquare(result.images[k].data(), side, [&](int i, int j) { return sample(old, i, j); });
    });
}

// Each old pixel a 2 x 2 block.
uint8_t stretched(const uint8_t* old, int i, int j) {
    // Output index i reads old index i / 2, so new rows 6 and 7 both come from old row 3.
    return old[(i / 2) * kLowResSide + j / 2];
}

} // namespace

JobResult convertWallsToHighResolution(const WallSet& walls, UpscaleMethod method,
                                       const Palette& palette, NearestColorCache& cache,
                                       JobContext& context, WallSet& result) {
    // Stretching only duplicates indices, so it needs no prepared cache.
    if (method == UpscaleMethod::Stretch)
        return convertWalls(walls, kHighResSide, "Stretching all textures to high resolution...",
                            context, result, stretched);
    cache.prepare(palette);
    return convertWalls(walls, kHighResSide, "Blending all textures to high resolution...", context,
                        result, [&](const uint8_t* old, int x, int y) {
                            // x * 127 advances the source by 127/256 of a pixel per output pixel,
                            // so output 127 lands at 16129: old pixel 63 with fraction 1, taking
                            // almost nothing from the wrapped neighbour.
                            return BlendSample(old, kLowResSide, x * 127, y * 127, palette, cache);
                        });
}

JobResult convertWallsToLowResolution(const WallSet& walls, const Palette& palette,
                                      NearestColorCache& cache, JobContext& context,
                                      WallSet& result) {
    cache.prepare(palette);
    return convertWalls(walls, kLowResSide, "Shrinking all textures to normal resolution...",
                        context, result, [&](const uint8_t* old, int c, int r) {
                            // 512 * c + 128 is old pixel 2c plus one half, so the mix weights the
                            // 2 x 2 block starting at 2c equally; c = 5 gives 2688, which is pixel
                            // 10 with fraction 128.
                            return BlendSample(old, kHighResSide, 512 * c + 128, 512 * r + 128,
                                               palette, cache);
                        });
}

JobResult convertSpritesToHighResolution(const SpriteSet& sprites, UpscaleMethod method,
                                         const Palette& palette, NearestColorCache& cache,
                                         JobContext& context, SpriteSet& result) {
    if (method == UpscaleMethod::Stretch)
        return convertSprites(sprites, kHighResSide, "Stretching all sprites to high resolution...",
                              context, result, stretched);
    cache.prepare(palette);
    return convertSprites(sprites, kHighResSide, "Blending all sprites to high resolution...",
                          context, result, [&](const uint8_t* old, int y, int x) {
                              // The lambda's first index is the row, matching the row-major layout
                              // that BlendSampleTransparent expects.
                              return BlendSampleTransparent(old, kLowResSide, y * 127, x * 127,
                                                            palette, cache);
                          });
}

JobResult convertSpritesToLowResolution(const SpriteSet& sprites, const Palette& palette,
                                        NearestColorCache& cache, JobContext& context,
                                        SpriteSet& result) {
    cache.prepare(palette);
    return convertSprites(sprites, kLowResSide, "Shrinking all sprites to normal resolution...",
                          context, result, [&](const uint8_t* old, int r, int c) {
                              // The same half-pixel offset as for walls gives an equal mix of each
                              // 2 x 2 block, transparency included.
                              return BlendSampleTransparent(old, kHighResSide, 512 * r + 128,
                                                            512 * c + 128, palette, cache);
                          });
}
