/*
 * Builds the item lists the three tile windows draw, works out how far each window scrolls and
 * which item a point hits, and chooses the difficulty digit for an object. Items run row by row,
 * four to a row, so an item's index is row * 4 + column in tileItemAt and in the scroll limits.
 */
#include "level/tile_selection.h"

#include "level/symbol_image.h"
#include "level/tile_picture_choice.h"

std::vector<TileItem> textureWindowItems(int wallTextureCount) {
    std::vector<TileItem> items;
    // Each wall code stands for two textures: 5 textures give last = 3 and codes 0..3, code 3
    // showing texture 4. No textures give no items.
    const int last = (wallTextureCount + 1) / 2;
    for (int code = 0; code <= last && wallTextureCount > 0; ++code)
        items.push_back(code == 0
                            ? TileItem{0, TileItem::Picture::Nothing, 0, 0}
                            : TileItem{uint16_t(code), TileItem::Picture::Wall, 2 * (code - 1), 0});
    return items;
}

std::vector<TileItem> spriteWindowItems(const TileVocabulary& vocabulary, int spriteCount) {
    std::vector<TileItem> items;
    // The list is read up to its kTileListEnd entry; item 0 keeps no picture.
    for (size_t i = 0; vocabulary.objectCodes[i] != kTileListEnd; ++i) {
        const uint16_t code = uint16_t(vocabulary.objectCodes[i]);
        TileItem item{code, TileItem::Picture::Nothing, 0,
                      glyphForCategory(vocabulary.info(code).category)};
        if (i > 0) {
            const int sprite = spriteOfObject(code, vocabulary, spriteCount);
            if (sprite >= 0) {
                item.picture = TileItem::Picture::Sprite;
                item.index = sprite;
            } else {
                item.picture = TileItem::Picture::Symbol;
                item.index = objectSymbolIndex(code);
            }
        }
        items.push_back(item);
    }
    return items;
}

std::vector<TileItem> floorCeilingWindowItems(int wallTextureCount) {
    std::vector<TileItem> items;
    for (int texture = 0; texture < wallTextureCount; ++texture)
        items.push_back({uint16_t(texture), TileItem::Picture::Wall, texture, 0});
    // One extra item, coded wallTextureCount, shows nothing.
    items.push_back({uint16_t(wallTextureCount), TileItem::Picture::Nothing, 0, 0});
    return items;
}

int tileWindowScrollMax(TileWindowKind kind, int wallTextureCount, int listedObjects) {
    int m = 0;
    switch (kind) {
    case TileWindowKind::Textures:
        // Two textures per code and four codes per row: 100 textures need 13 rows, so the first
        // visible row goes up to 7.
        m = (wallTextureCount + 7) / 8 - kTileVisibleRows;
        break;
    case TileWindowKind::FloorCeiling:
        m = wallTextureCount / 4 - 5;
        break;
    case TileWindowKind::Sprites:
        // 30 listed objects fill 8 rows, so the first visible row goes up to 2.
        m = (listedObjects + 3) / 4 - kTileVisibleRows;
        break;
    }
    return m > 0 ? m : 0;
}

std::optional<int> tileItemAt(int px, int py, int firstRow, int itemCount) {
    if (px < 0 || py < 0)
        return std::nullopt;
    // The one-pixel gap after each picture counts toward the item left of or above it. Point (130,
    // 70) with firstRow 2 is column 2, row 1, item 14.
    const int column = px / kTileItemPitch, row = py / kTileItemPitch;
    if (column >= kTileColumns)
        return std::nullopt;
    const int item = (firstRow + row) * kTileColumns + column;
    if (item >= itemCount)
        return std::nullopt;
    return item;
}

int glyphForCategory(int category) {
    switch (category) {
    case 1:
        return 1;
    case 2:
    case 3:
        return 3;
    case 4:
        return 4;
    default:
        return 0;
    }
}

const std::array<uint8_t, 8>* difficultyGlyph(int glyph) {
    static const std::array<uint8_t, 8> one = {0x06, 0x0E, 0x1E, 0x06, 0x06, 0x06, 0x06, 0x06};
    static const std::array<uint8_t, 8> three = {0x1E, 0x3F, 0x03, 0x0E, 0x0E, 0x03, 0x3F, 0x1E};
    static const std::array<uint8_t, 8> four = {0x06, 0x0E, 0x1E, 0x36, 0x3F, 0x3F, 0x06, 0x06};
    switch (glyph) {
    case 1:
        return &one;
    case 3:
        return &three;
    case 4:
        return &four;
    // Glyph 0 and any other value draw no digit.
    default:
        return nullptr;
    }
}
