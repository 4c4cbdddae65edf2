#pragma once
// The pixel clipboard every image editor shares: one rectangle of palette indices (row-major,
// top row first) with the corner it was taken from. Copy and Cut fill it, Paste reads it.

#include "common/signal.h"

#include <cstdint>
#include <vector>

class PixelClipboard {
public:
    bool hasContent() const { return m_hasContent && m_width > 0 && m_height > 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int x() const { return m_x; }
    int y() const { return m_y; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }

    void set(std::vector<uint8_t> pixels, int width, int height, int x, int y);
    void clear();

    // After every set() and clear(): the Paste buttons follow it.
    Signal<> changed;

private:
    std::vector<uint8_t> m_pixels;
    int m_width = 0, m_height = 0, m_x = 0, m_y = 0;
    bool m_hasContent = false;
};

// The one clipboard of the program.
PixelClipboard& sharedPixelClipboard();
