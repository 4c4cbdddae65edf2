/*
 * Draws one frame of the 3D view into a palette-indexed frame stored bottom row first, and keeps
 * per-column results for hit testing. render clamps the state, then castRays walks the cell map
 * once per column, filling wall heights, hit cells, texture sources and the visited cells. Then
 * come the sky and floor fills, plane textures or floor symbols cast only in rows no wall hides,
 * the wall slices, single textures, the hover outline, and finally the sprites and arrows from
 * farthest to nearest. Every later step and hitTest read m_height and m_hitCell, so castRays must
 * run first in each frame. Positions are 16.16 with kCellUnit per cell, and heights are in eighths
 * of a pixel.
 */
#include "view3d/view_renderer.h"

#include "image/nearest_color.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// A floor or ceiling texture number beyond the loaded walls shows this texture.
const std::array<uint8_t, kHighResBytes>& fallbackTexture() {
    // Built once on first use, at the high-resolution size so that every texel index of a 64- or
    // 128-texel texture stays inside it.
    static const auto texture = [] {
        std::array<uint8_t, kHighResBytes> t;
        t.fill(kFallbackTextureColour);
        return t;
    }();
    return texture;
}

// The loaded wall textures as the renderer reads them: N x N bytes each, column by column.
struct WallTextures {
    // The defaults describe no textures. count 0 makes valid() refuse every number, so callers
    // fall back to solid colours.
    const uint8_t* block = nullptr;
    int count = 0;
    int side = kLowResSide;
    int shift = 6;
    size_t bytes = kLowResBytes;

    bool valid(int64_t texture) const { return texture >= 0 && texture < count; }
    const uint8_t* texture(int64_t texture) const { return block + size_t(texture) * bytes; }
};

WallTextures wallTextures(const WallSet* walls) {
    WallTextures w;
    if (!walls || (walls->side != kLowResSide && walls->side != kHighResSide))
        return w;
    w.side = walls->side;
    // shift is log2 of the side (6 for 64 texels, 7 for 128), used to pick texel bits out of
    // fractions.
    w.shift = walls->side == kHighResSide ? 7 : 6;
    // A record shorter than side * side is rejected. A longer one is allowed, and byteLength
    // becomes the stride between textures.
    if (walls->byteLength < size_t(w.side) * size_t(w.side))
        return w;
    w.bytes = walls->byteLength;
    // The count is limited both by the images listed and by the number of whole records the block
    // holds.
    w.count = int(std::min(walls->images.size(), walls->block.size() / w.bytes));
    w.block = walls->block.data();
    return w;
}

int64_t ceilDiv(int64_t a, int64_t b) {
    // C++ division truncates towards zero, which is already the ceiling for negative a. So
    // ceilDiv(7, 3) is 3 and ceilDiv(-7, 3) is -2.
    return a >= 0 ? (a + b - 1) / b : a / b;
}

// Samples along a row of the floor: X0 + i * SX / 300 exactly, carried in 32.32 fixed point.
// The step is rounded up, so the error stays below 1/300 over a row and the integer part is
// the exact quotient.
struct RowStep {
    int64_t start, step;
    int64_t at(int column) const { return start + column * step; }
};
RowStep rowStep(int64_t origin, int64_t span) {
    // For example, span 1 gives step ceil(2^32 / 300) = 14316558. At column 300 the sum is
    // 4294967400, just above 2^32, so the integer part is exactly 1.
    return {origin * (int64_t(1) << 32), ceilDiv(span * (int64_t(1) << 32), kHalfViewWidth)};
}

// The set of screen columns still to be drawn while the plane rows close in on the horizon.
class ColumnSpans {
public:
    // limits[c]: rows 1..limits[c] from the horizon need no drawing in column c.
    void start(const std::array<int32_t, kViewWidth>& limits) {
        // Counting sort: by limit, highest first, then by column.
        std::array<int, kBuckets + 1> first{};
        // Counts go one bucket up so that the prefix sum below turns them into each bucket's first
        // slot. Bucket 0 holds limit 187 and the last holds -1.
        for (int32_t limit : limits)
            ++first[size_t(bucket(limit)) + 1];
        for (size_t b = 1; b <= kBuckets; ++b)
            first[b] += first[b - 1];
        for (int c = 0; c < kViewWidth; ++c) {
            const int32_t limit = limits[size_t(c)];
            // Columns are placed in ascending order within a bucket, so equal limits end as runs
            // of neighbouring columns.
            m_order[size_t(first[size_t(bucket(limit))]++)] = {std::clamp(limit, -1, kHorizonRow),
                                                               c};
        }
        m_next = 0;
        // At the start the whole row, columns 0 to kViewWidth, is open.
        m_spans.assign(1, {0, kViewWidth});
    }
    // The spans of row r; call with r decreasing.
    const std::vector<std::pair<int, int>>& at(int r) {
        // Removes every column whose limit reaches r, taking neighbouring columns of the same
        // limit as one range. Since r only decreases, a column removed once stays removed. With
        // limits {5, 5, 3}, row 5 removes [0, 2) and row 3 removes [2, 3), which leaves nothing.
        while (m_next < m_order.size() && m_order[m_next].limit >= r) {
            size_t end = m_next + 1;
            while (end < m_order.size() && m_order[end].limit == m_order[m_next].limit &&
                   m_order[end].column == m_order[end - 1].column + 1)
                ++end;
            remove(m_order[m_next].column, m_order[end - 1].column + 1);
            m_next = end;
        }
        return m_spans;
    }

private:
    struct Entry {
        int32_t limit;
        int column;
    };
    static constexpr int kBuckets = kHorizonRow + 2; // limits -1..187
    static int bucket(int32_t limit) { return kHorizonRow - std::clamp(limit, -1, kHorizonRow); }
    // Spans are disjoint and sorted. A range may miss a span, cover it (erase it), lie strictly
    // inside it (split it, then stop, since no other span can overlap), or cut its left or right
    // end. After an erase, --i may wrap a size_t 0, and the loop's ++i brings it back.
    void remove(int from, int to) {
        for (size_t i = 0; i < m_spans.size(); ++i) {
            auto [a, b] = m_spans[i];
            if (to <= a || from >= b)
                continue;
            if (from <= a && to >= b) {
                m_spans.erase(m_spans.begin() + long(i));
                --i;
            } else if (from > a && to < b) {
                m_spans[i].second = from;
                m_spans.insert(m_spans.begin() + long(i) + 1, {to, b});
                return;
            } else if (from <= a) {
                m_spans[i].first = to;
            } else {
                m_spans[i].second = from;
            }
        }
    }
    std::array<Entry, kViewWidth> m_order{};
    size_t m_next = 0;
    std::vector<std::pair<int, int>> m_spans;
};

