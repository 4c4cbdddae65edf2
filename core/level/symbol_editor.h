#pragma once
// Picking symbols out of the symbols picture and editing one of them: the pickers (the picture
// as it is, or turned so that symbol rows become columns), the 7 x 7 edit buffer of the Symbols
// page and "Use Symbol", which writes the buffer back.

#include "app/app_messages.h"
#include "level/symbol_image.h"

#include <array>
#include <cstdint>

// The symbol under a picker point (the point snapped to the 7-pixel grid and clamped to the last
// cell); a vertical picker has its axes exchanged.
int symbolAtPickerPoint(int px, int py, bool vertical);
// The pick message of a symbol: kind 1 and the wall code for symbols below 512, kind 2 and the
// object code (symbol - 512) above.
CellReport symbolPickReport(int symbol);

// The pixel of an enlarged (8 x) 7 x 7 symbol under a point: the point clamped to 55, then / 8.
inline int enlargedSymbolPixel(int p) {
    return (p < 0 ? 0 : p > 55 ? 55 : p) / 8;
}

class SymbolEditor {
public:
    // Copies symbol s of the picture into the buffer.
    void select(const SymbolImage& image, int symbol);
    int selected() const { return m_symbol; }
    uint16_t pixel(int x, int y) const { return m_buffer[size_t(y * kSymbolSize + x)]; }
    void paint(int x, int y, uint16_t rgb555);
    // "Use Symbol": the buffer into the picture at the selected symbol.
    void use(SymbolImage& image) const;

private:
    int m_symbol = 0;
    std::array<uint16_t, kSymbolSize * kSymbolSize> m_buffer{};
};
