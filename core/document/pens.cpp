#include "document/pens.h"

bool applyPick(PenPair& pen, const CellReport& pick, MapEditMode mode) {
    int kind = pick.first;
    if (kind == 0)
        kind = mode == MapEditMode::Walls ? 1 : mode == MapEditMode::Objects ? 2 : 3;
    switch (kind) {
    case 1:
        pen.wall = pick.wallCode;
        return true;
    case 2:
        pen.object = pick.objectCode;
        return true;
    case 3:
        pen.floor = pick.wallCode;
        return true;
    default:
        return false;
    }
}
