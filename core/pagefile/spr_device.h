#pragma once
// CSprDevice: the draw device of the Sprites page. A CTexDevice over the sprite images, which
// exist only as their expanded squares (255 transparent); its right colour starts as 255, so
// the right mouse button paints transparency until another right colour is picked.

#include "pagefile/sprite_shape.h"
#include "pagefile/tex_device.h"

class CSprDevice : public CTexDevice {
public:
    explicit CSprDevice(SpriteSet& sprites);
    int transparentIndex() const override { return kTransparentIndex; }

protected:
    size_t imageCount() const override { return m_sprites->count(); }
    int imageSide() const override { return m_sprites->side; }
    bool imageExists(size_t index) const override { return m_sprites->hasImage(index); }
    const Bytes& image(size_t index) const override { return m_sprites->images[index]; }
    void StorePixel(int x, int y, uint8_t color) override;

private:
    SpriteSet* m_sprites;
};
