#pragma once
// Hand-made WAV files for tests and benchmarks.

#include "common/byte_io.h"

#include <string>
#include <vector>

namespace testdata {

struct RiffChunk {
    std::string tag;
    Bytes data;
};

// "RIFF" ... "WAVE" and the chunks in order, each padded to an even size.
inline Bytes riffWave(const std::vector<RiffChunk>& chunks) {
    Bytes out;
    ByteWriter w(out);
    w.bytes(ByteView(reinterpret_cast<const uint8_t*>("RIFF"), 4));
    w.u32(0);
    w.bytes(ByteView(reinterpret_cast<const uint8_t*>("WAVE"), 4));
    for (const RiffChunk& c : chunks) {
        w.bytes(ByteView(reinterpret_cast<const uint8_t*>(c.tag.data()), 4));
        w.u32(uint32_t(c.data.size()));
        w.bytes(c.data);
        if (c.data.size() % 2)
            w.u8(0);
    }
    w.patchU32(4, uint32_t(out.size() - 8));
    return out;
}

// A 16-byte format chunk.
inline Bytes pcmFormat(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1) {
    Bytes f;
    ByteWriter w(f);
    w.u16(tag);
    w.u16(channels);
    w.u32(rate);
    w.u32(rate * channels * bits / 8);
    w.u16(uint16_t(channels * bits / 8));
    w.u16(bits);
    return f;
}

// 16-bit stereo frames, every one the same.
inline Bytes stereo16(size_t frames, int16_t left, int16_t right) {
    Bytes data;
    data.reserve(frames * 4);
    ByteWriter w(data);
    for (size_t i = 0; i < frames; ++i) {
        w.i16(left);
        w.i16(right);
    }
    return data;
}

// A copy of `file` with the `width`-byte value at `at` replaced, for broken headers.
inline Bytes patched(Bytes file, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width && at + size_t(i) < file.size(); ++i)
        file[at + size_t(i)] = uint8_t(value >> (8 * i));
    return file;
}

} // namespace testdata