// The floor rows cast towards the horizon, r = 187 down to 2 (screen rows 187 + r, and 187 - r
// mirrored for the ceiling): each row's samples X0 + i * SX / 300 in 32.32 fixed point, given
// for the spans of columns whose limit (rows from the horizon a wall covers) is below r.
template <class Row>
void castRows(const ViewState& view, const std::array<int32_t, kViewWidth>& limits, Row row) {
    const ViewTables& t = viewTables();
    const int32_t sin = t.sin(view.angle), cos = t.cos(view.angle);
    // Multiplying by 32 turns 16.16 positions into sample units of 2^21 per cell. rowStep then
    // makes these 32.32, where a cell is 2^53.
    const int64_t ex = int64_t(view.x) * 32, ey = int64_t(view.y) * 32;
    ColumnSpans spans;
    spans.start(limits);
    // r runs from the rows nearest the viewer towards the horizon. Walls hide more columns as r
    // shrinks, so the loop stops as soon as no column is left open.
    for (int r = kHorizonRow; r >= 2; --r) {
        const std::vector<std::pair<int, int>>& open = spans.at(r);
        if (open.empty())
            break;
        const int64_t d = int64_t(kHeightNumerator) * 1024 / r;
        // d is the row's distance ahead in sample units. sx and sy form the row's half-width
        // vector, so column 0 starts at the point straight ahead minus that vector and column
        // kHalfViewWidth lands straight ahead.
        const int64_t w = fixedMul64(d, 0xB9FF);
        const int64_t sx = fixedMul64(w, sin), sy = fixedMul64(w, cos);
        const RowStep x = rowStep(ex + fixedMul64(d, cos) - sx, sx);
        const RowStep y = rowStep(ey - fixedMul64(d, sin) - sy, sy);
        for (auto [from, to] : open)
            row(r, x, y, from, to);
    }
}

// How many samples from v on, stepping by `step`, stay in v's cell (one cell is 2^53 in the
// 32.32 sample coordinates).
int64_t samplesInCell(int64_t v, int64_t step) {
    constexpr int64_t kCell = int64_t(1) << 53;
    const int64_t cellStart = v & ~(kCell - 1);
    // With a positive step, a v one unit before the cell's end gives 1. With a negative step, a v
    // at the cell's start gives 1. A zero step never leaves the cell, and the caller bounds the
    // run by the row's end.
    if (step > 0)
        return (cellStart + kCell - v + step - 1) / step;
    if (step < 0)
        return (v - cellStart) / -step + 1;
    return INT64_MAX;
}

// One row of plane texture samples from column `from` to `to`, in runs that stay in one cell so
// that the per-sample work is the texel lookup alone. A floor texel is byte u * N + v of its
// texture, a ceiling texel byte (N - 1 - u) * N + v.
template <int Shift>
void planeRow(int64_t x, int64_t y, int64_t stepX, int64_t stepY, int from, int to,
              uint8_t* floorRow, uint8_t* ceilingRow, const uint8_t* const* floorTexture,
              const uint8_t* const* ceilingTexture) {
    // In 32.32 a cell is 2^53 wide, so a coordinate's top Shift fraction bits sit at 53 - Shift.
    // The column shift moves x's bits into place for u * N, and the row shift moves y's into v.
    // With Shift 6, x >> 41 masked with 0xFC0 keeps the six bits below bit 53.
    constexpr int kColumnShift = 53 - 2 * Shift;
    constexpr int kRowShift = 53 - Shift;
    constexpr int64_t kMask = (int64_t(1) << Shift) - 1;
    constexpr int64_t kColumnMask = kMask << Shift;
    auto texel = [](int64_t sx, int64_t sy) {
        return size_t(((sx >> kColumnShift) & kColumnMask) | ((sy >> kRowShift) & kMask));
    };
    for (int c = from; c < to;) {
        const int64_t n =
            std::min<int64_t>({int64_t(to - c), samplesInCell(x, stepX), samplesInCell(y, stepY)});
        // The cell is row-major, like plane 2. Masking with 63 keeps even a sample off the map
        // inside the 4096 texture pointers.
        const size_t cell = size_t(((y >> 53) & 63) * 64 + ((x >> 53) & 63));
        const uint8_t* floor = floorTexture[cell];
        const uint8_t* ceiling = ceilingTexture[cell];
        const int end = c + int(n);
        if (floor && ceiling) {
            // Two samples per pass while both textures are present. An odd sample left at the end
            // of the run is done just below.
            for (; c + 1 < end; c += 2) {
                const size_t t0 = texel(x, y), t1 = texel(x + stepX, y + stepY);
                x += 2 * stepX;
                y += 2 * stepY;
                floorRow[c] = floor[t0];
                floorRow[c + 1] = floor[t1];
                // XOR with the column mask turns u into N - 1 - u, which gives the ceiling's
                // mirrored texel from the same index.
                ceilingRow[c] = ceiling[t0 ^ size_t(kColumnMask)];
                ceilingRow[c + 1] = ceiling[t1 ^ size_t(kColumnMask)];
            }
            if (c < end) {
                const size_t t = texel(x, y);
                floorRow[c] = floor[t];
                ceilingRow[c] = ceiling[t ^ size_t(kColumnMask)];
                ++c;
                x += stepX;
                y += stepY;
            }
        } else if (floor) {
            for (; c < end; ++c, x += stepX, y += stepY)
                floorRow[c] = floor[texel(x, y)];
        } else if (ceiling) {
            for (; c < end; ++c, x += stepX, y += stepY)
                ceilingRow[c] = ceiling[texel(x, y) ^ size_t(kColumnMask)];
        } else {
            // A cell with neither texture is skipped, but x and y still advance so the next run
            // starts at the right sample.
            x += n * stepX;
            y += n * stepY;
            c = end;
        }
    }
}

// One row of the single floor and ceiling textures: 64 texels a cell, the floor texel
// u * N + (N - 1 - v), the ceiling texel (N - 1 - u) * N + (N - 1 - v).
template <int Shift, bool Floor>
void singleTextureRow(int64_t x, int64_t y, int64_t stepX, int64_t stepY, int from, int to,
                      uint8_t* floorRow, uint8_t* ceilingRow, const uint8_t* floorTexture,
                      const uint8_t* ceilingTexture) {
    constexpr int64_t kMask = (int64_t(1) << Shift) - 1;
    constexpr int64_t kColumnMask = kMask << Shift;
    for (int c = from; c < to; ++c, x += stepX, y += stepY) {
        // Here x and y are 16.16 positions, one texture per cell. With Shift 6, x >> 4 masked with
        // 0xFC0 takes the top six fraction bits as u, and ~y flips v to N - 1 - v.
        const size_t texel =
            size_t(((x >> (16 - 2 * Shift)) & kColumnMask) | ((~y >> (16 - Shift)) & kMask));
        // Without Floor only the ceiling row is written, leaving the floor rows to the symbols.
        if (Floor)
            floorRow[c] = floorTexture[texel];
        ceilingRow[c] = ceilingTexture[texel ^ size_t(kColumnMask)];
    }
}

