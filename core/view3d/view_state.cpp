/*
 * Turns key events into a motion state and advances it on each timer tick. keyDown and keyUp set
 * and clear turn, move, strafe and speed, and focusLost and deactivated stop them. movementStep
 * turns the angle and moves the 16.16 position by the elapsed time. Each move tests a box of
 * kMinDistance around the new point against the level, slides along one axis when the whole step
 * is blocked, and clamps the position it stores.
 */
#include "view3d/view_state.h"

#include "view3d/view_level.h"

void keyDown(ViewState& state, ViewKey key) {
    // Speed 0 marks a deactivated view; any key restores it to 1, and Run can then raise it to 2.
    if (state.speed == 0)
        state.speed = 1;
    switch (key) {
    case ViewKey::TurnLeft:
        state.turn = 1;
        break;
    case ViewKey::TurnRight:
        state.turn = -1;
        break;
    case ViewKey::Forward:
        state.move = 1;
        break;
    case ViewKey::Backward:
        state.move = -1;
        break;
    case ViewKey::Run:
        state.speed = 2;
        break;
    case ViewKey::Strafe:
        state.strafe = true;
        break;
    }
}

void keyUp(ViewState& state, ViewKey key) {
    switch (key) {
    case ViewKey::TurnLeft:
        // With both turn keys down the later press wins, and releasing the earlier key leaves the
        // later one's turn in force.
        if (state.turn == 1)
            state.turn = 0;
        break;
    case ViewKey::TurnRight:
        if (state.turn == -1)
            state.turn = 0;
        break;
    case ViewKey::Forward:
        if (state.move == 1)
            state.move = 0;
        break;
    case ViewKey::Backward:
        if (state.move == -1)
            state.move = 0;
        break;
    case ViewKey::Run:
        state.speed = 1;
        break;
    case ViewKey::Strafe:
        state.strafe = false;
        break;
    }
}

void focusLost(ViewState& state) {
    state.turn = 0;
    state.move = 0;
    state.strafe = false;
    state.speed = 1;
}

void deactivated(ViewState& state) {
    focusLost(state);
    state.speed = 0;
}

bool positionBlocked(const ViewLevel& level, int64_t x, int64_t y) {
    // For x = 0x1D3BE5 the box covers columns 0x1CE3E5 >> 16 = 28 to 0x1D93E5 >> 16 = 29.
    const int64_t x0 = (x - kMinDistance) >> 16, x1 = (x + kMinDistance) >> 16;
    const int64_t y0 = (y - kMinDistance) >> 16, y1 = (y + kMinDistance) >> 16;
    for (int64_t cx = x0; cx <= x1; ++cx)
        for (int64_t cy = y0; cy <= y1; ++cy) {
            if (cx < 0 || cy < 0 || cx >= kLevelSide || cy >= kLevelSide)
                return true;
            const uint8_t cell = level.cell(int(cx), int(cy));
            if (cell != 0 && !(cell & kCellDoorBit))
                return true;
        }
    return false;
}

bool movementStep(ViewState& state, const ViewLevel& level, uint32_t nowMs) {
    const uint32_t dt = nowMs - state.lastTick;
    // Short ticks leave lastTick alone, so their time adds up until a step runs. A step then
    // resets it even when nothing is held, so time spent standing still never goes into the next
    // move.
    if (dt <= 7)
        return false;
    state.lastTick = nowMs;
    if (state.turn == 0 && state.move == 0)
        return false;

    const ViewTables& tables = viewTables();
    state.angle = wrapDegrees(state.angle);
    bool changed = false;
    // Turning takes speed * dt / 8 whole degrees, so a 16 ms tick turns 2, or 4 while running;
    // with strafe on, the turn keys sidestep instead.
    if (state.turn != 0 && !state.strafe) {
        const int before = state.angle;
        // The sign goes on after the shift: shifting a negative product rounds it away from
        // zero, and turning right would be faster than turning left.
        state.angle = wrapDegrees(state.angle + state.turn * ((state.speed * int(dt)) >> 3));
        changed = state.angle != before;
    }

    // This is 512 units per ms, so a 16 ms tick covers 8192, an eighth of a cell, before speed is
    // applied; the modulo keeps distance below 2^29.
    const int64_t distance = int64_t(dt % (1u << 20)) << 9;
    const int32_t sin = tables.sin(state.angle), cos = tables.cos(state.angle);
    int64_t dx = 0, dy = 0;
    if (state.strafe && state.turn != 0) {
        // At angle 0 (east), turn = +1 gives dy = -distance, a step north, which is to the view's
        // left.
        dx -= state.turn * state.speed * fixedMul64(distance, sin);
        dy -= state.turn * state.speed * fixedMul64(distance, cos);
    }
    if (state.move != 0) {
        dx += state.move * state.speed * fixedMul64(distance, cos);
        // y grows southward, hence the subtracted sine: facing 90 lowers y.
        dy -= state.move * state.speed * fixedMul64(distance, sin);
    }
    if (dx == 0 && dy == 0)
        return changed;

    int64_t x = state.x + dx, y = state.y + dy;
    if (state.clipMoves) {
        // Blocked diagonally: slide along one axis, else stay.
        auto blocked = [&](int64_t px, int64_t py) { return positionBlocked(level, px, py); };
        if (blocked(x, y)) {
            if (!blocked(state.x + dx, state.y))
                y = state.y;
            else if (!blocked(state.x, state.y + dy))
                x = state.x;
            else
                x = state.x, y = state.y;
        }
    }
    const int32_t newX = clampPosition(x), newY = clampPosition(y);
    changed = changed || newX != state.x || newY != state.y;
    state.x = newX;
    state.y = newY;
    return changed;
}

void placeAtCell(ViewState& state, int cellX, int cellY, uint64_t nowMs) {
    // Cell 0 centres at 0x8000, which clamps up to 0x18000.
    setPosition(state, cellX * kCellUnit + kCellUnit / 2, cellY * kCellUnit + kCellUnit / 2);
    state.clicksIgnoredUntil = nowMs + 1000;
}

void setPosition(ViewState& state, int32_t x, int32_t y) {
    state.x = clampPosition(x);
    state.y = clampPosition(y);
}

void setAngle(ViewState& state, int degrees) {
    state.angle = wrapDegrees(degrees);
}
