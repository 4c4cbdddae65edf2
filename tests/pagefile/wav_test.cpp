/*
 * Tests WAV import into 8-bit page-file sound and the encodeWav8 export it reads back. Each Import
 * writes the bytes to a temporary file and queues the scripted prompt answers. It then calls
 * importWavSound with a target rate. Tests check the returned samples and the prompts that were
 * recorded. They cover resampling, keeping the left channel, cutting long sounds after an
 * Ok/Cancel prompt, skipping chunks, clamping overshoot, and wider or extensible PCM. They also
 * cover the refusal messages and the sample-rate bounds of checkSampleRate.
 */
#include "pagefile/wav.h"

#include "common/file_io.h"
#include "support/test_data.h"
#include "support/wav_builder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testdata::pcmFormat;
using testdata::riffWave;
using testdata::stereo16;

struct Import {
    testdata::TempDir dir;
    RecordingPrompter prompter;
    std::optional<Bytes> run(const Bytes& file, int rate, std::vector<PromptAnswer> answers = {}) {
        // Each Import has its own temporary directory, so the same file name can be reused.
        writeWholeFile(dir / "in.wav", file);
        // Answers are queued before the import so that each prompt it raises can take one.
        for (PromptAnswer a : answers)
            prompter.script(a);
        return importWavSound(dir / "in.wav", rate, prompter);
    }
};

TEST(Wav, ExportedSoundImportsBackAtTheSameRate) {
    Bytes sound;
    for (int i = 0; i < 5000; ++i)
        sound.push_back(uint8_t((i * 37) ^ (i >> 3)));
    // Samples 0 and 255 at the ends check that the extremes survive the round trip unchanged.
    sound.front() = 0;
    sound.back() = 255;
    const Bytes file = encodeWav8(sound, 7042);
    // A 44-byte header precedes the raw 8-bit samples.
    ASSERT_EQ(file.size(), 44 + sound.size());
    EXPECT_EQ(std::memcmp(file.data(), "RIFF", 4), 0);
    // The RIFF size counts everything after its first 8 bytes: the 36 remaining header bytes plus
    // the data.
    EXPECT_EQ(readU32At(file, 4), sound.size() + 36);
    EXPECT_EQ(readU32At(file, 24), 7042u);
    EXPECT_EQ(readU32At(file, 40), sound.size());
    Import import;
    std::optional<Bytes> back = import.run(file, 7042);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sound);
    // A short sound at the same rate raises no prompt.
    EXPECT_TRUE(import.prompter.empty());
}

TEST(Wav, StereoSixteenBitIsResampledFromTheLeftChannel) {
    // 22050 frames at 22050 Hz: one second, which is 7042 samples at 7042 Hz.
    const Bytes file =
        riffWave({{"fmt ", pcmFormat(2, 22050, 16)}, {"data", stereo16(22050, 0x4000, -32768)}});
    Import import;
    std::optional<Bytes> sound = import.run(file, 7042);
    ASSERT_TRUE(sound);
    ASSERT_EQ(sound->size(), 7042u);
    for (size_t i = 0; i + 1 < sound->size(); ++i)
        ASSERT_EQ((*sound)[i], 0x40 + 128) << i;
}

