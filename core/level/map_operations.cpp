/*
 * Level-wide edits that work in place on a walls span and an objects span owned by the caller.
 * Functions that walk the map by coordinates (initMap, neighbourArea, autofloor) first check that
 * the walls span holds a whole level and otherwise do nothing or return 0. clearMap and the test
 * maps work on whatever length the spans have, and clearCells checks each index. autofloor
 * combines neighbourArea with fillEmptyRegion and hands one reusable stack to every region it
 * floods.
 */
#include "level/map_operations.h"

#include <algorithm>
#include <vector>

namespace {

// Longer spans pass this check; the coordinate walkers only ever touch the first kLevelCells
// codes.
bool complete(std::span<const uint16_t> plane) {
    return plane.size() >= kLevelCells;
}

bool isArea(uint16_t code) {
    return code >= kFirstAreaCode && code <= kLastAreaCode;
}

// The empty region around start takes the code (a four-neighbour flood fill).
void fillEmptyRegion(std::span<uint16_t> walls, int start, uint16_t code, std::vector<int>& stack) {
    // The stack belongs to the caller and is cleared here so that one allocation serves every
    // region. A cell gets the code when it is pushed, and that marking is what keeps it from being
    // pushed twice, so code must be nonzero.
    stack.clear();
    walls[size_t(start)] = code;
    stack.push_back(start);
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        // Cell index to coordinates: for example, index 130 on a 64-wide map is x 2, y 2.
        const int x = at % kLevelSide, y = at / kLevelSide;
        auto visit = [&](bool inside, int next) {
            if (inside && walls[size_t(next)] == 0) {
                walls[size_t(next)] = code;
                stack.push_back(next);
            }
        };
        // The inside flag stops a step right from x 63 wrapping to x 0 of the next row, since at +
        // 1 would be that cell.
        visit(x < kLevelSide - 1, at + 1);
        visit(x > 0, at - 1);
        visit(y < kLevelSide - 1, at + kLevelSide);
        visit(y > 0, at - kLevelSide);
    }
}

} // namespace

void clearMap(std::span<uint16_t> walls, std::span<uint16_t> objects) {
    std::fill(walls.begin(), walls.end(), uint16_t(0));
    std::fill(objects.begin(), objects.end(), uint16_t(0));
}

void initMap(std::span<uint16_t> walls, std::span<uint16_t> objects, uint16_t floorCode,
             uint16_t wallCode) {
    // Objects are cleared even when the walls span is too short for the border to be drawn.
    std::fill(objects.begin(), objects.end(), uint16_t(0));
    if (!complete(walls))
        return;
    for (int y = 0; y < kLevelSide; ++y)
        for (int x = 0; x < kLevelSide; ++x) {
            const bool border = x == 0 || y == 0 || x == kLevelSide - 1 || y == kLevelSide - 1;
            walls[cellIndex(x, y)] = border ? wallCode : floorCode;
        }
}

void makeWallTestMap(std::span<uint16_t> walls, std::span<uint16_t> objects) {
    // Codes repeat every 512 cells; for example, cell 513 gets code 1.
    for (size_t i = 0; i < walls.size(); ++i)
        walls[i] = uint16_t(i % kTestMapSymbols);
    std::fill(objects.begin(), objects.end(), uint16_t(0));
}

void makeObjectTestMap(std::span<uint16_t> walls, std::span<uint16_t> objects) {
    std::fill(walls.begin(), walls.end(), uint16_t(0));
    for (size_t i = 0; i < objects.size(); ++i)
        objects[i] = uint16_t(i % kTestMapSymbols);
}

void clearCells(std::span<uint16_t> walls, std::span<uint16_t> objects, const CellRect& cells) {
    // The rectangle is clipped to the map. For example, x -2 with width 5 clears columns 0 to 2
    // only.
    const int x0 = std::max(cells.x, 0), y0 = std::max(cells.y, 0);
    const int x1 = std::min(cells.x + cells.width, kLevelSide);
    const int y1 = std::min(cells.y + cells.height, kLevelSide);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t at = cellIndex(x, y);
            // Each index is checked separately, so a shorter plane is cleared only as far as it
            // reaches.
            if (at < walls.size())
                walls[at] = 0;
            if (at < objects.size())
                objects[at] = 0;
        }
}

uint16_t neighbourArea(std::span<const uint16_t> walls, int x, int y) {
    if (!complete(walls))
        return 0;
    // A neighbour beyond the map's edge reads as 0, which is never an area code.
    const uint16_t above = y > 0 ? walls[cellIndex(x, y - 1)] : 0;
    const uint16_t below = y < kLevelSide - 1 ? walls[cellIndex(x, y + 1)] : 0;
    const uint16_t left = x > 0 ? walls[cellIndex(x - 1, y)] : 0;
    const uint16_t right = x < kLevelSide - 1 ? walls[cellIndex(x + 1, y)] : 0;
    // The first area code in the order above, below, left, right wins, whatever the others hold.
    for (uint16_t code : {above, below, left, right})
        if (isArea(code))
            return code;
    return 0;
}

void autofloor(std::span<uint16_t> walls) {
    if (!complete(walls))
        return;
    std::vector<int> stack;
    stack.reserve(kLevelCells);
    // First pass, from the last cell back: only empty regions touching an existing area are
    // filled. Each flood fills its whole region, so its later cells are nonzero and get skipped.
    for (int i = int(kLevelCells) - 1; i >= 0; --i) {
        if (walls[size_t(i)] != 0)
            continue;
        if (const uint16_t area = neighbourArea(walls, i % kLevelSide, i / kLevelSide))
            fillEmptyRegion(walls, i, area, stack);
    }
    // Second pass: every region still empty gets a code. The counter moves to the code after the
    // one just used and wraps, so after 143 the next region gets 108. Wall cells are nonzero and
    // never touched.
    uint16_t counter = kFirstAreaCode;
    for (int i = 0; i < int(kLevelCells); ++i) {
        if (walls[size_t(i)] != 0)
            continue;
        uint16_t area = neighbourArea(walls, i % kLevelSide, i / kLevelSide);
        if (area == 0)
            area = counter;
        fillEmptyRegion(walls, i, area, stack);
        counter = area == kLastAreaCode ? kFirstAreaCode : uint16_t(area + 1);
    }
}
