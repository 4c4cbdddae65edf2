/*
 * Mouse-driven editing tools of the map control. MapSelection and RectangleDrag hold the cells of
 * the selection and of the rectangle tool. LevelMapTools reads the planes through spans it does
 * not own and turns presses, moves and releases into writes to a sink, grouped into named steps
 * between beginStep and endStep. write compares against the spans to skip unchanged cells. The
 * observer hears about changed cells, hover reports, overlay changes, player-start placement,
 * picks, mode changes and Goto3D. A press opens a gesture, moves continue it, and a release closes
 * the step once no button is held; endGesture closes everything at once.
 */
#include "level/map_tools.h"

#include "common/prompter.h"

#include <algorithm>
#include <bitset>
#include <vector>

namespace {

int clampToMap(int v) {
    return std::clamp(v, 0, kLevelSide - 1);
}

MapCell clampToMap(MapCell cell) {
    return {clampToMap(cell.x), clampToMap(cell.y)};
}

} // namespace

void MapSelection::start(MapCell cell) {
    // Both corners start at the same cell, so the width and height computed by rect are zero until
    // extendTo moves the second corner.
    cell = clampToMap(cell);
    m_x1 = m_x2 = uint16_t(cell.x);
    m_y1 = m_y2 = uint16_t(cell.y);
    m_xForward = m_yForward = false;
}

void MapSelection::extendTo(MapCell cell) {
    cell = clampToMap(cell);
    // Half-open ends. Starting at x 5, a drag to x 8 sets m_x2 to 9, so the width is 4 (cells
    // 5..8). A drag to x 2 sets m_x2 to 2, so rect gives x 2 with width 3: cells 2..4, without the
    // start cell.
    m_xForward = cell.x >= m_x1;
    m_x2 = uint16_t(m_xForward ? cell.x + 1 : cell.x);
    m_yForward = cell.y >= m_y1;
    m_y2 = uint16_t(m_yForward ? cell.y + 1 : cell.y);
}

CellRect MapSelection::rect() const {
    if (!nonEmpty())
        return {};
    // A backward drag makes the moving end the origin.
    const int x = m_xForward ? m_x1 : m_x2;
    const int y = m_yForward ? m_y1 : m_y2;
    const int width = m_xForward ? m_x2 - m_x1 : m_x1 - m_x2;
    const int height = m_yForward ? m_y2 - m_y1 : m_y1 - m_y2;
    return {x, y, width, height};
}

MapCell RectangleDrag::topLeft() const {
    // Both corners are clamped, so a drag that leaves the map still gives corners inside it.
    return clampToMap(MapCell{std::min(start.x, current.x), std::min(start.y, current.y)});
}

MapCell RectangleDrag::bottomRight() const {
    return clampToMap(MapCell{std::max(start.x, current.x), std::max(start.y, current.y)});
}

void LevelMapTools::setPlanes(std::span<const uint16_t> walls, std::span<const uint16_t> objects) {
    // Any open gesture is ended before the spans change, and the reported cell is forgotten so the
    // next hover reports even on the same cell.
    endGesture();
    m_walls = walls;
    m_objects = objects;
    m_reportedCell.reset();
}

void LevelMapTools::setPenMode(PenMode mode) {
    // PasteFloat can only be entered through enterPasteMode, so a request without a block is
    // ignored.
    if (mode == PenMode::PasteFloat && !pasting())
        return;
    endGesture();
    // Leaving paste mode for any other mode discards the floating block.
    if (pasting() && mode != PenMode::PasteFloat)
        leavePasteMode();
    m_mode = mode;
    overlayChanged();
}

bool LevelMapTools::setPenMode(int mode, Prompter& prompter) {
    // Numbers outside the PenMode range give a message and false, and the mode stays as it was.
    if (mode < 0 || mode >= kPenModeCount) {
        prompter.tell("Tessarand", "Error 23:PenMode does not exist!");
        return false;
    }
    setPenMode(PenMode(mode));
    return true;
}

void LevelMapTools::setEditPlane(EditPlane plane) {
    // Changing the plane or split mode in the middle of a gesture ends it, so a stroke never
    // continues under different settings.
    if (plane != m_editPlane)
        endGesture();
    m_editPlane = plane;
}

void LevelMapTools::setSplit(SplitMode split) {
    if (split != m_split)
        endGesture();
    m_split = split;
}

bool LevelMapTools::guarded(uint64_t nowMs) const {
    // Presses and pen moves within kGoto3DGuardMs after a Goto3D press are ignored. A time before
    // the stored one is not guarded.
    return m_goto3DTime && nowMs >= *m_goto3DTime && nowMs - *m_goto3DTime < kGoto3DGuardMs;
}

