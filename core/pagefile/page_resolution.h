#pragma once
// Changing the resolution of all walls or all sprites between 64 x 64 and 128 x 128: stretching
// (each pixel becomes a 2 x 2 block), blending (bilinear sampling in 8.8 fixed point, the mix
// mapped back through the nearest-colour cache) and shrinking (the equal mix of each 2 x 2
// block). Walls tile, so their samples wrap to the opposite edge; sprites mix transparency too.
// Each conversion is a job that builds new sets and leaves the old ones alone.

#include "common/job.h"
#include "image/nearest_color.h"
#include "pagefile/page_file.h"

enum class UpscaleMethod { Blend, Stretch };

// The mix at (sx, sy) (8 fraction bits, x along the columns) of a column-major wall slot of
// side `side`, wrapping at the edges.
uint8_t BlendSample(const uint8_t* slot, int side, int sx, int sy, const Palette& palette,
                    NearestColorCache& cache);
// The same over a row-major image (rows along sRow) in which 255 is transparent: a corner of
// 255 mixes as palette colour 0 with no opacity, and a mix that is more than half transparent
// is transparent.
uint8_t BlendSampleTransparent(const uint8_t* image, int side, int sRow, int sColumn,
                               const Palette& palette, NearestColorCache& cache);

// 64 x 64 walls to 128 x 128 (and back). Walls without data stay without. Success, or Failure
// when cancelled (`result` is then incomplete and to be thrown away).
JobResult convertWallsToHighResolution(const WallSet& walls, UpscaleMethod method,
                                       const Palette& palette, NearestColorCache& cache,
                                       JobContext& context, WallSet& result);
JobResult convertWallsToLowResolution(const WallSet& walls, const Palette& palette,
                                      NearestColorCache& cache, JobContext& context,
                                      WallSet& result);
JobResult convertSpritesToHighResolution(const SpriteSet& sprites, UpscaleMethod method,
                                         const Palette& palette, NearestColorCache& cache,
                                         JobContext& context, SpriteSet& result);
JobResult convertSpritesToLowResolution(const SpriteSet& sprites, const Palette& palette,
                                        NearestColorCache& cache, JobContext& context,
                                        SpriteSet& result);
