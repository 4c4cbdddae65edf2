/*
 * Shows the current font's characters at double size in a black box with a one-pixel border,
 * scrolled by a vertical bar at the right edge. relayout builds the FontListLayout for the content
 * width and sets the bar's range to whatever does not fit. Painting, clicks and characterCentre
 * all offset by one pixel for the border and by the bar's value for the scroll. The fonts vector
 * is held by reference, so it must outlive the control, and relayout must run after a font's
 * widths or height change.
 */
#include "vgagraph/font_list_ctrl.h"

#include "common/prompter.h"
#include "common/qt_images.h"
#include "vgagraph/font.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int kBarWidth = 16;

} // namespace

CFontListCtrl::CFontListCtrl(const std::vector<Bytes>& fonts, Prompter& prompter, QSize size,
                             QWidget* parent)
    : QWidget(parent), m_fonts(fonts), m_prompter(prompter) {
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_bar = new QScrollBar(Qt::Vertical, this);
    // The bar sits inside the border at the right, leaving contentWidth() = width - 2 - 16 for
    // cells; a 400-wide control gets 382.
    m_bar->setGeometry(width() - 1 - kBarWidth, 1, kBarWidth, height() - 2);
    connect(m_bar, &QScrollBar::valueChanged, this, [this] { update(); });
    relayout();
}

const Bytes* CFontListCtrl::font() const {
    // Null when m_font is out of range, which painting and relayout treat as an empty list.
    return m_font >= 0 && m_font < int(m_fonts.size()) ? &m_fonts[size_t(m_font)] : nullptr;
}

int CFontListCtrl::contentWidth() const {
    return width() - 2 - kBarWidth;
}

bool CFontListCtrl::SetActFont(int font) {
    // An out-of-range index is reported through the prompter and leaves the current font and
    // layout unchanged.
    if (font < 0 || font >= int(m_fonts.size())) {
        m_prompter.tell("CFontListCtrl::SetActFont()", "newactfonts>=NumFonts !");
        return false;
    }
    m_font = font;
    // Back to the top first, so a shorter font is never shown scrolled past its end.
    m_bar->setValue(0);
    relayout();
    return true;
}

void CFontListCtrl::relayout() {
    const Bytes* shown = font();
    m_layout = shown ? layoutFontList(*shown, contentWidth()) : FontListLayout{};
    const int visible = height() - 2;
    // The range is the overflow: a contentHeight of 500 in a 380-high control gives 378 visible
    // and a range of 0 to 122; if everything fits, it is 0 to 0.
    m_bar->setRange(0, std::max(0, m_layout.contentHeight() - visible));
    m_bar->setPageStep(visible);
    m_bar->setSingleStep(m_layout.rowHeight);
    update();
}

void CFontListCtrl::setSelected(int character) {
    m_selected = character;
    update();
}

QPoint CFontListCtrl::characterCentre(int character) const {
    const int item = m_layout.itemOf(character);
    if (item < 0)
        return {-1, -1};
    // Layout positions are in content coordinates; adding 1 for the border and subtracting the
    // scroll value gives control coordinates, so a character scrolled out of view gets a point
    // outside the control, not (-1, -1).
    return {1 + m_layout.cellX(size_t(item)) + m_layout.cellWidths[size_t(item)] / 2,
            1 + m_layout.cellY(size_t(item)) - m_bar->value() + m_layout.rowHeight / 2};
}

void CFontListCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const Bytes* shown = font();
    if (!shown)
        return;
    painter.setClipRect(1, 1, contentWidth(), height() - 2);
    // From here on, drawing uses content coordinates: the origin is inside the border and moved up
    // by the scroll value.
    painter.translate(1, 1 - m_bar->value());
    const int height = fontHeight(*shown);
    const Palette colours = fontViewPalette();
    for (size_t item = 0; item < m_layout.characters.size(); ++item) {
        const int character = m_layout.characters[item];
        const IndexedImage glyph = fontCharacterImage(*shown, character);
        const QPoint corner(m_layout.cellX(item), m_layout.cellY(item));
        // Each glyph is drawn at twice its width and the font's height, one pixel into its cell;
        // the selected one's white frame uses that pixel on each side.
        painter.drawImage(QRect(corner + QPoint(1, 1), QSize(2 * glyph.width, 2 * height)),
                          toQImage(glyph, colours));
        if (character == m_selected) {
            painter.setPen(Qt::white);
            painter.drawRect(QRect(corner, QSize(2 * glyph.width + 2, 2 * height + 2)));
        }
    }
}

void CFontListCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Removes the border and scroll offsets so the layout can hit-test in content coordinates.
    const int character = m_layout.characterAt(p.x() - 1, p.y() - 1 + m_bar->value());
    if (character >= 0)
        emit characterClicked(character);
}

void CFontListCtrl::wheelEvent(QWheelEvent* event) {
    // One wheel notch of 120 scrolls one row; integer division drops smaller deltas, and the bar
    // clamps the value to its range.
    m_bar->setValue(m_bar->value() - event->angleDelta().y() / 120 * m_layout.rowHeight);
    event->accept();
}

Palette fontViewPalette() {
    Palette colours;
    for (size_t i = 0; i < colours.colors.size(); ++i)
        colours[i] = i == 0 ? Rgb{64, 64, 64} : Rgb{255, 64, 64};
    return colours;
}
