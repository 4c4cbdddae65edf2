#pragma once
// The items of the tile selection windows (wall textures, objects by their sprites, floor and
// ceiling textures) and how the windows find the item under the pointer and scroll: 4 columns
// of 64 x 64 pictures at a pitch of 65 pixels, 6 rows visible.

#include "level/tile_vocabulary.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

constexpr int kTileItemPitch = 65;
constexpr int kTileItemSize = 64;
constexpr int kTileColumns = 4;
constexpr int kTileVisibleRows = 6;
constexpr int kTileWindowWidth = 261;
constexpr int kTileWindowHeight = 391;

enum class TileWindowKind { Textures, Sprites, FloorCeiling };

struct TileItem {
    enum class Picture { Nothing, Wall, Sprite, Symbol };
    uint16_t code = 0; // wall code, object code or texture number, by the window
    Picture picture = Picture::Nothing;
    int index = 0; // wall texture, sprite or object symbol number
    int glyph = 0; // 1, 3 or 4: the digit marking an object's difficulty; 0 none
    bool operator==(const TileItem&) const = default;
};

// Wall codes 0 .. (walls + 1) / 2: code 0 the empty picture, code c wall texture 2(c - 1).
std::vector<TileItem> textureWindowItems(int wallTextureCount);
// The objects list up to its end: each object's sprite (by its TileInfo; enemies by facing), or
// its symbol where it has none; the first item shows the empty picture.
std::vector<TileItem> spriteWindowItems(const TileVocabulary& vocabulary, int spriteCount);
// Wall textures 0 .. walls - 1 as flats, then one empty item.
std::vector<TileItem> floorCeilingWindowItems(int wallTextureCount);

// The last first-visible row the scroll bar reaches (at least 0).
int tileWindowScrollMax(TileWindowKind kind, int wallTextureCount, int listedObjects);
// The item under a client point, with firstRow the first visible row; nothing past the last.
std::optional<int> tileItemAt(int px, int py, int firstRow, int itemCount);

// The digit glyphs marking difficulty in the objects window: 6 x 8, highest bit leftmost.
const std::array<uint8_t, 8>* difficultyGlyph(int glyph);
// Which glyph a TileInfo category gets: 1 for 1, 3 for 2 and 3, 4 for 4, else none.
int glyphForCategory(int category);
// Where the glyph's top-left pixel lies inside an item's picture.
constexpr int kGlyphLeft = 56;
constexpr int kGlyphTop = 54;

// Frames around the items of the pens: green the left, red the right, yellow both.
enum class TileFrame { None, Left, Right, Both };
inline TileFrame tileFrameFor(int code, int leftCode, int rightCode) {
    const bool left = code == leftCode, right = code == rightCode;
    return left && right ? TileFrame::Both
           : left        ? TileFrame::Left
           : right       ? TileFrame::Right
                         : TileFrame::None;
}