// View-space coordinates of a level point: nx ahead, ny to the right.
struct ViewPoint {
    int64_t nx, ny;
};
ViewPoint toView(const ViewState& view, int64_t x, int64_t y) {
    const ViewTables& t = viewTables();
    const int64_t gx = x - view.x, gy = y - view.y;
    const int angle = wrapDegrees(view.angle);
    const int32_t sin = t.sin(angle), cos = t.cos(angle);
    // Rotates the offset from the viewer by the view angle, giving a distance ahead and a distance
    // to the right.
    return {fixedMul64(gx, cos) - fixedMul64(gy, sin), fixedMul64(gy, cos) + fixedMul64(gx, sin)};
}

ViewProjection project(ViewPoint p) {
    // The screen column is the right offset scaled by distance about kHalfViewWidth, and the
    // height falls inversely with the distance. Callers reject or clip points nearer than
    // kMinDistance first.
    return {int(p.ny * kProjectionScale / p.nx + kHalfViewWidth),
            int32_t(kHeightNumerator / (p.nx >> 8))};
}

// Keeps the part of a convex polygon at least the minimum distance ahead.
std::vector<ViewPoint> clipNear(const std::vector<ViewPoint>& polygon) {
    // Walks each edge once. A corner in front is kept, and an edge crossing the near line adds the
    // crossing point found by linear interpolation. A polygon wholly behind gives nothing.
    std::vector<ViewPoint> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const ViewPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const bool aIn = a.nx >= kMinDistance, bIn = b.nx >= kMinDistance;
        if (aIn)
            out.push_back(a);
        if (aIn != bIn)
            out.push_back(
                {kMinDistance, a.ny + (b.ny - a.ny) * (kMinDistance - a.nx) / (b.nx - a.nx)});
    }
    return out;
}

// Screen position of a floor point (ceiling: mirrored about the horizon).
struct ScreenPoint {
    int64_t x, y;
};
ScreenPoint floorPoint(ViewPoint p, bool ceiling) {
    const ViewProjection s = project(p);
    // A floor point lies half its projected height (h >> 3 pixels) below the horizon. The ceiling
    // point is mirrored to kViewHeight - 1 - row.
    const int64_t row = kHorizonRow + (s.height >> 3);
    return {s.screenX, ceiling ? kViewHeight - 1 - row : row};
}

// Wall slices of `Columns` neighbouring columns of height h (1/8 pixel) from slice row `skip` on:
// slice row k shows texel k * 4N / h rounded down, which is where the texel error accumulator
// (4N less a row, h more a texel) puts it. The step is rounded up and exact enough for every
// slice (k * h < 2^32).
template <int Columns>
void drawSlices(uint8_t* dst, const uint8_t* const* columns, int skip, int rows, uint32_t h,
                int side) {
    // For example, with side 64 and h 512 the step is 256 / 512 = 0.5 texel a row, so the 128 rows
    // of the slice cover all 64 texels. Rows cut off at the frame's top are skipped by starting at
    // skip * step.
    const uint64_t step = ((uint64_t(4 * side) << 32) + h - 1) / h;
    uint64_t position = uint64_t(skip) * step;
    static_assert(Columns == 1 || Columns == 2 || Columns == 4);
    const uint8_t* s0 = columns[0];
    const uint8_t* s1 = Columns > 1 ? columns[1] : nullptr;
    const uint8_t* s2 = Columns > 2 ? columns[2] : nullptr;
    const uint8_t* s3 = Columns > 2 ? columns[3] : nullptr;
    // The frame is stored bottom row first, so moving down the screen subtracts kViewWidth.
    for (; rows > 0; --rows, dst -= kViewWidth, position += step) {
        const size_t texel = size_t(position >> 32);
        dst[0] = s0[texel];
        if constexpr (Columns > 1)
            dst[1] = s1[texel];
        if constexpr (Columns > 2) {
            dst[2] = s2[texel];
            dst[3] = s3[texel];
        }
    }
}

// Scaling N texels to `length` / `perPixel` screen pixels with the texel error accumulator: each
// pixel takes perPixel from it, each texel gives `length`. Calls run(texel, pixels) for the
// pixels from `skip` on, `pixels` of them, a texel that covers several pixels as one run.
// perPixel is a power of two.
template <class Run>
void forEachScaledRun(int64_t length, int64_t perPixel, int skip, int pixels, Run run) {
    // shift is log2 of perPixel, so a right shift rounds the division up in the count below. acc
    // starts with the skipped pixels already taken off, and normalise moves texel forward until
    // acc is positive again.
    const int shift = std::countr_zero(uint64_t(perPixel));
    int64_t acc = length - perPixel * skip;
    int64_t texel = 0;
    auto normalise = [&] {
        if (acc <= 0) {
            const int64_t advance = -acc / length + 1;
            texel += advance;
            acc += advance * length;
        }
    };
    normalise();
    // In this case each pixel may pass over whole texels, so each pixel is its own run of 1.
    if (length < perPixel) {
        // Smaller than the texture: a texel or more a pixel.
        for (int i = 0; i < pixels; ++i) {
            run(texel, 1);
            acc -= perPixel;
            normalise();
        }
        return;
    }
    while (pixels > 0) {
        // The pixels this texel still covers are acc / perPixel rounded up. With length 128 and
        // perPixel 64, acc starts at 128, so each texel covers 2 pixels and acc returns to 128.
        const int count = int(std::min<int64_t>((acc + perPixel - 1) >> shift, pixels));
        run(texel++, count);
        pixels -= count;
        acc += length - perPixel * count;
    }
}

} // namespace

SymbolColours buildSymbolColours(const Palette& palette) {
    // Maps each 15-bit RGB555 colour to a palette index. castFloorSymbols accepts the table only
    // when it holds all 32768 entries.
    return rgb555ColorIndices(palette);
}

std::optional<ViewProjection> projectCellCentre(const ViewState& view, int cellX, int cellY) {
    ViewPoint p = toView(view, int64_t(cellX) * kCellUnit + kCellUnit / 2,
                         int64_t(cellY) * kCellUnit + kCellUnit / 2);
    // Moves the point an eighth of a cell (0x2000) nearer the viewer before projecting. A point
    // then nearer than kMinDistance gives no projection.
    p.nx -= 0x2000;
    if (p.nx < kMinDistance)
        return std::nullopt;
    return project(p);
}

