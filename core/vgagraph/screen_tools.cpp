/*
 * Implements the Screens tools as plain functions on a 4000-byte copy of a text screen, two bytes
 * per cell (character then attribute) at offsets from TextScreen::cellOffset. Each function clips
 * its rectangle to 80 x 25 or tests each cell with onScreen before writing. Brushes supply the
 * character and the attribute. The edit aspects decide whether pen, fill and filled rectangle
 * write the character, the attribute or both, while border, colour flow, clear and drop always
 * write both.
 */
#include "vgagraph/screen_tools.h"

#include "vgagraph/glyph_sheet.h"

#include <algorithm>
#include <bitset>

namespace {

size_t at(int column, int row) {
    return TextScreen::cellOffset(column, row);
}

void setCell(ScreenCells& cells, int column, int row, uint8_t character, uint8_t attribute) {
    cells[at(column, row)] = character;
    cells[at(column, row) + 1] = attribute;
}

} // namespace

ScreenRect clippedToScreen(ScreenRect rect) {
    // The clamp range is 0..80 rather than 0..79 because right and bottom are exclusive. For
    // example, {-3, 20, 90, 30} becomes {0, 20, 80, 25}.
    rect.left = std::clamp(rect.left, 0, kScreenColumns);
    rect.right = std::clamp(rect.right, 0, kScreenColumns);
    rect.top = std::clamp(rect.top, 0, kScreenRows);
    rect.bottom = std::clamp(rect.bottom, 0, kScreenRows);
    return rect;
}

void paintCell(ScreenCells& cells, int column, int row, const ScreenBrush& brush,
               EditAspects aspects) {
    if (!onScreen(column, row))
        return;
    if (aspects.text)
        cells[at(column, row)] = brush.character;
    if (aspects.colours)
        cells[at(column, row) + 1] = brush.attribute();
}

bool floodFill(ScreenCells& cells, int column, int row, const ScreenBrush& brush,
               EditAspects aspects) {
    // With neither aspect enabled there is nothing to paint.
    if (!onScreen(column, row) || (!aspects.text && !aspects.colours))
        return false;
    const uint8_t character = cells[at(column, row)];
    const uint8_t attribute = cells[at(column, row) + 1];
    const bool changesText = aspects.text && character != brush.character;
    const bool changesColours = aspects.colours && attribute != brush.attribute();
    // Returning false here reports that nothing changed, because the start cell already matches
    // the brush in every enabled aspect.
    if (!changesText && !changesColours)
        return false;
    // The comparison is against the start cell's original values, captured before any painting
    // begins.
    auto matches = [&](int c, int r) {
        return (!aspects.text || cells[at(c, r)] == character) &&
               (!aspects.colours || cells[at(c, r) + 1] == attribute);
    };
    // A cell is marked when it is first looked at, not when it is painted, so no cell is queued
    // twice. Non-matching cells are marked too, so each is tested only once.
    std::bitset<kScreenColumns * kScreenRows> seen;
    std::vector<std::pair<int, int>> pending;
    pending.reserve(kScreenColumns * kScreenRows);
    pending.emplace_back(column, row);
    seen.set(size_t(row * kScreenColumns + column));
    while (!pending.empty()) {
        auto [c, r] = pending.back();
        pending.pop_back();
        paintCell(cells, c, r, brush, aspects);
        // Diagonal neighbours are not followed, so two regions that touch only at a corner stay
        // separate.
        const std::pair<int, int> neighbours[] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
        for (auto [nc, nr] : neighbours) {
            if (!onScreen(nc, nr) || seen.test(size_t(nr * kScreenColumns + nc)))
                continue;
            seen.set(size_t(nr * kScreenColumns + nc));
            if (matches(nc, nr))
                pending.emplace_back(nc, nr);
        }
    }
    return true;
}

void fillRectangle(ScreenCells& cells, ScreenRect rect, const ScreenBrush& brush,
                   EditAspects aspects) {
    rect = clippedToScreen(rect);
    for (int row = rect.top; row < rect.bottom; ++row)
        for (int column = rect.left; column < rect.right; ++column)
            paintCell(cells, column, row, brush, aspects);
}

const char* borderPositionName(BorderPosition position) {
    // The names are listed in the enum's order, because the cast indexes this array.
    static const char* const names[kBorderPositionCount] = {
        "Top",       "Bottom",      "Left",         "Right", "Top-Left",
        "Top-Right", "Bottom-Left", "Bottom-Right", "Inside"};
    return names[size_t(position)];
}

BorderStyle BorderStyle::standard() {
    BorderStyle style;
    // Each part gets text colour 10 on back colour 2, which is attribute (10 & 15) | (2 << 4) =
    // 42.
    auto set = [&](BorderPosition p, uint8_t character) { style[p] = {character, 10, 2}; };
    set(BorderPosition::Top, 205);
    set(BorderPosition::Bottom, 205);
    set(BorderPosition::Left, 186);
    set(BorderPosition::Right, 186);
    set(BorderPosition::TopLeft, 201);
    set(BorderPosition::TopRight, 187);
    set(BorderPosition::BottomLeft, 200);
    set(BorderPosition::BottomRight, 188);
    set(BorderPosition::Inside, 32);
    return style;
}

BorderPosition borderPositionAt(ScreenRect rect, int column, int row) {
    // right and bottom name the last cell inside the rectangle. For example, in {2, 3, 6, 5} the
    // cell (2, 4) is both left and bottom, so it is BottomLeft.
    const bool left = column == rect.left, right = column == rect.right - 1;
    const bool top = row == rect.top, bottom = row == rect.bottom - 1;
    if (left)
        return top      ? BorderPosition::TopLeft
               : bottom ? BorderPosition::BottomLeft
                        : BorderPosition::Left;
    if (right)
        return top      ? BorderPosition::TopRight
               : bottom ? BorderPosition::BottomRight
                        : BorderPosition::Right;
    return top ? BorderPosition::Top : bottom ? BorderPosition::Bottom : BorderPosition::Inside;
}

