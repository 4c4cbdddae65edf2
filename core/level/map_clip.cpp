/*
 * Copies a rectangle of wall and object values out of map planes and converts it to and from a
 * fixed-size little-endian clip buffer. The buffer holds the width and height as 16-bit words,
 * then kMapClipEntries wall words, then kMapClipEntries object words. Each block is row-major from
 * the top-left cell.
 */
#include "level/map_clip.h"

#include <algorithm>

MapBlock copyMapBlock(const MapPlanes& planes, const CellRect& cells) {
    MapBlock block;
    if (cells.empty())
        return block;
    block.width = cells.width;
    block.height = cells.height;
    block.walls.reserve(size_t(cells.width) * size_t(cells.height));
    // Objects get the same capacity as walls, one value per cell.
    block.objects.reserve(block.walls.capacity());
    for (int y = cells.y; y < cells.y + cells.height; ++y)
        for (int x = cells.x; x < cells.x + cells.width; ++x) {
            block.walls.push_back(planes.wall(x, y));
            block.objects.push_back(planes.object(x, y));
        }
    return block;
}

Bytes encodeMapClip(const MapBlock& block) {
    // The buffer always has kMapClipBytes, zero-filled, even for an invalid block; unused entries
    // stay zero.
    Bytes out(kMapClipBytes, 0);
    if (!block.valid())
        return out;
    const int width = std::min(block.width, kLevelSide);
    const int height = std::min(block.height, kLevelSide);
    auto put = [&out](size_t at, uint16_t value) {
        out[at] = uint8_t(value & 0xFF);
        out[at + 1] = uint8_t(value >> 8);
    };
    put(0, uint16_t(width));
    put(2, uint16_t(height));
    // Cell (x, y) of a width-3 block is entry 3y + x. Its wall goes at byte 4 + 2·entry and its
    // object at kObjects + 2·entry.
    constexpr size_t kWalls = 4, kObjects = kWalls + kMapClipEntries * 2;
    size_t entry = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, ++entry) {
            put(kWalls + entry * 2, block.wall(x, y));
            put(kObjects + entry * 2, block.object(x, y));
        }
    return out;
}

std::optional<MapBlock> decodeMapClip(ByteView data) {
    if (data.size() != kMapClipBytes)
        return std::nullopt;
    ByteReader in(data);
    MapBlock block;
    block.width = in.u16();
    block.height = in.u16();
    // A side of 0 or above kMaxPasteSide is refused; entries past width × height are ignored.
    if (block.width < 1 || block.height < 1 || block.width > kMaxPasteSide ||
        block.height > kMaxPasteSide)
        return std::nullopt;
    const size_t cells = size_t(block.width) * size_t(block.height);
    // Two readers start at the wall and object blocks and advance together, mirroring the
    // encoder's layout.
    ByteReader walls(data, 4), objects(data, 4 + kMapClipEntries * 2);
    block.walls.resize(cells);
    block.objects.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        block.walls[i] = walls.u16();
        block.objects[i] = objects.u16();
    }
    return block;
}