std::optional<ViewProjection> projectPoint(const ViewState& view, int32_t x, int32_t y) {
    const ViewPoint p = toView(view, x, y);
    if (p.nx < kMinDistance)
        return std::nullopt;
    return project(p);
}

ViewRenderer::ViewRenderer()
    : m_frame(kViewWidth, kViewHeight, kViewBackgroundColour), m_floorTexture(4096),
      m_ceilingTexture(4096) {
    viewTables();
    // -1 means no wall was hit, so wallHit reports nothing before the first render.
    m_hitCell.fill(-1);
}

std::optional<ViewCell> ViewRenderer::wallHit(int column) const {
    if (column < 0 || column >= kViewWidth || m_hitCell[size_t(column)] < 0)
        return std::nullopt;
    const int cell = m_hitCell[size_t(column)];
    // Hit cells are stored as x * 64 + y, like the cell map, so 133 gives cell (2, 5).
    return ViewCell{cell / 64, cell % 64};
}

bool ViewRenderer::overWallSlice(int column, int row) const {
    if (column < 0 || column >= kViewWidth)
        return false;
    const int32_t h = m_height[size_t(column)];
    const int32_t top = kHorizonRow - (h >> 3);
    // The slice covers h >> 2 rows, starting h >> 3 above the horizon. With h 800 that is 200 rows
    // from kHorizonRow - 100.
    return row >= top && row < top + (h >> 2);
}

int32_t ViewRenderer::coveredRows(int column) const {
    const int32_t h = m_height[size_t(column)];
    // The smaller of the slice's extent above and below the horizon, so that a floor row and its
    // mirrored ceiling row count as covered only when both are. h 804 gives min(100, 100), and h
    // 808 gives min(101, 100).
    return std::min(h >> 3, (h >> 2) - (h >> 3) - 1);
}

void ViewRenderer::render(const ViewScene& scene, const ViewLevel& level,
                          const ViewState& requested) {
    // A state set from outside may stand anywhere; the tables and the cell map index by it.
    ViewState view = requested;
    // The state is clamped on a copy, so the caller's state is left as requested.
    view.x = clampPosition(view.x);
    view.y = clampPosition(view.y);
    view.angle = wrapDegrees(view.angle);
    // Cleared each frame, because castRays marks every cell its rays enter and drawObjects shows
    // only objects in visible cells.
    m_visible.fill(0);
    const bool maps = scene.planes.complete();

    // The rays go first so that floors need not be cast where a wall will cover them; what is
    // drawn is what drawing in the stated order would give.
    castRays(scene, level, view);

    uint8_t upper = kViewBackgroundColour, lower = kViewBackgroundColour;
    if (view.floorCeiling == FloorCeilingMode::Colours && maps) {
        // In colours mode, the floor/ceiling word at cell 0 gives the floor colour in its low byte
        // and the ceiling colour in its high byte.
        lower = uint8_t(scene.planes.walls[0] & 0xFF);
        upper = uint8_t(scene.planes.walls[0] >> 8);
    }
    if (view.showFloorSymbols)
        lower = 0;
    // Row by row: one fill of the whole frame would be a string store, slower in small steps.
    for (int row = 0; row < kViewHeight; ++row)
        std::memset(rowPointer(row), row < kHorizonRow ? upper : lower, kViewWidth);

    if (view.floorCeiling == FloorCeilingMode::PlaneTextures && maps && scene.planes.hasTextures())
        castPlanes(scene, view, !view.showFloorSymbols);
    if (view.showFloorSymbols && maps && scene.symbols && scene.symbolColours &&
        scene.symbolColours->size() >= 32768)
        castFloorSymbols(scene, view);
    // The walls come after the floors and overwrite them. The single textures come after the walls
    // and leave alone the columns where a wall covers the row. The hover outline and arrows skip
    // any pixel on a wall slice, and sprites come last.
    drawWalls();
    if (view.floorCeiling == FloorCeilingMode::SingleTextures && maps)
        drawSingleTextures(scene, view);
    drawHoverOutline(view);
    if (scene.sprites)
        drawObjects(scene, level, view);
}

