/*
 * Maps tile pixels to bytes of the tile8 chunk, and tiles to their positions in the on-screen tile
 * list and back.
 */
#include "vgagraph/tile8.h"

#include "vgagraph/vga_chunks.h"

#include <algorithm>

size_t tile8Offset(int tile, int x, int y) {
    // Each tile holds four 16-byte planes with 2 bytes per row. Tile 2, x 5, y 3 is byte 128 + 16
    // + 6 + 1 = 151.
    return size_t(tile) * kTile8Bytes + size_t(x & 3) * 16 + size_t(y) * 2 + size_t(x / 4);
}

IndexedImage tile8Image(ByteView tiles, int tile) {
    IndexedImage image(kTile8Side, kTile8Side);
    if (tile < 0 || tile >= kTile8Count)
        return image;
    for (int y = 0; y < kTile8Side; ++y) {
        for (int x = 0; x < kTile8Side; ++x) {
            size_t at = tile8Offset(tile, x, y);
            image.set(x, y, at < tiles.size() ? tiles[at] : 0);
        }
    }
    return image;
}

bool setTile8Image(Bytes& tiles, int tile, const IndexedImage& image) {
    if (tile < 0 || tile >= kTile8Count)
        return false;
    // A short buffer is grown to the full chunk so that any tile can be written.
    if (tiles.size() < kTile8ChunkSize)
        tiles.resize(kTile8ChunkSize, 0);
    for (int y = 0; y < kTile8Side; ++y)
        for (int x = 0; x < kTile8Side; ++x)
            tiles[tile8Offset(tile, x, y)] = image.contains(x, y) ? image.at(x, y) : 0;
    return true;
}

int usedTile8Count(ByteView tiles) {
    size_t end = std::min(tiles.size(), kTile8ChunkSize);
    while (end > 0 && tiles[end - 1] == 0)
        --end;
    // Trailing zero bytes are trimmed, and the rest is rounded up to whole tiles. A last nonzero
    // byte at 130 gives (131 + 63) / 64 = 3 tiles; an all-zero buffer gives 0.
    return int((end + kTile8Bytes - 1) / kTile8Bytes);
}

int tile8ListX(int tile) {
    return (tile % kTile8ListColumns) * kTile8ListCell + kTile8ListMargin;
}

int tile8ListY(int tile) {
    return (tile / kTile8ListColumns) * kTile8ListCell + kTile8ListMargin;
}

int tile8AtListPoint(int x, int y) {
    if (x < 0 || y < 0)
        return -1;
    const int column = (x - 3) / kTile8ListCell, row = (y - 3) / kTile8ListCell;
    const int tile = column + row * kTile8ListColumns;
    return column < kTile8ListColumns && tile < kTile8Count ? tile : -1;
}
