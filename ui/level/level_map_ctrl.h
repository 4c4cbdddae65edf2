#pragma once
// The 2D editor of one level: the 64 x 64 cells of the current map as 7 x 7 symbols (513 x 513
// with the grid, 450 x 450 without), at 1 x, 2 x or 3 x, drawn with the two mouse buttons. The
// tools are core's LevelMapTools; every write becomes a step of the document's map history.
// The control redraws only the cells that change; hovering costs no repaint at all.

#include "common/signal.h"
#include "document/map_tool_edits.h"
#include "level/map_render.h"
#include "level/map_tools.h"

#include <QImage>
#include <QWidget>

class Document;

class CLevelMapCtrl : public QWidget, private MapToolObserver {
    Q_OBJECT
public:
    explicit CLevelMapCtrl(Document& document, QWidget* parent = nullptr);
    ~CLevelMapCtrl() override;

    void setGrid(bool grid);
    bool grid() const { return m_options.grid; }
    void setShowFloors(bool show);
    bool showFloors() const { return m_options.showFloors; }
    // Choosing to edit objects while they are hidden shows them again.
    void setShowObjects(bool show);
    bool showObjects() const { return m_options.showObjects; }
    // Filters 0..4: statics (category 0), levels 1, 3 and 4, bosses.
    void setCategoryShown(int filter, bool shown);
    bool categoryShown(int filter) const { return m_options.categories.shown[size_t(filter)]; }
    void setSplit(SplitMode split);
    SplitMode split() const { return m_options.split; }
    // Plane 2 becomes the walls plane the tools draw on.
    void setThirdPlaneEditing(bool editing);
    bool thirdPlaneEditing() const { return m_options.thirdPlaneEditing; }

    static constexpr int kMaxZoom = 3;
    int zoom() const { return m_zoom; }
    // The cell under `anchor` (a point of this control) stays under it on screen (the owner's
    // scroll area keeps it there on zoomChanged).
    void setZoom(int zoom, QPoint anchor);
    void setZoom(int zoom) { setZoom(zoom, rect().center()); }

    LevelMapTools& tools() { return m_tools; }
    PenMode penMode() const { return m_tools.penMode(); }
    void setPenMode(PenMode mode);
    // A mode number that does not exist gets "Error 23:PenMode does not exist!".
    void setPenMode(int mode);
    // Cancels a Rectangle drag, ends a stroke, drops a floating paste.
    void escape();
    bool selectionNonEmpty() const { return m_tools.selection().nonEmpty(); }
    CellRect selection() const { return m_tools.selection().rect(); }
    // The floating paste of a block; a click places it.
    bool enterPasteMode(MapBlock block);

    void redrawAll();
    void redrawCell(int x, int y);
    // The planes shown: the current map's, or the built-in level while no maps are loaded.
    MapPlanes planes() const { return m_tools.planes(); }
    // The picture as shown at 1 x, overlays aside; brought up to date first.
    const Rgb555Image& image();
    // How often the whole picture was drawn.
    int fullRenders() const { return m_fullRenders; }

signals:
    // The tools changed their mode themselves (a paste ends in Rectangle Selection, Escape).
    void toolChanged(PenMode mode);
    // A Goto 3D click went out: the owner brings back the tool of its checked button.
    void wentTo3D(int x, int y);
    // imagePoint (in picture pixels) was at viewportPoint of the parent before the zoom.
    void zoomChanged(int zoom, QPointF imagePoint, QPoint viewportPoint);
    void selectionChanged();
    void showObjectsChanged(bool shown);
    // A player start was drawn: the 3D view moves there when it next rebuilds its objects.
    void playerStartDrawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void cellChanged(int x, int y) override;
    void hover(const CellReport& report) override;
    void picked(const CellReport& report, bool leftButton) override;
    void gotoIn3D(int x, int y) override;
    void overlayChanged() override;
    void penModeChanged(PenMode mode) override;
    void playerStartPlaced() override;

    void takePlanes();
    void takePens();
    MapRenderContext context() const;
    bool acceptsInput() const;
    QPoint imagePoint(QPointF widgetPoint) const;
    QRect widgetRect(int x, int y, int width, int height) const;
    void drawPreview();
    void buildPasteImage();
    void resizeToImage();
    template <class Input> void runTools(Input input);

    Document& m_doc;
    LevelMapTools m_tools;
    MapToolEdits m_edits;
    MapDrawOptions m_options;
    Rgb555Image m_image;
    bool m_redrawAll = true;
    int m_fullRenders = 0;
    int m_zoom = 1;
    int m_selfEdits = 0;
    // The rectangle preview drawn into the picture, to be erased.
    bool m_previewShown = false;
    MapCell m_previewFrom, m_previewTo;
    QImage m_pasteImage;
    bool m_hadSelection = false;
    SignalConnections m_connections;
};
