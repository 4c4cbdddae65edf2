/*
 * Describes the MapEdit tool bar as plain constants and switches. The ids identify the commands,
 * kToolbarLayout lists them left to right with 0 as a separator, and the helpers map an id to its
 * tool index, its tooltip name and its key. Undo and Redo use 1 and 2, so no id may be 0 or equal
 * another one.
 */
#pragma once
// The MapEdit tool bar: command ids, names as the tooltips show them, the tool keys, and the
// order of the buttons (0 a separator).

#include <QString>

namespace mapedit {
// Every id is a case label below, so two equal ids would stop the switches compiling.
constexpr int PrevLevel = 32784, GotoLevel = 32789, NextLevel = 32783;
constexpr int Pen = 32773, SelectObject = 32774, Fill = 32771, Rectangle = 32775,
              RectangleSelection = 32841;
constexpr int EditWalls = 32779, EditObjects = 32782, EditFloors = 32781;
constexpr int Edit3rdPlane = 32904, EditTopBottom = 32895;
constexpr int Cut = 32842, Copy = 32843, Paste = 32844;
constexpr int OpenSymbolbox = 32799;
constexpr int ImportExportMap = 32894, ClearMap = 32892, Autofloor = 32896;
constexpr int Undo = 1, Redo = 2; // ours: the map history

// A 0 entry marks a separator, so no command id can be 0.
constexpr int kToolbarLayout[] = {
    PrevLevel,
    GotoLevel,
    NextLevel,
    0,
    Pen,
    SelectObject,
    Fill,
    Rectangle,
    RectangleSelection,
    0,
    EditWalls,
    EditObjects,
    EditFloors,
    0,
    Edit3rdPlane,
    EditTopBottom,
    0,
    Cut,
    Copy,
    Paste,
    0,
    OpenSymbolbox,
    0,
    ImportExportMap,
    ClearMap,
    Autofloor,
    0,
    Undo,
    Redo,
};

// The tool a tool button stands for (Pen 0 .. Rectangle Selection 4); -1 for other commands.
inline int toolOfCommand(int id) {
    // The five tools are numbered in the order they appear on the tool bar; any other id,
    // including a separator's 0, gives -1.
    switch (id) {
    case Pen:
        return 0;
    case SelectObject:
        return 1;
    case Fill:
        return 2;
    case Rectangle:
        return 3;
    case RectangleSelection:
        return 4;
    default:
        return -1;
    }
}

inline QString commandName(int id) {
    // Unknown ids give an empty string, and Undo and Redo are among them here.
    switch (id) {
    case PrevLevel:
        return "Prev Level";
    case GotoLevel:
        return "Goto Level";
    case NextLevel:
        return "Next Level";
    case Pen:
        return "Pen";
    case SelectObject:
        return "Select Object";
    case Fill:
        return "Fill";
    case Rectangle:
        return "Rectangle";
    case RectangleSelection:
        return "Rectangle Selection";
    case EditWalls:
        return "Edit Walls";
    case EditObjects:
        return "Edit Objects";
    case EditFloors:
        return "Edit Floors";
    case Edit3rdPlane:
        return "Edit 3rd Plane";
    case EditTopBottom:
        return "Edit Top/Bottom";
    case Cut:
        return "Cut";
    case Copy:
        return "Copy";
    case Paste:
        return "Paste";
    case OpenSymbolbox:
        return "Open Symbolbox";
    case ImportExportMap:
        return "Import/Export Map";
    case ClearMap:
        return "Clear Map";
    case Autofloor:
        return "Autofloor";
    default:
        return {};
    }
}

// The key of a tool, shown in its tooltip.
inline QString commandKey(int id) {
    // Only the five tools have a key; every other id gives an empty string.
    switch (id) {
    case Pen:
        return "P";
    case SelectObject:
        return "I";
    case Fill:
        return "F";
    case Rectangle:
        return "R";
    case RectangleSelection:
        return "S";
    default:
        return {};
    }
}
} // namespace mapedit
