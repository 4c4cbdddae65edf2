#pragma once
// CTile8Device: the draw device of the Tile 8s tab. It edits one of the 72 tiles at a time, in
// the tile8 buffer the archive keeps, 25 screen pixels per tile pixel from (2, 2). Its undo ring
// belongs to the tile it was made on until another tile is edited.

#include "image/draw_device.h"

constexpr int kTile8Zoom = 25;
constexpr int kTile8Origin = 2;

class CTile8Device : public CDrawDevice {
public:
    explicit CTile8Device(Bytes& tiles);

    // Shows tile `tile` (0 .. 71); nothing while no tile8s are loaded.
    void SetTile(int tile);
    int tile() const { return m_tile; }
    // The buffer was replaced (a load): shows the tile again, and no step can be undone.
    void tilesReplaced();

    uint8_t GetPixel(int x, int y) const override;

protected:
    void StorePixel(int x, int y, uint8_t color) override;
    ImageKey shownImageKey() const override { return m_tile; }

private:
    Bytes* m_tiles;
    int m_tile = 0;
};
