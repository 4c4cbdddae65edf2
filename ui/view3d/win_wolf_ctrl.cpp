/*
 * Shows the level in 3D and lets the user walk and paint in it. The document's current planes
 * become a ViewLevel, and ViewRenderer draws frames from it into an 8-bit indexed QImage whose
 * colour table follows the document palette. Level changes call rebuild() and image, symbol or
 * palette changes call render(). Both wait while the widget is hidden and catch up in showEvent.
 * Keys set motion in m_state and a 1 ms timer steps it while a turn or move is held. Mouse presses
 * and drags hit-test the frame, paint pens into the document and report the cell under the
 * pointer.
 */
#include "view3d/win_wolf_ctrl.h"

#include "document/document.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cstring>

namespace {

// Arrows and the numeric keypad move; Shift runs; Ctrl and Alt make the turning keys strafe.
std::optional<ViewKey> viewKeyOf(const QKeyEvent& event) {
    // Digits mean movement only with the keypad modifier, so 4, 6, 8 and 5 on the main row fall
    // through to QWidget's handlers.
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    switch (event.key()) {
    case Qt::Key_Left:
        return ViewKey::TurnLeft;
    case Qt::Key_Right:
        return ViewKey::TurnRight;
    case Qt::Key_Up:
        return ViewKey::Forward;
    case Qt::Key_Down:
    case Qt::Key_Clear: // keypad 5 without Num Lock
        return ViewKey::Backward;
    case Qt::Key_4:
        return keypad ? std::optional(ViewKey::TurnLeft) : std::nullopt;
    case Qt::Key_6:
        return keypad ? std::optional(ViewKey::TurnRight) : std::nullopt;
    case Qt::Key_8:
        return keypad ? std::optional(ViewKey::Forward) : std::nullopt;
    case Qt::Key_5:
        return keypad ? std::optional(ViewKey::Backward) : std::nullopt;
    case Qt::Key_Shift:
        return ViewKey::Run;
    case Qt::Key_Control:
    case Qt::Key_Alt:
        return ViewKey::Strafe;
    default:
        return std::nullopt;
    }
}

// Two reports equal in these four fields count as the same cell, so report() stays silent while
// the pointer moves within one cell.
bool sameReport(const CellReport& a, const CellReport& b) {
    return a.first == b.first && a.y == b.y && a.objectCode == b.objectCode &&
           a.wallCode == b.wallCode;
}

} // namespace

CWinWolfCtrl::CWinWolfCtrl(Document& document, QWidget* parent)
    : QWidget(parent), m_doc(document),
      m_picture(kViewWidth, kViewHeight, QImage::Format_Indexed8) {
    setObjectName("WinWolfCtrl");
    // The fixed size matches the frame, which paintEvent draws unscaled at 0,0.
    setFixedSize(kViewWidth, kViewHeight);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // paintEvent covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    buildColourTable();
    m_timer = new QTimer(this);
    m_timer->setInterval(1);
    // movementStep gets the clock on every tick and startMoving sets lastTick, so a precise 1 ms
    // interval keeps steps small and frequent.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &CWinWolfCtrl::step);

    // Changes to level data rebuild the cell map; the signals below only need a new frame.
    m_connections.connect(m_doc.currentMapChanged, [this](int) { rebuild(); });
    m_connections.connect(m_doc.mapsEdited, [this] { rebuild(); });
    m_connections.connect(m_doc.vocabularyChanged, [this] { rebuild(); });
    m_connections.connect(m_doc.loadedChanged, [this](DataKind kind) {
        if (kind == DataKind::Maps || kind == DataKind::Walls || kind == DataKind::Sprites)
            rebuild();
    });
    m_connections.connect(m_doc.pageImagesChanged, [this](PageKind) { render(); });
    m_connections.connect(m_doc.symbolsChanged, [this] { render(); });
    m_connections.connect(m_doc.paletteChanged, [this] {
        buildColourTable();
        render();
    });
    // Before the widget is first shown this only leaves m_rebuildWaiting set, and the first
    // showEvent builds it.
    rebuild();
}

