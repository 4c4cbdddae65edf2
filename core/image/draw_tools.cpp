/*
 * Turns pointer gestures into image edits. Helpers compute the pixels of a pen segment, a line or
 * a clamped rectangle, and floodFill repaints a connected area of one colour through the device.
 * CDrawTool maps button and mouse events to image points with ScreenToPixel and calls the
 * subclass's OnBegin, OnMove and OnEnd, keeping button + 1 in m_pressed while pressed. The drawing
 * tools wrap their writes in StartUndoRecord and EndUndoRecord inside a DrawScope, so a stroke,
 * fill or shape is one undo step and one repaint, while shape tools show previews until release.
 * makeDrawTools builds one of each tool for a device.
 */
#include "image/draw_tools.h"

#include <algorithm>
#include <cstdlib>

namespace {

int sign(int v) {
    // Yields -1, 0 or 1.
    return (v > 0) - (v < 0);
}

// The ordered rectangle between two points, kept inside the image.
PixelRect clampedRect(PixelPoint a, PixelPoint b, int width, int height) {
    // With an empty image max(0, width - 1) keeps the clamp bounds in order, so every point maps
    // to 0.
    auto clampX = [&](int v) { return std::clamp(v, 0, std::max(0, width - 1)); };
    auto clampY = [&](int v) { return std::clamp(v, 0, std::max(0, height - 1)); };
    return {clampX(std::min(a.x, b.x)), clampY(std::min(a.y, b.y)), clampX(std::max(a.x, b.x)),
            clampY(std::max(a.y, b.y))};
}

} // namespace

// The start point is left out because the previous event drew it; steps run along the longer axis
// with truncating division on the other. E.g. (0, 0) to (4, 2) gives (1, 0), (2, 1), (3, 1), (4,
// 2); equal points give nothing.
std::vector<PixelPoint> penSegment(PixelPoint from, PixelPoint to) {
    std::vector<PixelPoint> points;
    const int dx = to.x - from.x, dy = to.y - from.y;
    if (std::abs(dx) > std::abs(dy)) {
        for (int i = 1; i <= std::abs(dx); ++i)
            points.push_back({from.x + i * sign(dx), from.y + (i * dy) / std::abs(dx)});
    } else if (dy != 0) {
        for (int i = 1; i <= std::abs(dy); ++i)
            points.push_back({from.x + (i * dx) / std::abs(dy), from.y + i * sign(dy)});
    }
    return points;
}

// Both ends are included; (2 i ady + adx) / (2 adx) rounds i ady / adx to the nearest, halves up.
// E.g. (0, 0) to (4, 1) gives (0, 0), (1, 0), (2, 1), (3, 1), (4, 1); equal points give one.
std::vector<PixelPoint> linePixels(PixelPoint from, PixelPoint to) {
    std::vector<PixelPoint> points;
    const int dx = to.x - from.x, dy = to.y - from.y;
    const int adx = std::abs(dx), ady = std::abs(dy);
    if (adx > ady) {
        for (int i = 0; i <= adx; ++i)
            points.push_back(
                {from.x + i * sign(dx), from.y + sign(dy) * ((2 * i * ady + adx) / (2 * adx))});
    } else if (dy != 0) {
        for (int i = 0; i <= ady; ++i)
            points.push_back(
                {from.x + sign(dx) * ((2 * i * adx + ady) / (2 * ady)), from.y + i * sign(dy)});
    } else {
        points.push_back(from);
    }
    return points;
}

void floodFill(CDrawDevice& device, PixelPoint p, uint8_t color) {
    if (!device.IsInside(p))
        return;
    const uint8_t target = device.GetPixel(p.x, p.y);
    // Filling with the colour already there would leave every pixel matching the target, and spans
    // would be pushed again without end.
    if (target == color)
        return;
    const int width = device.width(), height = device.height();
    // Spans instead of the recursion the fill once was: the same pixels, no deep stack.
    std::vector<PixelPoint> pending{p};
    while (!pending.empty()) {
        const PixelPoint at = pending.back();
        pending.pop_back();
        // A pending point may have been filled by a span since it was pushed.
        if (device.GetPixel(at.x, at.y) != target)
            continue;
        int left = at.x;
        // The span is filled leftward from at.x and rightward from at.x + 1; afterwards left and
        // right lie one past its ends.
        while (left >= 0 && device.GetPixel(left, at.y) == target)
            device.PutPixel(left--, at.y, color);
        int right = at.x + 1;
        while (right < width && device.GetPixel(right, at.y) == target)
            device.PutPixel(right++, at.y, color);
        // Every filled column pushes matching neighbours above and below; duplicates are dropped
        // by the check on popping.
        for (int x = right - 1; x > left; --x) {
            if (at.y > 0 && device.GetPixel(x, at.y - 1) == target)
                pending.push_back({x, at.y - 1});
            if (at.y < height - 1 && device.GetPixel(x, at.y + 1) == target)
                pending.push_back({x, at.y + 1});
        }
    }
}

