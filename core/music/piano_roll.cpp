/*
 * Holds the piano-roll geometry and note editing of the Music page. Free helpers give the zoom
 * steps, pitch in octaves, grab modes, and the time-order and overlap rules of a drag. PianoRoll
 * keeps zoom, scroll, snap and bpm, and maps ticks and pitches to pixels and back. A drag is
 * press, any number of dragTo calls on a copy of the channel's notes, then release or cancel. The
 * song's own notes are never changed here; release only returns the list they should become.
 */
#include "music/piano_roll.h"

#include "music/music_text.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace pianoroll;

namespace {

// Far enough outside the view to be clipped, near enough never to overflow.
constexpr int64_t kOffView = 1 << 20;

int clampToView(int64_t value) {
    return int(std::clamp<int64_t>(value, -kOffView, kOffView));
}

// A lasting empty list, so that shownNotes can return a reference when no song is set.
const std::vector<Note> kNoNotes;

} // namespace

// zoomOutStep climbs the ladder 1, 4, 7, 10, 20, ..., 100 and this function descends the same
// rungs: 20 gives 10, 10 gives 7, and 1 stays 1.
int zoomInStep(int z) {
    if (z >= 11)
        return z - 10;
    if (z >= 2)
        return z - 3;
    return z;
}

int zoomOutStep(int z) {
    if (z < 10)
        return z + 3;
    if (z < 100)
        return z + 10;
    return z;
}

int verticalZoomInStep(int v) {
    return v >= 2 ? v - 1 : v;
}

int verticalZoomOutStep(int v) {
    return v < kOctaves ? v + 1 : v;
}

double notePitch(const Note& note) {
    // Frequency 0 is put 32 octaves down, which yOfPitch clamps far outside the view.
    if (note.frequency == 0)
        return -double(kOctaves) * 4;
    return note.block + std::log2(note.frequency / double(kSemitones[0]));
}

GrabMode grabModeAt(const Note& note, uint32_t tick) {
    // Notes shorter than 3 ticks have no thirds. A 30-tick note grabbed 12 ticks after its start
    // has third 10, so it re-pitches.
    const uint32_t third = note.length / 3;
    if (third == 0)
        return GrabMode::PitchAndLength;
    const uint32_t into = tick - note.start;
    if (into < third)
        return GrabMode::Move;
    if (into < 2 * third)
        return GrabMode::Pitch;
    return GrabMode::Length;
}

// The other notes must already be in start order. Moving back, upper_bound places the note after
// earlier notes with its start; moving forward, lower_bound places it before later ones. Starts
// {0, 10, 20, 30} with index 0 set to 25: lower_bound finds 30, the rotate gives {10, 20, 25, 30},
// and 2 is returned.
size_t keepInTimeOrder(std::vector<Note>& notes, size_t index) {
    auto byStart = [](const Note& a, const Note& b) { return a.start < b.start; };
    const auto it = notes.begin() + ptrdiff_t(index);
    if (index > 0 && notes[index - 1].start > it->start) {
        auto to = std::upper_bound(notes.begin(), it, *it, byStart);
        std::rotate(to, it, it + 1);
        return size_t(to - notes.begin());
    }
    if (index + 1 < notes.size() && notes[index + 1].start < it->start) {
        auto to = std::lower_bound(it + 1, notes.end(), *it, byStart);
        std::rotate(it, it + 1, to);
        return size_t(to - notes.begin()) - 1;
    }
    return index;
}

size_t applyOverlapRule(std::vector<Note>& notes, size_t index) {
    const Note grabbed = notes.at(index);
    const uint64_t end = uint64_t(grabbed.start) + grabbed.length;
    // Because of the start order, only notes starting on the grabbed note's tick are erased here.
    // The first note that starts earlier is cut, and that ends the search.
    while (index > 0) {
        Note& before = notes[index - 1];
        if (uint64_t(before.start) + before.length <= grabbed.start)
            break;
        if (before.start < grabbed.start) {
            before.length = grabbed.start - before.start;
            break;
        }
        notes.erase(notes.begin() + ptrdiff_t(index - 1));
        --index;
    }
    size_t next = index + 1;
    // Ends are summed in 64 bits so that they cannot wrap. A grabbed note 100..150 turns a note
    // 120..180 into 150..180 and erases one at 130..140.
    while (next < notes.size() && notes[next].start < end) {
        Note& after = notes[next];
        const uint64_t afterEnd = uint64_t(after.start) + after.length;
        if (afterEnd <= end) {
            notes.erase(notes.begin() + ptrdiff_t(next));
            continue;
        }
        after.length = uint32_t(afterEnd - end);
        after.start = uint32_t(end);
        ++next;
    }
    return index;
}

