#pragma once
// The MapEdit page's edits of a whole level (Clear Map, Init Map, the test maps, Autofloor) and
// of a block of cells (Cut, Delete), each one step of the map history named after it. They
// work on the map control's walls plane (plane 0, or plane 2 while the third plane is edited)
// and on the objects plane, and keep only the cells they changed.

#include "level/map_tools.h"

#include <string>

class Document;

// Which planes of which map the page's operations edit.
struct LevelTarget {
    int map = 0;
    int wallsPlane = 0; // 0, or 2 while the third plane is edited
};

// "Clear Map": asks "Do you really want to clear this map?" (OK, Cancel); on OK both planes 0.
// False when cancelled or nothing changed (then no step is made).
bool clearLevel(Document& document, LevelTarget target);
// "Init Map": asks "Do you really want to initialize your map? This erases your map!"; on OK
// the walls plane is the left button's floor code inside a ring of its wall code, no objects.
bool initLevel(Document& document, LevelTarget target);
// "Make Wall TestMap" and "Make Object TestMap", without a question.
bool makeWallTestLevel(Document& document, LevelTarget target);
bool makeObjectTestLevel(Document& document, LevelTarget target);
// "Autofloor": area codes in the empty cells of the walls plane.
bool autofloorLevel(Document& document, LevelTarget target);
// Both planes 0 in the cells (the selection); the step is named `name` ("Cut", "Delete").
bool emptyCells(Document& document, LevelTarget target, const CellRect& cells,
                const std::string& name);
