#pragma once
// The map clipboard block ("MAPCLIPFORMAT"): width and height, then 4096 walls values, 4096
// object codes and 4096 third-plane values, all little-endian, 24580 bytes in all. The block's
// cells are the first w x h entries of each array, row by row; the rest is zero.

#include "common/byte_io.h"
#include "level/map_render.h"
#include "level/map_tools.h"

#include <optional>

constexpr const char* kMapClipFormat = "MAPCLIPFORMAT";
constexpr size_t kMapClipEntries = 4096;
constexpr size_t kMapClipBytes = 4 + 3 * kMapClipEntries * 2; // 24580
// A block that can be pasted is at most this wide and high.
constexpr int kMaxPasteSide = 63;

// The cells of the selection (half-open, as MapSelection::rect gives it) of both planes, row by
// row; an empty block for an empty rectangle.
MapBlock copyMapBlock(const MapPlanes& planes, const CellRect& cells);

// The 24580 bytes of a block (at most 64 x 64; larger blocks are cropped), third plane zero.
Bytes encodeMapClip(const MapBlock& block);

// The block of clipboard bytes; nothing when the data is not 24580 bytes long or its width or
// height is 0 or 64 and more.
std::optional<MapBlock> decodeMapClip(ByteView data);
