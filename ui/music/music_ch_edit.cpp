/*
 * Wraps a PianoRoll. Mouse and key events become PianoRoll calls; each change is rendered again
 * into m_picture through renderChannelView and the drawing area is repainted; results go out as
 * signals. The two scroll bars mirror the PianoRoll's scroll. syncScrollBars pushes values into
 * them with signals blocked, so only changes made by the user flow back through valueChanged.
 * viewMoved is emitted whenever the horizontal scroll or zoom may have changed.
 */
#include "music/music_ch_edit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

constexpr int kBarThickness = 16;
// Scroll units moved by one click on an arrow of the horizontal bar.
constexpr int kLineStep = 10;

// Move and Length both drag horizontally, Pitch drags vertically, and PitchAndLength drags both
// ways. The return after the switch covers any other value.
Qt::CursorShape cursorOf(GrabMode mode) {
    switch (mode) {
    case GrabMode::Move:
    case GrabMode::Length:
        return Qt::SizeHorCursor;
    case GrabMode::Pitch:
        return Qt::SizeVerCursor;
    case GrabMode::PitchAndLength:
        return Qt::SizeAllCursor;
    }
    return Qt::CrossCursor;
}

} // namespace

MusicChEdit::MusicChEdit(QWidget* parent) : QWidget(parent) {
    setObjectName("MusicChEdit");
    // The widget is the drawing area plus one bar thickness at the right and the bottom, where the
    // bars sit.
    setFixedSize(pianoroll::kViewWidth + kBarThickness, pianoroll::kViewHeight + kBarThickness);
    // With click focus, Escape reaches keyPressEvent once the roll has been clicked.
    setFocusPolicy(Qt::ClickFocus);
    // Mouse tracking delivers moves with no button held, so the cursor can show what hovering over
    // a note would grab.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);

    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_horizontal->setGeometry(0, pianoroll::kViewHeight, pianoroll::kViewWidth, kBarThickness);
    m_horizontal->setPageStep(pianoroll::kPageStep);
    m_horizontal->setSingleStep(kLineStep);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    m_vertical->setGeometry(pianoroll::kViewWidth, 0, kBarThickness, pianoroll::kViewHeight);
    m_vertical->setPageStep(1);
    // Values set by the view itself are set with the signals blocked: these are the hand's.
    connect(m_horizontal, &QScrollBar::valueChanged, this, [this](int value) {
        m_view.setScroll(value, true);
        redraw();
        emit viewMoved();
    });
    connect(m_vertical, &QScrollBar::valueChanged, this, [this](int value) {
        m_view.setVerticalScroll(value);
        redraw();
    });
    syncScrollBars();
    redraw();
}

void MusicChEdit::setSong(const SongModel* song) {
    m_view.setSong(song);
    // Any drag in progress is dropped, so the cursor goes back to the cross.
    setCursorFor(std::nullopt);
    syncScrollBars();
    redraw();
    emit viewMoved();
}

void MusicChEdit::setChannel(int channel) {
    m_view.setChannel(channel);
    setCursorFor(std::nullopt);
    redraw();
}

void MusicChEdit::showPlayback(std::optional<uint32_t> position) {
    m_playback = position;
    if (position) {
        // Scroll is compared before and after following the playback. The bars are synced again
        // and viewMoved is emitted only when the view actually moved, not on every playback
        // update.
        const int before = m_view.scroll();
        m_view.followPlayback(*position);
        if (m_view.scroll() != before) {
            syncScrollBars();
            emit viewMoved();
        }
    }
    redraw();
}

void MusicChEdit::zoomIn() {
    m_view.zoomIn();
    syncScrollBars();
    redraw();
    emit viewMoved();
}

void MusicChEdit::zoomOut() {
    m_view.zoomOut();
    syncScrollBars();
    redraw();
    emit viewMoved();
}

void MusicChEdit::verticalZoomIn() {
    m_view.verticalZoomIn();
    syncScrollBars();
    redraw();
}

void MusicChEdit::verticalZoomOut() {
    m_view.verticalZoomOut();
    syncScrollBars();
    redraw();
}

void MusicChEdit::setSnap(bool on) {
    m_view.setSnap(on);
}

bool MusicChEdit::setBpm(int bpm) {
    if (!m_view.setBpm(bpm))
        return false;
    redraw();
    return true;
}

void MusicChEdit::cancelDrag() {
    if (!m_view.dragging())
        return;
    m_view.cancel();
    setCursorFor(std::nullopt);
    redraw();
}

void MusicChEdit::refresh() {
    // Passes the current song back through setSong, the same path a new song takes.
    m_view.setSong(m_view.song());
    syncScrollBars();
    redraw();
}

void MusicChEdit::syncScrollBars() {
    // With signals blocked, setting the bars does not loop back into setScroll or emit viewMoved.
    const QSignalBlocker blockH(m_horizontal), blockV(m_vertical);
    m_horizontal->setRange(0, m_view.scrollMax());
    m_horizontal->setValue(m_view.scroll());
    m_vertical->setRange(0, m_view.verticalScrollMax());
    m_vertical->setValue(m_view.verticalScroll());
}

void MusicChEdit::setCursorFor(std::optional<GrabMode> mode) {
    setCursor(mode ? cursorOf(*mode) : Qt::CrossCursor);
}

void MusicChEdit::redraw() {
    renderChannelView(m_view, m_playback, m_picture);
    update(drawingArea());
}

void MusicChEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The QImage wraps m_picture's pixels without copying them, reading each pixel as 32-bit RGB.
    // It exists only for this paint.
    const QImage image(reinterpret_cast<const uchar*>(m_picture.pixels.data()), m_picture.width,
                       m_picture.height, QImage::Format_RGB32);
    painter.drawImage(0, 0, image);
}

void MusicChEdit::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Only a left press inside the drawing area, with a song loaded, does anything.
    if (event->button() != Qt::LeftButton || !drawingArea().contains(at) || !m_view.song())
        return;
    const PianoRoll::Press press = m_view.press(at.x(), at.y());
    // A press that grabs no note may still land on a tick, and playback starts from there.
    if (!press.note) {
        if (press.tick)
            emit playFrom(*press.tick);
        return;
    }
    setCursorFor(press.mode);
    redraw();
    emit noteGrabbed(m_view.draggedNote());
}

void MusicChEdit::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (!m_view.dragging()) {
        // While hovering, the cursor shows what a press would do: the grab mode of the note under
        // the pointer at this tick.
        const std::optional<size_t> note = m_view.noteAt(at.x(), at.y());
        const std::optional<uint32_t> tick = m_view.tickAtX(at.x());
        setCursorFor(note ? std::optional<GrabMode>(grabModeAt(m_view.shownNotes()[*note], *tick))
                          : std::nullopt);
        return;
    }
    m_view.dragTo(at.x(), at.y());
    redraw();
    emit noteMoved(m_view.draggedNote());
}

void MusicChEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_view.dragging())
        return;
    // The mode is read before release(), which ends the drag.
    const GrabMode mode = m_view.dragMode();
    const std::vector<Note> notes = m_view.release();
    setCursorFor(std::nullopt);
    redraw();
    emit notesReleased(notes, mode);
}

void MusicChEdit::keyPressEvent(QKeyEvent* event) {
    // Escape during a drag cancels it; any other key goes to the base class.
    if (event->key() == Qt::Key_Escape && m_view.dragging()) {
        cancelDrag();
        return;
    }
    QWidget::keyPressEvent(event);
}
