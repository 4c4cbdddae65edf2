#pragma once
// The codes the two mouse buttons place, and how a pick from a tile window or the map sets them.

#include "app/app_messages.h"

#include <cstdint>

struct PenPair {
    uint16_t wall = 0;
    uint16_t object = 0;
    uint16_t floor = 0;
};

enum class MapEditMode { Walls, Objects, Floors };

// pick.first: 1 wall, 2 object, 3 floor, 0 by the edit mode. False for any other kind (the pen
// is unchanged).
bool applyPick(PenPair& pen, const CellReport& pick, MapEditMode mode);
