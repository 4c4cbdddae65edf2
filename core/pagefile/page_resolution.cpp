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
    for (size_t i = 0; i < count; ++i) {
        if (context.cancelled())
            return JobResult::Failure;
        step(i);
        context.count(int(i + 1), int(count));
        context.position(int(i + 1));
    }
    return JobResult::Success;
}

uint8_t mixWeights(int fx, int fy, uint8_t c00, uint8_t c10, uint8_t c01, uint8_t c11) {
    return uint8_t(((256 - fx) * (256 - fy) * c00 + fx * (256 - fy) * c10 + (256 - fx) * fy * c01 +
                    fx * fy * c11) >>
                   16);
}

} // namespace

uint8_t BlendSample(const uint8_t* slot, int side, int sx, int sy, const Palette& palette,
                    NearestColorCache& cache) {
    const int ix = sx / 256, iy = sy / 256;
    const int ix2 = ((sx + 256) / 256) % side, iy2 = ((sy + 256) / 256) % side;
    const int fx = sx % 256, fy = sy % 256;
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
    const uint8_t p00 = image[ir * side + ic], p10 = image[ir * side + ic2];
    const uint8_t p01 = image[ir2 * side + ic], p11 = image[ir2 * side + ic2];
    auto clear = [](uint8_t p) { return uint8_t(p == kTransparentIndex ? 255 : 0); };
    if (mixWeights(fc, fr, clear(p00), clear(p10), clear(p01), clear(p11)) > 127)
        return kTransparentIndex;
    auto color = [&](uint8_t p) { return palette[p == kTransparentIndex ? 0 : p]; };
    const Rgb c00 = color(p00), c10 = color(p10), c01 = color(p01), c11 = color(p11);
    return cache.lookup(mixWeights(fc, fr, c00.r, c10.r, c01.r, c11.r),
                        mixWeights(fc, fr, c00.g, c10.g, c01.g, c11.g),
                        mixWeights(fc, fr, c00.b, c10.b, c01.b, c11.b));
}

JobResult convertWallsToHighResolution(const WallSet& walls, UpscaleMethod method,
                                       const Palette& palette, NearestColorCache& cache,
                                       JobContext& context, WallSet& result) {
    const bool blend = method == UpscaleMethod::Blend;
    if (blend)
        cache.prepare(palette);
    result = {};
    result.side = kHighResSide;
    result.byteLength = kHighResBytes;
    result.block.assign(walls.count() * kHighResBytes, 0);
    result.images.resize(walls.count());
    return runPerImage(
        context,
        blend ? "Blending all textures to high resolution..."
              : "Stretching all textures to high resolution...",
        walls.count(), [&](size_t w) {
            if (!walls.hasImage(w) || (w + 1) * walls.byteLength > walls.block.size())
                return;
            const uint8_t* old = &walls.block[w * walls.byteLength];
            uint8_t* slot = &result.block[w * kHighResBytes];
            for (int x = 0; x < kHighResSide; ++x)
                for (int y = 0; y < kHighResSide; ++y)
                    slot[x * kHighResSide + y] =
                        blend ? BlendSample(old, kLowResSide, x * 127, y * 127, palette, cache)
                              : old[(x / 2) * kLowResSide + y / 2];
            result.imageFromBlock(w);
        });
}

JobResult convertWallsToLowResolution(const WallSet& walls, const Palette& palette,
                                      NearestColorCache& cache, JobContext& context,
                                      WallSet& result) {
    cache.prepare(palette);
    result = {};
    result.side = kLowResSide;
    result.byteLength = kLowResBytes;
    result.block.assign(walls.count() * kLowResBytes, 0);
    result.images.resize(walls.count());
    return runPerImage(
        context, "Shrinking all textures to normal resolution...", walls.count(), [&](size_t w) {
            if (!walls.hasImage(w) || (w + 1) * walls.byteLength > walls.block.size())
                return;
            const uint8_t* old = &walls.block[w * walls.byteLength];
            uint8_t* slot = &result.block[w * kLowResBytes];
            for (int c = 0; c < kLowResSide; ++c)
                for (int r = 0; r < kLowResSide; ++r)
                    slot[c * kLowResSide + r] = BlendSample(old, kHighResSide, 512 * c + 128,
                                                            512 * r + 128, palette, cache);
            result.imageFromBlock(w);
        });
}

JobResult convertSpritesToHighResolution(const SpriteSet& sprites, UpscaleMethod method,
                                         const Palette& palette, NearestColorCache& cache,
                                         JobContext& context, SpriteSet& result) {
    const bool blend = method == UpscaleMethod::Blend;
    if (blend)
        cache.prepare(palette);
    result = {};
    result.side = kHighResSide;
    result.byteLength = kHighResBytes;
    result.images.resize(sprites.count());
    return runPerImage(context,
                       blend ? "Blending all sprites to high resolution..."
                             : "Stretching all sprites to high resolution...",
                       sprites.count(), [&](size_t k) {
                           if (!sprites.hasImage(k) || sprites.images[k].size() != kLowResBytes)
                               return;
                           const uint8_t* old = sprites.images[k].data();
                           Bytes& image = result.images[k];
                           image.resize(kHighResBytes);
                           for (int y = 0; y < kHighResSide; ++y)
                               for (int x = 0; x < kHighResSide; ++x)
                                   image[size_t(y) * kHighResSide + size_t(x)] =
                                       blend ? BlendSampleTransparent(old, kLowResSide, y * 127,
                                                                      x * 127, palette, cache)
                                             : old[(y / 2) * kLowResSide + x / 2];
                       });
}

JobResult convertSpritesToLowResolution(const SpriteSet& sprites, const Palette& palette,
                                        NearestColorCache& cache, JobContext& context,
                                        SpriteSet& result) {
    cache.prepare(palette);
    result = {};
    result.side = kLowResSide;
    result.byteLength = kLowResBytes;
    result.images.resize(sprites.count());
    return runPerImage(
        context, "Shrinking all sprites to normal resolution...", sprites.count(), [&](size_t k) {
            if (!sprites.hasImage(k) || sprites.images[k].size() != kHighResBytes)
                return;
            const uint8_t* old = sprites.images[k].data();
            Bytes& image = result.images[k];
            image.resize(kLowResBytes);
            for (int r = 0; r < kLowResSide; ++r)
                for (int c = 0; c < kLowResSide; ++c)
                    image[size_t(r) * kLowResSide + size_t(c)] = BlendSampleTransparent(
                        old, kHighResSide, 512 * r + 128, 512 * c + 128, palette, cache);
        });
}
