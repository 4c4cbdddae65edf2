/*
 * Lays out the characters a font shows in a grid read row by row. Each cell is 2 * width + 3 wide
 * and each row 2 * height + 3 high. Each column is as wide as its widest cell. layoutFontList
 * picks the column count. The query methods turn item indices into cell positions, and points back
 * into characters.
 */
#include "vgagraph/font_list.h"

#include "vgagraph/font.h"

#include <algorithm>
#include <numeric>

int FontListLayout::rows() const {
    const int count = int(characters.size());
    // This is rounded-up division: 10 characters in 3 columns make 4 rows.
    return columns() == 0 ? 0 : (count + columns() - 1) / columns();
}

int FontListLayout::cellX(size_t item) const {
    // The x position is the sum of the widths of the columns before this item's column.
    // columnWidths must not be empty here.
    const size_t column = item % columnWidths.size();
    return std::accumulate(columnWidths.begin(), columnWidths.begin() + long(column), 0);
}

int FontListLayout::cellY(size_t item) const {
    return int(item / columnWidths.size()) * rowHeight;
}

int FontListLayout::itemOf(int character) const {
    const auto it = std::find(characters.begin(), characters.end(), character);
    return it == characters.end() ? -1 : int(it - characters.begin());
}

int FontListLayout::characterAt(int x, int y) const {
    if (x < 0 || y < 0 || columnWidths.empty())
        return -1;
    int column = 0, left = 0;
    while (column < columns() && x >= left + columnWidths[size_t(column)])
        left += columnWidths[size_t(column++)];
    // A point right of the last column hits nothing.
    if (column == columns())
        return -1;
    const size_t item = size_t(y / rowHeight) * columnWidths.size() + size_t(column);
    // A point inside the column but past a narrower cell hits nothing.
    if (item >= characters.size() || x >= left + cellWidths[item])
        return -1;
    return characters[item];
}

FontListLayout layoutFontList(ByteView font, int width) {
    FontListLayout layout;
    layout.rowHeight = 2 * fontHeight(font) + 3;
    for (int c = 0; c < kFontCharacterCount; ++c) {
        if (!fontCharacterShown(font, c))
            continue;
        layout.characters.push_back(c);
        layout.cellWidths.push_back(2 * fontCharacterWidth(font, c) + 3);
    }
    const size_t count = layout.characters.size();
    if (count == 0)
        return layout;
    size_t columns = 0;
    // The count of leading cells that fit side by side gives the starting column count.
    for (int used = 0; columns < count && used + layout.cellWidths[columns] <= width; ++columns)
        used += layout.cellWidths[columns];
    columns = std::max<size_t>(columns, 1);
    // Columns are removed until the per-column maximum widths fit. For width 100 and cells 30, 30,
    // 30, 40, 3 columns give 40 + 30 + 30 = 100, which fits. One column is accepted even when it
    // is too wide.
    for (;; --columns) {
        layout.columnWidths.assign(columns, 0);
        for (size_t i = 0; i < count; ++i)
            layout.columnWidths[i % columns] =
                std::max(layout.columnWidths[i % columns], layout.cellWidths[i]);
        const int total =
            std::accumulate(layout.columnWidths.begin(), layout.columnWidths.end(), 0);
        if (total <= width || columns == 1)
            break;
    }
    return layout;
}