void ViewRenderer::castRays(const ViewScene& scene, const ViewLevel& level, const ViewState& view) {
    const ViewTables& t = viewTables();
    const WallTextures textures = wallTextures(scene.walls);
    m_textureSide = textures.side;
    const int side = textures.side, shift = textures.shift;
    const int64_t px = view.x, py = view.y;
    const int32_t sin = t.sin(view.angle), cos = t.cos(view.angle);
    const int midAngle = view.angle * 10;
    // The viewer's cell comes from the integer part of the 16.16 position. That cell is always
    // marked visible.
    const int startX = int(px >> 16), startY = int(py >> 16);
    m_visible[size_t(startX) * 64 + size_t(startY)] = 1;
    const std::vector<DoorKind>& doors = level.doors();
    const std::array<uint8_t, 4096>& cells = level.cells();
    const std::optional<ViewCell> hovered = view.hoveredWall;

    // A source with null texels is drawn as one solid colour.
    auto solid = [](uint8_t colour) { return ColumnSource{nullptr, colour, 0, false}; };
    auto wallSource = [&](int64_t texture, bool eastWest, int u) {
        if (textures.valid(texture))
            return ColumnSource{textures.texture(texture) + size_t(u) * size_t(side), 0,
                                uint16_t(u), false};
        ColumnSource s = solid(eastWest ? kBadWallColourEastWest : kBadWallColourNorthSouth);
        s.u = uint16_t(u);
        return s;
    };
    // The door index is the low six bits of the door byte. An index beyond the door list gives -1,
    // which valid() refuses, so the bad-door colours are used.
    auto doorTexture = [&](uint8_t doorCell, bool sideTexture) -> int64_t {
        const size_t index = doorCell & kCellCodeMask;
        if (index >= doors.size())
            return -1;
        return resolveDoorTexture(sideTexture ? doors[index].sideTexture : doors[index].texture,
                                  textures.count);
    };
    // The face of wall byte v met on a vertical grid line (eastWest) or a horizontal one, seen
    // from the cell `from`.
    auto faceSource = [&](uint8_t v, bool eastWest, uint8_t from, int u) {
        const uint8_t code = v & kCellCodeMask;
        int64_t texture = eastWest ? t.verticalWallTexture[code] : t.horizontalWallTexture[code];
        // A jamb seen from a door cell, the cell the ray is leaving, shows the door's side texture
        // instead of its own face.
        if ((v & kCellPushwallBits) == kCellJambBit && isDoorCell(from))
            texture = doorTexture(from, true);
        return wallSource(texture, eastWest, u);
    };
    auto doorSource = [&](uint8_t v, bool eastWest, int u) {
        const int64_t texture = doorTexture(v, false);
        if (textures.valid(texture))
            return ColumnSource{textures.texture(texture) + size_t(u) * size_t(side), 0,
                                uint16_t(u), false};
        ColumnSource s = solid(eastWest ? kBadDoorColourEastWest : kBadDoorColourNorthSouth);
        s.u = uint16_t(u);
        return s;
    };
    auto texelColumn = [&](int64_t coordinate) {
        // Takes the top shift bits of the coordinate's fraction: with shift 6, a fraction of
        // 0x8000 gives texel column 32.
        return int((coordinate & 0xFFFF) >> (16 - shift));
    };

    for (int c = 0; c < kViewWidth; ++c) {
        int angle = midAngle + t.pixelAngle[size_t(c)];
        // A single add or subtract brings the ray angle back into 0..kFineAngles - 1.
        if (angle < 0)
            angle += kFineAngles;
        else if (angle >= kFineAngles)
            angle -= kFineAngles;
        const int quadrant = angle / kFineQuadrant, within = angle % kFineQuadrant;
        // Quadrant 0 steps +x and -y, 1 steps -x and -y, 2 steps -x and +y, and 3 steps +x and +y.
        // Angles grow towards smaller y.
        const int xdir = quadrant == 0 || quadrant == 3 ? 1 : -1;
        const int ydir = quadrant < 2 ? -1 : 1;
        // Change of y per column crossed, and of x per row crossed.
        const int64_t xslope =
            quadrant % 2 == 0 ? t.fineTangent[size_t(within)] : t.fineTangent[size_t(899 - within)];
        const int64_t yslope =
            quadrant % 2 == 0 ? t.fineTangent[size_t(899 - within)] : t.fineTangent[size_t(within)];

        int tx = startX, ty = startY;
        // xline is the next vertical grid line ahead, and yint is the ray's y where it meets it.
        // yline and xint do the same for horizontal lines.
        int64_t xline = xdir > 0 ? int64_t(tx + 1) << 16 : int64_t(tx) << 16;
        int64_t yint = py + ydir * fixedMul64(xdir > 0 ? xline - px : px - xline, xslope);
        int64_t yline = ydir > 0 ? int64_t(ty + 1) << 16 : int64_t(ty) << 16;
        int64_t xint = px + xdir * fixedMul64(ydir > 0 ? yline - py : py - yline, yslope);

        int64_t hx = 0, hy = 0;
        int hitCell = -1;
        ColumnSource source = solid(kMapEdgeColour);
        for (int steps = 0; steps < 256; ++steps) {
            // The vertical line is met first while yint has not yet passed yline in the y
            // direction of travel.
            const bool acrossColumn = ydir > 0 ? yint < yline : yint > yline;
            if (acrossColumn) {
                const int next = tx + xdir;
                // Leaving the 64-cell map, whose last unit is 0x3FFFFF, ends the ray with the
                // map-edge colour and no hit cell. The clamped point still gives a distance.
                if (next < 0 || next > 63 || yint < 0 || yint > 0x3FFFFF) {
                    hx = std::clamp<int64_t>(xline, 0, 0x3FFFFF);
                    hy = std::clamp<int64_t>(yint, 0, 0x3FFFFF);
                    break;
                }
                const uint8_t v = cells[size_t(next) * 64 + size_t(ty)];
                m_visible[size_t(next) * 64 + size_t(ty)] = 1;
                if (v != 0) {
                    // Plain walls, jambs and pushwall bytes (0xC0 includes the jamb bit) stop the
                    // ray at the grid line. A door byte, 0x80 without 0x40, is drawn half a cell
                    // in.
                    if (!(v & kCellDoorBit) || (v & kCellJambBit)) {
                        int u = texelColumn(yint);
                        // Rays travelling west meet the face from the other side, so u is flipped
                        // to keep the texture unmirrored.
                        if (xdir < 0)
                            u = side - 1 - u;
                        hx = xline, hy = yint, hitCell = next * 64 + ty;
                        source = faceSource(v, true, cells[size_t(tx) * 64 + size_t(ty)], u);
                        break;
                    }
                    const int64_t middle = yint + ydir * (xslope >> 1);
                    // The ray meets the door's mid-line when its y half a step on is still in this
                    // row. Otherwise it leaves through the door cell's side and keeps walking.
                    if ((middle >> 16) == ty) {
                        hx = xline + xdir * 0x8000, hy = middle, hitCell = next * 64 + ty;
                        source = doorSource(v, true, texelColumn(middle));
                        break;
                    }
                }
                tx = next;
                xline += xdir * kCellUnit;
                yint += ydir * xslope;
            } else {
                const int next = ty + ydir;
                if (next < 0 || next > 63 || xint < 0 || xint > 0x3FFFFF) {
                    hx = std::clamp<int64_t>(xint, 0, 0x3FFFFF);
                    hy = std::clamp<int64_t>(yline, 0, 0x3FFFFF);
                    break;
                }
                const uint8_t v = cells[size_t(tx) * 64 + size_t(next)];
                m_visible[size_t(tx) * 64 + size_t(next)] = 1;
                if (v != 0) {
                    if (!(v & kCellDoorBit) || (v & kCellJambBit)) {
                        int u = texelColumn(xint);
                        if (ydir > 0)
                            u = side - 1 - u;
                        hx = xint, hy = yline, hitCell = tx * 64 + next;
                        source = faceSource(v, false, cells[size_t(tx) * 64 + size_t(ty)], u);
                        break;
                    }
                    const int64_t middle = xint + xdir * (yslope >> 1);
                    if ((middle >> 16) == tx) {
                        hx = middle, hy = yline + ydir * 0x8000, hitCell = tx * 64 + next;
                        source = doorSource(v, false, texelColumn(middle));
                        break;
                    }
                }
                ty = next;
                yline += ydir * kCellUnit;
                xint += xdir * yslope;
            }
        }

        // Projecting the hit onto the view direction gives the perpendicular distance, which keeps
        // straight walls straight. The 0x400 floor bounds the height and keeps the divisor
        // nonzero.
        int64_t nx = fixedMul64(hx - px, cos) - fixedMul64(hy - py, sin);
        if (nx < 0x400)
            nx = 0x400;
        m_height[size_t(c)] = int32_t(uint32_t(kHeightNumerator / 2) / uint32_t(nx >> 9));
        m_hitCell[size_t(c)] = int16_t(hitCell);
        // A column is marked hovered when its hit cell is the hovered wall, compared in the same x
        // * 64 + y form.
        source.hovered = hitCell >= 0 && hovered && hovered->x * 64 + hovered->y == hitCell;
        m_source[size_t(c)] = source;
    }
}

