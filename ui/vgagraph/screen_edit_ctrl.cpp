/*
 * Renders text-mode cells into an indexed image with the core renderer, converts it once per
 * setCells into an RGB32 picture and paints that with an optional dashed selection frame. When the
 * look blinks, setCells renders the cells twice, once with blinking cells visible and once hidden,
 * so setBlinkHidden only has to choose the other picture and repaint. Mouse events become cell
 * coordinates that go out as press, drag, release and hover signals. m_held tracks one button
 * gesture at a time.
 */
#include "vgagraph/screen_edit_ctrl.h"

#include "common/qt_images.h"
#include "vgagraph/glyph_sheet.h"

#include <QMouseEvent>
#include <QPainter>

ScreenEditCtrl::ScreenEditCtrl(int columns, int rows, QWidget* parent)
    : QWidget(parent), m_columns(columns), m_rows(rows) {
    // The size is exactly the cells' pixels: with 8 x 16 cells, an 80 x 25 screen is 640 x 400, so
    // every pixel maps to one cell.
    setFixedSize(columns * kGlyphWidth, rows * kGlyphHeight);
    // Tracking lets cellHovered follow the mouse while no button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers the whole widget, with either the picture or a black fill, so Qt need not
    // clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage ScreenEditCtrl::toImage(const IndexedImage& image) const {
    // Drawn often (blink, the floating block): converted once rather than at every paint.
    return toQImage(image, textModePalette()).convertToFormat(QImage::Format_RGB32);
}

void ScreenEditCtrl::setCells(std::span<const uint8_t> cells, const TextScreenLook& look) {
    // The first render always shows blinking cells, whatever phase the caller's look had; the
    // hidden phase is rendered below.
    TextScreenLook shown = look;
    shown.blinkHidden = false;
    renderTextCells(cells, m_columns, m_rows, shown, m_rendered);
    m_image = toImage(m_rendered);
    m_blink = look.blink;
    // Without blink only one picture is kept, and picture() returns m_image whatever m_blinkHidden
    // is.
    if (m_blink) {
        shown.blinkHidden = true;
        renderTextCells(cells, m_columns, m_rows, shown, m_rendered);
        m_hiddenImage = toImage(m_rendered);
    } else {
        m_hiddenImage = QImage();
    }
    update();
}

void ScreenEditCtrl::setBlinkHidden(bool hidden) {
    if (hidden == m_blinkHidden)
        return;
    m_blinkHidden = hidden;
    update();
}

void ScreenEditCtrl::setSelection(ScreenRect selection) {
    if (selection == m_selection)
        return;
    m_selection = selection;
    update();
}

void ScreenEditCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& shown = picture();
    if (shown.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(0, 0, shown);
    if (!m_selection.empty()) {
        // The -1 keeps the right and bottom edges inside the last selected cell: a 2-column
        // selection at column 3 gives x 24 and width 15, which covers pixels 24..39.
        const QRect frame(m_selection.left * kGlyphWidth, m_selection.top * kGlyphHeight,
                          m_selection.width() * kGlyphWidth - 1,
                          m_selection.height() * kGlyphHeight - 1);
        // White dashes over black ones stay visible on every colour.
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(frame);
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.drawRect(frame);
    }
}

void ScreenEditCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    if (m_held != Qt::NoButton)
        return; // the other button is down: one gesture at a time
    m_held = event->button();
    const QPoint at = event->position().toPoint();
    emit cellPressed(cellOf(at.x(), kGlyphWidth), cellOf(at.y(), kGlyphHeight),
                     m_held == Qt::LeftButton);
}

void ScreenEditCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int column = cellOf(at.x(), kGlyphWidth), row = cellOf(at.y(), kGlyphHeight);
    // Hover outside the grid is reported as (-1, -1), but a drag reports raw cells, which can lie
    // outside the grid.
    const bool inside = column >= 0 && row >= 0 && column < m_columns && row < m_rows;
    emit cellHovered(inside ? column : -1, inside ? row : -1);
    // A drag counts only while the button that started the gesture is still down.
    if (m_held != Qt::NoButton && (event->buttons() & m_held))
        emit cellDragged(column, row, m_held == Qt::LeftButton);
}

void ScreenEditCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing a button that did not start the gesture leaves it running.
    if (event->button() != m_held)
        return;
    m_held = Qt::NoButton;
    emit released();
}

void ScreenEditCtrl::leaveEvent(QEvent*) {
    emit cellHovered(-1, -1);
}
