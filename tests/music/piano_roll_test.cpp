/*
 * Tests the piano roll view and the channel mixer. They cover the zoom step tables, how ticks and
 * pitches map to pixels, hit testing by thirds of a note, drag gestures (move with grid snapping,
 * pitch, length), the overlap rule applied on release, the tempo limits, following the playback
 * cursor, the time label, and solo and mute. The helpers build a song whose notes sit on channel 1
 * and drive a gesture as press, then dragTo, then release or cancel. During a drag the view works
 * on its own copy of the notes. Release returns the resulting notes and leaves the song untouched.
 */
#include "music/channel_mix.h"
#include "music/piano_roll.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pianoroll;

namespace {

// The defaults put a note at pitch 4: the view places a note at block + log2(frequency / 345)
// octaves, so 690 in block 3 is also pitch 4.
Note note(uint32_t start, uint32_t length, uint16_t frequency = 345, uint8_t block = 4) {
    Note n;
    n.start = start;
    n.length = length;
    n.frequency = frequency;
    n.block = block;
    return n;
}

// A song of `ticks` whose channel 1 holds the given notes.
SongModel songWith(std::vector<Note> notes, uint32_t ticks = 42000) {
    SongModel model;
    // Channel 1 is the channel every test edits; none of them calls setChannel with another.
    model.notes(1) = std::move(notes);
    model.totalTime = ticks;
    return model;
}

// The mouse x of a tick at the view's zoom and scroll, inverted from the drawing rule.
int xAt(const PianoRoll& view, uint32_t tick) {
    // The division truncates, so a tick between two pixel columns maps to the column on its left.
    // With Z = 20 and scroll 0, tick 700 gives 35 + 9 = 44, which matches xOfTick.
    return int(tick / uint32_t(view.zoom())) - view.scroll() + kLeftMargin;
}

TEST(PianoRoll, ZoomStepsStopAtTheirEnds) {
    struct Case {
        const char* name;
        int start;
        int (*step)(int);
        std::vector<int> expected;
    } cases[] = {
        {"in from 20", 20, zoomInStep, {10, 7, 4, 1, 1}},
        {"out from 1", 1, zoomOutStep, {4, 7, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100}},
        {"vertical in from 8", 8, verticalZoomInStep, {7, 6, 5, 4, 3, 2, 1, 1}},
        {"vertical out from 1", 1, verticalZoomOutStep, {2, 3, 4, 5, 6, 7, 8, 8}},
    };
    // Each step feeds its result into the next call. The repeated last value of each expected list
    // shows that a step at its limit returns the same zoom.
    for (const Case& c : cases) {
        std::vector<int> seen;
        for (int z = c.start; seen.size() < c.expected.size();)
            seen.push_back(z = c.step(z));
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

TEST(PianoRoll, TicksAndPitchesLandWhereTheViewDrawsThem) {
    SongModel song = songWith({}, 42000);
    PianoRoll view;
    view.setSong(&song);
    // At the default Z = 20, tick 0 sits on the left margin at x = 9, and tick 700 is 35 pixels
    // further right.
    EXPECT_EQ(view.xOfTick(0), 9);
    EXPECT_EQ(view.xOfTick(700), 44);
    // 42000 ticks at 20 per pixel leave 2100 - 535 pixels to scroll.
    EXPECT_EQ(view.scrollMax(), 1565);
    view.setScroll(100);
    // At scroll 100, tick 2000 is at 2000 / 20 - 100 + 9 = 9, the left margin, and tickAtX inverts
    // this exactly.
    EXPECT_EQ(view.xOfTick(2000), 9);
    EXPECT_EQ(view.tickAtX(9), std::optional<uint32_t>(2000));

    // V = 8: 40 pixels an octave, pitch 0 on the baseline and nothing to scroll.
    EXPECT_EQ(view.octavePixels(), 40);
    EXPECT_EQ(view.verticalScrollMax(), 0);
    // At vertical zoom 8, block 0 at 345 is pitch 0 and lies on the baseline y = 337; higher
    // pitches have smaller y.
    EXPECT_EQ(view.yOfNote(note(0, 1, 345, 0)), 337);
    EXPECT_EQ(view.yOfNote(note(0, 1, 690, 3)), 337 - 4 * 40); // one octave above block 3
    EXPECT_EQ(view.yOfNote(note(0, 1, 488, 4)),
              337 - int(std::lround((4 + std::log2(488 / 345.0)) * 40)));

    // V = 1: 326 pixels an octave; scroll 0 shows the top octave, 7 the bottom one.
    for (int i = 0; i < 7; ++i)
        view.verticalZoomIn();
    EXPECT_EQ(view.verticalZoom(), 1);
    EXPECT_EQ(view.verticalScrollMax(), 7);
    // Each vertical scroll step moves the view by one octave: scroll 7 puts block 0 on the
    // baseline, and scroll 0 puts block 7 there.
    view.setVerticalScroll(7);
    EXPECT_EQ(view.yOfNote(note(0, 1, 345, 0)), 337);
    view.setVerticalScroll(0);
    EXPECT_EQ(view.yOfNote(note(0, 1, 345, 7)), 337);

    SongModel shortSong = songWith({}, 5000);
    // Switching to a shorter song clamps the scroll as well as its maximum: 5000 / 20 = 250 pixels
    // fit inside the 535-pixel view.
    view.setSong(&shortSong);
    EXPECT_EQ(view.scrollMax(), 0) << "a song narrower than the view does not scroll";
    EXPECT_EQ(view.scroll(), 0);
}

TEST(PianoRoll, ZoomKeepsTheLeftEdgeNearTheSameTick) {
    SongModel song = songWith({}, 420000);
    PianoRoll view;
    view.setSong(&song);
    view.setScroll(1000); // tick 20000 at the left edge
    view.zoomIn();        // Z = 10
    // Zooming keeps the tick at the left edge: 20000 / 10 = 2000. Zooming out steps from 10 to 20
    // to 30, and 20000 / 30 = 666.7 truncates to 666.
    EXPECT_EQ(view.scroll(), 2000);
    view.zoomOut();
    view.zoomOut(); // Z = 30
    EXPECT_EQ(view.scroll(), 666);
    EXPECT_EQ(view.scrollMax(), 420000 / 30 - 535);
}

TEST(PianoRoll, HitTestFindsTheNoteAndItsThird) {
    // Z = 20: a note of 600 ticks is 30 pixels long; its thirds are 200 ticks each.
    SongModel song = songWith({note(1000, 600), note(2000, 2, 345, 5)}, 3000);
    PianoRoll view;
    view.setSong(&song);
    view.setChannel(1);
    // Both notes share pitch 4 in block 4 and block 5 in the sense that y depends only on pitch,
    // so every case offsets from this one y.
    const int y = view.yOfNote(song.notes(1)[0]);
    struct Case {
        const char* name;
        uint32_t tick;
        int dy;
        std::optional<size_t> note;
        GrabMode mode;
    } cases[] = {
        {"first third moves", 1000, 0, 0, GrabMode::Move},
        {"middle third pitches", 1200, 0, 0, GrabMode::Pitch},
        {"last third resizes", 1580, 2, 0, GrabMode::Length},
        {"two pixels off still hits", 1100, -2, 0, GrabMode::Move},
        {"three pixels off misses", 1100, 3, std::nullopt, GrabMode::Move},
        {"the note's end is outside it", 1600, 0, std::nullopt, GrabMode::Move},
        {"before the note", 980, 0, std::nullopt, GrabMode::Move},
    };
    for (const Case& c : cases) {
        // The hit box reaches two pixels above or below the note's row. It covers [start, start +
        // length), so tick 1600 is already outside the note.
        const std::optional<size_t> hit = view.noteAt(xAt(view, c.tick), y + c.dy);
        EXPECT_EQ(hit, c.note) << c.name;
        if (hit && c.note) {
            EXPECT_EQ(grabModeAt(song.notes(1)[*hit], c.tick), c.mode) << c.name;
        }
    }
    // Too short for thirds: pitch and length together.
    EXPECT_EQ(grabModeAt(song.notes(1)[1], 2000), GrabMode::PitchAndLength);
    // Nothing past the song's end, even where a note would be.
    song.totalTime = 1100;
    EXPECT_FALSE(view.noteAt(xAt(view, 1200), y));
    EXPECT_FALSE(view.tickAtX(0)) << "left of tick 0";
}

// Grabs notes[index] at its first, middle or last third and moves the mouse by (dx, dy).
std::vector<Note> drag(PianoRoll& view, const SongModel& song, size_t index, GrabMode wanted,
                       int dx, int dy) {
    const Note& grabbed = song.notes(1)[index];
    // The grab point is the start of the wanted third. For a 900-tick note that is 0, 300 or 600
    // ticks in. Any mode other than Move or Pitch grabs the last third.
    const uint32_t third = grabbed.length / 3;
    const uint32_t into = wanted == GrabMode::Move    ? 0
                          : wanted == GrabMode::Pitch ? third
                                                      : 2 * third;
    const int x = xAt(view, grabbed.start + into), y = view.yOfNote(grabbed);
    PianoRoll::Press press = view.press(x, y);
    EXPECT_EQ(press.note, std::optional<size_t>(index));
    EXPECT_EQ(press.mode, wanted);
    // dragTo takes absolute mouse coordinates, so the offset is added to the press point.
    view.dragTo(x + dx, y + dy);
    return view.release();
}

TEST(PianoRoll, MoveSnapsToTheNearestGridLineRoundedUp) {
    struct Case {
        const char* name;
        bool snap;
        int bpm;
        // At Z = 10 each pixel is 10 ticks. The grid is 42000 / bpm ticks: 350 at 120, 300 at 140,
        // 700 at 60.
        int pixels; // at Z = 10
        uint32_t start;
    } cases[] = {
        {"100 moved by 200 snaps to 350", true, 120, 20, 350},
        {"without snap it stays at 300", false, 120, 20, 300},
        {"exactly half way rounds up", true, 140, 5, 300}, // 150 on a grid of 300
        {"below half rounds down", true, 120, 7, 0},       // 170 on a grid of 350
        {"not before tick 0", false, 120, -30, 0},
        {"another tempo", true, 60, 90, 700}, // 1000 on a grid of 700
    };
    for (const Case& c : cases) {
        SongModel song = songWith({note(100, 900)}, 20000);
        PianoRoll view;
        view.zoomIn(); // Z = 10
        view.setSong(&song);
        view.setSnap(c.snap);
        ASSERT_TRUE(view.setBpm(c.bpm));
        // Starting from tick 100, 20 pixels give 300. That is past half of 350, so it snaps up. 7
        // pixels give 170, under 175, so it snaps to 0. -30 pixels would give -200, which is
        // clamped to 0.
        std::vector<Note> notes = drag(view, song, 0, GrabMode::Move, c.pixels, 0);
        ASSERT_EQ(notes.size(), 1u) << c.name;
        EXPECT_EQ(notes[0].start, c.start) << c.name;
        EXPECT_EQ(notes[0].length, 900u) << c.name;
        EXPECT_EQ(song.notes(1)[0].start, 100u) << c.name << ": the song changes only by a step";
    }
}

TEST(PianoRoll, PitchFollowsTheSemitoneRowsAndLengthStaysPositive) {
    SongModel song = songWith({note(0, 3000, 345, 4)}, 6000);
    PianoRoll view;
    view.setSong(&song);
    // Two semitones up in block 5: 387; the mouse goes to that row's y.
    const int target = view.yOfPitch(5 + std::log2(387 / 345.0));
    const int from = view.yOfNote(song.notes(1)[0]);
    std::vector<Note> notes = drag(view, song, 0, GrabMode::Pitch, 0, target - from);
    EXPECT_EQ(notes[0].frequency, 387);
    EXPECT_EQ(notes[0].block, 5);
    EXPECT_EQ(notes[0].start, 0u);

    // Each drag starts again from the unchanged song note of 3000 ticks. At Z = 20, 10 pixels add
    // 200 ticks, and -1000 pixels stop at a length of 1.
    notes = drag(view, song, 0, GrabMode::Length, 10, 0);
    EXPECT_EQ(notes[0].length, 3200u);
    notes = drag(view, song, 0, GrabMode::Length, -1000, 0);
    EXPECT_EQ(notes[0].length, 1u) << "a note keeps at least one tick";
}

TEST(PianoRoll, MovingANotePastOthersKeepsTheTimeOrder) {
    SongModel song =
        songWith({note(0, 100), note(400, 100), note(800, 100), note(1200, 100)}, 4000);
    PianoRoll view;
    view.zoomIn(); // Z = 10
    view.setSong(&song);
    const int x = xAt(view, 0), y = view.yOfNote(song.notes(1)[0]);
    ASSERT_TRUE(view.press(x, y).note);
    // At Z = 10, 100 pixels move the note to tick 1000. That places it after 400 and 800, so the
    // shown copy re-sorts it to index 2 while the drag is live.
    view.dragTo(x + 100, y); // to 1000
    EXPECT_EQ(view.draggedIndex(), 2u);
    EXPECT_EQ(view.shownNotes()[2].start, 1000u);
    view.dragTo(x + 200, y); // to 2000
    EXPECT_EQ(view.draggedIndex(), 3u);
    view.dragTo(x, y); // back
    EXPECT_EQ(view.draggedIndex(), 0u);
    // Escape: the note is where it was and the song never changed.
    view.dragTo(x + 100, y);
    view.cancel();
    EXPECT_FALSE(view.dragging());
    EXPECT_EQ(view.shownNotes()[0], note(0, 100));
    // After cancel, shownNotes refers to the song's own vector again rather than the working copy.
    EXPECT_EQ(&view.shownNotes(), &song.notes(1));
}

TEST(PianoRoll, ReleaseCutsOrRemovesTheNotesItCovers) {
    struct Case {
        const char* name;
        std::vector<Note> notes;
        size_t grabbed;
        std::vector<Note> expected;
    } cases[] = {
        {"half of the next note: it starts at the end",
         {note(0, 600), note(400, 400)},
         0,
         {note(0, 600), note(600, 200)}},
        {"all of the next note: it goes",
         {note(0, 900), note(400, 400), note(1000, 100)},
         0,
         {note(0, 900), note(1000, 100)}},
        {"ending with the next note covers it", {note(0, 800), note(400, 400)}, 0, {note(0, 800)}},
        {"the previous note ends where the grabbed starts",
         {note(0, 500), note(300, 100)},
         1,
         {note(0, 300), note(300, 100)}},
        {"a previous note starting with it goes",
         {note(300, 500), note(300, 100)},
         1,
         {note(300, 100)}},
        {"touching notes stay",
         {note(0, 300), note(300, 100), note(400, 50)},
         1,
         {note(0, 300), note(300, 100), note(400, 50)}},
        {"both sides at once",
         {note(0, 500), note(300, 400), note(600, 50), note(650, 100)},
         1,
         {note(0, 300), note(300, 400), note(700, 50)}},
    };
    for (Case& c : cases) {
        const Note grabbed = c.notes[c.grabbed];
        // The rule trims or removes neighbours around the grabbed note. It returns the note's new
        // index, which can shift when earlier notes are removed. In the both-sides case, 0+500
        // ends at 300, 600+50 is covered and goes, and 650+100 starts at the end, 700.
        size_t index = applyOverlapRule(c.notes, c.grabbed);
        EXPECT_EQ(c.notes, c.expected) << c.name;
        EXPECT_EQ(c.notes.at(index), grabbed) << c.name;
    }
}

TEST(PianoRoll, LengthDragCoversTheNextNoteOnRelease) {
    SongModel song = songWith({note(0, 600), note(600, 600), note(1200, 300)}, 4000);
    PianoRoll view;
    view.setSong(&song);
    // Z = 20: 15 pixels make the first note 900 long, half over the second.
    std::vector<Note> notes = drag(view, song, 0, GrabMode::Length, 15, 0);
    EXPECT_EQ(notes, (std::vector<Note>{note(0, 900), note(900, 300), note(1200, 300)}));
    notes = drag(view, song, 0, GrabMode::Length, 30, 0);
    EXPECT_EQ(notes, (std::vector<Note>{note(0, 1200), note(1200, 300)}));
}

TEST(PianoRoll, BpmOutsideItsLimitsIsRefused) {
    struct Case {
        int bpm;
        bool taken;
        uint32_t grid;
    } cases[] = {{0, false, 350},  {21001, false, 350}, {-5, false, 350},
                 {1, true, 42000}, {21000, true, 2},    {120, true, 350}};
    for (const Case& c : cases) {
        PianoRoll view;
        // A refused tempo leaves the default grid of 350, the value for 120 bpm. The range taken
        // is 1 to 21000.
        EXPECT_EQ(view.setBpm(c.bpm), c.taken) << c.bpm;
        EXPECT_EQ(view.grid(), c.grid) << c.bpm;
    }
}

TEST(PianoRoll, ViewFollowsThePlaybackCursorUntilScrolledByHand) {
    SongModel song = songWith({}, 700 * 120);
    PianoRoll view;
    view.setSong(&song);
    // Z = 20: the cursor stays put while it is within the first 482 pixels.
    EXPECT_EQ(view.followPlayback(9000), 459);
    EXPECT_EQ(view.scroll(), 0);
    // Past them it is put 53 pixels from the left edge.
    EXPECT_EQ(view.followPlayback(9460), 53);
    EXPECT_EQ(view.scroll(), 9460 / 20 + 9 - 53);
    // Scrolled away by hand, the view stays, until the cursor comes back into it.
    view.setScroll(1000);
    EXPECT_FALSE(view.following());
    // A negative result means the cursor is outside the view, here at 500 - 1000 + 9. At tick
    // 22000 it is at 1100 - 1000 + 9 = 109, back in view, and following resumes.
    EXPECT_LT(view.followPlayback(10000), 0);
    EXPECT_EQ(view.scroll(), 1000);
    EXPECT_EQ(view.followPlayback(20000 + 100 * 20), 109);
    EXPECT_TRUE(view.following());
}

TEST(PianoRoll, TimeLabelShowsTheLeftEdge) {
    // The label is scroll × zoom ticks at 700 ticks a second. 1565 × 20 = 31300 ticks is 44.7
    // seconds, truncated to 00:44. The minutes are not capped at two digits.
    EXPECT_EQ(viewTimeText(0, 20), "00:00");
    EXPECT_EQ(viewTimeText(2100, 20), "01:00");
    EXPECT_EQ(viewTimeText(1565, 20), "00:44");
    EXPECT_EQ(viewTimeText(42000, 100), "100:00");
}

TEST(ChannelMix, SoloMutesEveryOtherChannel) {
    ChannelMix mix;
    // Solo returns one mute call for each of channels 0 to 8, in order, with only the solo channel
    // unmuted.
    std::vector<MuteCall> calls = mix.setSolo(3, true);
    std::vector<MuteCall> expected;
    for (int c = 0; c < 9; ++c)
        expected.push_back({c, c != 3});
    EXPECT_EQ(calls, expected);
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(mix.muted(c), c != 3) << c;
    EXPECT_EQ(mix.solo(), std::optional<int>(3));
    // Another channel shown: its boxes tell its own state.
    EXPECT_FALSE(mix.soloChecked(5));
    EXPECT_TRUE(mix.muteChecked(5));
    EXPECT_TRUE(mix.soloChecked(3));

    // Clearing the solo unmutes every channel, including channels that were muted before it was
    // set.
    calls = mix.setSolo(3, false);
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(calls.at(size_t(c)), (MuteCall{c, false}));
        EXPECT_FALSE(mix.muted(c));
    }
    EXPECT_FALSE(mix.solo());

    // Muting a single channel yields only its own call and leaves the others as they were.
    EXPECT_EQ(mix.setMuted(6, true), (std::vector<MuteCall>{{6, true}}));
    EXPECT_TRUE(mix.muteChecked(6));
    EXPECT_FALSE(mix.muted(5));
}

} // namespace
