#pragma once
// How a pick from a tile window, a symbol picker or the map sets the codes of a mouse button.

#include "app/app_messages.h"
#include "level/map_pens.h"

#include <optional>

// pick.first: 1 wall, 2 object, 3 floor, 0 by the edit mode. The edit mode the pick leaves
// (a wall pick switches to walls, ...); nothing for any other kind (the pen is unchanged).
std::optional<MapEditMode> applyPick(PenPair& pen, const CellReport& pick, MapEditMode mode);