CellReport LevelMapTools::cellReport(int x, int y) const {
    const MapPlanes p = planes();
    // The wall code is read through splitRead, so the report shows the part that the split mode
    // edits.
    return {uint16_t(x), uint16_t(y), p.object(x, y), splitRead(p.wall(x, y), m_split)};
}

void LevelMapTools::report(MapCell cell) {
    if (!insideMap(cell.x, cell.y))
        return;
    const CellReport now = cellReport(cell.x, cell.y);
    // The observer hears a hover only when the cell or either code differs from the last report.
    const bool same = m_reportedCell && *m_reportedCell == cell &&
                      m_report.objectCode == now.objectCode && m_report.wallCode == now.wallCode;
    m_reportedCell = cell;
    m_report = now;
    if (!same && m_observer)
        m_observer->hover(now);
}

void LevelMapTools::beginStep(const char* name) {
    // Nested calls open a single sink step; m_stepOpen is set even without a sink so that endStep
    // stays balanced.
    if (m_sink && !m_stepOpen)
        m_sink->beginStep(name);
    m_stepOpen = true;
}

void LevelMapTools::flush() {
    // Passed to the sink only while a step is open; the step stays open.
    if (m_sink && m_stepOpen)
        m_sink->flush();
}

void LevelMapTools::endStep() {
    // A second endStep does nothing, so endGesture can call it whether or not a step is open.
    if (!m_stepOpen)
        return;
    m_stepOpen = false;
    if (m_sink) {
        m_sink->flush();
        m_sink->endStep();
    }
}

void LevelMapTools::overlayChanged() {
    if (m_observer)
        m_observer->overlayChanged();
}

void LevelMapTools::write(MapLayer layer, int x, int y, uint16_t word) {
    // Skips cells outside the map or beyond a short plane, and codes equal to the stored one, so
    // the sink and observer see only real changes.
    if (!insideMap(x, y) || !m_sink)
        return;
    std::span<const uint16_t> plane = layer == MapLayer::Walls ? m_walls : m_objects;
    const size_t at = cellIndex(x, y);
    if (at >= plane.size() || plane[at] == word)
        return;
    m_sink->write(layer, x, y, word);
    if (m_observer)
        m_observer->cellChanged(x, y);
}

void LevelMapTools::writeWithPen(MapCell cell, const ToolPen& pen) {
    if (!insideMap(cell.x, cell.y))
        return;
    if (m_editPlane == EditPlane::Objects) {
        write(MapLayer::Objects, cell.x, cell.y, pen.object);
        // The player-start notice is sent even when the write was skipped as unchanged.
        if (m_vocabulary->info(pen.object).is(ObjectType::PlayerStart) && m_observer)
            m_observer->playerStartPlaced();
    } else {
        // splitWrite merges the pen's word into the existing wall according to the split mode.
        write(MapLayer::Walls, cell.x, cell.y,
              splitWrite(planes().wall(cell.x, cell.y), pen.wall, m_split));
    }
}

void LevelMapTools::press(MouseButton button, std::optional<MapCell> cell, uint64_t nowMs) {
    // An ignored press marks no button held, so later moves and releases of that button do
    // nothing.
    if (!cell || !insideMap(cell->x, cell->y) || guarded(nowMs))
        return;
    const bool left = button == MouseButton::Left;
    (left ? m_leftHeld : m_rightHeld) = true;
    const ToolPen& usedPen = pen(button);
    switch (m_mode) {
    case PenMode::Pen:
        // The Pen step stays open: moves add to it and the release that leaves no button held
        // closes it.
        beginStep("Pen");
        writeWithPen(*cell, usedPen);
        flush();
        break;
    case PenMode::Pick: {
        CellReport picked = cellReport(cell->x, cell->y);
        picked.first = 0;
        if (m_observer)
            m_observer->picked(picked, left);
        break;
    }
    case PenMode::Fill:
        // fill opens a step only when there is something to fill; endStep does nothing otherwise.
        fill(*cell, usedPen);
        endStep();
        break;
    case PenMode::Rectangle:
        // A second button pressed during a rectangle drag is ignored.
        if (m_rect.active)
            break;
        m_rect.active = true;
        m_rect.start = m_rect.current = *cell;
        m_rect.objects = m_editPlane == EditPlane::Objects;
        // The code is taken at the press, so changing the pen during the drag does not change the
        // rectangle.
        m_rect.code = m_rect.objects ? usedPen.object : usedPen.wall;
        overlayChanged();
        break;
    case PenMode::RectSelect:
        // Only the left button starts a selection.
        if (left) {
            m_selection.start(*cell);
            overlayChanged();
        }
        break;
    case PenMode::PasteFloat:
        placePaste(*cell);
        m_leftHeld = m_rightHeld = false;
        break;
    case PenMode::Goto3D:
        m_leftHeld = m_rightHeld = false;
        m_goto3DTime = nowMs;
        if (m_observer)
            m_observer->gotoIn3D(cell->x, cell->y);
        // Returns early and skips the hover report below.
        return;
    }
    // Forgets the last report so the observer hears the cell again even when nothing changed.
    m_reportedCell.reset();
    report(*cell);
}