std::string viewTimeText(int scroll, int ticksPerPixel) {
    // scroll * ticksPerPixel is the tick at x = kLeftMargin; minutes are not wrapped at 60.
    const int64_t seconds = int64_t(scroll) * ticksPerPixel / kImfTicksPerSecond;
    return musicText("%.2i:%.2i", int(seconds / 60), int(seconds % 60));
}

void PianoRoll::setSong(const SongModel* model) {
    m_song = model;
    m_drag.reset();
    m_scroll = std::clamp(m_scroll, 0, scrollMax());
}

void PianoRoll::setChannel(int channel) {
    m_channel = std::clamp(channel, kFirstSongChannel, kLastSongChannel);
    m_drag.reset();
}

bool PianoRoll::zoom(int& value, int (*step)(int)) {
    const int oldZoom = m_zoom, oldVerticalZoom = m_verticalZoom;
    value = step(value);
    keepPlaceAfterZoom(oldZoom, oldVerticalZoom);
    return m_zoom != oldZoom || m_verticalZoom != oldVerticalZoom;
}

bool PianoRoll::zoomIn() {
    return zoom(m_zoom, zoomInStep);
}
bool PianoRoll::zoomOut() {
    return zoom(m_zoom, zoomOutStep);
}
bool PianoRoll::verticalZoomIn() {
    return zoom(m_verticalZoom, verticalZoomInStep);
}
bool PianoRoll::verticalZoomOut() {
    return zoom(m_verticalZoom, verticalZoomOutStep);
}

void PianoRoll::keepPlaceAfterZoom(int oldZoom, int oldVerticalZoom) {
    // The tick at the left edge stays there.
    const int64_t leftTick = int64_t(m_scroll) * oldZoom;
    // Scroll 100 at 20 ticks per pixel is tick 2000, which is scroll 200 at 10.
    m_scroll = int(std::clamp<int64_t>(leftTick / m_zoom, 0, scrollMax()));
    // The pitch in the middle of the view stays there.
    const double oldPixels = double(kOctaveSpan / oldVerticalZoom);
    // middle solves the y formula for the pitch at y = kViewHeight / 2 under the old zoom. wanted
    // solves it for the vertical scroll that puts that pitch there under the new zoom.
    const double middle =
        (kBaseline - kViewHeight / 2) / oldPixels - m_verticalScroll + kOctaves - oldVerticalZoom;
    const double wanted =
        (kBaseline - kViewHeight / 2) / double(octavePixels()) - middle + kOctaves - m_verticalZoom;
    m_verticalScroll = std::clamp(int(std::lround(wanted)), 0, verticalScrollMax());
}

int PianoRoll::scrollMax() const {
    return std::max(0, int(songEnd() / uint32_t(m_zoom)) - kScrollWidth);
}

void PianoRoll::setScroll(int scroll, bool byHand) {
    m_scroll = std::clamp(scroll, 0, scrollMax());
    if (byHand)
        m_following = false;
}

void PianoRoll::setVerticalScroll(int scroll) {
    m_verticalScroll = std::clamp(scroll, 0, verticalScrollMax());
}

int PianoRoll::xOfTick(uint64_t tick) const {
    return clampToView(int64_t(tick / uint64_t(m_zoom)) - m_scroll + kLeftMargin);
}

int PianoRoll::yOfPitch(double octaves) const {
    const double y =
        kBaseline -
        std::round((octaves + m_verticalScroll - kOctaves + m_verticalZoom) * octavePixels());
    // The double is clamped before conversion, because converting an out-of-range double, such as
    // a silent note's far-off pitch, to an integer is undefined.
    return clampToView(int64_t(std::clamp<double>(y, -kOffView, kOffView)));
}

std::optional<uint32_t> PianoRoll::tickAtX(int x) const {
    const int64_t tick = (int64_t(x) - kLeftMargin + m_scroll) * m_zoom;
    if (tick < 0 || tick > UINT32_MAX)
        return std::nullopt;
    return uint32_t(tick);
}

