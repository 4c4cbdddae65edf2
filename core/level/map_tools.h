#pragma once
// The drawing tools of the map control, without any window: Pen, Pick, Fill, Rectangle,
// Rectangle Selection, the floating paste and Goto 3D. They read the planes of the current level
// and put every change through a MapEditSink (the document turns the writes into undoable
// steps); an observer hears what to redraw and what to report. Input arrives as cells, already
// converted from pixels by the control.

#include "app/app_messages.h"
#include "level/level_planes.h"
#include "level/map_pens.h"
#include "level/map_render.h"
#include "level/tile_vocabulary.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

class Prompter;

enum class PenMode : uint8_t { Pen = 0, Pick, Fill, Rectangle, RectSelect, PasteFloat, Goto3D };
constexpr int kPenModeCount = 7;

enum class MapLayer { Walls, Objects };
enum class MouseButton { Left, Right };

// After a Goto 3D click, clicks and pen lines are ignored this long.
constexpr uint64_t kGoto3DGuardMs = 1000;

// Where the tools' writes go. One gesture (a stroke, a fill, a rectangle, a paste) is one step.
class MapEditSink {
public:
    virtual ~MapEditSink() = default;
    // A gesture starts; its writes form one step with this name ("Pen", "Fill", ...).
    virtual void beginStep(const std::string& name) = 0;
    // The cell of the layer's plane holds the word from now on.
    virtual void write(MapLayer layer, int x, int y, uint16_t word) = 0;
    // The writes so far are done (called after each input event of a gesture).
    virtual void flush() = 0;
    // The gesture ended: later writes make a new step.
    virtual void endStep() = 0;
};

class MapToolObserver {
public:
    virtual ~MapToolObserver() = default;
    // A cell of either plane changed.
    virtual void cellChanged(int x, int y) {}
    // The mouse went to another cell, or the codes under it changed.
    virtual void hover(const CellReport& report) {}
    // The Pick tool read a cell: report.first is 0 (picked on the map).
    virtual void picked(const CellReport& report, bool leftButton) {}
    virtual void gotoIn3D(int x, int y) {}
    // The rectangle preview, the selection or the floating paste moved.
    virtual void overlayChanged() {}
    // The tools changed their mode themselves (a paste ends in Rectangle Selection).
    virtual void penModeChanged(PenMode mode) {}
    // A player start was drawn: the 3D view moves there at its next rebuild.
    virtual void playerStartPlaced() {}
};

// A rectangle of cells, half-open: x .. x + width - 1.
struct CellRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int cx, int cy) const {
        return cx >= x && cy >= y && cx < x + width && cy < y + height;
    }
    bool operator==(const CellRect&) const = default;
};

// The Rectangle Selection as the user drags it: on each axis the stored end lies one past the
// mouse cell when the drag goes right or down (the start cell is included), and at the mouse
// cell when it goes left or up (the start cell is not).
class MapSelection {
public:
    void start(MapCell cell);
    void extendTo(MapCell cell);
    void clear() { *this = MapSelection(); }
    // Non-empty on both axes.
    bool nonEmpty() const { return m_x1 != m_x2 && m_y1 != m_y2; }
    CellRect rect() const;

private:
    uint16_t m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    bool m_xForward = false, m_yForward = false;
};

struct RectangleDrag {
    bool active = false;
    MapCell start, current;
    bool objects = false;
    uint16_t code = 0;
    // Inclusive corners inside the map.
    MapCell topLeft() const;
    MapCell bottomRight() const;
};

// The cells of a pen line from one cell to another: along the longer axis one cell at a time,
// the other coordinate at i * shorter / longer (truncated) from the start; the end cell last.
template <class Visit> void forEachLineCell(MapCell from, MapCell to, Visit visit) {
    const int dx = to.x - from.x, dy = to.y - from.y;
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int longer = adx > ady ? adx : ady;
    for (int i = 0; i < longer; ++i) {
        if (adx >= ady)
            visit(MapCell{from.x + (dx < 0 ? -i : i), from.y + i * dy / longer});
        else
            visit(MapCell{from.x + i * dx / longer, from.y + (dy < 0 ? -i : i)});
    }
    visit(to);
}

