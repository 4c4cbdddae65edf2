/*
 * Renders a text-mode screen buffer of character and attribute byte pairs as a grid of 8 x 16
 * pixel cells. Each cell gets its background from attribute bits 4 to 6 and its character in the
 * colour of the low four bits. CP437 block characters are drawn as filled rectangles and all other
 * characters as Unicode text. setCells copies the bytes and pads them to full size, so painting
 * can index any cell.
 */
#include "vgagraph/text_screen_preview.h"

#include "vgagraph/cp437.h"
#include "vgagraph/text_screen.h"

#include <QPainter>

namespace {
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
} // namespace

CTextScreenPreview::CTextScreenPreview(QWidget* parent) : QWidget(parent) {
    setFixedSize(kScreenColumns * kCellWidth, kScreenRows * kCellHeight);
}

void CTextScreenPreview::setCells(std::span<const uint8_t> cells) {
    m_cells.assign(cells.begin(), cells.end());
    // Padding with zeros or cutting to exactly kScreenCellBytes keeps paintEvent from reading past
    // the end. A short input leaves cells of character 0 on colour 0, which draw no glyph.
    m_cells.resize(kScreenCellBytes, 0);
    update();
}

void CTextScreenPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // Only a buffer that was never set fails this check, because setCells always fills it to full
    // size.
    if (m_cells.size() < kScreenCellBytes)
        return;
    QFont font("DejaVu Sans Mono");
    font.setPixelSize(13);
    font.setStyleHint(QFont::Monospace);
    painter.setFont(font);
    const auto& colours = textModeColours();
    // Masking with 15 keeps any index inside the 16-entry table.
    auto colour = [&](int index) {
        const Rgb& c = colours[size_t(index & 15)];
        return QColor(c.r, c.g, c.b);
    };
    for (int row = 0; row < kScreenRows; ++row)
        for (int column = 0; column < kScreenColumns; ++column) {
            // The character byte sits at the offset, and its attribute comes right after it.
            size_t at = TextScreen::cellOffset(column, row);
            uint8_t character = m_cells[at];
            uint8_t attribute = m_cells[at + 1];
            QRect cell(column * kCellWidth, row * kCellHeight, kCellWidth, kCellHeight);
            // Only bits 4 to 6 choose the background, so only the first 8 colours can be back
            // colours. For example, attribute 0x1E gives background 1 and foreground 14.
            painter.fillRect(cell, colour((attribute >> 4) & 7)); // bit 7 blinks
            QColor foreground = colour(attribute & 15);
            // Block characters fill their cell exactly, which a font does not promise.
            switch (character) {
            // The half blocks cover the lower, upper, left or right half of the cell; for example,
            // 0xDC fills rows 8 to 15 of the 16-row cell. continue skips the text drawing for
            // them.
            case 0xDB: painter.fillRect(cell, foreground); continue;
            case 0xDC: painter.fillRect(cell.adjusted(0, kCellHeight / 2, 0, 0), foreground); continue;
            case 0xDF: painter.fillRect(cell.adjusted(0, 0, 0, -kCellHeight / 2), foreground); continue;
            case 0xDD: painter.fillRect(cell.adjusted(0, 0, -kCellWidth / 2, 0), foreground); continue;
            case 0xDE: painter.fillRect(cell.adjusted(kCellWidth / 2, 0, 0, 0), foreground); continue;
            default: break;
            }
            // Null and space show only the background.
            if (character == 0 || character == ' ')
                continue;
            char32_t glyph = cp437ToUnicode(character);
            painter.setPen(foreground);
            painter.drawText(cell, Qt::AlignCenter, QString::fromUcs4(&glyph, 1));
        }
}
