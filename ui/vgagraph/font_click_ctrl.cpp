/*
 * Draws the glyph sheet once into an RGB image and paints it with frames around the chosen glyphs.
 * A click is mapped to a glyph by glyphAtSheetPoint, stored as the left or right choice, and
 * reported with characterChosen. setChosen and setLeftOnly only store and repaint, so the frames
 * show whatever the owner last set. In left-only mode a right click is ignored.
 */
#include "vgagraph/font_click_ctrl.h"

#include "common/qt_images.h"
#include "vgagraph/glyph_sheet.h"
#include "vgagraph/text_screen_render.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Glyph g is in column g mod kGlyphsPerSheetRow and row g div kGlyphsPerSheetRow. With 64 a row,
// glyph 65 is column 1, row 1, so its rectangle starts at (kGlyphWidth, kGlyphHeight).
QRect glyphRect(uint8_t glyph) {
    return QRect(glyph % kGlyphsPerSheetRow * kGlyphWidth,
                 glyph / kGlyphsPerSheetRow * kGlyphHeight, kGlyphWidth, kGlyphHeight);
}

} // namespace

FontClickCtrl::FontClickCtrl(QWidget* parent) : QWidget(parent) {
    setFixedSize(kGlyphSheetWidth, kGlyphSheetHeight);
    // Light grey on black, the text mode's default colours.
    m_sheet =
        toQImage(glyphSheetImage(7, 0), textModePalette()).convertToFormat(QImage::Format_RGB32);
    // The sheet is drawn from (0, 0) over the widget's fixed sheet size, so Qt does not need to
    // erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPoint FontClickCtrl::glyphCentre(uint8_t glyph) {
    return glyphRect(glyph).center();
}

void FontClickCtrl::setChosen(uint8_t left, uint8_t right) {
    m_left = left;
    m_right = right;
    update();
}

void FontClickCtrl::setLeftOnly(bool leftOnly) {
    m_leftOnly = leftOnly;
    update();
}

void FontClickCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_sheet);
    auto frame = [&](uint8_t glyph, QColor colour) {
        painter.setPen(colour);
        // A one-pixel pen's drawRect covers width+1 by height+1 pixels, so shrinking by one keeps
        // the frame inside the glyph's cell.
        painter.drawRect(glyphRect(glyph).adjusted(0, 0, -1, -1));
    };
    if (m_leftOnly) {
        frame(m_left, QColor(255, 64, 64));
    } else if (m_left == m_right) {
        frame(m_left, QColor(255, 64, 255));
    } else {
        frame(m_left, QColor(255, 64, 64));
        frame(m_right, QColor(64, 160, 255));
    }
}

void FontClickCtrl::mousePressEvent(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    // Only a left click chooses, or a right click when not in left-only mode; any other button
    // returns here.
    if (!left && (event->button() != Qt::RightButton || m_leftOnly))
        return;
    const QPoint at = event->position().toPoint();
    const int glyph = glyphAtSheetPoint(at.x(), at.y());
    // A negative result means the point is on no glyph, and nothing changes.
    if (glyph < 0)
        return;
    (left ? m_left : m_right) = uint8_t(glyph);
    update();
    // Emitted after the stored choice changed, so a handler reading chosen() already sees the new
    // glyph.
    emit characterChosen(uint8_t(glyph), left);
}
