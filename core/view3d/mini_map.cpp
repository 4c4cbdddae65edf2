/*
 * Draws a top view of the 64x64 map around the viewer into a square 16-bit image and converts
 * between image pixels and map positions. miniMapOrigin picks the first cell and sub-cell pixel
 * offset on each axis, and the drawing, the player point, the click-to-map point and the angle
 * towards a click all derive from it, so they agree on where a position lands. Positions are 16.16
 * fixed point: the high 16 bits give the cell and the low 16 bits the fraction. MiniMapDrag
 * decides when a pointer move counts as a new step.
 */
#include "view3d/mini_map.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kCellPixels = kSymbolSize;
constexpr int kCellsAcross = 16;

// Centres the 16-cell window on the position's cell and scales the fraction to pixels. For
// example, 0x0A8000 (cell 10, half way) gives cell 2 and offset kCellPixels/2. At the edges the
// window is clamped with offset 0: a negative cell becomes 0, and any cell above 47 becomes 48.
void originAxis(int32_t position, int& cell, int& offset) {
    cell = (position >> 16) - kCellsAcross / 2;
    offset = int((int64_t(position & 0xFFFF) * kCellPixels) >> 16);
    if (cell < 0) {
        cell = 0;
        offset = 0;
    } else if (cell + kCellsAcross > 63) {
        cell = 64 - kCellsAcross;
        offset = 0;
    }
}

// Bresenham, stepping along the longer axis; pixels outside the picture are skipped.
void line(std::vector<uint16_t>& image, int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        // Pixels outside the image are skipped, and y is flipped because image row 0 is the
        // bottom.
        if (x0 >= 0 && y0 >= 0 && x0 < kMiniMapImageSide && y0 < kMiniMapImageSide)
            image[size_t(kMiniMapImageSide - 1 - y0) * kMiniMapImageSide + size_t(x0)] =
                kMiniMapMarkerColour;
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

int rounded(double value) {
    return int(std::lround(value));
}

} // namespace

MiniMapOrigin miniMapOrigin(int32_t x, int32_t y) {
    MiniMapOrigin origin;
    originAxis(x, origin.cellX, origin.offsetX);
    originAxis(y, origin.cellY, origin.offsetY);
    return origin;
}

std::vector<uint16_t> renderMiniMap(const ViewPlanes& planes, const SymbolImage& symbols,
                                    const ViewState& view) {
    std::vector<uint16_t> image(size_t(kMiniMapImageSide) * kMiniMapImageSide, 0);
    if (!planes.complete())
        return image;
    const MiniMapOrigin origin = miniMapOrigin(view.x, view.y);
    for (int py = 0; py < kMiniMapImageSide; ++py) {
        const int mapY = origin.cellY * kCellPixels + origin.offsetY + py;
        const int cellY = mapY / kCellPixels, dy = mapY % kCellPixels;
        // Rows are stored bottom-up: py 0 fills the last row.
        uint16_t* row = &image[size_t(kMiniMapImageSide - 1 - py) * kMiniMapImageSide];
        for (int px = 0; px < kMiniMapImageSide; ++px) {
            const int mapX = origin.cellX * kCellPixels + origin.offsetX + px;
            const int cellX = mapX / kCellPixels, dx = mapX % kCellPixels;
            // Pixels past cell 63 stay 0.
            if (cellX > 63 || cellY > 63)
                continue;
            const size_t at = size_t(cellY) * 64 + size_t(cellX);
            uint16_t pixel = symbols.symbolPixel(wallSymbolIndex(planes.walls[at]), dx, dy);
            // Object numbers are taken modulo 512. The object's symbol pixel replaces the wall
            // pixel unless bits 10-14 hold at most 2 and the low 10 bits are zero.
            if (const int object = planes.objects[at] % 512; object != 0) {
                const uint16_t mark = symbols.symbolPixel(kFirstObjectSymbol + object, dx, dy);
                if (((mark >> 10) & 31) > 2 || (mark & 0x3FF) != 0)
                    pixel = mark;
            }
            row[px] = pixel;
        }
    }

    const MiniMapWindowPoint player = miniMapPlayerPoint(view);
    const int x = player.x - kMiniMapImageOffset, y = player.y - kMiniMapImageOffset;
    // The arrow has a 7-pixel shaft towards the angle (y is subtracted because image y grows
    // upwards here) and two 5-pixel barbs at plus and minus 45 degrees from the tip.
    const double radians = view.angle * M_PI / 180.0;
    const int tipX = x + rounded(7 * std::cos(radians)), tipY = y - rounded(7 * std::sin(radians));
    line(image, x, y, x, y);
    line(image, x, y, tipX, tipY);
    for (double side : {M_PI / 4, -M_PI / 4})
        line(image, tipX, tipY, tipX - rounded(5 * std::cos(radians + side)),
             tipY + rounded(5 * std::sin(radians + side)));
    return image;
}

MiniMapWindowPoint miniMapPlayerPoint(const ViewState& view) {
    const MiniMapOrigin origin = miniMapOrigin(view.x, view.y);
    const int left = origin.cellX * kCellPixels + origin.offsetX;
    const int top = origin.cellY * kCellPixels + origin.offsetY;
    // The position scaled to pixels, minus the window's left or top edge, plus the image offset.
    return {int((int64_t(view.x) * kCellPixels) >> 16) - left + kMiniMapImageOffset,
            int((int64_t(view.y) * kCellPixels) >> 16) - top + kMiniMapImageOffset};
}

MiniMapPoint miniMapPoint(const MiniMapOrigin& origin, int mx, int my) {
    return {int32_t(origin.cellX * kCellUnit + (int64_t(mx - 1 + origin.offsetX) * kCellUnit) / 7),
            int32_t(origin.cellY * kCellUnit + (int64_t(my - 1 + origin.offsetY) * kCellUnit) / 7)};
}

int miniMapAngleTowards(const ViewState& view, int mx, int my) {
    const MiniMapPoint point = miniMapPoint(miniMapOrigin(view.x, view.y), mx, my);
    // The y difference is taken as view minus point, matching the flipped y of the drawing; the
    // result is rounded and wrapped.
    const double degrees =
        std::atan2(double(view.y) - point.y, double(point.x) - view.x) * 180.0 / M_PI;
    return wrapDegrees(rounded(degrees));
}

void MiniMapDrag::press(int mx, int my, uint64_t nowMs) {
    m_x = mx;
    m_y = my;
    m_tick = nowMs;
}

bool MiniMapDrag::moved(bool leftButton, int mx, int my, uint64_t nowMs) {
    const int dx = std::abs(mx - m_x), dy = std::abs(my - m_y);
    const uint64_t dt = nowMs - m_tick;
    // A move counts once the pointer has moved at least 5 pixels on either axis or at least 21 ms
    // have passed; it then becomes the new reference point.
    const bool again = leftButton ? dx > 4 || dy > 4 || dt > 20 : dx >= 5 || dy >= 5 || dt >= 21;
    if (again)
        press(mx, my, nowMs);
    return again;
}
