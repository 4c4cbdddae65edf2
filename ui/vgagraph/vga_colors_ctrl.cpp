/*
 * Draws the 16 text-mode colours as a 4 x 4 grid of swatches, hatches the swatches at or beyond
 * the colour count, and marks the left and right choices. A click is mapped to a colour with
 * colourAt. Unless single-mark mode is on, the click updates the matching choice, and colourChosen
 * is emitted either way. setChosen sets both choices from outside.
 */
#include "vgagraph/vga_colors_ctrl.h"

#include "vgagraph/text_screen.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
constexpr int kSwatch = 10;
constexpr int kGrid = 4;

QRect swatchRect(int colour) {
    // Colour 6 is column 2, row 1: the 10-pixel square at (20, 10).
    return QRect(colour % kGrid * kSwatch, colour / kGrid * kSwatch, kSwatch, kSwatch);
}
} // namespace

VGAColorsCtrl::VGAColorsCtrl(QWidget* parent) : QWidget(parent) {
    // The extra pixel makes room for the last grid line, drawn at 40.
    setFixedSize(kGrid * kSwatch + 1, kGrid * kSwatch + 1);
}

int VGAColorsCtrl::colourAt(QPoint point) {
    // Clamping puts points outside the grid, negative ones included, on the edge swatches, so the
    // result is always 0 to 15.
    const int x = std::clamp(point.x(), 0, kGrid * kSwatch - 1);
    const int y = std::clamp(point.y(), 0, kGrid * kSwatch - 1);
    // Example: the point (25, 33) gives column 2, row 3, which is colour 14.
    return x / kSwatch + kGrid * (y / kSwatch);
}

QPoint VGAColorsCtrl::swatchCentre(int colour) {
    return swatchRect(colour).center();
}

void VGAColorsCtrl::setChosen(int left, int right) {
    m_left = left;
    m_right = right;
    update();
}

void VGAColorsCtrl::setColourCount(int count) {
    m_count = count;
    update();
}

void VGAColorsCtrl::setSingleMark(bool single) {
    m_single = single;
    update();
}

void VGAColorsCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const auto& colours = textModeColours();
    for (int colour = 0; colour < 16; ++colour) {
        const QRect swatch = swatchRect(colour);
        // Colours beyond the count are hatched, and mousePressEvent refuses them as well.
        if (colour >= m_count) {
            painter.fillRect(swatch, QBrush(palette().color(QPalette::Mid), Qt::BDiagPattern));
            continue;
        }
        const Rgb& c = colours[size_t(colour)];
        painter.fillRect(swatch, QColor(c.r, c.g, c.b));
    }
    painter.setPen(Qt::black);
    // Five lines each way border the four rows and the four columns.
    for (int i = 0; i <= kGrid; ++i) {
        painter.drawLine(i * kSwatch, 0, i * kSwatch, kGrid * kSwatch);
        painter.drawLine(0, i * kSwatch, kGrid * kSwatch, i * kSwatch);
    }
    // Marks: the left choice in the upper left corner, the right one in the lower right, both
    // as a cross.
    auto mark = [&](int colour, int kind) {
        // Moving the top-left corner in by one pixel keeps the marks off the grid line.
        const QRect swatch = swatchRect(colour).adjusted(1, 1, 0, 0);
        painter.setPen(Qt::white);
        painter.setBrush(Qt::black);
        if (kind == 0)
            painter.drawRect(swatch.left(), swatch.top(), 4, 4);
        else if (kind == 1)
            painter.drawRect(swatch.right() - 4, swatch.bottom() - 4, 4, 4);
        else {
            // Kind 2, the white cross, marks a swatch chosen by both buttons.
            painter.setPen(QPen(Qt::white, 2));
            painter.drawLine(swatch.topLeft() + QPoint(1, 1), swatch.bottomRight() - QPoint(1, 1));
            painter.drawLine(swatch.topRight() + QPoint(-1, 1),
                             swatch.bottomLeft() + QPoint(1, -1));
        }
    };
    // Single mode marks only the left choice and ignores the right one.
    if (m_single)
        mark(m_left, 0);
    else if (m_left == m_right)
        mark(m_left, 2);
    else {
        mark(m_left, 0);
        mark(m_right, 1);
    }
}

void VGAColorsCtrl::mousePressEvent(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    if (!left && event->button() != Qt::RightButton)
        return;
    const int colour = colourAt(event->position().toPoint());
    if (colour >= m_count)
        return;
    // In single mode the stored choices stay unchanged, and the click is passed on only through
    // the signal.
    if (!m_single)
        (left ? m_left : m_right) = colour;
    // Repaints even when nothing stored has changed.
    update();
    emit colourChosen(colour, left);
}