void ViewRenderer::castPlanes(const ViewScene& scene, const ViewState& view, bool floor) {
    const WallTextures textures = wallTextures(scene.walls);
    const std::span<const uint16_t> plane = scene.planes.textures;
    const uint8_t* fallback = fallbackTexture().data();
    auto textureOf = [&](uint8_t number) -> const uint8_t* {
        // The no-texture byte gives null, which planeRow skips. A number beyond the loaded walls
        // shows the fallback texture.
        if (number == kNoPlaneTexture)
            return nullptr;
        return textures.valid(number) ? textures.texture(number) : fallback;
    };
    // The texture of every cell, made again only when the plane or the walls changed.
    if (!m_planeCache.matches(plane, textures.block, textures.count, textures.side, floor)) {
        m_planeCache.remember(plane, textures.block, textures.count, textures.side, floor);
        for (size_t i = 0; i < 4096; ++i) {
            // Without floor, the floor pointers stay null so that the floor rows are left for the
            // symbols.
            m_floorTexture[i] = floor ? textureOf(uint8_t(plane[i] & 0xFF)) : nullptr;
            m_ceilingTexture[i] = textureOf(uint8_t(plane[i] >> 8));
        }
    }

    // The template instance matching the texture side is chosen once, outside the per-row loop.
    const auto row = textures.shift == 7 ? planeRow<7> : planeRow<6>;
    std::array<int32_t, kViewWidth> limits;
    for (int c = 0; c < kViewWidth; ++c)
        limits[size_t(c)] = coveredRows(c);
    castRows(view, limits, [&](int r, const RowStep& x, const RowStep& y, int from, int to) {
        row(x.at(from), y.at(from), x.step, y.step, from, to, rowPointer(kHorizonRow + r),
            rowPointer(kHorizonRow - r), m_floorTexture.data(), m_ceilingTexture.data());
    });
}

void ViewRenderer::castFloorSymbols(const ViewScene& scene, const ViewState& view) {
    const std::span<const uint16_t> walls = scene.planes.walls;
    const SymbolImage& symbols = *scene.symbols;
    const uint8_t* colours = scene.symbolColours->data();
    constexpr int64_t kSymbolPixel = 299593; // 2^21 / 7: seven symbol pixels per cell
    // Masking to 2^27 - 1 keeps the position within the 64-cell range. Dividing by kSymbolPixel
    // gives the symbol pixel, so halfway through a cell, 2^20 / 299593 is 3.
    constexpr int64_t kWrap = (int64_t(1) << 27) - 1;

    std::array<int32_t, kViewWidth> limits;
    for (int c = 0; c < kViewWidth; ++c)
        limits[size_t(c)] = (m_height[size_t(c)] >> 2) - (m_height[size_t(c)] >> 3) - 1;
    castRows(view, limits, [&](int r, const RowStep& x, const RowStep& y, int from, int to) {
        uint8_t* row = rowPointer(kHorizonRow + r);
        int64_t px = x.at(from), py = y.at(from);
        for (int c = from; c < to; ++c, px += x.step, py += y.step) {
            const int64_t sampleX = px >> 32, sampleY = py >> 32;
            const uint16_t code =
                walls[size_t((sampleY >> 21) & 63) * 64 + size_t((sampleX >> 21) & 63)];
            // An empty cell keeps the floor colour 0 written by render.
            if (code == 0)
                continue;
            const int k = wallSymbolIndex(code);
            const int dx = int(((sampleX & kWrap) / kSymbolPixel) % 7);
            const int dy = int(((sampleY & kWrap) / kSymbolPixel) % 7);
            // symbolPixel gives an RGB555 colour, which the table turns into a palette index.
            row[c] = colours[symbols.symbolPixel(k, dx, dy) & 0x7FFF];
        }
    });
}

void ViewRenderer::drawWalls() {
    const int side = m_textureSide;
    std::array<const uint8_t*, kViewWidth> columns;
    for (int c = 0; c < kViewWidth; ++c) {
        const ColumnSource& source = m_source[size_t(c)];
        columns[size_t(c)] = source.texels;
        // A textured, unhovered column is read straight from the texture block. The others are
        // copied into m_ownColumns, whose stride of kHighResSide fits either texture side.
        if (source.texels && !source.hovered)
            continue;
        // Solid colours and the hovered wall are drawn from a column of their own.
        uint8_t* own = &m_ownColumns[size_t(c) * kHighResSide];
        for (int i = 0; i < side; ++i)
            own[i] = source.texels ? source.texels[i] : source.solid;
        if (source.hovered) {
            // Every fourth texel along the diagonal; at 128 texels two of eight, so that the
            // stripes keep their spacing on the screen.
            const int phase = side == kHighResSide ? source.u & ~1 : source.u;
            const int mask = side == kHighResSide ? 6 : 3;
            for (int i = 0; i < side; ++i)
                if (((i + phase) & mask) == 0)
                    own[i] = kHoverStripeColour;
        }
        columns[size_t(c)] = own;
    }
    // Neighbouring columns of one height share their rows' texels and are drawn together; the
    // result is that of drawing each by itself.
    for (int c = 0; c < kViewWidth;) {
        int same = 1;
        while (same < 4 && c + same < kViewWidth &&
               m_height[size_t(c + same)] == m_height[size_t(c)])
            ++same;
        // Groups of 4, 2 or 1 match the drawSlices instances. Three equal heights draw 2 together,
        // and the third starts the next group.
        const int group = same >= 4 ? 4 : same >= 2 ? 2 : 1;
        const uint32_t h = uint32_t(m_height[size_t(c)]);
        const int32_t top = kHorizonRow - int32_t(h >> 3);
        // Rows are clipped to the frame. from - top slice rows above the frame are skipped.
        const int32_t from = std::max(top, 0), to = std::min(top + int32_t(h >> 2), kViewHeight);
        if (from < to) {
            uint8_t* dst = rowPointer(from) + c;
            const uint8_t* const* source = &columns[size_t(c)];
            if (group == 4)
                drawSlices<4>(dst, source, from - top, to - from, h, side);
            else if (group == 2)
                drawSlices<2>(dst, source, from - top, to - from, h, side);
            else
                drawSlices<1>(dst, source, from - top, to - from, h, side);
        }
        c += group;
    }
}