void LevelMapTools::move(MapCell cell, uint64_t nowMs) {
    // Far outside the map a drag means the same as just outside it.
    cell = {std::clamp(cell.x, -1, kLevelSide), std::clamp(cell.y, -1, kLevelSide)};
    const bool inside = insideMap(cell.x, cell.y);
    switch (m_mode) {
    case PenMode::Pen:
        // Needs an open Pen step, no guard, and a last reported cell to start from. The line from
        // that cell to this one leaves no gaps on fast moves; after leaving the map it starts from
        // the last cell inside.
        if (buttonHeld() && m_stepOpen && !guarded(nowMs) && m_reportedCell) {
            const ToolPen& usedPen = pen(m_leftHeld ? MouseButton::Left : MouseButton::Right);
            forEachLineCell(*m_reportedCell, cell, [&](MapCell c) { writeWithPen(c, usedPen); });
            flush();
        }
        break;
    case PenMode::Rectangle:
        if (m_rect.active && buttonHeld()) {
            // The rectangle's moving corner is clamped into the map and redrawn only when it
            // changes.
            const MapCell clamped = clampToMap(cell);
            if (!(clamped == m_rect.current)) {
                m_rect.current = clamped;
                overlayChanged();
            }
        }
        break;
    case PenMode::RectSelect:
        // The selection follows the left button only.
        if (m_leftHeld) {
            m_selection.extendTo(cell);
            overlayChanged();
        }
        break;
    case PenMode::PasteFloat:
        // The paste position is not clamped to the map, so the block may hang over the edge by one
        // cell; placePaste skips the cells off the map.
        if (!m_pasteCell || !(*m_pasteCell == cell)) {
            m_pasteCell = cell;
            overlayChanged();
        }
        break;
    default:
        break;
    }
    // Moves outside the map keep the last report.
    if (inside)
        report(cell);
}

void LevelMapTools::release(MouseButton button) {
    // A release of a button that was not held does not commit a rectangle.
    const bool wasHeld = button == MouseButton::Left ? m_leftHeld : m_rightHeld;
    (button == MouseButton::Left ? m_leftHeld : m_rightHeld) = false;
    // The rectangle commits when its button is released, even if the other button is still held;
    // commitRectangle closes its own step.
    if (m_mode == PenMode::Rectangle && m_rect.active && wasHeld) {
        commitRectangle();
        return;
    }
    // The step closes only when both buttons are up.
    if (!buttonHeld())
        endStep();
}

void LevelMapTools::escape() {
    // Escape leaves paste mode for RectSelect and tells the observer itself, since setPenMode does
    // not notify.
    if (pasting()) {
        setPenMode(PenMode::RectSelect);
        if (m_observer)
            m_observer->penModeChanged(PenMode::RectSelect);
        return;
    }
    endGesture();
}

void LevelMapTools::endGesture() {
    // An unfinished rectangle is dropped without writing anything.
    if (m_rect.active) {
        m_rect.active = false;
        overlayChanged();
    }
    m_leftHeld = m_rightHeld = false;
    endStep();
}

void LevelMapTools::clearSelection() {
    m_selection.clear();
    overlayChanged();
}

