/*
 * Sets one code of a button's pen from a pick, by the pick's kind or, for kind 0, by the edit
 * mode.
 */
#include "document/pens.h"

std::optional<MapEditMode> applyPick(PenPair& pen, const CellReport& pick, MapEditMode mode) {
    int kind = pick.first;
    if (kind == 0)
        kind = mode == MapEditMode::Walls ? 1 : mode == MapEditMode::Objects ? 2 : 3;
    switch (kind) {
    case 1:
        pen.wall = pick.wallCode;
        return MapEditMode::Walls;
    case 2:
        pen.object = pick.objectCode;
        return MapEditMode::Objects;
    case 3:
        // Floor picks read wallCode too.
        pen.floor = pick.wallCode;
        return MapEditMode::Floors;
    default:
        return std::nullopt;
    }
}
