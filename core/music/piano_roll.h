#pragma once
// The channel view of the Music page without a window: where ticks and pitches are drawn, the
// zoom steps and scroll ranges, which note the mouse is on and what grabbing it does, the snap
// grid, and the playback cursor that the view follows. The window only feeds it mouse positions
// and draws what it says.
//
// A tick t lies at x = t / Z - scroll + 9 (Z ticks per pixel). A note's pitch in octaves is
// block + log2(frequency / 345), drawn at y = 337 - round((pitch + vscroll - 8 + V) * P) with
// P = 326 / V pixels per octave; vertical scroll 0 shows the highest octaves.

#include "music/song_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pianoroll {
constexpr int kViewWidth = 544;
constexpr int kViewHeight = 350;
constexpr int kLeftMargin = 9; // the octave digits stand left of tick 0
constexpr int kBaseline = 337;
constexpr int kOctaveSpan = 326; // pixels of all octaves at V = 1: P = 326 / V
constexpr int kOctaves = 8;
constexpr int kScrollWidth = 535; // what the horizontal scroll range leaves visible
constexpr int kPageStep = 133;
constexpr int kHitDistance = 2;
constexpr int kFollowLimit = 482; // the cursor stays within these pixels while followed
constexpr int kFollowLead = 53;   // and is put back this far from the left edge
constexpr int kStartZoom = 20;
constexpr int kStartVerticalZoom = 8;
constexpr uint32_t kTicksPerMinute = 42000;
constexpr int kMinBpm = 1;
constexpr int kMaxBpm = 21000;
constexpr int kStartBpm = 120;
// Frequency numbers of the twelve semitones of an octave, from the C at block b.
constexpr uint16_t kSemitones[12] = {345, 365, 387, 410, 434, 460, 488, 517, 547, 580, 615, 651};
} // namespace pianoroll

// Zoom steps: horizontal in ticks per pixel, vertical in visible octaves.
int zoomInStep(int ticksPerPixel);
int zoomOutStep(int ticksPerPixel);
int verticalZoomInStep(int octaves);
int verticalZoomOutStep(int octaves);

// block + log2(frequency / 345); a note without frequency lies far below every octave.
double notePitch(const Note& note);

enum class GrabMode { Move, Pitch, Length, PitchAndLength };
// By where in the note the tick lies: its first third moves, the middle third re-pitches, the
// last third resizes; a note too short for thirds changes pitch and length together.
GrabMode grabModeAt(const Note& note, uint32_t tick);

// Puts notes[index] where its start belongs in the time order; returns its new index.
size_t keepInTimeOrder(std::vector<Note>& notes, size_t index);

// What releasing a note does to its neighbours: the note before it ends where it starts (or
// goes, if it does not start before it), each note after it that starts before its end starts
// there instead (or goes, if it ends no later). Returns the grabbed note's index afterwards.
size_t applyOverlapRule(std::vector<Note>& notes, size_t index);

// "%.2i:%.2i": the time at the left edge of the view.
std::string viewTimeText(int scroll, int ticksPerPixel);

class PianoRoll {
public:
    // The song shown (may be null) and its channel 1..8; ends any drag.
    void setSong(const SongModel* model);
    void setChannel(int channel);
    const SongModel* song() const { return m_song; }
    int channel() const { return m_channel; }

    int zoom() const { return m_zoom; }
    int verticalZoom() const { return m_verticalZoom; }
    int octavePixels() const { return pianoroll::kOctaveSpan / m_verticalZoom; }
    bool zoomIn();
    bool zoomOut();
    bool verticalZoomIn();
    bool verticalZoomOut();

    int scroll() const { return m_scroll; }
    int verticalScroll() const { return m_verticalScroll; }
    int scrollMax() const;
    int verticalScrollMax() const { return pianoroll::kOctaves - m_verticalZoom; }
    // Clamped to the range; a scroll by hand stops following the playback.
    void setScroll(int scroll, bool byHand = true);
    void setVerticalScroll(int scroll);

    uint32_t songEnd() const { return m_song ? m_song->totalTime : 0; }
    int xOfTick(uint64_t tick) const;
    // Far outside the view for pitches it cannot show.
    int yOfPitch(double octaves) const;
    int yOfNote(const Note& note) const { return yOfPitch(notePitch(note)); }
    // Nothing left of tick 0.
    std::optional<uint32_t> tickAtX(int x) const;

    // The note of the shown channel under the point, if the point lies in the song.
    std::optional<size_t> noteAt(int x, int y) const;

    bool snap() const { return m_snap; }
    void setSnap(bool on) { m_snap = on; }
    int bpm() const { return m_bpm; }
    // Taken when 1 <= bpm <= 21000; otherwise the old value stays and false is returned.
    bool setBpm(int bpm);
    // Ticks between grid lines.
    uint32_t grid() const { return pianoroll::kTicksPerMinute / uint32_t(m_bpm); }

    // The mouse goes down: on a note this grabs it (its channel's notes are worked on in a copy
    // until release); elsewhere it only tells the tick for playback.
    struct Press {
        std::optional<size_t> note;
        std::optional<uint32_t> tick;
        GrabMode mode = GrabMode::Move;
    };
    Press press(int x, int y);
    bool dragging() const { return m_drag.has_value(); }
    GrabMode dragMode() const { return m_drag ? m_drag->mode : GrabMode::Move; }
    // Follows the mouse with the grabbed note, keeping it in time order.
    void dragTo(int x, int y);
    const Note& draggedNote() const { return m_drag->notes[m_drag->index]; }
    size_t draggedIndex() const { return m_drag->index; }
    // The notes to draw for the shown channel: the working copy while a note is grabbed.
    const std::vector<Note>& shownNotes() const;
    // Ends the drag with the overlap rule; the channel's notes as they are to become.
    std::vector<Note> release();
    // Escape: the note gets its values back and nothing changes.
    void cancel() { m_drag.reset(); }

    // Where the playback cursor stands for a position in ticks. While it lies within the first
    // 482 pixels the view follows it; when it leaves them, the view scrolls so that it stands 53
    // pixels from the left edge.
    int followPlayback(uint32_t position);
    bool following() const { return m_following; }

private:
    struct Drag {
        std::vector<Note> notes;
        size_t index;
        Note original;
        GrabMode mode;
        int pressX;
    };
    bool zoom(int& value, int (*step)(int));
    void keepPlaceAfterZoom(int oldZoom, int oldVerticalZoom);
    void setPitchFromY(Note& note, int y) const;

    const SongModel* m_song = nullptr;
    int m_channel = 1;
    int m_zoom = pianoroll::kStartZoom;
    int m_verticalZoom = pianoroll::kStartVerticalZoom;
    int m_scroll = 0;
    int m_verticalScroll = 0;
    bool m_snap = false;
    int m_bpm = pianoroll::kStartBpm;
    bool m_following = true;
    std::optional<Drag> m_drag;
};
