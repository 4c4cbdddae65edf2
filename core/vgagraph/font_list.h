#pragma once
// The layout of the Fonts tab's character list (CFontListCtrl::SetActFont): every character
// with pixels, in index order, at double size in a cell of 2 x width + 3 by 2 x height + 3
// pixels. The columns are as many as fit the control's width, each as wide as its widest
// character.

#include "common/byte_io.h"

#include <vector>

struct FontListLayout {
    std::vector<int> characters; // in index order
    std::vector<int> cellWidths; // per character
    std::vector<int> columnWidths;
    int rowHeight = 3;

    int columns() const { return int(columnWidths.size()); }
    int rows() const;
    int contentHeight() const { return rows() * rowHeight; }
    // The top-left corner of item i's cell in the list's content.
    int cellX(size_t item) const;
    int cellY(size_t item) const;
    // The item of a character, or -1 when it is not shown.
    int itemOf(int character) const;
    // The character whose cell holds the content point (x, y), or -1.
    int characterAt(int x, int y) const;
};

// Starts with as many characters as fit one row of `width` pixels, then gives each column the
// width of its widest character and drops one column at a time until a row fits; one column at
// the least.
FontListLayout layoutFontList(ByteView font, int width);