// ---- the gestures ----

void CDrawTool::ButtonDown(int button, PixelPoint screen) {
    // A press while another button is down ends the earlier gesture first.
    if (m_pressed != 0)
        OnEnd();
    m_start = m_previous = m_current = m_device->ScreenToPixel(screen);
    // Stored plus one so that 0 means no button.
    m_pressed = button + 1;
    OnBegin();
}

void CDrawTool::MouseMove(PixelPoint screen) {
    m_previous = m_current;
    // Moves arrive with or without a button down; tools check m_pressed themselves.
    m_current = m_device->ScreenToPixel(screen);
    OnMove();
}

void CDrawTool::ButtonUp(int button, PixelPoint screen) {
    // Releasing a button other than the pressed one is ignored.
    if (m_pressed != button + 1)
        return;
    m_previous = m_current;
    m_current = m_device->ScreenToPixel(screen);
    OnEnd();
    m_pressed = 0;
}

// ---- pen ----

void CPenTool::OnBegin() {
    // A press outside the image leaves m_active false, so the whole stroke is ignored.
    if (!inside(m_start))
        return;
    m_active = true;
    DrawScope scope(*m_device);
    // The record stays open across moves until OnEnd, making the stroke one step.
    m_device->StartUndoRecord(0);
    m_device->PutPixel(m_start.x, m_start.y, color());
}

void CPenTool::OnMove() {
    if (m_pressed == 0 || !m_active)
        return;
    DrawScope scope(*m_device);
    for (PixelPoint p : penSegment(m_previous, m_current))
        m_device->PutPixel(p.x, p.y, color());
}

void CPenTool::OnEnd() {
    if (!m_active)
        return;
    DrawScope scope(*m_device);
    // The last segment is drawn only when the release point is inside the image.
    if (inside(m_current))
        for (PixelPoint p : penSegment(m_previous, m_current))
            m_device->PutPixel(p.x, p.y, color());
    m_device->EndUndoRecord(0, 0, 0, 0);
    m_active = false;
}

// ---- pipette ----

void CPipetteTool::OnBegin() {
    if (m_pressed == 0 || !inside(m_current))
        return;
    const uint8_t picked = m_device->GetPixel(m_current.x, m_current.y);
    // m_pressed 2 (button 1) picks the left colour, any other button the right.
    if (m_pressed == 2)
        m_device->SetLeftColor(picked);
    else
        m_device->SetRightColor(picked);
}

// ---- fill ----

void CFillTool::fillFrom(PixelPoint p) {
    if (m_device->GetPixel(p.x, p.y) == color())
        return; // nothing would change, and nothing is recorded
    DrawScope scope(*m_device);
    // Each fill is its own step, so a dragged fill gives one step per repaint.
    m_device->StartUndoRecord(0);
    floodFill(*m_device, p, color());
    m_device->EndUndoRecord(0, 0, 0, 0);
}

void CFillTool::OnBegin() {
    if (!inside(m_start))
        return;
    m_active = true;
    fillFrom(m_start);
}

void CFillTool::OnMove() {
    // A drag fills again at each point inside the image.
    if (!m_active || !inside(m_current))
        return;
    fillFrom(m_current);
}

// ---- line and rectangle ----

void CShapeTool::preview(PixelPoint to, bool show) {
    // Showing paints previews; hiding shows the stored pixels again.
    for (PixelPoint p : shape(to))
        if (show)
            m_device->PreviewPixel(p.x, p.y, color());
        else
            m_device->RedrawPixel(p.x, p.y);
}

void CShapeTool::OnBegin() {
    if (!inside(m_start))
        return;
    m_active = true;
    DrawScope scope(*m_device);
    preview(m_start, true);
}

