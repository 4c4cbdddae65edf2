// The map clipboard block: what a copy of the half-open selection puts into the 24580 bytes, and
// which clipboard data a paste refuses.
#include "level/map_clip.h"

#include <gtest/gtest.h>

namespace {

// Little-endian, low byte first: the bytes 3, 0 read as 3.
uint16_t wordAt(const Bytes& bytes, size_t offset) {
    return uint16_t(bytes[offset] | (bytes[offset + 1] << 8));
}

// A 4-byte width/height header comes first, and each plane is 8192 bytes after it: 4 + 8192 =
// 8196, 8196 + 8192 = 16388, and 16388 + 8192 = 24580.
constexpr size_t kWalls = 4, kObjects = 8196, kThird = 16388;

// Every cell different: wall 1000 + i, object 5000 + i.
struct NumberedLevel {
    // The values 1000..5095 and 5000..9095 fit in uint16_t, and within each plane they are all
    // different, so any misplaced cell shows up.
    std::vector<uint16_t> walls = std::vector<uint16_t>(kLevelCells);
    std::vector<uint16_t> objects = std::vector<uint16_t>(kLevelCells);
    NumberedLevel() {
        for (size_t i = 0; i < kLevelCells; ++i) {
            walls[i] = uint16_t(1000 + i);
            objects[i] = uint16_t(5000 + i);
        }
    }
    MapPlanes planes() const { return {walls, objects}; }
};

// Only the header is set, as little-endian words: 65535 becomes FF FF. All plane bytes are zero
// and the size is correct, so the header alone decides whether the data is accepted.
Bytes clipWithSize(uint16_t width, uint16_t height) {
    Bytes bytes(kMapClipBytes, 0);
    bytes[0] = uint8_t(width & 0xFF);
    bytes[1] = uint8_t(width >> 8);
    bytes[2] = uint8_t(height & 0xFF);
    bytes[3] = uint8_t(height >> 8);
    return bytes;
}

} // namespace

TEST(MapClip, CopyOfThreeByTwoCellsIsItsRowsInTheFirstSixEntries) {
    const NumberedLevel level;
    MapSelection selection;
    selection.start({10, 20});
    selection.extendTo({12, 21}); // forward: columns 10..12, rows 20..21
    const Bytes clip = encodeMapClip(copyMapBlock(level.planes(), selection.rect()));

    ASSERT_EQ(clip.size(), 24580u);
    EXPECT_EQ(wordAt(clip, 0), 3);
    EXPECT_EQ(wordAt(clip, 2), 2);
    const int cells[6][2] = {{10, 20}, {11, 20}, {12, 20}, {10, 21}, {11, 21}, {12, 21}};
    for (size_t i = 0; i < 6; ++i) {
        // The entries run along a row first, so entry 3 is (10, 21), the start of the second row.
        const size_t at = cellIndex(cells[i][0], cells[i][1]);
        EXPECT_EQ(wordAt(clip, kWalls + 2 * i), level.walls[at]) << i;
        EXPECT_EQ(wordAt(clip, kObjects + 2 * i), level.objects[at]) << i;
    }
    // Beyond the six cells, and the whole third plane, the writer leaves zeros.
    for (size_t i = 6; i < kMapClipEntries; ++i) {
        ASSERT_EQ(wordAt(clip, kWalls + 2 * i), 0) << i;
        ASSERT_EQ(wordAt(clip, kObjects + 2 * i), 0) << i;
    }
    for (size_t i = 0; i < kMapClipEntries; ++i)
        ASSERT_EQ(wordAt(clip, kThird + 2 * i), 0) << i;
}

TEST(MapClip, ABackwardDragLeavesTheStartCellOutOfTheCopy) {
    const NumberedLevel level;
    MapSelection selection;
    selection.start({10, 10});
    // The drag runs from (10, 10) back to (5, 5). The rect covers columns and rows 5..9, which
    // leaves the start cell at 10 outside it.
    selection.extendTo({5, 5});
    const MapBlock block = copyMapBlock(level.planes(), selection.rect());
    ASSERT_EQ(block.width, 5);
    ASSERT_EQ(block.height, 5);
    EXPECT_EQ(block.wall(0, 0), level.walls[cellIndex(5, 5)]);
    EXPECT_EQ(block.wall(4, 4), level.walls[cellIndex(9, 9)]);
    // A default CellRect copies to an empty block.
    EXPECT_TRUE(copyMapBlock(level.planes(), CellRect{}).walls.empty());
}

TEST(MapClip, BlocksThatCanBePastedComeBackWhole) {
    const NumberedLevel level;
    // The cases are a single corner cell, the largest square that can be pasted (63×63), and a
    // rectangle 63 wide and 2 high.
    for (CellRect cells : {CellRect{63, 63, 1, 1}, CellRect{0, 0, 63, 63}, CellRect{1, 0, 63, 2}}) {
        const MapBlock block = copyMapBlock(level.planes(), cells);
        const std::optional<MapBlock> back = decodeMapClip(encodeMapClip(block));
        ASSERT_TRUE(back) << cells.width << "x" << cells.height;
        EXPECT_EQ(back->width, block.width);
        EXPECT_EQ(back->height, block.height);
        EXPECT_EQ(back->walls, block.walls);
        EXPECT_EQ(back->objects, block.objects);
    }
}

TEST(MapClip, DataOfTheWrongSizeOrShapeIsRefused) {
    const NumberedLevel level;
    struct Case {
        const char* name;
        Bytes data;
    };
    // Both buffers have a valid 3×2 header, so only their length, off by one, makes them fail.
    Bytes longer = clipWithSize(3, 2);
    longer.push_back(0);
    Bytes shorter = clipWithSize(3, 2);
    shorter.pop_back();
    const Case cases[] = {
        {"empty", {}},
        {"one byte short", shorter},
        {"one byte long", longer},
        {"width 0", clipWithSize(0, 5)},
        {"height 0", clipWithSize(5, 0)},
        {"width 64", clipWithSize(64, 1)},
        {"height 64", clipWithSize(1, 64)},
        {"width 65535", clipWithSize(65535, 2)},
        // A copy of the whole map is 64 wide: it is written, but cannot be pasted.
        {"whole map", encodeMapClip(copyMapBlock(level.planes(), {0, 0, 64, 64}))},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(decodeMapClip(c.data)) << c.name;
    // 63 is the largest accepted side; the 64 cases above are refused.
    EXPECT_TRUE(decodeMapClip(clipWithSize(63, 63)));
}
