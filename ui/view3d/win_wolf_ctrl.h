#pragma once
// The 3D view of the 3DEdit page ("WinWolfCtrl"): the frame of core's ray caster shown unscaled,
// walking on the arrow keys (Shift runs, Alt or Ctrl strafes) by a 1 ms timer, and the mouse
// buttons painting their pens on walls, floors and ceilings as steps of the map history.

#include "common/signal.h"
#include "view3d/view_document.h"
#include "view3d/view_level.h"
#include "view3d/view_options.h"
#include "view3d/view_renderer.h"
#include "view3d/view_state.h"

#include <QImage>
#include <QWidget>
#include <optional>

class Document;
class QTimer;

class CWinWolfCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CWinWolfCtrl(Document& document, QWidget* parent = nullptr);
    ~CWinWolfCtrl() override;

    // The page sets the options in here directly, then calls render() (or rebuild()).
    ViewState& state() { return m_state; }
    const ViewLevel& level() const { return m_level; }
    const ViewRenderer& renderer() const { return m_renderer; }
    // The picture on screen: the last frame in the current palette.
    const QImage& picture() const { return m_picture; }

    void setClock(ViewClock clock);
    uint64_t now() const { return m_clock(); }

    // The cell map and objects from the current planes, then a frame.
    void rebuild();
    // A frame drawn and shown; while the view is hidden it waits for the next show.
    void render();
    // The page was shown: edits made elsewhere appear, and the keys come here.
    void activate();
    // The page was left: motion stops until a key is pressed again.
    void deactivate();
    // Goto-3D from the map control: the view stands in the middle of the cell.
    void gotoCell(int x, int y);
    // Floor symbols need the symbol colours, made the first time they are shown.
    void setShowFloorSymbols(bool show);
    // Whether the movement timer runs (only while a direction is held).
    bool moving() const;

signals:
    // A frame was drawn (the mini map follows it).
    void frameRendered();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void step();
    void startMoving();
    void stopMoving();
    void paintWith(ViewButton button, QPoint at, const ViewHit& hit);
    void report(const ViewHit& hit);
    void buildColourTable();
    bool mapsLoaded() const;

    Document& m_doc;
    ViewState m_state;
    ViewLevel m_level;
    ViewRenderer m_renderer;
    QImage m_picture;
    QList<QRgb> m_colourTable;
    QTimer* m_timer;
    ViewClock m_clock = steadyClockMs;
    ViewPaintDrag m_drag;
    std::optional<CellReport> m_reported;
    bool m_rebuildWaiting = true;
    bool m_frameWaiting = true;
    SignalConnections m_connections;
};