class LevelMapTools {
public:
    explicit LevelMapTools(const TileVocabulary& vocabulary) : m_vocabulary(&vocabulary) {}

    void setSink(MapEditSink* sink) { m_sink = sink; }
    void setObserver(MapToolObserver* observer) { m_observer = observer; }

    // The planes of the current level (the walls plane is plane 0 or plane 2). A gesture under
    // way ends.
    void setPlanes(std::span<const uint16_t> walls, std::span<const uint16_t> objects);
    MapPlanes planes() const { return {m_walls, m_objects}; }

    PenMode penMode() const { return m_mode; }
    // Leaves paste mode (dropping the block) and ends any gesture first. PasteFloat is entered
    // only with a block (enterPasteMode).
    void setPenMode(PenMode mode);
    // A mode number from outside; one that does not exist gets "Error 23:PenMode does not
    // exist!" and changes nothing.
    bool setPenMode(int mode, Prompter& prompter);

    EditPlane editPlane() const { return m_editPlane; }
    void setEditPlane(EditPlane plane);
    SplitMode split() const { return m_split; }
    void setSplit(SplitMode split);
    void setPens(ToolPen left, ToolPen right) {
        m_left = left;
        m_right = right;
    }
    const ToolPen& pen(MouseButton button) const {
        return button == MouseButton::Left ? m_left : m_right;
    }

    // Mouse input in cells; a press outside the map is nothing. nowMs: a millisecond clock for
    // the Goto 3D guard. `cell` of a move may lie outside the map (a drag past the edge).
    void press(MouseButton button, std::optional<MapCell> cell, uint64_t nowMs);
    void move(MapCell cell, uint64_t nowMs);
    void release(MouseButton button);
    // Cancels a Rectangle drag (nothing written), ends a stroke, drops a floating paste.
    void escape();
    // Ends whatever gesture is under way, keeping what was written; a Rectangle drag is
    // cancelled.
    void endGesture();
    bool buttonHeld() const { return m_leftHeld || m_rightHeld; }

    const RectangleDrag& rectangleDrag() const { return m_rect; }
    const MapSelection& selection() const { return m_selection; }
    void clearSelection();

    // Floating paste of a block (cropped to 64 x 64); false for an empty or malformed block.
    bool enterPasteMode(MapBlock block);
    bool pasting() const { return m_mode == PenMode::PasteFloat; }
    const MapBlock& pasteBlock() const { return m_paste; }
    // The cell under the float's top-left corner, once the mouse has been over the control.
    std::optional<MapCell> pasteFloatCell() const { return m_pasteCell; }

    // The values of a cell as the reports carry them (the wall in the split mode's reading).
    CellReport cellReport(int x, int y) const;
    const CellReport& lastReport() const { return m_report; }

private:
    bool guarded(uint64_t nowMs) const;
    void writeWithPen(MapCell cell, const ToolPen& pen);
    void write(MapLayer layer, int x, int y, uint16_t word);
    void report(MapCell cell);
    void fill(MapCell start, const ToolPen& pen);
    void commitRectangle();
    void placePaste(MapCell at);
    void leavePasteMode();
    void beginStep(const char* name);
    void flush();
    void endStep();
    void overlayChanged();

    const TileVocabulary* m_vocabulary;
    MapEditSink* m_sink = nullptr;
    MapToolObserver* m_observer = nullptr;
    std::span<const uint16_t> m_walls, m_objects;

    PenMode m_mode = PenMode::Pen;
    EditPlane m_editPlane = EditPlane::Walls;
    SplitMode m_split = SplitMode::Whole;
    ToolPen m_left, m_right;
    bool m_leftHeld = false, m_rightHeld = false;
    bool m_stepOpen = false;
    std::optional<MapCell> m_reportedCell;
    CellReport m_report;
    RectangleDrag m_rect;
    MapSelection m_selection;
    MapBlock m_paste;
    std::optional<MapCell> m_pasteCell;
    std::optional<uint64_t> m_goto3DTime;
};