void ViewRenderer::drawSingleTextures(const ViewScene& scene, const ViewState& view) {
    const ViewTables& t = viewTables();
    const WallTextures textures = wallTextures(scene.walls);
    const int shift = textures.shift;
    const uint16_t word = scene.planes.walls[0];
    auto textureOf = [&](uint8_t number) {
        return textures.valid(number) ? textures.texture(number) : fallbackTexture().data();
    };
    const uint8_t* floorTexture = textureOf(uint8_t(word & 0xFF));
    const uint8_t* ceilingTexture = textureOf(uint8_t(word >> 8));
    const bool floor = !view.showFloorSymbols;
    const int32_t sin = t.sin(view.angle), cos = t.cos(view.angle);
    const auto row = shift == 7 ? (floor ? singleTextureRow<7, true> : singleTextureRow<7, false>)
                                : (floor ? singleTextureRow<6, true> : singleTextureRow<6, false>);
    // Only the columns whose wall half-height is at most r.
    std::array<int32_t, kViewWidth> limits;
    for (int c = 0; c < kViewWidth; ++c)
        limits[size_t(c)] = (m_height[size_t(c)] >> 3) - 1;
    ColumnSpans spans;
    spans.start(limits);
    // Unlike castRows, this runs from kHorizonRow - 1 down to row 1.
    for (int r = kHorizonRow - 1; r >= 1; --r) {
        const std::vector<std::pair<int, int>>& open = spans.at(r);
        if (open.empty())
            break;
        const int64_t d = kHeightNumerator / r;
        const int64_t s = ((d << 13) / 600) / 175;
        const int64_t sx = fixedMul64(s, sin), sy = -fixedMul64(s, cos);
        const int64_t x = view.x + fixedMul64(d * 32, cos) - kHalfViewWidth * sx;
        // x starts at column 0's level x. y carries the negated level y, which is why
        // singleTextureRow flips it back with ~y.
        const int64_t y = fixedMul64(d * 32, sin) - view.y - kHalfViewWidth * sy;
        for (auto [from, to] : open)
            row(x + from * sx, y + from * sy, sx, sy, from, to, rowPointer(kHorizonRow + r),
                rowPointer(kHorizonRow - r), floorTexture, ceilingTexture);
    }
}

namespace {

// Cohen-Sutherland: the part of a segment inside the frame, if any.
bool clipToFrame(ScreenPoint& a, ScreenPoint& b) {
    auto code = [](ScreenPoint p) {
        return (p.x < 0 ? 1 : 0) | (p.x >= kViewWidth ? 2 : 0) | (p.y < 0 ? 4 : 0) |
               (p.y >= kViewHeight ? 8 : 0);
    };
    // Each pass moves one outside endpoint onto the border its outcode names. After eight passes
    // the final check decides. Both ends sharing an outside side means no part is visible.
    for (int i = 0; i < 8; ++i) {
        const int ca = code(a), cb = code(b);
        if (!(ca | cb))
            return true;
        if (ca & cb)
            return false;
        ScreenPoint& p = ca ? a : b;
        const ScreenPoint q = ca ? b : a;
        const int cp = ca ? ca : cb;
        if (cp & 1) {
            // Intersection with x = 0, using integer division that truncates towards zero.
            p = {0, p.y + (q.y - p.y) * (0 - p.x) / (q.x - p.x)};
        } else if (cp & 2) {
            p = {kViewWidth - 1, p.y + (q.y - p.y) * (kViewWidth - 1 - p.x) / (q.x - p.x)};
        } else if (cp & 4) {
            p = {p.x + (q.x - p.x) * (0 - p.y) / (q.y - p.y), 0};
        } else {
            p = {p.x + (q.x - p.x) * (kViewHeight - 1 - p.y) / (q.y - p.y), kViewHeight - 1};
        }
    }
    return code(a) == 0 && code(b) == 0;
}

} // namespace

void ViewRenderer::drawHoverOutline(const ViewState& view) {
    auto outline = [&](ViewCell cell, bool ceiling) {
        const int64_t x0 = int64_t(cell.x) * kCellUnit, y0 = int64_t(cell.y) * kCellUnit;
        // The cell's four corners are taken to view space and clipped at the near distance, then
        // each edge is projected onto the floor or the mirrored ceiling and clipped to the frame.
        const std::vector<ViewPoint> polygon = clipNear(
            {toView(view, x0, y0), toView(view, x0 + kCellUnit, y0),
             toView(view, x0 + kCellUnit, y0 + kCellUnit), toView(view, x0, y0 + kCellUnit)});
        for (size_t i = 0; i < polygon.size(); ++i) {
            ScreenPoint a = floorPoint(polygon[i], ceiling);
            ScreenPoint b = floorPoint(polygon[(i + 1) % polygon.size()], ceiling);
            if (!clipToFrame(a, b))
                continue;
            // Stepping along the longer axis.
            const int64_t dx = b.x - a.x, dy = b.y - a.y;
            const int64_t steps = std::max(std::abs(dx), std::abs(dy));
            for (int64_t s = 0; s <= steps; ++s) {
                // Adding half the steps, with the sign of the delta, rounds each point to the
                // nearest pixel.
                const int x =
                    int(steps ? a.x + (dx * s + (dx >= 0 ? steps / 2 : -steps / 2)) / steps : a.x);
                const int y =
                    int(steps ? a.y + (dy * s + (dy >= 0 ? steps / 2 : -steps / 2)) / steps : a.y);
                // Pixels on a wall slice are left alone, so the outline stays hidden behind walls.
                if (!overWallSlice(x, y))
                    rowPointer(y)[x] = kHoverOutlineColour;
            }
        }
    };
    if (view.hoveredFloor)
        outline(*view.hoveredFloor, false);
    if (view.hoveredCeiling)
        outline(*view.hoveredCeiling, true);
}