void CShapeTool::OnMove() {
    if (m_pressed == 0 || !m_active)
        return;
    DrawScope scope(*m_device);
    // The old shape is erased before the new one so no stale previews remain.
    preview(m_previous, false);
    preview(m_current, true);
}

void CShapeTool::OnEnd() {
    if (!m_active)
        return;
    DrawScope scope(*m_device);
    // m_previous holds the last previewed end point, since ButtonUp moved m_current into it.
    preview(m_previous, false);
    draw(m_current);
    m_active = false;
}

void CShapeTool::OnCancel() {
    if (!m_active)
        return;
    DrawScope scope(*m_device);
    // Only the preview goes; nothing is recorded.
    preview(m_current, false);
    m_active = false;
}

std::vector<PixelPoint> CLineTool::shape(PixelPoint to) const {
    return linePixels(m_start, to);
}

void CLineTool::draw(PixelPoint to) {
    // A line is a kind 0 record, a plain pixel list.
    m_device->StartUndoRecord(0);
    for (PixelPoint p : linePixels(m_start, to))
        m_device->PutPixel(p.x, p.y, color());
    m_device->EndUndoRecord(0, 0, 0, 0);
}

// Only the part inside the image: a drag far outside costs nothing.
std::vector<PixelPoint> CRectangleTool::shape(PixelPoint to) const {
    const PixelRect r = clampedRect(m_start, to, m_device->width(), m_device->height());
    std::vector<PixelPoint> pixels;
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
            pixels.push_back({x, y});
    return pixels;
}

void CRectangleTool::draw(PixelPoint to) {
    // E.g. a drag from (-5, 2) to (3, 6) on a 10 x 10 image records (0, 2) with width 4 and height
    // 5.
    const PixelRect r = clampedRect(m_start, to, m_device->width(), m_device->height());
    m_device->StartUndoRecord(1);
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
            m_device->PutPixel(x, y, color());
    m_device->EndUndoRecord(r.x1, r.y1, r.width(), r.height());
}

// ---- rectangle selection ----

void CRectSelectTool::OnBegin() {
    if (!inside(m_start))
        return;
    m_active = true;
    // With an existing selection the press starts in move mode.
    if (m_device->hasSelection())
        m_mode = 0;
    if (m_mode == 0 && m_device->selection().contains(m_start.x, m_start.y))
        return; // a drag moves the selection
    // A press outside the selection writes back its floating pixels and starts a new frame.
    m_device->DropSelection();
    m_mode = 1;
}

void CRectSelectTool::OnMove() {
    if (m_pressed == 0 || !m_active)
        return;
    if (m_mode == 0) {
        m_device->MoveSelection(m_current.x - m_previous.x, m_current.y - m_previous.y);
        return;
    }
    const PixelRect r = clampedRect(m_start, m_current, m_device->width(), m_device->height());
    // Mode 2 marks that a frame was dragged; a click without moving stays in mode 1 and lifts
    // nothing.
    m_mode = 2;
    if (r == m_device->selection())
        return;
    m_device->SetSelection(r.x1, r.y1, r.x2, r.y2);
    m_device->DrawSelection(false);
}

void CRectSelectTool::OnEnd() {
    if (!m_active)
        return;
    // Only a dragged frame is lifted on release; a move keeps the floating pixels as they are.
    if (m_mode == 2) {
        m_device->LiftSelection();
        m_device->DrawSelection(false);
    }
    m_mode = 0;
    m_active = false;
}

void CRectSelectTool::OnCancel() {
    // A lifted area is put back by undoing its lift.
    m_device->CancelSelection();
    m_active = false;
}

// ---- magnifying glass ----

void CMagnifyTool::OnBegin() {
    // m_pressed 2 (button 1) zooms in at the press point, other buttons zoom out.
    if (m_pressed == 2)
        m_device->ZoomIn(m_start.x, m_start.y);
    else
        m_device->ZoomOut(m_start.x, m_start.y);
}

std::array<std::unique_ptr<CDrawTool>, kDrawToolCount> makeDrawTools(CDrawDevice& device) {
    // The order here gives each tool its index in the array.
    return {std::make_unique<CPenTool>(device),       std::make_unique<CPipetteTool>(device),
            std::make_unique<CFillTool>(device),      std::make_unique<CLineTool>(device),
            std::make_unique<CRectangleTool>(device), std::make_unique<CRectSelectTool>(device),
            std::make_unique<CMagnifyTool>(device)};
}
