/*
 * Connects the texture draw device to a SpriteSet and writes painted pixels into the shown
 * sprite's image, ignoring indices without an image.
 */
#include "pagefile/spr_device.h"

#include "pagefile/sprite_shape.h"

CSprDevice::CSprDevice(SpriteSet& sprites) : m_sprites(&sprites) {
    rightColorRef() = kTransparentIndex;
}

void CSprDevice::StorePixel(int x, int y, uint8_t color) {
    const size_t shown = shownIndex();
    if (shown >= m_sprites->count() || !m_sprites->hasImage(shown))
        return;
    const int side = width();
    // y counts from the bottom, so y = 0 writes the square's last row.
    m_sprites->images[shown][size_t(side - 1 - y) * size_t(side) + size_t(x)] = color;
}
