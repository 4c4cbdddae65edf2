/*
 * Builds a one-note song by hand, renders the piano roll of channel 1 into a 544 × 350 picture,
 * and checks single pixels against the view's colour constants. The coordinates come from the
 * scale in the comment: with Z = 20, tick t lands at x = t / 20 + 9. A second render grabs the
 * note, raises the tempo and drops the cursor, and checks the grabbed colour, the vanished grid
 * and the missing cursor.
 */
#include "music/channel_view_render.h"

#include <gtest/gtest.h>

using namespace channelview;

namespace {

TEST(ChannelViewRender, DrawsTheSongItsWritesNotesAndCursor) {
    SongModel song;
    Note note;
    note.frequency = 345;
    // Block 4 puts the note at y = 337 − 160 = 177, the middle of its three rows, 176 to 178.
    note.block = 4;
    // Start 700 and length 700 span x = 700 / 20 + 9 = 44 to 1400 / 20 + 9 = 79, so 78 is inside
    // the note and 80 is past it.
    note.start = 700;
    note.length = 700;
    song.notes(1).push_back(note);
    // A write at 2100 ticks falls at x = 105 + 9 = 114 and is drawn over the full height, 0 to
    // 349.
    song.miscellaneous().push_back({0xBD, 0, 2100});
    // A write at 3600 ticks falls at x = 189; it starts at y = 8, so y = 7 is still background.
    song.generators(1).push_back({0x21, 1, 3600});
    song.generators(2).push_back({0x22, 1, 4300}); // another channel's: not drawn
    // 6990 / 20 rounds down to 349, so x = 358 is the last song column and 360 lies beyond the
    // song.
    song.totalTime = 6990;

    PianoRoll view;
    view.setSong(&song);
    view.setChannel(1);
    ChannelViewPicture picture;
    // The cursor at 5600 ticks falls at x = 280 + 9 = 289; the grid line at 350 ticks falls at 17
    // + 9 = 26.
    renderChannelView(view, 5600, picture);
    ASSERT_EQ(picture.pixels.size(), size_t(544 * 350));

    // Z = 20, V = 8: tick t at x = t / 20 + 9; block 4 at y = 337 - 4 * 40.
    struct Pixel {
        const char* what;
        int x, y;
        uint32_t colour;
    } pixels[] = {
        {"song area", 100, 100, kSongArea},
        {"its last column", 358, 100, kSongArea},
        {"beyond the song", 360, 100, kBeyondSong},
        {"grid line at 350 ticks", 26, 100, kGridLine},
        {"octave 1", 300, 297, kOctaveLine},
        {"digit 4 beside its octave", 2, 175, kDigit},
        {"note start, middle row", 44, 177, kNote},
        {"note end, top row", 78, 176, kNote},
        {"note bottom row", 60, 178, kNote},
        {"above the note", 60, 175, kSongArea},
        {"after the note", 80, 177, kOctaveLine},
        {"miscellaneous write, top", 114, 0, kMiscWrite},
        {"miscellaneous write, bottom", 114, 349, kMiscWrite},
        {"operator write", 189, 8, kGeneratorWrite},
        {"operator write, shorter", 189, 7, kSongArea},
        {"another channel's operator write", 224, 100, kSongArea},
        {"playback cursor", 289, 100, kPlaybackCursor},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(picture.at(p.x, p.y), p.colour) << p.what;

    // A grabbed note in its own colour; a grid too dense to see is left out.
    ASSERT_TRUE(view.press(50, 177).note);
    // At this tempo the grid lines would sit too close together, so x = 26 shows background.
    ASSERT_TRUE(view.setBpm(21000));
    // With no cursor tick, x = 289 shows background too.
    renderChannelView(view, std::nullopt, picture);
    EXPECT_EQ(picture.at(50, 177), kGrabbedNote);
    EXPECT_EQ(picture.at(26, 100), kSongArea);
    EXPECT_EQ(picture.at(289, 100), kSongArea);
}

} // namespace
