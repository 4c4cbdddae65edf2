/*
 * Fills and empties the one shared pixel clipboard, firing changed after each, so listeners see
 * the new state; sharedPixelClipboard returns a function-local static instance.
 */
#include "image/pixel_clipboard.h"

void PixelClipboard::set(std::vector<uint8_t> pixels, int width, int height, int x, int y) {
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
    m_x = x;
    m_y = y;
    m_hasContent = true;
    changed.notify();
}

void PixelClipboard::clear() {
    m_pixels.clear();
    m_width = m_height = m_x = m_y = 0;
    m_hasContent = false;
    changed.notify();
}

PixelClipboard& sharedPixelClipboard() {
    static PixelClipboard clipboard;
    return clipboard;
}
