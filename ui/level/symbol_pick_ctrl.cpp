/*
 * Shows the symbols picture in a one-pixel frame, either as drawn or with symbol rows turned into
 * columns, and maps clicks back to symbol numbers. rebuild() redraws the picture whenever the
 * symbols change, and symbolRect() places a symbol for the highlight. Presses and drags go through
 * pickAt(), which marks the symbol and emits symbolPicked.
 */
#include "level/symbol_pick_ctrl.h"

#include "document/document.h"
#include "level/level_pictures.h"
#include "level/symbol_editor.h"

#include <QMouseEvent>
#include <QPainter>

CSymbolPickCtrl::CSymbolPickCtrl(Document& document, QWidget* parent, bool vertical)
    : QWidget(parent), m_doc(document), m_vertical(vertical) {
    setObjectName(vertical ? "SymbolPickVertCtrl" : "SymbolPickCtrl");
    // The vertical control swaps width and height; the extra 2 pixels are the frame.
    if (vertical)
        setFixedSize(kSymbolImageHeight + 2, kSymbolImageWidth + 2);
    else
        setFixedSize(kSymbolImageWidth + 2, kSymbolImageHeight + 2);
    rebuild();
    m_connections.connect(m_doc.symbolsChanged, [this] { rebuild(); });
}

void CSymbolPickCtrl::rebuild() {
    const QImage whole = symbolsPicture(m_doc.symbols);
    if (!m_vertical) {
        m_picture = whole;
    } else {
        // Symbol rows become columns; each symbol stays upright.
        m_picture = QImage(kSymbolImageHeight, kSymbolImageWidth, QImage::Format_RGB32);
        QPainter painter(&m_picture);
        for (int s = 0; s < kSymbolCount; ++s)
            painter.drawImage(
                QPoint((s / kSymbolsPerRow) * kSymbolSize, (s % kSymbolsPerRow) * kSymbolSize),
                whole,
                QRect(SymbolImage::symbolLeft(s), SymbolImage::symbolTop(s), kSymbolSize,
                      kSymbolSize));
    }
    update();
}

// Symbol kSymbolsPerRow + 2 is column 2, row 1. Horizontally its top left is (1 + 2 * kSymbolSize,
// 1 + kSymbolSize); vertically the two coordinates swap. The 1 skips the frame.
QRect CSymbolPickCtrl::symbolRect(int symbol) const {
    const int column = symbol % kSymbolsPerRow, row = symbol / kSymbolsPerRow;
    return m_vertical
               ? QRect(1 + row * kSymbolSize, 1 + column * kSymbolSize, kSymbolSize, kSymbolSize)
               : QRect(1 + column * kSymbolSize, 1 + row * kSymbolSize, kSymbolSize, kSymbolSize);
}

void CSymbolPickCtrl::setPickedSymbol(int symbol) {
    m_picked = symbol;
    update();
}

void CSymbolPickCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(0, 0, width() - 1, height() - 1);
    painter.drawImage(1, 1, m_picture);
    if (m_picked >= 0) {
        painter.setPen(Qt::white);
        // With a one-pixel pen, pulling the top-left corner out by one puts the white lines on the
        // pixels just outside the symbol.
        painter.drawRect(symbolRect(m_picked).adjusted(-1, -1, 0, 0));
    }
}

void CSymbolPickCtrl::pickAt(QPoint point, bool leftButton) {
    // Subtracts the frame so the point is in picture coordinates.
    const int symbol = symbolAtPickerPoint(point.x() - 1, point.y() - 1, m_vertical);
    setPickedSymbol(symbol);
    emit symbolPicked(symbol, leftButton);
}

void CSymbolPickCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    m_dragLeft = event->button() == Qt::LeftButton;
    pickAt(event->position().toPoint(), m_dragLeft);
}

void CSymbolPickCtrl::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & (Qt::LeftButton | Qt::RightButton)))
        return;
    const int symbol = symbolAtPickerPoint(event->position().toPoint().x() - 1,
                                           event->position().toPoint().y() - 1, m_vertical);
    // Re-picks only when the pointer reaches another symbol, so a drag emits once per symbol. It
    // keeps the button of the press even if the other button is also held.
    if (symbol != m_picked)
        pickAt(event->position().toPoint(), m_dragLeft);
}
