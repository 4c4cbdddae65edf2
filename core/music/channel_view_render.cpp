/*
 * Draws the channel view into a pixel buffer by painting layers in order, each over the last: the
 * song and beyond-song background, grid lines, octave lines with digits, register-write lines,
 * note bars and finally the playback cursor. Canvas wraps the picture, sizes its buffer and clips
 * every fill to it; all positions come from the PianoRoll's tick, pitch and note mappings.
 */
#include "music/channel_view_render.h"

#include <algorithm>

using namespace channelview;

namespace {

// 3 x 5 digits, one row per byte, bit 2 the left column.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

class Canvas {
public:
    explicit Canvas(ChannelViewPicture& picture) : m_picture(picture) {
        m_picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
    }

    // Fills [x0, x1) x [y0, y1), clipped.
    void fill(int x0, int y0, int x1, int y1, uint32_t colour) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, m_picture.width);
        y1 = std::min(y1, m_picture.height);
        if (x0 >= x1)
            return;
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = m_picture.pixels.data() + size_t(y) * size_t(m_picture.width);
            // The alpha byte is forced to 0xFF so every pixel written is opaque; an empty row
            // range just skips the loop.
            std::fill(row + x0, row + x1, colour | 0xFF000000);
        }
    }
    void vertical(int x, int y0, int y1, uint32_t colour) { fill(x, y0, x + 1, y1, colour); }
    void digit(int x, int y, int value, uint32_t colour) {
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                if (kDigits[value][row] & (4 >> column))
                    fill(x + column, y + row, x + column + 1, y + row + 1, colour);
    }
    int width() const { return m_picture.width; }
    int height() const { return m_picture.height; }

private:
    ChannelViewPicture& m_picture;
};

// The register writes whose lines fall into the view, one line per column.
void drawWrites(Canvas& canvas, const PianoRoll& view, const std::vector<RegisterWrite>& writes,
                uint32_t firstTick, int y0, int y1, uint32_t colour) {
    // Relies on writes sorted by time; the search skips everything before the first visible tick.
    auto it = std::lower_bound(writes.begin(), writes.end(), firstTick,
                               [](const RegisterWrite& w, uint32_t t) { return w.time < t; });
    int lastX = -1;
    for (; it != writes.end(); ++it) {
        const int x = view.xOfTick(it->time);
        if (x >= canvas.width())
            break;
        // Several writes that land in the same column draw one line.
        if (x != lastX)
            canvas.vertical(x, y0, y1, colour);
        lastX = x;
    }
}

} // namespace

void renderChannelView(const PianoRoll& view, std::optional<uint32_t> playbackTick,
                       ChannelViewPicture& picture) {
    Canvas canvas(picture);
    const int width = canvas.width(), height = canvas.height();
    const int songEndX = view.xOfTick(view.songEnd());
    // The song's end column still counts as song area; everything right of it gets the beyond-song
    // colour.
    canvas.fill(0, 0, songEndX + 1, height, kSongArea);
    canvas.fill(songEndX + 1, 0, width, height, kBeyondSong);

    const uint32_t firstTick = view.tickAtX(0).value_or(0);
    const uint64_t zoom = uint64_t(view.zoom());
    const uint64_t grid = view.grid();
    // Grid lines are drawn only when a grid step is at least kMinGridSpacing times the zoom. The
    // first line rounds firstTick up to a grid multiple: firstTick 100 and grid 48 give (100 + 47)
    // / 48 * 48 = 144.
    if (grid >= zoom * kMinGridSpacing) {
        for (uint64_t tick = (firstTick + grid - 1) / grid * grid;; tick += grid) {
            const int x = view.xOfTick(tick);
            if (x >= width)
                break;
            canvas.vertical(x, 0, height, kGridLine);
        }
    }

    for (int octave = 0; octave <= pianoroll::kOctaves; ++octave) {
        const int y = view.yOfPitch(octave);
        if (y < 0 || y >= height)
            continue;
        canvas.fill(pianoroll::kLeftMargin, y, width, y + 1, kOctaveLine);
        // The five-row digit sits on rows y - 2 to y + 2, clamped to stay inside the picture at
        // the top and bottom.
        canvas.digit(2, std::clamp(y - 2, 0, height - 5), octave, kDigit);
    }

    if (const SongModel* song = view.song()) {
        // Miscellaneous writes span the full height; operator writes stop kGeneratorInset pixels
        // short at each end.
        drawWrites(canvas, view, song->miscellaneous(), firstTick, 0, height, kMiscWrite);
        drawWrites(canvas, view, song->generators(view.channel()), firstTick, kGeneratorInset,
                   height - kGeneratorInset, kGeneratorWrite);
    }

    const std::vector<Note>& notes = view.shownNotes();
    // Relies on notes sorted by start.
    auto it = std::lower_bound(notes.begin(), notes.end(), firstTick,
                               [](const Note& n, uint32_t t) { return n.start < t; });
    // The note before the first one in view may reach into it.
    if (it != notes.begin())
        --it;
    const std::optional<size_t> grabbed =
        view.dragging() ? std::optional<size_t>(view.draggedIndex()) : std::nullopt;
    for (; it != notes.end(); ++it) {
        const int x0 = view.xOfTick(it->start);
        if (x0 >= width)
            break;
        // At least one column wide, so a note of zero length, or one shorter than a column, stays
        // visible.
        const int x1 = std::max(x0 + 1, view.xOfTick(uint64_t(it->start) + it->length));
        const int y = view.yOfNote(*it);
        // The grabbed note is matched by its position in shownNotes().
        const bool isGrabbed = grabbed && *grabbed == size_t(it - notes.begin());
        // Rows y - 1 to y + 1 give the three-pixel bar.
        canvas.fill(x0, y - 1, x1, y + 2, isGrabbed ? kGrabbedNote : kNote);
    }

    if (playbackTick)
        canvas.vertical(view.xOfTick(*playbackTick), 0, height, kPlaybackCursor);
}
