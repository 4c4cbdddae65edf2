#include "pagefile/sound_wave.h"

#include <algorithm>

void renderSoundWave(ByteView samples, bool haveSound, int width, int height, uint32_t* pixels,
                     size_t stride) {
    if (width <= 0 || height <= 0)
        return;
    for (int y = 0; y < height; ++y)
        std::fill_n(pixels + size_t(y) * stride, width,
                    haveSound ? kSoundWaveBackground : kSoundWaveNoSound);
    if (!haveSound || samples.empty())
        return;
    const int middle = height / 2;
    const size_t length = samples.size();
    for (int x = 0; x < width; ++x) {
        const int s = samples[size_t(x) * length / size_t(width)];
        // Truncating division, so small samples stay on the middle row as they always did.
        const int end = middle - (s - 128) * height / 256;
        if (end == middle)
            continue;
        // From the middle row up to, not including, the end row.
        const int from = std::clamp(end < middle ? end + 1 : middle, 0, height);
        const int to = std::clamp(end < middle ? middle + 1 : end, 0, height);
        for (int y = from; y < to; ++y)
            pixels[size_t(y) * stride + size_t(x)] = kSoundWaveLine;
    }
}