CWinWolfCtrl::~CWinWolfCtrl() = default;

void CWinWolfCtrl::setClock(ViewClock clock) {
    m_clock = std::move(clock);
}

bool CWinWolfCtrl::mapsLoaded() const {
    return m_doc.state.loaded(DataKind::Maps);
}

void CWinWolfCtrl::buildColourTable() {
    m_colourTable.clear();
    // Entries follow the palette's order, so pixel value i shows palette colour i.
    for (const Rgb& c : m_doc.palette.colors)
        m_colourTable << qRgb(c.r, c.g, c.b);
    m_picture.setColorTable(m_colourTable);
    update();
}

void CWinWolfCtrl::rebuild() {
    // A hidden view catches up when it is shown again: edits in the 2D map cost it nothing.
    if (!isVisible()) {
        m_rebuildWaiting = true;
        return;
    }
    m_rebuildWaiting = false;
    m_level.rebuild(viewPlanes(m_doc), m_doc.vocabulary, m_state);
    render();
}

void CWinWolfCtrl::render() {
    if (!isVisible()) {
        m_frameWaiting = true;
        return;
    }
    m_frameWaiting = false;
    // The symbol colours are made only once symbols are shown, and again after a palette change.
    m_renderer.render(viewScene(m_doc, m_state.showFloorSymbols ? &m_doc.symbolColours() : nullptr),
                      m_level, m_state);
    const IndexedImage& frame = m_renderer.frame();
    // QImage pads each scan line to 4 bytes, so rows are copied one at a time, kViewWidth bytes
    // starting at frame.indexOf(0, y).
    for (int y = 0; y < kViewHeight; ++y)
        std::memcpy(m_picture.scanLine(y), &frame.pixels[frame.indexOf(0, y)], kViewWidth);
    // repaint() paints at once, so the new picture is on screen before frameRendered reaches the
    // mini map.
    repaint();
    emit frameRendered();
}

void CWinWolfCtrl::activate() {
    // Rebuilds directly instead of through rebuild(), so the result does not depend on isVisible()
    // at the moment of the call; render() still waits if the view is hidden.
    m_level.rebuild(viewPlanes(m_doc), m_doc.vocabulary, m_state);
    m_rebuildWaiting = false;
    render();
    setFocus(Qt::OtherFocusReason);
}

void CWinWolfCtrl::deactivate() {
    deactivated(m_state);
    stopMoving();
}

void CWinWolfCtrl::gotoCell(int x, int y) {
    placeAtCell(m_state, x, y, now());
    // A view made by this goto must not move on to the player start at its first rebuild.
    m_state.waitingForStart = false;
    render();
}

void CWinWolfCtrl::setShowFloorSymbols(bool show) {
    m_state.showFloorSymbols = show;
    render();
}

void CWinWolfCtrl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // rebuild() renders too, so a waiting frame is covered by it.
    if (m_rebuildWaiting)
        rebuild();
    else if (m_frameWaiting)
        render();
}

void CWinWolfCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

bool CWinWolfCtrl::moving() const {
    return m_timer->isActive();
}

// The timer runs only while a direction is held, so an idle view does not wake the program a
// thousand times a second; the first step then counts from the key press.
void CWinWolfCtrl::startMoving() {
    if (m_timer->isActive() || (m_state.turn == 0 && m_state.move == 0))
        return;
    m_state.lastTick = uint32_t(now());
    m_timer->start();
}

void CWinWolfCtrl::stopMoving() {
    m_timer->stop();
}

void CWinWolfCtrl::step() {
    // A frame is drawn only when movementStep reports that the view changed.
    if (movementStep(m_state, m_level, uint32_t(now())))
        render();
    // Once keyUp has cleared both turning and moving, the timer stops itself.
    if (m_state.turn == 0 && m_state.move == 0)
        stopMoving();
}

