/*
 * Reads and writes WAV data for the sound page. parseWav checks the RIFF, WAVE and fmt headers and
 * the PCM format, then walks the chunks to the data chunk. convertToSound takes the first channel
 * of each frame and resamples it to the target rate with quadratic interpolation. It scales the
 * result to unsigned 8-bit. importWavSound ties these together: it parses, works out the length,
 * reports any problem through the prompter, and asks before cutting a sound that is too long.
 * encodeWav8 writes the fixed 44-byte header for 8-bit mono data.
 */
#include "pagefile/wav.h"

#include "common/file_io.h"
#include "pagefile/page_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// This is the WAVE_FORMAT_EXTENSIBLE tag. Its real format is found at offset 44.
constexpr uint16_t kExtensibleFormat = 0xFFFE;

// The check is bounds-tested, so a tag running past the end of the data simply does not match.
bool tagAt(ByteView data, size_t at, const char* tag) {
    return at + 4 <= data.size() && std::memcmp(data.data() + at, tag, 4) == 0;
}

} // namespace

std::optional<int> checkSampleRate(const std::string& text, Prompter& prompter) {
    // Text that is not a number reads as 0, which is below the minimum, so it is reported like any
    // other bad rate.
    const long rate = std::strtol(text.c_str(), nullptr, 10);
    if (rate >= kMinSampleRate && rate <= kMaxSampleRate)
        return int(rate);
    prompter.tell("Illegal sample rate!", "Only sample rates between 4000 and 44100 allowed!");
    return std::nullopt;
}

Bytes encodeWav8(ByteView samples, uint32_t rate) {
    Bytes out;
    out.reserve(44 + samples.size());
    ByteWriter w(out);
    w.bytes(ByteView(reinterpret_cast<const uint8_t*>("RIFF"), 4));
    // The RIFF size counts everything after its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk
    // and 8 for the data header. So 1000 samples give 1036.
    w.u32(uint32_t(samples.size() + 36));
    w.bytes(ByteView(reinterpret_cast<const uint8_t*>("WAVEfmt "), 8));
    // The format chunk holds these fields: size 16, tag 1 (PCM), 1 channel, the rate, a byte rate
    // equal to the rate, a block align of 1 and 8 bits per sample.
    w.u32(16);
    w.u16(1);
    w.u16(1);
    w.u32(rate);
    w.u32(rate);
    w.u16(1);
    w.u16(8);
    w.bytes(ByteView(reinterpret_cast<const uint8_t*>("data"), 4));
    w.u32(uint32_t(samples.size()));
    w.bytes(samples);
    return out;
}

bool writeWav8(const std::filesystem::path& path, ByteView samples, uint32_t rate,
               std::string* error) {
    return writeWholeFile(path, encodeWav8(samples, rate), error);
}

Prompt wavProblemPrompt(WavProblem problem) {
    switch (problem) {
    case WavProblem::None:
        break;
    case WavProblem::NotPcmWave:
        return {"File error", "Not a PCM wave file!"};
    case WavProblem::Compressed:
        return {"File error", "Sorry, but compressed waves are not supported."};
    case WavProblem::NoDataChunk:
        return {"File error", "Data chunk not found!"};
    case WavProblem::SampleSize:
        return {"File error", "Sorry, but only 8, 16, 24 and 32 bit samples are supported."};
    case WavProblem::NoSamples:
        return {"File error", "The wave file holds no samples!"};
    }
    return {};
}

std::optional<WavFile> parseWav(ByteView file, WavProblem* problem) {
    auto fail = [&](WavProblem why) -> std::optional<WavFile> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    if (problem)
        *problem = WavProblem::None;
    // 36 bytes reach the end of the bits-per-sample field at offset 34, which is read below.
    if (file.size() < 36 || !tagAt(file, 0, "RIFF") || !tagAt(file, 8, "WAVE") ||
        !tagAt(file, 12, "fmt "))
        return fail(WavProblem::NotPcmWave);
    const uint32_t formatSize = readU32At(file, 16);
    if (formatSize < 16)
        return fail(WavProblem::NotPcmWave);
    const uint16_t tag = readU16At(file, 20);
    // The extensible format names the real one in the first word of its sub-format.
    const bool extensiblePcm = tag == kExtensibleFormat && formatSize >= 40 && file.size() >= 46 &&
                               readU16At(file, 44) == 1;
    if (tag != 1 && !extensiblePcm)
        return fail(WavProblem::Compressed);
    WavFile wav;
    wav.channels = readU16At(file, 22);
    wav.rate = readU32At(file, 24);
    wav.blockAlign = readU16At(file, 32);
    wav.bitsPerSample = readU16At(file, 34);
    // Nothing can be taken from frames of no size, no channels or a rate of 0.
    if (wav.blockAlign == 0 || wav.channels == 0 || wav.rate == 0)
        return fail(WavProblem::NotPcmWave);
    if (wav.bitsPerSample != 8 && wav.bitsPerSample != 16 && wav.bitsPerSample != 24 &&
        wav.bitsPerSample != 32)
        return fail(WavProblem::SampleSize);
    // A frame must hold at least one sample of the stated width.
    if (wav.blockAlign < wav.bitsPerSample / 8)
        return fail(WavProblem::NotPcmWave);

    // The chunk after fmt starts at 20 + formatSize, rounded up to even. With formatSize 16 that
    // is offset 36.
    size_t at = 20 + size_t(formatSize) + (formatSize & 1);
    while (at + 8 <= file.size()) {
        const size_t size = readU32At(file, at + 4);
        if (tagAt(file, at, "data")) {
            const size_t start = at + 8;
            // A data chunk that claims more bytes than the file holds is cut to what is there.
            const size_t taken = std::min(size, file.size() - start);
            wav.data.assign(file.begin() + long(start), file.begin() + long(start + taken));
            return wav;
        }
        // Chunks are padded to an even size.
        at += 8 + size + (size & 1);
    }
    return fail(WavProblem::NoDataChunk);
}

