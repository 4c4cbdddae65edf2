#pragma once
// Where the 3D view stands and how it is driven: position and angle, the keys held, the
// options of the 3DEdit page, and the movement step the timer calls.

#include "level/level_planes.h"
#include "view3d/view_tables.h"

#include <cstdint>
#include <optional>

class ViewLevel;

enum class ViewEditMode : uint8_t { Walls = 0, Objects = 1, Floors = 2, FloorCeilingTextures = 3 };

struct ViewCell {
    int x = 0;
    int y = 0;
    bool operator==(const ViewCell&) const = default;
};

struct ViewState {
    int32_t x = 0x1D3BE5; // about cell 29.2, 57.4
    int32_t y = 0x396E21;
    int angle = 0;
    int turn = 0; // +1 turning left, -1 right
    int move = 0; // +1 forward, -1 backward
    bool strafe = false;
    int speed = 1; // 2 while Shift is held; 0 after deactivation until a key is pressed
    uint32_t lastTick = 0;

    bool clipMoves = true;
    bool lockDoors = true;
    bool lockPushwalls = true;
    ViewEditMode editMode = ViewEditMode::Walls;
    FloorCeilingMode floorCeiling = FloorCeilingMode::None;
    bool showFloorSymbols = false;
    int difficulty = 4; // enemies up to this category are shown
    bool hideDirectionMarks = false;
    // The next object rebuild moves the view to the level's player start.
    bool waitingForStart = true;

    std::optional<ViewCell> hoveredWall;
    std::optional<ViewCell> hoveredFloor;
    std::optional<ViewCell> hoveredCeiling;
    // A goto-3D click in the map control must not also paint in the view.
    uint64_t clicksIgnoredUntil = 0;
};

enum class ViewKey { TurnLeft, TurnRight, Forward, Backward, Run, Strafe };

// A key released clears only what that key set.
void keyDown(ViewState& state, ViewKey key);
void keyUp(ViewState& state, ViewKey key);
// Losing the focus stops every motion and sets speed 1; deactivation stops them with speed 0.
void focusLost(ViewState& state);
void deactivated(ViewState& state);

// Whether a position touches a cell that blocks walking (walls and jambs; doors and pushwalls
// do not block). Cells outside the map block.
bool positionBlocked(const ViewLevel& level, int64_t x, int64_t y);

// One tick of the movement timer at nowMs; true when the view turned or moved and must be
// drawn again. Ticks 7 ms or less after the last step do nothing.
bool movementStep(ViewState& state, const ViewLevel& level, uint32_t nowMs);

// Goto-3D from the map control: the centre of the cell; clicks are ignored for a second.
void placeAtCell(ViewState& state, int cellX, int cellY, uint64_t nowMs);
// From the mini map or a command line: clamped to the walkable range.
void setPosition(ViewState& state, int32_t x, int32_t y);
void setAngle(ViewState& state, int degrees);
