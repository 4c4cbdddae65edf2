#pragma once
// The piano roll of one channel of the current song: a 544 x 350 drawing area with a horizontal
// scroll bar below and a vertical one at the right. Everything it knows (geometry, zoom, grabbing
// and dragging notes, snap, following the playback) is the core PianoRoll; this control feeds it
// the mouse and draws its picture. A drag works on a copy of the channel's notes: the song
// changes only when the page takes the released notes as an undoable step.

#include "music/channel_view_render.h"
#include "music/piano_roll.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

class QScrollBar;

class MusicChEdit : public QWidget {
    Q_OBJECT
public:
    explicit MusicChEdit(QWidget* parent = nullptr);

    // The song shown (null: none) and its channel 1..8; a drag in progress is dropped.
    void setSong(const SongModel* song);
    void setChannel(int channel);
    PianoRoll& view() { return m_view; }
    const PianoRoll& view() const { return m_view; }

    // The playback cursor at a position in ticks (following it), or none.
    void showPlayback(std::optional<uint32_t> position);
    std::optional<uint32_t> playbackPosition() const { return m_playback; }

    void zoomIn();
    void zoomOut();
    void verticalZoomIn();
    void verticalZoomOut();
    void setSnap(bool on);
    bool setBpm(int bpm);
    // Escape: the grabbed note gets its values back.
    void cancelDrag();
    // Draws the song again after it changed.
    void refresh();

    QScrollBar* horizontalBar() const { return m_horizontal; }
    QScrollBar* verticalBar() const { return m_vertical; }
    // The picture as last drawn (tests look at it).
    const ChannelViewPicture& picture() const { return m_picture; }
    QRect drawingArea() const { return {0, 0, pianoroll::kViewWidth, pianoroll::kViewHeight}; }

signals:
    // A press on no note, at this tick: play from there.
    void playFrom(uint32_t tick);
    // A note was grabbed, or moved while grabbed.
    void noteGrabbed(const Note& note);
    void noteMoved(const Note& note);
    // The drag ended: the channel's notes as they are to become, and what the drag did.
    void notesReleased(const std::vector<Note>& notes, GrabMode mode);
    // The left edge of the view moved (scroll or zoom).
    void viewMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void syncScrollBars();
    void setCursorFor(std::optional<GrabMode> mode);
    void redraw();

    PianoRoll m_view;
    ChannelViewPicture m_picture;
    std::optional<uint32_t> m_playback;
    QScrollBar* m_horizontal;
    QScrollBar* m_vertical;
};
