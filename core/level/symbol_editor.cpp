/*
 * Maps picker points to symbols, builds a symbol's pick report and keeps the 7 x 7 edit buffer:
 * select copies a symbol in, paint changes its pixels, use writes it back.
 */
#include "level/symbol_editor.h"

#include <algorithm>

// The axes are exchanged before snapping, so a vertical picker's y chooses the column. Point (50,
// 10) on a plain picker gives column 7, row 1, symbol 71.
int symbolAtPickerPoint(int px, int py, bool vertical) {
    if (vertical)
        std::swap(px, py);
    const int column = std::clamp(px, 0, kSymbolImageWidth - 1) / kSymbolSize;
    const int row = std::clamp(py, 0, kSymbolImageHeight - 1) / kSymbolSize;
    return column + kSymbolsPerRow * row;
}

CellReport symbolPickReport(int symbol) {
    return {uint16_t(symbol < kFirstObjectSymbol ? 1 : 2), 0, uint16_t(symbol - kFirstObjectSymbol),
            uint16_t(symbol)};
}

void SymbolEditor::select(const SymbolImage& image, int symbol) {
    m_symbol = std::clamp(symbol, 0, kSymbolCount - 1);
    for (int y = 0; y < kSymbolSize; ++y)
        for (int x = 0; x < kSymbolSize; ++x)
            m_buffer[size_t(y * kSymbolSize + x)] = image.symbolPixel(m_symbol, x, y);
}

void SymbolEditor::paint(int x, int y, uint16_t rgb555) {
    // Points outside the buffer are ignored, and the top bit of the colour is cleared.
    if (x >= 0 && y >= 0 && x < kSymbolSize && y < kSymbolSize)
        m_buffer[size_t(y * kSymbolSize + x)] = rgb555 & 0x7FFF;
}

void SymbolEditor::use(SymbolImage& image) const {
    for (int y = 0; y < kSymbolSize; ++y)
        for (int x = 0; x < kSymbolSize; ++x)
            image.set(SymbolImage::symbolLeft(m_symbol) + x, SymbolImage::symbolTop(m_symbol) + y,
                      pixel(x, y));
}
