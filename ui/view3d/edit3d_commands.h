/*
 * Defines the integer ids of the 3DEdit tool-bar commands and of the page's check boxes and
 * buttons. kToolbarLayout gives the order of the bar, with 0 for a separator, which the page's
 * buildToolBar follows. commandTooltip gives each command's tooltip text. The three edit-mode ids
 * get their tooltips from mapedit::commandName.
 */
#pragma once
// The 3DEdit tool bar and controls: command and control ids, tooltips, and the order of the
// buttons (0 a separator).

#include "level/map_edit_commands.h"

#include <QString>

namespace edit3d {
// The page takes these three from the map navigation control (levelButton) and does not create
// actions for them.
constexpr int PrevLevel = 32784, GotoLevel = 32789, NextLevel = 32783;
// The edit modes are the MapEdit page's commands.
constexpr int Difficulty1 = 32900, Difficulty3 = 32902, Difficulty4 = 32903;
// EditFloorCeiling has no MapEdit counterpart, so it gets its own tooltip and icon.
constexpr int EditWalls = 32779, EditObjects = 32782, EditFloors = 32781, EditFloorCeiling = 32923;
constexpr int NoFloorCeiling = 32924, FloorCeilingColours = 32925, SingleTextures = 32926,
              PlaneTextures = 32927;
constexpr int ShowFloorSymbols = 32928;

// Check boxes and buttons of the page.
constexpr int ClipMoves = 1123, LockDoors = 1131, LockPushwalls = 1132, HideDirectionMarks = 1170;
constexpr int SelectTexture = 1252, SelectObject = 1167, SelectFloorCeiling = 1247;

// A 0 separates the groups. The page turns the difficulty, edit-mode and floor/ceiling groups into
// exclusive action groups, and the floor-symbol toggle stays on its own.
constexpr int kToolbarLayout[] = {
    PrevLevel,
    GotoLevel,
    NextLevel,
    0,
    Difficulty1,
    Difficulty3,
    Difficulty4,
    0,
    EditWalls,
    EditObjects,
    EditFloors,
    EditFloorCeiling,
    0,
    NoFloorCeiling,
    FloorCeilingColours,
    SingleTextures,
    PlaneTextures,
    0,
    ShowFloorSymbols,
};

// Any id without a case here, such as the level buttons or the page's check boxes, gets an empty
// string.
inline QString commandTooltip(int id) {
    switch (id) {
    case Difficulty1:
        return "Show enemies of difficulty 1";
    case Difficulty3:
        return "Show enemies of difficulty 1 to 3";
    case Difficulty4:
        return "Show enemies of every difficulty";
    case EditWalls:
    case EditObjects:
    case EditFloors:
        return mapedit::commandName(id);
    case EditFloorCeiling:
        return "Edit floor/ceiling textures";
    case NoFloorCeiling:
        return "No floor and ceiling";
    case FloorCeilingColours:
        return "Floor (low byte) and ceiling (high byte) colors saved in mapsegs[0][0]";
    case SingleTextures:
        return "Single floor (low) and ceiling (high) textures saved in mapsegs[0][0]";
    case PlaneTextures:
        return "Multiple floor (low) and ceiling (high) textures saved in third plane";
    case ShowFloorSymbols:
        return "Show floor symbols";
    default:
        return {};
    }
}
} // namespace edit3d
