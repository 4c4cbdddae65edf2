#pragma once
// The MapEdit page's operations on a whole level: Clear Map, Init Map, the two test maps,
// emptying a block of cells (Cut, Delete) and Autofloor. Each works in place on a walls plane
// (plane 0, or plane 2 while the third plane is edited) and the objects plane, 4096 codes each;
// the document turns the difference into one undoable step.

#include "level/level_planes.h"
#include "level/map_tools.h"

#include <cstdint>
#include <span>

// The area codes Autofloor gives rooms.
constexpr uint16_t kFirstAreaCode = 108;
constexpr uint16_t kLastAreaCode = 143;
// The test maps show each of the 512 wall or object symbols once.
constexpr uint16_t kTestMapSymbols = 512;

// Every cell of both planes 0.
void clearMap(std::span<uint16_t> walls, std::span<uint16_t> objects);
// Every walls cell the floor code, the border ring (rows 0 and 63, columns 0 and 63) the wall
// code, no objects.
void initMap(std::span<uint16_t> walls, std::span<uint16_t> objects, uint16_t floorCode,
             uint16_t wallCode);
// Walls cell i = i mod 512, no objects.
void makeWallTestMap(std::span<uint16_t> walls, std::span<uint16_t> objects);
// No walls, object i = i mod 512.
void makeObjectTestMap(std::span<uint16_t> walls, std::span<uint16_t> objects);
// Both planes 0 in the cells of the rectangle (clipped to the map).
void clearCells(std::span<uint16_t> walls, std::span<uint16_t> objects, const CellRect& cells);

// The area code next to a cell: of the four neighbours inside the map whose code is an area
// code (108..143), the one above wins over the one below, then left, then right. 0 for none.
uint16_t neighbourArea(std::span<const uint16_t> walls, int x, int y);

// Gives every empty (0) cell an area code, walls untouched. First, from the last cell back to
// the first, every empty region next to an area takes that area's code; then, from the first
// cell on, each empty region left takes the next code of a counter running 108..143 and round
// again (or its neighbour's area, if it has one). The space outside the outer walls is a region
// like any other. Regions are four-connected and never reach across the map's edge.
void autofloor(std::span<uint16_t> walls);
