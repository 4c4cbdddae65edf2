/*
 * Turns a draw device's visible area into 32-bit screen pixels. Each image row is built once as a
 * screen row and copied to as many screen rows as the zoom covers. The dotted selection frame is
 * drawn over the result last. For each pixel, a tool preview wins over floating selection pixels,
 * which win over the image.
 */
#include "image/draw_view_render.h"

#include <algorithm>
#include <vector>

ViewColors viewColorsOf(const Palette& palette) {
    ViewColors colors{};
    for (size_t i = 0; i < 256; ++i)
        colors[i] =
            0xFF000000u | uint32_t(palette[i].r) << 16 | uint32_t(palette[i].g) << 8 | palette[i].b;
    return colors;
}

void renderDrawView(const CDrawDevice& device, const ViewColors& colors, uint32_t* out, int stride,
                    uint32_t background) {
    const int zoom = std::max(1, device.zoom());
    const int viewW = device.viewWidth(), viewH = device.viewHeight();
    if (viewW <= 0 || viewH <= 0)
        return;
    const int firstX = device.scrollX(), firstY = device.scrollY();
    // Partly visible columns count: a view width of 10 at zoom 4 gives 3 columns, and the last one
    // is clipped to 2 screen pixels when filled.
    const int columns = std::min((viewW + zoom - 1) / zoom, std::max(0, device.width() - firstX));
    const bool floating = device.hasFloating();
    const PixelRect selection = device.selection();

    std::vector<uint32_t> line(size_t(viewW), background);
    for (int sy = 0; sy < viewH;) {
        const int y = firstY + sy / zoom;
        // Rows left in this image row's band: zoom 3 at screen row 4 gives image row firstY + 1
        // and 2 rows (4 and 5), since row 3 began the band.
        const int rows = std::min(zoom - sy % zoom, viewH - sy);
        if (y >= device.height()) {
            std::fill(line.begin(), line.end(), background);
        } else {
            for (int c = 0; c < columns; ++c) {
                const int x = firstX + c;
                int index = device.previewPixel(x, y);
                if (index < 0 && floating)
                    index = device.floatingPixel(x, y);
                // A negative index means that neither a preview nor a floating pixel covers the
                // spot.
                const uint32_t color = colors[index >= 0 ? size_t(index) : device.GetPixel(x, y)];
                const int from = c * zoom, to = std::min(from + zoom, viewW);
                std::fill(line.begin() + from, line.begin() + to, color);
            }
            std::fill(line.begin() + std::min(columns * zoom, viewW), line.end(), background);
        }
        for (int r = 0; r < rows; ++r)
            std::copy(line.begin(), line.end(), out + size_t(sy + r) * size_t(stride));
        sy += rows;
    }

    if (selection.x1 == kNoSelection)
        return;
    // The frame lies on the outermost screen pixels of the selected area, every other pixel.
    const uint32_t frame = floating ? kFloatingFrameColor : kSelectionFrameColor;
    const int left = (selection.x1 - firstX) * zoom, top = (selection.y1 - firstY) * zoom;
    // Right and bottom are the last screen pixels of the last selected image pixel: x1 2, x2 3,
    // zoom 4 and no scroll give left 8 and right 15.
    const int right = (selection.x2 + 1 - firstX) * zoom - 1;
    const int bottom = (selection.y2 + 1 - firstY) * zoom - 1;
    auto dot = [&](int sx, int sy) {
        if (sx >= 0 && sy >= 0 && sx < viewW && sy < viewH && (sx + sy) % 2 == 0)
            out[size_t(sy) * size_t(stride) + size_t(sx)] = frame;
    };
    for (int sx = std::max(left, 0); sx <= std::min(right, viewW - 1); ++sx) {
        dot(sx, top);
        dot(sx, bottom);
    }
    for (int sy = std::max(top, 0); sy <= std::min(bottom, viewH - 1); ++sy) {
        dot(left, sy);
        dot(right, sy);
    }
}
