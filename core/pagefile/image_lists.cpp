/*
 * Inserts and removes wall and sprite slots in place, shifting every later slot by one. For walls
 * the file-order block and the per-wall edit images change together, so slot numbers in both stay
 * matched.
 */
#include "pagefile/image_lists.h"

#include <new>

bool insertWall(WallSet& walls, size_t at, uint8_t fill) {
    if (at > walls.count())
        return false;
    // Each insert either happens whole or not at all; the image goes in last so that a failure
    // there can take the slot out again.
    try {
        // The block may hold fewer bytes than count slots, because setPixel and blockFromImage
        // only grow it when needed. It is first set to exactly count slots so that the insert
        // offset at * byteLength lies inside it.
        walls.block.resize(walls.count() * walls.byteLength, 0);
        walls.block.insert(walls.block.begin() + long(at * walls.byteLength), walls.byteLength,
                           fill);
    } catch (const std::bad_alloc&) {
        return false;
    }
    try {
        walls.images.insert(walls.images.begin() + long(at), Bytes(walls.byteLength, fill));
    } catch (const std::bad_alloc&) {
        // The block slot inserted above is taken out again, so the block and the images keep the
        // same slot count.
        const auto slot = walls.block.begin() + long(at * walls.byteLength);
        walls.block.erase(slot, slot + long(walls.byteLength));
        return false;
    }
    return true;
}

void removeWall(WallSet& walls, size_t at) {
    if (at >= walls.count())
        return;
    // The block is brought to count slots here too, so the erased range always lies inside it.
    walls.block.resize(walls.count() * walls.byteLength, 0);
    const auto first = walls.block.begin() + long(at * walls.byteLength);
    walls.block.erase(first, first + long(walls.byteLength));
    walls.images.erase(walls.images.begin() + long(at));
}

bool insertSprite(SpriteSet& sprites, size_t at, uint8_t fill) {
    if (at > sprites.count())
        return false;
    try {
        sprites.images.insert(sprites.images.begin() + long(at), Bytes(sprites.byteLength, fill));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void removeSprite(SpriteSet& sprites, size_t at) {
    if (at < sprites.count())
        sprites.images.erase(sprites.images.begin() + long(at));
}