bool borderFits(ScreenRect rect) {
    return rect.width() >= 2 && rect.height() >= 2;
}

void paintBorder(ScreenCells& cells, ScreenRect rect, const BorderStyle& style) {
    if (!borderFits(rect))
        return;
    // The rectangle is not clipped here, so positions stay relative to the whole rectangle. A
    // border that hangs off the screen loses its off-screen sides instead of having them drawn at
    // the edge.
    for (int row = rect.top; row < rect.bottom; ++row)
        for (int column = rect.left; column < rect.right; ++column) {
            if (!onScreen(column, row))
                continue;
            const ScreenBrush& part = style[borderPositionAt(rect, column, row)];
            setCell(cells, column, row, part.character, part.attribute());
        }
}

std::vector<uint8_t> borderPreviewCells(const BorderStyle& style) {
    const ScreenRect whole{0, 0, kBorderPreviewColumns, kBorderPreviewRows};
    // The preview holds 29 x 3 x 2 = 174 bytes, row by row, laid out like a ScreenBlock's cells.
    std::vector<uint8_t> cells(2 * size_t(kBorderPreviewColumns) * kBorderPreviewRows);
    for (int row = 0; row < kBorderPreviewRows; ++row)
        for (int column = 0; column < kBorderPreviewColumns; ++column) {
            const ScreenBrush& part = style[borderPositionAt(whole, column, row)];
            const size_t offset = 2 * size_t(row * kBorderPreviewColumns + column);
            cells[offset] = part.character;
            cells[offset + 1] = part.attribute();
        }
    return cells;
}

void paintColorflow(ScreenCells& cells, ScreenRect rect, Colorflow direction,
                    const ScreenBrush& brush) {
    rect = clippedToScreen(rect);
    if (rect.empty())
        return;
    const bool horizontal =
        direction == Colorflow::Horizontal || direction == Colorflow::HorizontalInvert;
    const bool inverted =
        direction == Colorflow::HorizontalInvert || direction == Colorflow::VerticalInvert;
    // Bands are measured in pixels, and each cell then takes the last band that reaches any of its
    // pixels. For example, 3 columns give 24 pixels and bands of 4. The bands end up on cells 0,
    // 0, 1, 1 and 2, so shade is [1, 3, 4], and pixels 20..23 are left uncovered.
    const int cellPixels = horizontal ? kGlyphWidth : kGlyphHeight;
    const int pixels = (horizontal ? rect.width() : rect.height()) * cellPixels;
    const int band = pixels / 5;
    // Per column (or row) of cells the band that reaches it last; -1 where none does.
    std::vector<int> shade(size_t(pixels / cellPixels), -1);
    for (int k = 0; k < 5; ++k)
        for (int p = k * band; p < (k + 1) * band; ++p) {
            // Inverting counts pixels from the far end. With the same 3 columns, shade becomes [4,
            // 3, 1].
            const int pixel = inverted ? pixels - 1 - p : p;
            shade[size_t(pixel / cellPixels)] = k;
        }
    const uint8_t attribute = brush.attribute();
    for (int row = rect.top; row < rect.bottom; ++row)
        for (int column = rect.left; column < rect.right; ++column) {
            // shade is indexed by the cell's position within the rectangle, not on the screen.
            const int k = shade[size_t(horizontal ? column - rect.left : row - rect.top)];
            if (k >= 0)
                setCell(cells, column, row, kColorflowCharacters[k], attribute);
        }
}

ScreenBlock copyBlock(const ScreenCells& cells, ScreenRect rect) {
    rect = clippedToScreen(rect);
    // An empty rectangle gives a default block with 0 columns, which ScreenBlock::empty reports as
    // empty and paste refuses.
    if (rect.empty())
        return {};
    ScreenBlock block(rect.width(), rect.height());
    for (int row = 0; row < block.rows; ++row)
        for (int column = 0; column < block.columns; ++column) {
            const size_t from = at(rect.left + column, rect.top + row);
            block.cells[block.offset(column, row)] = cells[from];
            block.cells[block.offset(column, row) + 1] = cells[from + 1];
        }
    return block;
}

void clearRectangle(ScreenCells& cells, ScreenRect rect) {
    rect = clippedToScreen(rect);
    for (int row = rect.top; row < rect.bottom; ++row)
        for (int column = rect.left; column < rect.right; ++column)
            setCell(cells, column, row, 0, 0);
}

void dropBlock(ScreenCells& cells, const ScreenBlock& block, int column, int row) {
    for (int r = 0; r < block.rows; ++r)
        for (int c = 0; c < block.columns; ++c) {
            const size_t from = block.offset(c, r);
            // The size test skips cells missing from a block whose bytes fall short of its size.
            // The onScreen test lets a block that is partly off the screen still drop the cells
            // that land on it.
            if (from + 1 >= block.cells.size() || !onScreen(column + c, row + r))
                continue;
            setCell(cells, column + c, row + r, block.cells[from], block.cells[from + 1]);
        }
}

ScreenBlock textBlock(const std::vector<uint8_t>& characters, const ScreenBrush& brush) {
    // Text longer than 80 characters is cut to one screen row; empty text gives an empty block.
    const int columns = int(std::min<size_t>(characters.size(), kScreenColumns));
    if (columns == 0)
        return {};
    ScreenBlock block(columns, 1);
    for (int c = 0; c < columns; ++c) {
        block.cells[block.offset(c, 0)] = characters[size_t(c)];
        block.cells[block.offset(c, 0) + 1] = brush.attribute();
    }
    return block;
}