void ViewRenderer::drawObjects(const ViewScene& scene, const ViewLevel& level,
                               const ViewState& view) {
    const SpriteSet& sprites = *scene.sprites;
    const int side = sprites.side;
    // Only the two sprite sides the run scaling and column step are built for are drawn.
    if (side != kLowResSide && side != kHighResSide)
        return;
    struct Entry {
        int32_t height;
        int screenX;
        int sprite; // -1: a turning-point arrow
        const ViewTurningPoint* arrow = nullptr;
    };
    std::vector<Entry> entries;
    entries.reserve(kMaxViewSprites);
    // Beyond kMaxViewSprites entries are dropped in list order: statics first, then arrows, then
    // actors.
    auto add = [&](const Entry& e) {
        if (entries.size() < kMaxViewSprites)
            entries.push_back(e);
    };
    for (const ViewStatic& s : level.statics())
        if (cellVisible(s.x, s.y))
            if (auto p = projectCellCentre(view, s.x, s.y))
                add({p->height, p->screenX, s.sprite});
    if (!view.hideDirectionMarks)
        for (const ViewTurningPoint& arrow : level.turningPoints())
            if (cellVisible(arrow.x, arrow.y)) {
                ViewPoint p = toView(view, int64_t(arrow.x) * kCellUnit + kCellUnit / 2,
                                     int64_t(arrow.y) * kCellUnit + kCellUnit / 2);
                // An arrow is clamped to the near distance instead of dropped. Its screenX of 0 is
                // never used, since drawArrow projects the arrow itself.
                p.nx = std::max<int64_t>(p.nx - 0x2000, kMinDistance);
                add({project(p).height, 0, -1, &arrow});
            }
    for (const ViewActor& actor : level.actors())
        if (cellVisible(actor.x, actor.y))
            if (auto p = projectCellCentre(view, actor.x, actor.y)) {
                int sprite = actor.sprite;
                // A rotating actor adds a frame number 0..7 to its base sprite. It comes from the
                // view angle, the sprite's column offset from centre in eighths, and the actor's
                // facing in 45 degree steps, wrapped and divided by 45.
                if (actor.rotates)
                    sprite += wrapDegrees(view.angle + (kHalfViewWidth - p->screenX) / 8 -
                                          actor.direction * 45 - 158) /
                              45;
                add({p->height, p->screenX, sprite});
            }
    // Smaller heights are farther away, so they are drawn first and nearer ones paint over them.
    // The stable sort keeps list order for equal heights.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.height < b.height; });

    // A sprite's rows as runs of screen rows, the same for each of its columns.
    struct RowRun {
        size_t offset;
        int count;
    };
    std::vector<RowRun> rowRuns;
    rowRuns.reserve(kViewHeight);
    for (const Entry& e : entries) {
        if (e.arrow) {
            drawArrow(view, *e.arrow);
            continue;
        }
        if (e.sprite < 0 || size_t(e.sprite) >= sprites.count())
            continue;
        const Bytes& image = sprites.images[size_t(e.sprite)];
        if (image.size() < size_t(side) * size_t(side))
            continue;
        // The sprite is a square of height >> 2 pixels centred on the horizon and on its column.
        const int32_t size = e.height >> 2;
        if (size <= 0)
            continue;
        const int left = e.screenX - size / 2, top = kHorizonRow - size / 2;
        const int x0 = std::max(left, 0), x1 = std::min(left + size, kViewWidth);
        const int y0 = std::max(top, 0), y1 = std::min(top + size, kViewHeight);
        if (x0 >= x1 || y0 >= y1)
            continue;
        rowRuns.clear();
        forEachScaledRun(size, side, y0 - top, y1 - y0, [&](int64_t texel, int count) {
            // Screen texel row t reads image row side - 1 - t, so the images are read bottom row
            // first.
            rowRuns.push_back({size_t(side - 1 - texel) * size_t(side), count});
        });
        // The texel column step is N / size in 32.32, rounded up like the wall step.
        const uint64_t step = ((uint64_t(side) << 32) + uint64_t(size) - 1) / uint64_t(size);
        for (int x = x0; x < x1; ++x) {
            // A column where the wall is taller, and so nearer, than the sprite is skipped
            // entirely.
            if (m_height[size_t(x)] > e.height)
                continue;
            // Column k shows texel column k * N / size rounded down.
            const uint8_t* column = image.data() + ((uint64_t(x - left) * step) >> 32);
            uint8_t* dst = rowPointer(y0) + x;
            for (const RowRun& run : rowRuns) {
                const uint8_t texel = column[run.offset];
                // Texel 255 is transparent: its rows are skipped without writing.
                if (texel == 255) {
                    dst -= run.count * kViewWidth;
                    continue;
                }
                for (int i = 0; i < run.count; ++i, dst -= kViewWidth)
                    *dst = texel;
            }
        }
    }
}

void ViewRenderer::drawArrow(const ViewState& view, const ViewTurningPoint& arrow) {
    const ViewTables& t = viewTables();
    // The turn is 45 degrees per direction step, taken negatively. Direction 2 gives -90, which
    // wraps to 270.
    const int turn = wrapDegrees(-45 * arrow.direction);
    const int32_t sin = t.sin(turn), cos = t.cos(turn);
    const int64_t cx = int64_t(arrow.x) * kCellUnit + kCellUnit / 2;
    const int64_t cy = int64_t(arrow.y) * kCellUnit + kCellUnit / 2;
    constexpr int64_t kReach = 0x6000; // 0.375 cells
    const std::array<std::pair<int64_t, int64_t>, 3> corners = {
        std::pair<int64_t, int64_t>{0, -kReach}, {kReach, 0}, {0, kReach}};
    std::vector<ViewPoint> polygon;
    for (auto [x, y] : corners)
        polygon.push_back(toView(view, cx + fixedMul64(x, cos) - fixedMul64(y, sin),
                                 cy + fixedMul64(x, sin) + fixedMul64(y, cos)));
    polygon = clipNear(polygon);
    // A triangle wholly behind the near distance leaves fewer than three points and is not drawn.
    if (polygon.size() < 3)
        return;

    // Column by column: the rows between the polygon's upper and lower edge.
    std::array<int64_t, kViewWidth> top, bottom;
    top.fill(INT64_MAX);
    bottom.fill(INT64_MIN);
    int64_t minX = kViewWidth, maxX = -1;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const ScreenPoint a = floorPoint(polygon[i], false);
        const ScreenPoint b = floorPoint(polygon[(i + 1) % polygon.size()], false);
        // Each edge, within the frame's columns, widens those columns' top and bottom bounds. A
        // vertical edge contributes both of its end rows.
        const int64_t from = std::max<int64_t>(std::min(a.x, b.x), 0);
        const int64_t to = std::min<int64_t>(std::max(a.x, b.x), kViewWidth - 1);
        for (int64_t x = from; x <= to; ++x) {
            const int64_t y = a.x == b.x ? a.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            const int64_t y2 = a.x == b.x ? b.y : y;
            top[size_t(x)] = std::min({top[size_t(x)], y, y2});
            bottom[size_t(x)] = std::max({bottom[size_t(x)], y, y2});
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
    }
    // Fills between the bounds of each touched column, skipping pixels on wall slices as the hover
    // outline does.
    for (int64_t x = minX; x <= maxX; ++x) {
        const int64_t from = std::max<int64_t>(top[size_t(x)], 0);
        const int64_t to = std::min<int64_t>(bottom[size_t(x)], kViewHeight - 1);
        for (int64_t y = from; y <= to; ++y)
            if (!overWallSlice(int(x), int(y)))
                rowPointer(int(y))[x] = kArrowColour;
    }
}
