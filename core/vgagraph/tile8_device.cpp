/*
 * Edits tile8 pixels in place in the archive's buffer, one tile at a time, through the generic
 * draw device.
 */
#include "vgagraph/tile8_device.h"

#include "vgagraph/tile8.h"
#include "vgagraph/vga_chunks.h"

CTile8Device::CTile8Device(Bytes& tiles)
    : CDrawDevice(kTile8Origin, kTile8Origin, kTile8Zoom, 0, 0), m_tiles(&tiles) {
    leftColorRef() = 15;
    rightColorRef() = 0;
    // m_tile is already 0, so this only sizes and shows the first tile and drops no selection.
    SetTile(0);
}

uint8_t CTile8Device::GetPixel(int x, int y) const {
    if (!IsInside({x, y}))
        return 0;
    const size_t at = tile8Offset(m_tile, x, y);
    return at < m_tiles->size() ? (*m_tiles)[at] : 0;
}

void CTile8Device::StorePixel(int x, int y, uint8_t color) {
    // A buffer short of 72 tiles is made whole first, so that what is drawn can be saved.
    if (m_tiles->size() < kTile8ChunkSize)
        m_tiles->resize(kTile8ChunkSize, 0);
    (*m_tiles)[tile8Offset(m_tile, x, y)] = color;
}

void CTile8Device::SetTile(int tile) {
    if (tile < 0 || tile >= kTile8Count)
        return;
    if (tile != m_tile)
        DropSelection();
    m_tile = tile;
    // An empty buffer gives a 0 x 0 area, so nothing can be drawn until tiles are loaded.
    const int side = m_tiles->empty() ? 0 : kTile8Side;
    setSize(side, side);
    setViewSize(side * kTile8Zoom, side * kTile8Zoom, false);
    announceView();
    undoStateChanged.notify();
    Redraw();
}

void CTile8Device::tilesReplaced() {
    // History is restarted first, so no step made on the old buffer can be undone.
    restartHistory();
    SetTile(m_tile);
}
