/*
 * Shows a mini map image rendered from the document's planes and symbols around the 3D view's
 * state, refreshed each time the view emits frameRendered. A left press or drag moves the player
 * to the pointed cell through place, which renders the view and moves the hidden pointer onto the
 * player's new spot. A right press or drag turns the view towards the point. m_drag is told of
 * every press and decides which moves count, using times from m_view.now(), and m_placedAt filters
 * out the move that the pointer jump itself causes.
 */
#include "view3d/mini_map_win.h"

#include "document/document.h"
#include "level/level_pictures.h"
#include "view3d/win_wolf_ctrl.h"

#include <QMouseEvent>
#include <QPainter>

CMiniMap::CMiniMap(Document& document, CWinWolfCtrl& view, QWidget* parent)
    : QWidget(parent), m_doc(document), m_view(view) {
    setObjectName("MiniMapWin");
    setFixedSize(kMiniMapWindowSide, kMiniMapWindowSide);
    // Declares that the widget paints its whole area itself, so Qt does not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Every rendered frame calls refresh, so the map follows moves made with the keys as well as
    // with the mouse.
    connect(&m_view, &CWinWolfCtrl::frameRendered, this, &CMiniMap::refresh);
    refresh();
}

void CMiniMap::refresh() {
    // A square image of kMiniMapImageSide pixels per side, in RGB555.
    const std::vector<uint16_t> image =
        renderMiniMap(viewPlanes(m_doc), m_doc.symbols, m_view.state());
    // Kept bottom row first: start at the top row and walk upwards.
    m_picture = rgb555Picture(&image[size_t(kMiniMapImageSide - 1) * kMiniMapImageSide],
                              kMiniMapImageSide, kMiniMapImageSide, -kMiniMapImageSide);
    QWidget::update();
}

void CMiniMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int last = kMiniMapWindowSide - 1;
    // A sunken frame: grey and white outside, black and light grey inside.
    painter.setPen(QColor(128, 128, 128));
    // Each grey line stops one pixel short, so the white bottom and right edges own the corners.
    painter.drawLine(0, 0, last - 1, 0);
    painter.drawLine(0, 0, 0, last - 1);
    painter.setPen(Qt::white);
    painter.drawLine(0, last, last, last);
    painter.drawLine(last, 0, last, last);
    painter.setPen(Qt::black);
    painter.drawLine(1, 1, last - 2, 1);
    painter.drawLine(1, 1, 1, last - 2);
    painter.setPen(QColor(224, 224, 224));
    painter.drawLine(1, last - 1, last - 1, last - 1);
    painter.drawLine(last - 1, 1, last - 1, last - 1);
    // The picture sits inside the two-pixel sunken frame.
    painter.drawImage(kMiniMapImageOffset, kMiniMapImageOffset, m_picture);
}

void CMiniMap::place(QPoint at) {
    ViewState& state = m_view.state();
    // The window point is taken relative to the map's origin around the current position, so the
    // same point means a different cell once the player has moved.
    const MiniMapPoint point = miniMapPoint(miniMapOrigin(state.x, state.y), at.x(), at.y());
    setPosition(state, point.x, point.y);
    // Renders at once so the new position shows without waiting for another event.
    m_view.render();
    // The pointer rides on the player, hidden, while the button is held.
    const MiniMapWindowPoint player = miniMapPlayerPoint(state);
    m_placedAt = QPoint(player.x, player.y);
    // Restarting the drag at the player's point means later moves are measured from there rather
    // than from the click.
    m_drag.press(player.x, player.y, m_view.now());
    // Moving the cursor here produces a move event at m_placedAt, which mouseMoveEvent recognises
    // and skips.
    QCursor::setPos(mapToGlobal(*m_placedAt));
}

void CMiniMap::turnTowards(QPoint at) {
    setAngle(m_view.state(), miniMapAngleTowards(m_view.state(), at.x(), at.y()));
    m_view.render();
}

void CMiniMap::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Every press starts a new drag record, whichever button is pressed.
    m_drag.press(at.x(), at.y(), m_view.now());
    if (event->button() == Qt::LeftButton) {
        // The cursor stays hidden while the left button is held; mouseReleaseEvent restores it.
        setCursor(Qt::BlankCursor);
        place(at);
    } else if (event->button() == Qt::RightButton) {
        turnTowards(at);
    }
}

void CMiniMap::mouseMoveEvent(QMouseEvent* event) {
    // buttons() is the set of buttons held during the move, unlike button() in press and release
    // events.
    const bool left = event->buttons() & Qt::LeftButton;
    if (!left && !(event->buttons() & Qt::RightButton))
        return;
    const QPoint at = event->position().toPoint();
    // Equal only when m_placedAt is set and matches, so this skips just the jump made by place.
    if (left && at == m_placedAt)
        return;
    // Moves that m_drag does not report as moved are ignored.
    if (!m_drag.moved(left, at.x(), at.y(), m_view.now()))
        return;
    if (left)
        place(at);
    else
        turnTowards(at);
}

void CMiniMap::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        unsetCursor();
        // Clearing it lets a later move to the same point count again.
        m_placedAt.reset();
    }
}
