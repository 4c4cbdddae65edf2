#pragma once
// The codes on the two mouse buttons of the map editor. Each button remembers a wall, an object
// and a floor code; "Edit Walls" and "Edit Floors" choose which of wall and floor the map
// control draws, so picking a floor never loses the wall and the other way round.

#include <cstdint>

struct PenPair {
    uint16_t wall = 0;
    uint16_t object = 0;
    uint16_t floor = 0;
};

enum class MapEditMode { Walls, Objects, Floors };

// Which plane the map control's tools write: the walls plane (plane 0, or plane 2 while it is
// edited) or the objects plane.
enum class EditPlane { Objects = 0, Walls = 1 };

inline EditPlane editPlaneFor(MapEditMode mode) {
    return mode == MapEditMode::Objects ? EditPlane::Objects : EditPlane::Walls;
}

// What one button draws: the wall word and the object code.
struct ToolPen {
    uint16_t wall = 0;
    uint16_t object = 0;
    bool operator==(const ToolPen&) const = default;
};

// The pen the map control draws with for a button: the floor code stands in for the wall code
// while floors are edited.
inline ToolPen toolPenFor(const PenPair& pen, MapEditMode mode) {
    return {mode == MapEditMode::Floors ? pen.floor : pen.wall, pen.object};
}
