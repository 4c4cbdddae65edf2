#pragma once
// The level settings the MapEdit page changes, each an undoable step of the map history: the
// level name, the third plane of the whole set, the feature flags at cell (63, 0) and the
// floor/ceiling word at cell (0, 0).

#include "level/level_planes.h"

#include <cstdint>
#include <string>

class Document;

// The name of map `map`, cut at 16 characters. Typing into the name field merges into one step
// per map until another edit comes between. False when nothing changed.
bool renameMap(Document& document, int map, const std::string& name);

// Switching the third plane on gives every map a zero-filled plane 2; switching it off asks
// "Do you want really do that? You will lose all your data in the 3rd plane!" first (Cancel:
// nothing changes, false) and undo brings every plane 2 back. The current map is selected again
// so that every view takes the planes.
bool setThirdPlane(Document& document, bool enabled);

// One of the four flags of map `map`; every other bit of the word stays.
bool setFeatureFlagOf(Document& document, int map, FeatureFlag flag, bool on);

// The floor (low) or ceiling (high) byte of cell (0, 0) of map `map`; mergeId >= 0 lets a drag
// over the colour chart be one step.
bool setFloorCeilingByte(Document& document, int map, bool ceiling, uint8_t value,
                         int mergeId = -1);
