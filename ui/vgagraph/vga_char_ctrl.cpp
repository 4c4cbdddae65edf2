/*
 * Renders one character and attribute pair with the text-screen renderer into a cached image each
 * time setGlyph is called. paintEvent then only draws that image at double size inside a one-pixel
 * frame.
 */
#include "vgagraph/vga_char_ctrl.h"

#include "common/qt_images.h"
#include "vgagraph/glyph_sheet.h"
#include "vgagraph/text_screen_render.h"

#include <QPainter>

namespace {
constexpr int kScale = 2;
constexpr int kBorder = 1;
} // namespace

VGACharCtrl::VGACharCtrl(QWidget* parent) : QWidget(parent) {
    // The glyph area doubled, plus the one-pixel border on both sides.
    setFixedSize(kGlyphWidth * kScale + 2 * kBorder, kGlyphHeight * kScale + 2 * kBorder);
    // Builds m_image at construction so that the first paint already has a picture; attribute 7
    // matches m_attribute's default.
    setGlyph(0, 7);
}

void VGACharCtrl::setGlyph(uint8_t character, uint8_t attribute) {
    m_character = character;
    m_attribute = attribute;
    TextScreenLook look;
    look.brightColours = true; // a brush may carry any of the 16 back colours
    const uint8_t cell[2] = {character, attribute};
    // The image is rebuilt here and not in paintEvent, so a repaint costs only the scaled draw.
    m_image = toQImage(renderTextCells(cell, 1, 1, look), textModePalette());
    update();
}

void VGACharCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawImage(QRect(kBorder, kBorder, kGlyphWidth * kScale, kGlyphHeight * kScale),
                      m_image);
}