std::optional<size_t> PianoRoll::noteAt(int x, int y) const {
    const std::optional<uint32_t> tick = tickAtX(x);
    if (!tick || !m_song || *tick > songEnd())
        return std::nullopt;
    const std::vector<Note>& notes = shownNotes();
    // The search stops at the first note starting after the tick. The first note that covers the
    // tick and lies within kHitDistance pixels of y wins.
    for (size_t i = 0; i < notes.size(); ++i) {
        const Note& note = notes[i];
        if (note.start > *tick)
            break;
        if (*tick - note.start < note.length && std::abs(yOfNote(note) - y) <= kHitDistance)
            return i;
    }
    return std::nullopt;
}

bool PianoRoll::setBpm(int bpm) {
    if (bpm < kMinBpm || bpm > kMaxBpm)
        return false;
    m_bpm = bpm;
    return true;
}

const std::vector<Note>& PianoRoll::shownNotes() const {
    if (m_drag)
        return m_drag->notes;
    return m_song ? m_song->notes(m_channel) : kNoNotes;
}

PianoRoll::Press PianoRoll::press(int x, int y) {
    m_drag.reset();
    Press press;
    press.tick = tickAtX(x);
    press.note = noteAt(x, y);
    if (!press.note)
        return press;
    const std::vector<Note>& notes = m_song->notes(m_channel);
    const Note& note = notes[*press.note];
    press.mode = grabModeAt(note, *press.tick);
    // The drag holds a copy of the whole channel, the note as grabbed and the press x.
    m_drag = Drag{notes, *press.note, note, press.mode, x};
    return press;
}

void PianoRoll::setPitchFromY(Note& note, int y) const {
    int best = INT_MAX;
    // Tries all 96 block and semitone pairs. Only a strictly smaller distance replaces the best,
    // so on a tie the lower pitch stays.
    for (int block = 0; block < kOctaves; ++block) {
        for (uint16_t frequency : kSemitones) {
            const int distance =
                std::abs(yOfPitch(block + std::log2(frequency / double(kSemitones[0]))) - y);
            if (distance < best) {
                best = distance;
                note.frequency = frequency;
                note.block = uint8_t(block);
            }
        }
    }
}

void PianoRoll::dragTo(int x, int y) {
    if (!m_drag)
        return;
    Drag& drag = *m_drag;
    Note& note = drag.notes[drag.index];
    // Measured from the press, not the last move, so rounding does not pile up.
    const int64_t moved = int64_t(x - drag.pressX) * m_zoom;
    switch (drag.mode) {
    case GrabMode::Move: {
        int64_t start = std::clamp<int64_t>(drag.original.start + moved, 0, UINT32_MAX);
        if (m_snap) {
            const int64_t g = grid();
            // Rounds to the nearest grid line, halves up. At 120 bpm the grid is 350 ticks, so 500
            // snaps to 350 and 525 to 700.
            start = std::min<int64_t>((2 * start + g) / (2 * g) * g, UINT32_MAX);
        }
        note.start = uint32_t(start);
        // The note may pass its neighbours, so its index is tracked for the next call.
        drag.index = keepInTimeOrder(drag.notes, drag.index);
        break;
    }
    case GrabMode::Pitch:
        setPitchFromY(note, y);
        break;
    case GrabMode::PitchAndLength:
        setPitchFromY(note, y);
        [[fallthrough]];
    case GrabMode::Length:
        note.length = uint32_t(std::clamp<int64_t>(drag.original.length + moved, 1, UINT32_MAX));
        break;
    }
}

std::vector<Note> PianoRoll::release() {
    if (!m_drag)
        return shownNotes();
    std::vector<Note> notes = std::move(m_drag->notes);
    applyOverlapRule(notes, m_drag->index);
    m_drag.reset();
    return notes;
}

int PianoRoll::followPlayback(uint32_t position) {
    int x = xOfTick(position);
    // Inside the limit, following is switched back on. Outside it, the view jumps only while
    // following, with byHand false so that following goes on. Scroll p / Z + 9 - 53 puts the
    // cursor at x = 53 unless the scroll range clamps it.
    if (x >= 0 && x < kFollowLimit) {
        m_following = true;
    } else if (m_following) {
        setScroll(int(position / uint32_t(m_zoom)) + kLeftMargin - kFollowLead, false);
        x = xOfTick(position);
    }
    return x;
}
