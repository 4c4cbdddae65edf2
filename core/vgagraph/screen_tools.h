#pragma once
// What the Screens page's tools do to the 4000 cell bytes of a text screen: the pen's cell, the
// fill, the filled rectangle, the border, the colour flow, cutting and dropping blocks. Each
// works on a copy of the cells; the editor turns the difference into one undo step.

#include "vgagraph/screen_block.h"
#include "vgagraph/text_screen.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using ScreenCells = std::array<uint8_t, kScreenCellBytes>;

// What one mouse button puts into a cell.
struct ScreenBrush {
    uint8_t character = 0;
    uint8_t text = 7; // colour 0..15
    uint8_t back = 0; // colour 0..15
    uint8_t attribute() const { return uint8_t((text & 15) | (back & 15) << 4); }
    bool operator==(const ScreenBrush&) const = default;
};

// Which parts of a cell the pen, fill, pipette and filled rectangle touch.
struct EditAspects {
    bool colours = true;
    bool text = true;
};

// Cells from (left, top) to (right, bottom), right and bottom excluded.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return width() <= 0 || height() <= 0; }
    bool contains(int column, int row) const {
        return column >= left && column < right && row >= top && row < bottom;
    }
    bool operator==(const ScreenRect&) const = default;
};

inline bool onScreen(int column, int row) {
    return column >= 0 && column < kScreenColumns && row >= 0 && row < kScreenRows;
}
// Clipped to the 80 x 25 cells.
ScreenRect clippedToScreen(ScreenRect rect);

void paintCell(ScreenCells& cells, int column, int row, const ScreenBrush& brush,
               EditAspects aspects);

// Four-neighbour flood fill from a cell over the cells that match it in the enabled aspects.
// False, with nothing changed, when the brush would not change the start cell.
bool floodFill(ScreenCells& cells, int column, int row, const ScreenBrush& brush,
               EditAspects aspects);

void fillRectangle(ScreenCells& cells, ScreenRect rect, const ScreenBrush& brush,
                   EditAspects aspects);

// The nine parts of a border, in the order the Border dialog lists them.
enum class BorderPosition {
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Inside
};
constexpr int kBorderPositionCount = 9;
const char* borderPositionName(BorderPosition position);

struct BorderStyle {
    std::array<ScreenBrush, kBorderPositionCount> parts;

    // Double lines in light green on green around blanks.
    static BorderStyle standard();
    ScreenBrush& operator[](BorderPosition p) { return parts[size_t(p)]; }
    const ScreenBrush& operator[](BorderPosition p) const { return parts[size_t(p)]; }
    bool operator==(const BorderStyle&) const = default;
};

// Where a cell of a rectangle lies in its border.
BorderPosition borderPositionAt(ScreenRect rect, int column, int row);
// A border needs at least 2 x 2 cells.
bool borderFits(ScreenRect rect);
// Character and attribute of every cell, whatever the edit aspects say.
void paintBorder(ScreenCells& cells, ScreenRect rect, const BorderStyle& style);
// The Border dialog's 29 x 3 preview.
constexpr int kBorderPreviewColumns = 29;
constexpr int kBorderPreviewRows = 3;
std::vector<uint8_t> borderPreviewCells(const BorderStyle& style);

// Shading from blank to full block across the selection, in five bands of pixels.
enum class Colorflow { Horizontal, HorizontalInvert, Vertical, VerticalInvert };
constexpr uint8_t kColorflowCharacters[5] = {0x20, 0xB0, 0xB1, 0xB2, 0xDB};
void paintColorflow(ScreenCells& cells, ScreenRect rect, Colorflow direction,
                    const ScreenBrush& brush);

ScreenBlock copyBlock(const ScreenCells& cells, ScreenRect rect);
// Character 0 and attribute 0 in every cell.
void clearRectangle(ScreenCells& cells, ScreenRect rect);
// Writes the block with its top-left cell at (column, row); cells off the screen are dropped.
void dropBlock(ScreenCells& cells, const ScreenBlock& block, int column, int row);
// One row of code page 437 characters (at most 80) in the brush's colours.
ScreenBlock textBlock(const std::vector<uint8_t>& characters, const ScreenBrush& brush);
