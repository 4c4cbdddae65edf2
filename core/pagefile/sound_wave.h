#pragma once
// The picture of a sound on the Sounds page: for every column one vertical line from the middle
// row towards the height of the sample that falls on it, light green on dark green; black when
// there is no sound. The page's view and the benchmarks draw with it.

#include "common/byte_io.h"

#include <cstddef>
#include <cstdint>

// The size of the page's view.
constexpr int kSoundViewWidth = 600;
constexpr int kSoundViewHeight = 256;

// 0xAARRGGBB, as QImage::Format_RGB32 holds them.
constexpr uint32_t kSoundWaveNoSound = 0xFF000000;
constexpr uint32_t kSoundWaveBackground = 0xFF328200; // RGB (50, 130, 0)
constexpr uint32_t kSoundWaveLine = 0xFF1EFF64;       // RGB (30, 255, 100)

// Draws into `pixels`, `height` rows of `stride` pixels, top row first. Column x shows sample
// samples[x * length / width]; its line starts on the middle row and ends just before the row
// of the sample's height, so silence (128) draws nothing.
void renderSoundWave(ByteView samples, bool haveSound, int width, int height, uint32_t* pixels,
                     size_t stride);
