#pragma once
// The 3D view on the editor's document: what it draws of the current map, and the clicks that
// edit it, each a step of the same map history as the 2D editor's edits.

#include "document/document.h"
#include "undo/undo_command.h"
#include "view3d/view_hit.h"
#include "view3d/view_renderer.h"

#include <memory>
#include <optional>

// The planes of the current map (empty while no maps are loaded).
ViewPlanes viewPlanes(const Document& doc);
// The current map with the loaded walls and sprites and the map symbols.
ViewScene viewScene(const Document& doc, const SymbolColours* symbolColours);

enum class ViewButton { Left, Right, Middle };

// Left and right use their pens, the middle button the rubber {0, 0}.
PenPair viewPen(const Document& doc, ViewButton button);

// Pieces of one drag share this id and merge into one step until the history closes the merge
// (on button release).
constexpr int kViewPaintMergeId = 0x3D;

// The edit a click with `pen` on `hit` makes in the view's edit mode, not yet applied; nothing
// when it would change nothing:
// - walls: the cell's wall code (a wall clicked or a floor cell); with lock doors a door stays;
//   without lock pushwalls a pushwall marker under the cell goes with the old wall;
// - objects: the object code of a floor cell clicked;
// - floors: nothing;
// - floor/ceiling textures: the low (floor) or high (ceiling) byte of the cell's plane-2 word
//   with plane textures, of the floor/ceiling word at cell (0, 0) with colours or single
//   textures, set to the low byte of the pen's wall code.
std::unique_ptr<UndoCommand> makeViewEdit(Document& doc, const ViewState& view, const ViewHit& hit,
                                          const PenPair& pen, int mergeId = kViewPaintMergeId);

// While buttons are held over the view: which pen paints (left before right before middle) and
// when it paints again (the pointer more than 5 pixels away from where it last painted, or,
// with plane textures, another cell under it).
class ViewPaintDrag {
public:
    static std::optional<ViewButton> painting(bool left, bool right, bool middle);
    // Remembers where a press or a repeat painted.
    void painted(int x, int y, const ViewHit& hit);
    bool paintsAgain(int x, int y, const ViewHit& hit, bool planeTextures) const;

private:
    int m_x = 0, m_y = 0;
    ViewHit m_hit;
};

// A press or a drag step of a button: the edit pushed onto the map history. Nothing while no
// maps are loaded or within a second of a goto-3D. True when the maps changed.
bool applyViewPen(Document& doc, const ViewState& view, const ViewHit& hit, ViewButton button,
                  uint64_t nowMs);
