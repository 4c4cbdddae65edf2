#pragma once
// The colour picker grid: 32 rows of 8 cells of 9 x 9 pixels; row r, column c shows colour
// 8r + c.

constexpr int kPaletteGridCell = 9;
constexpr int kPaletteGridColumns = 8;
constexpr int kPaletteGridRows = 32;
constexpr int kPaletteGridWidth = kPaletteGridCell * kPaletteGridColumns; // 72
constexpr int kPaletteGridHeight = kPaletteGridCell * kPaletteGridRows;   // 288

// The palette index shown at pixel (x, y) of the grid; -1 outside it.
inline int paletteGridIndexAt(int x, int y) {
    if (x < 0 || y < 0 || x >= kPaletteGridWidth || y >= kPaletteGridHeight)
        return -1;
    return (y / kPaletteGridCell) * kPaletteGridColumns + x / kPaletteGridCell;
}