size_t convertedLength(const WavFile& wav, int rate) {
    if (wav.rate == 0 || rate <= 0)
        return 0;
    // The frame count is scaled by the rate ratio and truncated. For example, 22050 frames at
    // 44100 converted to 7042 give 3521.
    return size_t(double(wav.frames()) * double(rate) / double(wav.rate));
}

Bytes convertToSound(const WavFile& wav, int rate, size_t maxLength) {
    const size_t frames = wav.frames();
    const size_t length = convertedLength(wav, rate);
    // The cut to maxLength changes only the output size. Positions still use the full length, so
    // the pitch stays the same.
    Bytes out(std::min(length, maxLength));
    const size_t width = wav.bitsPerSample / 8;
    // The first channel of a frame as a signed value; 8-bit samples are unsigned in the file.
    auto sample = [&](int64_t frame) -> double {
        // Frames outside the data count as silence, which gives the edges of the interpolation a
        // neighbour.
        if (frame < 0 || size_t(frame) >= frames)
            return 0;
        const size_t at = size_t(frame) * wav.blockAlign;
        if (width == 0 || at + width > wav.data.size())
            return 0;
        if (width == 1)
            return int(wav.data[at]) - 128;
        uint32_t value = 0;
        for (size_t i = 0; i < width; ++i)
            value |= uint32_t(wav.data[at + i]) << (8 * i);
        const unsigned unused = unsigned(32 - 8 * width);
        // Shifting to the top and back sign-extends the sample. For 16 bits, unused is 16.
        return double(int32_t(value << unused) >> unused);
    };
    // This is 2^(8 * (width - 1)), for example 256 for 16-bit. Dividing by it keeps the top 8
    // bits.
    const double scale = double(uint64_t(1) << (8 * (width ? width - 1 : 0)));
    for (size_t i = 0; i < out.size(); ++i) {
        // p is the source position in frames. k is the frame before it and t is how far past k it
        // lies.
        const double p = double(frames) * double(i) / double(length);
        const int64_t k = int64_t(p);
        const double t = p - double(k);
        const double a = sample(k - 1), b = sample(k), c = sample(k + 1);
        // This is the parabola through a, b and c at -1, 0 and 1, taken at t. It gives b when t =
        // 0 and c when t = 1.
        const double v = a * t * (t - 1) / 2 - (t * t - 1) * b + (t + 1) * c * t / 2;
        // Rounded, so that a steady signal stays steady through floating-point error; an
        // overshoot of the sample range is held at its edge instead of wrapping round.
        const double scaled = std::floor(double(std::llround(v)) / scale);
        // Adding 128 moves the signed range -128..127 to unsigned 0..255.
        out[i] = uint8_t(std::clamp(scaled, -128.0, 127.0) + 128);
    }
    return out;
}

std::optional<Bytes> importWavSound(const std::filesystem::path& path, int rate,
                                    Prompter& prompter) {
    // A file that cannot be read is reported with its path, and no parsing is tried.
    std::optional<Bytes> file = readWholeFile(path);
    if (!file) {
        prompter.tell("Couldn't open file:", path.string());
        return std::nullopt;
    }
    return importWavSound(*file, rate, prompter);
}

std::optional<Bytes> importWavSound(ByteView file, int rate, Prompter& prompter) {
    WavProblem problem = WavProblem::None;
    std::optional<WavFile> wav = parseWav(file, &problem);
    const size_t length = wav ? convertedLength(*wav, rate) : 0;
    // An empty sound could not be told from one the file left out.
    if (wav && length == 0)
        problem = WavProblem::NoSamples;
    if (problem != WavProblem::None) {
        prompter.ask(wavProblemPrompt(problem));
        return std::nullopt;
    }
    // Only an Ok answer goes on. The conversion then stops at kMaxSoundLength samples.
    if (length > kMaxSoundLength &&
        prompter.ask({"Sound too long!",
                      "This wave file will result in a sound bigger than 64K!\nDo you want it to "
                      "be cut at 64K or do you want to cancel ?",
                      PromptIcon::None, PromptButtons::OkCancel}) != PromptAnswer::Ok)
        return std::nullopt;
    return convertToSound(*wav, rate, kMaxSoundLength);
}