void LevelMapTools::fill(MapCell start, const ToolPen& pen) {
    const MapPlanes p = planes();
    const bool objects = m_editPlane == EditPlane::Objects;
    const uint16_t newCode = objects ? pen.object : pen.wall;
    const uint16_t seedWall = splitRead(p.wall(start.x, start.y), m_split);
    const uint16_t seedObject = p.object(start.x, start.y);
    const uint16_t startValue = objects ? seedObject : seedWall;
    // Outside Whole split, only the low byte of the new code is compared. For example, new code
    // 0x0105 gives 0x05, and a seed that reads 0x05 leaves nothing to fill.
    const uint16_t compared =
        objects || m_split == SplitMode::Whole ? newCode : uint16_t(newCode & 0xFF);
    if (startValue == compared)
        return;
    beginStep("Fill");
    // A cell joins when its split-read wall equals the seed's. In the objects plane it must also
    // hold the seed's object and not already the new code.
    auto enters = [&](int x, int y) {
        if (splitRead(p.wall(x, y), m_split) != seedWall)
            return false;
        return !objects || (p.object(x, y) != newCode && p.object(x, y) == seedObject);
    };
    // An explicit stack instead of recursion: a plane of one value is 4096 cells deep.
    std::bitset<kLevelCells> visited;
    // Cells are marked as visited when pushed, so each is written at most once, whether or not the
    // sink's writes already show in the spans.
    std::vector<MapCell> stack;
    stack.reserve(kLevelCells);
    stack.push_back(start);
    visited.set(cellIndex(start.x, start.y));
    while (!stack.empty()) {
        const MapCell cell = stack.back();
        stack.pop_back();
        // The start cell is written without the enters test.
        writeWithPen(cell, pen);
        // Pushed in reverse so that right, left, below, above are entered in that order.
        const MapCell neighbours[4] = {
            {cell.x, cell.y - 1}, {cell.x, cell.y + 1}, {cell.x - 1, cell.y}, {cell.x + 1, cell.y}};
        for (const MapCell& next : neighbours) {
            if (!insideMap(next.x, next.y) || visited.test(cellIndex(next.x, next.y)) ||
                !enters(next.x, next.y))
                continue;
            visited.set(cellIndex(next.x, next.y));
            stack.push_back(next);
        }
    }
}

void LevelMapTools::commitRectangle() {
    // The corners are read before active is cleared.
    const MapCell from = m_rect.topLeft(), to = m_rect.bottomRight();
    const bool objects = m_rect.objects;
    const uint16_t code = m_rect.code;
    m_rect.active = false;
    beginStep("Rectangle");
    for (int y = from.y; y <= to.y; ++y)
        for (int x = from.x; x <= to.x; ++x) {
            if (objects)
                write(MapLayer::Objects, x, y, code);
            else
                write(MapLayer::Walls, x, y, splitWrite(planes().wall(x, y), code, m_split));
        }
    // The player-start notice is sent once per rectangle, even when no cell changed.
    if (objects && m_vocabulary->info(code).is(ObjectType::PlayerStart) && m_observer)
        m_observer->playerStartPlaced();
    endStep();
    // Removes the finished preview.
    overlayChanged();
}

bool LevelMapTools::enterPasteMode(MapBlock block) {
    if (!block.valid())
        return false;
    // Oversized blocks are cropped to 64 per side: a 70 x 10 block keeps the left 64 columns of
    // each row.
    if (block.width > kLevelSide || block.height > kLevelSide) {
        MapBlock cropped;
        cropped.width = std::min(block.width, kLevelSide);
        cropped.height = std::min(block.height, kLevelSide);
        for (int y = 0; y < cropped.height; ++y)
            for (int x = 0; x < cropped.width; ++x) {
                cropped.walls.push_back(block.wall(x, y));
                cropped.objects.push_back(block.object(x, y));
            }
        block = std::move(cropped);
    }
    // m_mode is set directly and the observer gets no mode-change notice here.
    endGesture();
    m_paste = std::move(block);
    // The block has no position until the first move reports one.
    m_pasteCell.reset();
    m_mode = PenMode::PasteFloat;
    overlayChanged();
    return true;
}

void LevelMapTools::leavePasteMode() {
    // Only the block and its position are dropped; the mode is left to the caller.
    m_paste = MapBlock();
    m_pasteCell.reset();
}

void LevelMapTools::placePaste(MapCell at) {
    beginStep("Paste");
    // The block's top-left cell goes at 'at'. For example, a 3 x 3 block at (62, 0) writes only
    // columns 62 and 63.
    for (int y = 0; y < m_paste.height; ++y)
        for (int x = 0; x < m_paste.width; ++x) {
            if (!insideMap(at.x + x, at.y + y))
                continue;
            write(MapLayer::Walls, at.x + x, at.y + y, m_paste.wall(x, y));
            write(MapLayer::Objects, at.x + x, at.y + y, m_paste.object(x, y));
        }
    endStep();
    // After one placement the block is gone, the selection is cleared, and the mode returns to
    // RectSelect with the observer told.
    leavePasteMode();
    m_selection.clear();
    m_mode = PenMode::RectSelect;
    if (m_observer)
        m_observer->penModeChanged(PenMode::RectSelect);
    overlayChanged();
}
