#pragma once
// What lies under the mouse in the 3D view: the wall slice of a column, or the floor or ceiling
// cell found by inverting the projection; and the hover highlight that follows it.

#include "app/app_messages.h"
#include "view3d/view_level.h"
#include "view3d/view_renderer.h"
#include "view3d/view_state.h"

enum class ViewTarget { None, Wall, Floor, Ceiling };

struct ViewHit {
    ViewTarget target = ViewTarget::None;
    ViewCell cell;
    bool operator==(const ViewHit&) const = default;
};

// The thing at screen (column, row) of the last frame the renderer drew from `view`.
ViewHit hitTest(const ViewRenderer& renderer, const ViewState& view, int column, int row);

// Sets the highlighted wall, floor or ceiling cell for a hit: a floor cell in every edit mode
// but floor/ceiling textures without plane textures, a ceiling cell only in that mode with
// them. True when the highlight changed and the view must be drawn again.
bool updateHover(ViewState& view, const ViewHit& hit);
bool clearHover(ViewState& view);

// The hover report of a cell: {x, y, object, wall}.
CellReport cellReport(const ViewPlanes& planes, ViewCell cell);
