#pragma once
// The picture of the channel view: one renderer for the window, the tests and the benchmark.
// The area up to the song's end is white, the rest light grey; vertical lines mark the snap
// grid, horizontal ones the octaves with their digits at the left; a line runs through the
// view at each miscellaneous register write, a shorter one at each write to the shown channel's
// operators; each note is a bar three pixels high, the grabbed one in its own colour; the
// playback cursor is a line at its tick.

#include "music/piano_roll.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace channelview {
constexpr uint32_t kSongArea = 0xFFFFFF;
constexpr uint32_t kBeyondSong = 0xE0E0E0;
constexpr uint32_t kGridLine = 0xD4DCEC;
constexpr uint32_t kOctaveLine = 0xA8A8A8;
constexpr uint32_t kDigit = 0x505050;
constexpr uint32_t kMiscWrite = 0xF2B8B8;
constexpr uint32_t kGeneratorWrite = 0xA8D8A8;
constexpr uint32_t kNote = 0x0020B0;
constexpr uint32_t kGrabbedNote = 0xE07000;
constexpr uint32_t kPlaybackCursor = 0xE00000;
// Grid lines closer than this are left out.
constexpr int kMinGridSpacing = 3;
// How much shorter than the view the operator write lines are, at each end.
constexpr int kGeneratorInset = 8;
} // namespace channelview

// Opaque 0xFFRRGGBB pixels, rows from the top.
struct ChannelViewPicture {
    int width = pianoroll::kViewWidth;
    int height = pianoroll::kViewHeight;
    std::vector<uint32_t> pixels;

    // The colour without its alpha, as the constants above give it.
    uint32_t at(int x, int y) const {
        return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF;
    }
};

void renderChannelView(const PianoRoll& view, std::optional<uint32_t> playbackTick,
                       ChannelViewPicture& picture);
