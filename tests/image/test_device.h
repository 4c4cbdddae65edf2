#pragma once
// A draw device over a plain image, at zoom 1 with its origin at (0, 0), so that screen points
// are image points; it counts how often the page would have been told about changes.

#include "image/draw_device.h"
#include "image/draw_tools.h"

#include <string>
#include <vector>

class TestDevice : public CDrawDevice {
public:
    TestDevice(int w, int h, uint8_t fill = 0) : CDrawDevice(0, 0, 1, w, h), image(w, h, fill) {
        setModifiedHandler([this](bool m) { modified = m; });
        setModifiedQuery([this] { return modified; });
        setClipboard(clipboardOfTest);
    }
    void setZoomForTest(int zoom) {
        setZoom(zoom);
        setViewSize(width() * zoom, height() * zoom, false);
    }
    uint8_t GetPixel(int x, int y) const override { return IsInside({x, y}) ? image.at(x, y) : 0; }

    IndexedImage image;
    bool modified = false;
    PixelClipboard clipboardOfTest;

protected:
    void StorePixel(int x, int y, uint8_t color) override { image.set(x, y, color); }
};

// Every pixel with a colour of its own: (x * 7 + y * 13) mod 200.
inline IndexedImage patterned(int w, int h) {
    IndexedImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.set(x, y, uint8_t((x * 7 + y * 13) % 200));
    return image;
}

// A gesture of a tool: button down at the first point, moves through the others, up at the last.
inline void drag(CDrawTool& tool, std::vector<PixelPoint> points, int button = 1) {
    tool.ButtonDown(button, points.front());
    for (size_t i = 1; i < points.size(); ++i)
        tool.MouseMove(points[i]);
    tool.ButtonUp(button, points.back());
}