TEST(Wav, TooLongSoundIsCutAtTheSamePitchOrCancelled) {
    // 70000 samples at the same rate.
    Bytes samples(70000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = uint8_t(i * 7);
    const Bytes file = encodeWav8(samples, 8000);
    Import ok;
    std::optional<Bytes> cut = ok.run(file, 8000, {PromptAnswer::Ok});
    ASSERT_TRUE(cut);
    // Samples past 65535 are dropped without resampling.
    EXPECT_EQ(*cut, Bytes(samples.begin(), samples.begin() + 65535));
    ASSERT_EQ(ok.prompter.prompts().size(), 1u);
    EXPECT_EQ(ok.prompter.prompts()[0].title, "Sound too long!");
    EXPECT_EQ(ok.prompter.prompts()[0].buttons, PromptButtons::OkCancel);
    Import cancel;
    EXPECT_FALSE(cancel.run(file, 8000, {PromptAnswer::Cancel}));
}

TEST(Wav, ChunksBeforeTheDataAreSkipped) {
    Bytes samples = {10, 20, 30, 40, 50};
    Bytes longFormat = pcmFormat(1, 11025, 8);
    // The reader must skip the format chunk by its stated size of 18, not by the 16 bytes it
    // parses.
    longFormat.insert(longFormat.end(), {0, 0}); // an 18-byte format chunk
    const Bytes file = riffWave({{"fmt ", longFormat}, {"LIST", Bytes(7, 'i')}, {"data", samples}});
    Import import;
    std::optional<Bytes> sound = import.run(file, 11025);
    ASSERT_TRUE(sound);
    EXPECT_EQ(*sound, samples);
}

// Interpolation overshoots between a silent sample and two loud ones; the result stays loud
// instead of wrapping round to a click at the other end of the range.
TEST(Wav, OvershootIsHeldAtTheEdgeOfTheRange) {
    const Bytes samples = {128, 128, 255, 255, 255, 255};
    Import import;
    // Going from 4000 Hz to 8000 Hz doubles 6 samples to 12.
    std::optional<Bytes> sound = import.run(encodeWav8(samples, 4000), 8000);
    ASSERT_TRUE(sound);
    ASSERT_EQ(sound->size(), 12u);
    // Halfway between samples 2 and 3 the curve through 0, 127, 127 reaches 143: held at 255
    // (wrapped round it would be 15).
    EXPECT_EQ((*sound)[5], 255);
    for (size_t i = 4; i < 11; ++i)
        EXPECT_GE((*sound)[i], 128) << i;
}

// Samples wider than 16 bits, and PCM in the extensible format, keep their top 8 bits.
TEST(Wav, WiderSamplesAndExtensiblePcmKeepTheirTopByte) {
    auto samples = [](size_t width, uint32_t value) {
        Bytes data;
        for (int frame = 0; frame < 100; ++frame)
            for (size_t i = 0; i < width; ++i)
                data.push_back(uint8_t(value >> (8 * i)));
        return data;
    };
    // Format tag 0xFFFE marks the extensible format, whose extension follows.
    Bytes extensible = pcmFormat(1, 8000, 16, 0xFFFE);
    ByteWriter w(extensible);
    w.u16(22); // size of the extension
    w.u16(16); // valid bits
    w.u32(4);  // channel mask
    w.u16(1);  // sub-format: PCM
    // The remaining bytes complete the sub-format identifier after its leading PCM value.
    for (uint8_t b : {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71})
        w.u8(b);
    struct Case {
        const char* name;
        Bytes format, data;
        uint8_t expected;
    };
    const std::vector<Case> cases = {
        {"24 bits", pcmFormat(1, 8000, 24), samples(3, 0x123456), 0x12 + 128},
        {"24 bits negative", pcmFormat(1, 8000, 24), samples(3, uint32_t(-0x123456)), 128 - 19},
        {"32 bits", pcmFormat(1, 8000, 32), samples(4, 0x40000000), 0x40 + 128},
        {"extensible 16 bits", extensible, samples(2, 0x4000), 0x40 + 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Import import;
        std::optional<Bytes> sound =
            import.run(riffWave({{"fmt ", c.format}, {"data", c.data}}), 8000);
        ASSERT_TRUE(sound);
        EXPECT_EQ(*sound, Bytes(100, c.expected));
        EXPECT_TRUE(import.prompter.empty());
    }
}

TEST(Wav, BadFilesAreRefused) {
    // A valid 8-bit, 8000 Hz file of 3 samples that the cases below cut or patch.
    Bytes good = encodeWav8(Bytes{1, 2, 3}, 8000);
    using testdata::patched;
    struct Case {
        const char* name;
        Bytes file;
        std::string text;
    };
    // The patched offsets follow the 44-byte header: 16 is the format chunk's size, 20 the format
    // tag, 22 channels, 24 the rate and 32 the block align. Cutting at 36 ends the file right
    // after the format chunk.
    const std::vector<Case> cases = {
        {"empty", {}, "Not a PCM wave file!"},
        {"short", Bytes(good.begin(), good.begin() + 30), "Not a PCM wave file!"},
        {"garbage", Bytes(100, 0x5A), "Not a PCM wave file!"},
        {"compressed", patched(good, 20, 3, 2), "Sorry, but compressed waves are not supported."},
        {"noData", riffWave({{"fmt ", pcmFormat(1, 8000, 8)}, {"LIST", Bytes(9, 1)}}),
         "Data chunk not found!"},
        {"chunkSizePastTheEnd", Bytes(good.begin(), good.begin() + 36), "Data chunk not found!"},
        {"zeroBlockAlign", patched(good, 32, 0, 2), "Not a PCM wave file!"},
        {"zeroRate", patched(good, 24, 0, 4), "Not a PCM wave file!"},
        {"zeroChannels", patched(good, 22, 0, 2), "Not a PCM wave file!"},
        {"formatChunkPastTheEnd", patched(good, 16, 0xFFFFFFF0, 4), "Data chunk not found!"},
        {"formatChunkTooShort", patched(good, 16, 14, 4), "Not a PCM wave file!"},
        {"float", riffWave({{"fmt ", pcmFormat(1, 8000, 32, 3)}, {"data", Bytes(8, 0)}}),
         "Sorry, but compressed waves are not supported."},
        {"twelveBits", riffWave({{"fmt ", pcmFormat(1, 8000, 12)}, {"data", Bytes(8, 0)}}),
         "Sorry, but only 8, 16, 24 and 32 bit samples are supported."},
        {"emptyData", riffWave({{"fmt ", pcmFormat(1, 8000, 8)}, {"data", {}}}),
         "The wave file holds no samples!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Import import;
        EXPECT_FALSE(import.run(c.file, 7042));
        ASSERT_EQ(import.prompter.prompts().size(), 1u);
        EXPECT_EQ(import.prompter.prompts()[0].title, "File error");
        EXPECT_EQ(import.prompter.prompts()[0].text, c.text);
    }
    // A data chunk claiming more than the file holds gives what is there.
    Bytes cut = good;
    // Dropping the last byte leaves the data chunk claiming 3 samples while only 2 are present.
    cut.resize(cut.size() - 1);
    Import import;
    std::optional<Bytes> sound = import.run(cut, 8000);
    ASSERT_TRUE(sound);
    EXPECT_EQ(*sound, (Bytes{1, 2}));
    RecordingPrompter prompter;
    // A file that cannot be opened gives its own prompt title.
    EXPECT_FALSE(importWavSound("/nonexistent/in.wav", 7042, prompter));
    EXPECT_EQ(prompter.prompts().at(0).title, "Couldn't open file:");
}

TEST(Wav, SampleRateMustLieBetween4000And44100) {
    // Both bounds are inclusive. Text that is empty, non-numeric or negative is refused.
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"3999", std::nullopt},  {"4000", 4000},        {"7042", 7042},     {"44100", 44100},
        {"44101", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}, {"-5000", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        RecordingPrompter prompter;
        EXPECT_EQ(checkSampleRate(text, prompter), expected);
        // A prompt is raised only when the rate is rejected.
        EXPECT_EQ(prompter.empty(), expected.has_value());
        if (!expected) {
            EXPECT_EQ(prompter.prompts()[0].title, "Illegal sample rate!");
            EXPECT_EQ(prompter.prompts()[0].text,
                      "Only sample rates between 4000 and 44100 allowed!");
        }
    }
}

} // namespace
