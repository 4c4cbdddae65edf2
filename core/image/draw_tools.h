#pragma once
// The drawing tools every image editor offers: each turns the mouse gestures the editor control
// passes on (button down, moves, button up, Escape) into operations of the draw device.
// Points arrive as client pixels and are converted with the device's ScreenToPixel.

#include "image/draw_device.h"

#include <array>
#include <memory>
#include <vector>

// Tool numbers, in the order of the page tool bars.
enum class DrawToolId { Pen = 0, Pipette, Fill, Line, Rectangle, RectangleSelection, Magnifier };
constexpr int kDrawToolCount = 7;

class CDrawTool {
public:
    explicit CDrawTool(CDrawDevice& device) : m_device(&device) {}
    virtual ~CDrawTool() = default;

    virtual void OnBegin() {}
    virtual void OnMove() {}
    virtual void OnEnd() {}
    virtual void OnCancel() {}

    // button: 1 left, 0 right.
    void ButtonDown(int button, PixelPoint screen);
    void MouseMove(PixelPoint screen);
    void ButtonUp(int button, PixelPoint screen);

    // 0 none, 1 right, 2 left.
    int pressed() const { return m_pressed; }
    bool active() const { return m_active; }
    CDrawDevice& device() const { return *m_device; }
    // Tools follow the page when it changes its device.
    void setDevice(CDrawDevice& device) { m_device = &device; }

protected:
    // The colour of the pressed button.
    uint8_t color() const {
        return m_pressed == 2 ? m_device->leftColor() : m_device->rightColor();
    }
    bool inside(PixelPoint p) const { return m_device->IsInside(p); }

    CDrawDevice* m_device;
    PixelPoint m_start, m_previous, m_current;
    int m_pressed = 0;
    bool m_active = false;
};

class CPenTool : public CDrawTool {
public:
    using CDrawTool::CDrawTool;
    void OnBegin() override;
    void OnMove() override;
    void OnEnd() override;
};

class CPipetteTool : public CDrawTool {
public:
    using CDrawTool::CDrawTool;
    void OnBegin() override;
    void OnMove() override { OnBegin(); }
};

class CFillTool : public CDrawTool {
public:
    using CDrawTool::CDrawTool;
    void OnBegin() override;
    void OnMove() override;
    void OnEnd() override { m_active = false; }

private:
    void fillFrom(PixelPoint p);
};

// Line and Rectangle: a preview from the start point follows the mouse; the release draws the
// shape as one record, Escape takes the preview away and draws nothing.
class CShapeTool : public CDrawTool {
public:
    using CDrawTool::CDrawTool;
    void OnBegin() override;
    void OnMove() override;
    void OnEnd() override;
    void OnCancel() override;

protected:
    // The shape's pixels from the start point to `to`.
    virtual std::vector<PixelPoint> shape(PixelPoint to) const = 0;
    // Draws the shape to `to` as one record.
    virtual void draw(PixelPoint to) = 0;

private:
    void preview(PixelPoint to, bool show);
};

class CLineTool : public CShapeTool {
public:
    using CShapeTool::CShapeTool;

protected:
    std::vector<PixelPoint> shape(PixelPoint to) const override;
    void draw(PixelPoint to) override;
};

// Filled.
class CRectangleTool : public CShapeTool {
public:
    using CShapeTool::CShapeTool;

protected:
    std::vector<PixelPoint> shape(PixelPoint to) const override;
    void draw(PixelPoint to) override;
};

class CRectSelectTool : public CDrawTool {
public:
    using CDrawTool::CDrawTool;
    void OnBegin() override;
    void OnMove() override;
    void OnEnd() override;
    void OnCancel() override;
    // 0 a selection exists, 1 a new selection may start, 2 a new selection is being dragged.
    int mode() const { return m_mode; }

private:
    int m_mode = 1;
};

class CMagnifyTool : public CDrawTool {
public:
    using CDrawTool::CDrawTool;
    void OnBegin() override;
};

// The pixels of a pen segment from `from` to `to` without its first point.
std::vector<PixelPoint> penSegment(PixelPoint from, PixelPoint to);
// The pixels of a line from `from` to `to`, both ends included, each step rounded to the nearest
// pixel.
std::vector<PixelPoint> linePixels(PixelPoint from, PixelPoint to);
// Four-connected flood fill from p of the pixels equal to the one at p, with PutPixel.
void floodFill(CDrawDevice& device, PixelPoint p, uint8_t color);

// One of each, in tool-number order.
std::array<std::unique_ptr<CDrawTool>, kDrawToolCount> makeDrawTools(CDrawDevice& device);
