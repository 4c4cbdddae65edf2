/*
 * Finds what lies under a screen point of the 3D view, using the last frame the renderer drew, and
 * keeps the hover highlight that follows the mouse. hitTest first asks the renderer whether the
 * point is on a wall slice, then inverts the floor and ceiling projection with the shared view
 * tables. updateHover turns a hit into at most one highlighted cell and reports whether a redraw
 * is needed. cellReport packs a cell's coordinates and codes for the hover report.
 */
#include "view3d/view_hit.h"

#include <cmath>

ViewHit hitTest(const ViewRenderer& renderer, const ViewState& view, int column, int row) {
    if (column < 0 || column >= kViewWidth || row < 0 || row >= kViewHeight)
        return {};
    // The slice test uses the heights of the last render. A column whose ray ended at the map edge
    // has no hit cell, so wallHit is empty and the point falls through to the floor or ceiling
    // test.
    if (renderer.overWallSlice(column, row))
        if (std::optional<ViewCell> cell = renderer.wallHit(column))
            return {ViewTarget::Wall, *cell};
    // The horizon row has r = 0, which would divide by zero, and holds no cell.
    if (row == kHorizonRow)
        return {};
    const bool floor = row > kHorizonRow;
    // r counts rows from the horizon. Ceiling row kHorizonRow - r mirrors floor row kHorizonRow +
    // r, so both resolve at the same distance.
    const int r = floor ? row - kHorizonRow : kHorizonRow - row;
    // Rows of the floor and the ceiling are at distance 419840 * 32 / r, straight ahead.
    const double distance = double(kHeightNumerator) * 32.0 / r;
    const ViewTables& t = viewTables();
    const double fineToRadians = 2.0 * M_PI / kFineAngles;
    const double pixelAngle = t.pixelAngle[size_t(column)] * fineToRadians;
    // Multiplying the view's degrees by 10 puts them in the same fine-angle units as the column's
    // pixelAngle offset.
    const double angle = (view.angle * 10 + t.pixelAngle[size_t(column)]) * fineToRadians;
    // distance is measured straight ahead, so dividing by the cosine of the column's offset gives
    // the length along the ray. At a 30 degree offset, cos is 0.866 and the ray is 1.155 times
    // longer.
    const double along = distance / std::cos(pixelAngle);
    const double x = view.x + along * std::cos(angle);
    // Subtracting the sine makes angle 90 move towards smaller y.
    const double y = view.y - along * std::sin(angle);
    // floor rounds negative positions down, so a point half a cell off the map gives -1 and is
    // rejected below.
    const double cellX = std::floor(x / kCellUnit), cellY = std::floor(y / kCellUnit);
    if (cellX < 0 || cellY < 0 || cellX > 63 || cellY > 63)
        return {};
    return {floor ? ViewTarget::Floor : ViewTarget::Ceiling, {int(cellX), int(cellY)}};
}

// The old highlights are saved, all three are cleared, and at most one is set again. The
// comparison at the end decides whether a redraw is needed.
bool updateHover(ViewState& view, const ViewHit& hit) {
    const std::optional<ViewCell> wall = view.hoveredWall, floor = view.hoveredFloor,
                                  ceiling = view.hoveredCeiling;
    view.hoveredWall.reset();
    view.hoveredFloor.reset();
    view.hoveredCeiling.reset();
    const bool textureMode = view.editMode == ViewEditMode::FloorCeilingTextures;
    const bool planeTextures = view.floorCeiling == FloorCeilingMode::PlaneTextures;
    switch (hit.target) {
    case ViewTarget::Wall:
        view.hoveredWall = hit.cell;
        break;
    case ViewTarget::Floor:
        if (!textureMode || planeTextures)
            view.hoveredFloor = hit.cell;
        break;
    case ViewTarget::Ceiling:
        if (textureMode && planeTextures)
            view.hoveredCeiling = hit.cell;
        break;
    case ViewTarget::None:
        break;
    }
    // Optionals compare by presence and by cell, so moving from one floor cell to another also
    // counts as a change.
    return wall != view.hoveredWall || floor != view.hoveredFloor || ceiling != view.hoveredCeiling;
}

bool clearHover(ViewState& view) {
    // An empty hit clears all highlights. The result is true only if something was highlighted
    // before.
    return updateHover(view, {});
}

// report.first receives x. The codes keep their defaults when the planes are incomplete or the
// row-major index falls outside the 4096 words.
CellReport cellReport(const ViewPlanes& planes, ViewCell cell) {
    CellReport report;
    report.first = uint16_t(cell.x);
    report.y = uint16_t(cell.y);
    const size_t at = size_t(cell.y) * 64 + size_t(cell.x);
    if (planes.complete() && at < 4096) {
        report.objectCode = planes.objects[at];
        report.wallCode = planes.walls[at];
    }
    return report;
}
