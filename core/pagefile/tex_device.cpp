/*
 * Shows and edits one wall image at a time through the drawing base class. Reads take pixels from
 * the stored image upside down, and writes go through the wall set. show() picks the image and
 * resets size, zoom, scroll bars and view. Zoom moves along fixed ladders: 6, 8, 16 for 64-pixel
 * sides, and 3, 4, 8, 16 for 128. The list-change hooks pass image indices to the undo history so
 * that its steps stay with their image.
 */
#include "pagefile/tex_device.h"

#include <algorithm>

CTexDevice::CTexDevice(WallSet& walls) : CTexDevice() {
    m_walls = &walls;
}

CTexDevice::CTexDevice() : CDrawDevice(1, 1, 6, 0, 0) {
    setViewSize(kTextureView, kTextureView, false);
}

// Outside the image, with nothing shown, or when the slot is empty, the result is 0.
uint8_t CTexDevice::GetPixel(int x, int y) const {
    if (!IsInside({x, y}) || m_shown >= imageCount() || !imageExists(m_shown))
        return 0;
    const int side = width();
    // Rows are stored bottom-up. With a side of 64, y = 0 reads row 63, at offset 63 * 64 + x.
    return image(m_shown)[size_t(side - 1 - y) * size_t(side) + size_t(x)];
}

void CTexDevice::StorePixel(int x, int y, uint8_t color) {
    if (m_shown < imageCount() && imageExists(m_shown))
        m_walls->setPixel(m_shown, x, y, color); // both copies
}

void CTexDevice::show(size_t index) {
    if (index != m_shown)
        DropSelection();
    m_shown = index;
    // A slot whose byte count is not side * side is treated as absent, so it gets a size of 0 x 0.
    const bool exists = index < imageCount() && imageExists(index) &&
                        image(index).size() == size_t(imageSide()) * size_t(imageSide());
    const int side = exists ? imageSide() : 0;
    // A new side (also coming back from an empty slot) starts with the view filled exactly.
    if (side != m_shownSide && side != 0)
        setZoom(side == kLowResSide ? 6 : 3);
    m_shownSide = side;
    setSize(side, side);
    updateScrollBars();
    setScroll(scrollX(), scrollY());
    announceView();
    undoStateChanged.notify();
    Redraw();
}

void CTexDevice::updateScrollBars() {
    // At exactly 384 there are no bars. A 128-side image at zoom 4 gives 512, which needs bars,
    // and the view drops to 368.
    const bool bars = zoom() * width() > kTextureView;
    const int view = bars ? kTextureViewWithBars : kTextureView;
    setViewSize(view, view, bars);
}

void CTexDevice::placeView(int x, int y) {
    updateScrollBars();
    const int visible = viewWidth() / zoom();
    // At zoom 8 with bars, 368 / 8 = 46 pixels are visible, so (x, y) becomes the corner plus 23.
    setScroll(x - visible / 2, y - visible / 2);
    announceView();
}

void CTexDevice::ZoomIn(int x, int y) {
    if (!hasImage())
        return;
    switch (zoom()) {
    case 3:
        setZoom(4);
        break;
    case 4:
    case 6:
        setZoom(8);
        break;
    case 8:
        setZoom(16);
        break;
    default:
        break;
    }
    placeView(x, y);
    Redraw();
}

void CTexDevice::ZoomOut(int x, int y) {
    // A 64-side image at zoom 6 and a 128-side image at zoom 3 are already at their smallest, so
    // they stay as they are.
    if (!hasImage() || zoom() < (width() == kLowResSide ? 7 : 4))
        return;
    switch (zoom()) {
    case 16:
        setZoom(8);
        break;
    case 8:
        setZoom(width() == kLowResSide ? 6 : 4);
        break;
    case 4:
        setZoom(3);
        break;
    default:
        break;
    }
    placeView(x, y);
    Redraw();
}

void CTexDevice::imageInserted(size_t at) {
    historyImageInserted(ImageKey(at));
}

void CTexDevice::imageRemoved(size_t at) {
    historyImageRemoved(ImageKey(at));
}

void CTexDevice::imagesReplaced() {
    restartHistory();
}