bool CWinWolfCtrl::event(QEvent* event) {
    // Alt+Left and the like are ours, not a shortcut's.
    if (event->type() == QEvent::ShortcutOverride && viewKeyOf(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key as a KeyPress to this widget.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void CWinWolfCtrl::keyPressEvent(QKeyEvent* event) {
    const std::optional<ViewKey> key = viewKeyOf(*event);
    if (!key) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Auto-repeated presses reach keyDown too; startMoving returns early while the timer already
    // runs.
    keyDown(m_state, *key);
    startMoving();
}

void CWinWolfCtrl::keyReleaseEvent(QKeyEvent* event) {
    const std::optional<ViewKey> key = viewKeyOf(*event);
    if (!key) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    // Auto-repeat sends releases between repeats; ignoring them keeps a held key moving.
    if (!event->isAutoRepeat())
        keyUp(m_state, *key);
}

void CWinWolfCtrl::focusOutEvent(QFocusEvent* event) {
    // Hidden with its page, the view was deactivated already (speed 0 until the next key).
    if (isVisible())
        focusLost(m_state);
    // The timer stops on every focus loss, visible or not.
    stopMoving();
    QWidget::focusOutEvent(event);
}

void CWinWolfCtrl::report(const ViewHit& hit) {
    if (hit.target == ViewTarget::None)
        return;
    const CellReport cell = cellReport(viewPlanes(m_doc), hit.cell);
    // m_reported starts empty, so the first hit on a cell is always reported.
    if (m_reported && sameReport(*m_reported, cell))
        return;
    m_reported = cell;
    m_doc.cursorMoved.notify(cell);
}

void CWinWolfCtrl::paintWith(ViewButton button, QPoint at, const ViewHit& hit) {
    // The drag records where and what was painted so paintsAgain can skip repeats on the same
    // target.
    m_drag.painted(at.x(), at.y(), hit);
    // The cell is reported only when applyViewPen returns true.
    if (applyViewPen(m_doc, m_state, hit, button, now()))
        report(hit);
}

void CWinWolfCtrl::mousePressEvent(QMouseEvent* event) {
    // Focus comes first, so the keys reach the view even when no maps are loaded.
    setFocus(Qt::MouseFocusReason);
    if (!mapsLoaded())
        return;
    const QPoint at = event->position().toPoint();
    // The hit test uses the renderer's last frame and m_state, so it matches the picture on
    // screen.
    const ViewHit hit = hitTest(m_renderer, m_state, at.x(), at.y());
    switch (event->button()) {
    case Qt::LeftButton:
        paintWith(ViewButton::Left, at, hit);
        break;
    case Qt::RightButton:
        paintWith(ViewButton::Right, at, hit);
        break;
    case Qt::MiddleButton:
        paintWith(ViewButton::Middle, at, hit);
        break;
    default:
        break;
    }
}

void CWinWolfCtrl::mouseMoveEvent(QMouseEvent* event) {
    if (!mapsLoaded())
        return;
    const QPoint at = event->position().toPoint();
    const ViewHit hit = hitTest(m_renderer, m_state, at.x(), at.y());
    if (updateHover(m_state, hit))
        render();
    report(hit);
    const Qt::MouseButtons held = event->buttons();
    // Yields the held button to paint with, or nothing when none is held.
    const std::optional<ViewButton> button = ViewPaintDrag::painting(
        held & Qt::LeftButton, held & Qt::RightButton, held & Qt::MiddleButton);
    // Whether floors and ceilings use plane textures is passed to paintsAgain, which decides if
    // this move paints again.
    if (button && m_drag.paintsAgain(at.x(), at.y(), hit,
                                     m_state.floorCeiling == FloorCeilingMode::PlaneTextures))
        paintWith(*button, at, hit);
}

void CWinWolfCtrl::mouseReleaseEvent(QMouseEvent*) {
    // The pieces of a drag were one step; the next press starts another.
    m_doc.mapHistory.closeMerge();
}

void CWinWolfCtrl::leaveEvent(QEvent* event) {
    // clearHover returns true only if a hover was shown, so a leave without one draws nothing.
    if (clearHover(m_state))
        render();
    QWidget::leaveEvent(event);
}
