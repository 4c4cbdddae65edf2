// Whole-level operations: Init Map, the test maps and Autofloor with its neighbour priority, its
// two passes and its counter.
#include "level/map_operations.h"

#include <gtest/gtest.h>

namespace {

using Plane = std::vector<uint16_t>;

// A plane drawn in characters: '#' wall 1, '.' empty, 'a'..'z' area 108 + (c - 'a'), rows from
// (x0, y0); every other cell keeps `rest`.
Plane drawn(std::initializer_list<const char*> rows, uint16_t rest = 0, int x0 = 0, int y0 = 0) {
    Plane plane(kLevelCells, rest);
    int y = y0;
    for (const char* row : rows) {
        for (int x = 0; row[x]; ++x) {
            const char c = row[x];
            plane[cellIndex(x0 + x, y)] = c == '#'   ? 1
                                          : c == '.' ? 0
                                                     : uint16_t(kFirstAreaCode + (c - 'a'));
        }
        ++y;
    }
    return plane;
}

} // namespace

TEST(MapOperations, InitMapIsFloorInsideARingOfWallWithoutObjects) {
    Plane walls(kLevelCells, 77), objects(kLevelCells, 23);
    initMap(walls, objects, 108, 1);
    for (int y = 0; y < kLevelSide; ++y)
        for (int x = 0; x < kLevelSide; ++x) {
            const bool border = x == 0 || y == 0 || x == 63 || y == 63;
            ASSERT_EQ(walls[cellIndex(x, y)], border ? 1 : 108) << x << "," << y;
        }
    EXPECT_EQ(objects, Plane(kLevelCells, 0));
}

TEST(MapOperations, TestMapsShowEverySymbolOnce) {
    Plane walls(kLevelCells, 5), objects(kLevelCells, 5);
    makeWallTestMap(walls, objects);
    EXPECT_EQ(walls[0], 0);
    EXPECT_EQ(walls[511], 511);
    EXPECT_EQ(walls[512], 0);
    EXPECT_EQ(walls[4095], 511);
    EXPECT_EQ(objects, Plane(kLevelCells, 0));
    makeObjectTestMap(walls, objects);
    EXPECT_EQ(walls, Plane(kLevelCells, 0));
    EXPECT_EQ(objects[1023], 511);
    EXPECT_EQ(objects[1024], 0);
}

TEST(MapOperations, ClearCellsEmptiesOnlyTheRectangleInsideTheMap) {
    Plane walls(kLevelCells, 9), objects(kLevelCells, 8);
    clearCells(walls, objects, {60, 62, 10, 10});
    for (int y = 0; y < kLevelSide; ++y)
        for (int x = 0; x < kLevelSide; ++x) {
            const bool inside = x >= 60 && y >= 62;
            ASSERT_EQ(walls[cellIndex(x, y)], inside ? 0 : 9) << x << "," << y;
            ASSERT_EQ(objects[cellIndex(x, y)], inside ? 0 : 8) << x << "," << y;
        }
}

TEST(MapOperations, NeighbourAreaPrefersAboveThenBelowThenLeftThenRight) {
    struct Case {
        const char* name;
        uint16_t above, below, left, right;
        uint16_t expected;
    } const cases[] = {
        {"all four", 120, 121, 122, 123, 120},   {"no area above", 1, 121, 122, 123, 121},
        {"left and right", 0, 0, 122, 123, 122}, {"right only", 0, 90, 0, 123, 123},
        {"no area code", 107, 144, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Plane walls(kLevelCells, 0);
        walls[cellIndex(10, 9)] = c.above;
        walls[cellIndex(10, 11)] = c.below;
        walls[cellIndex(9, 10)] = c.left;
        walls[cellIndex(11, 10)] = c.right;
        EXPECT_EQ(neighbourArea(walls, 10, 10), c.expected) << c.name;
    }
    // Past the map's edge there is nothing; the end of one row is not next to the next row.
    Plane walls(kLevelCells, 0);
    walls[cellIndex(0, 11)] = 130;
    EXPECT_EQ(neighbourArea(walls, 63, 10), 0);
}

TEST(MapOperations, AutofloorGivesEachEmptyRegionAnArea) {
    struct Case {
        const char* name;
        Plane walls;
        Plane expected;
    };
    // Two closed rooms, one holding 110 ('c'): it fills with 110; the space outside becomes
    // 108, the first region the second pass meets, and the other room 109.
    const Case rooms = {
        "two rooms, one with an area",
        drawn({"#####......", "#...#.####", "#.c.#.#..#", "#...#.####", "#####....."}, 0, 2, 2),
        drawn({"#####aaaaaa", "#ccc#a####", "#ccc#a#bb#", "#ccc#a####", "#####aaaaa"}, 108, 2, 2)};
    // A corridor between two areas takes the one the backward pass meets first: the later.
    const Case corridor = {"corridor between two areas",
                           drawn({"#######", "d.....h", "#######"}, 1, 5, 5),
                           drawn({"#######", "dhhhhhh", "#######"}, 1, 5, 5)};
    // A cell at the end of a row neither takes the area at the start of the next row nor
    // joins the empty cell there.
    Plane edgeWalls = drawn({}, 1);
    edgeWalls[cellIndex(63, 10)] = 0;
    edgeWalls[cellIndex(0, 11)] = 130;
    edgeWalls[cellIndex(63, 20)] = 0;
    edgeWalls[cellIndex(0, 21)] = 0;
    Plane edgeExpected = edgeWalls;
    edgeExpected[cellIndex(63, 10)] = 108;
    edgeExpected[cellIndex(63, 20)] = 109;
    edgeExpected[cellIndex(0, 21)] = 110;
    const Case edge = {"map edge", edgeWalls, edgeExpected};

    for (const Case& c : {rooms, corridor, edge}) {
        Plane walls = c.walls;
        autofloor(walls);
        for (size_t i = 0; i < kLevelCells; ++i)
            ASSERT_EQ(walls[i], c.expected[i]) << c.name << " at " << i % 64 << "," << i / 64;
    }
}

TEST(MapOperations, AutofloorCounterRunsTo143AndStartsAgain) {
    // 38 single empty cells walled in: 108..143 and then 108, 109.
    Plane walls(kLevelCells, 1);
    std::vector<size_t> holes;
    for (int k = 0; k < 38; ++k) {
        holes.push_back(cellIndex((k % 30) * 2 + 1, 1 + (k / 30) * 2));
        walls[holes.back()] = 0;
    }
    autofloor(walls);
    for (int k = 0; k < 38; ++k)
        EXPECT_EQ(walls[holes[size_t(k)]], k < 36 ? 108 + k : 108 + k - 36) << k;
}
