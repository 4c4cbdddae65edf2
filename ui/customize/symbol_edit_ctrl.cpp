/*
 * Draws a picture scaled into the 56 x 56 area inside a black one-pixel frame. Left-button presses
 * and drags become pixelClicked in picture coordinates.
 */
#include "customize/symbol_edit_ctrl.h"

#include "level/symbol_editor.h"

#include <QMouseEvent>
#include <QPainter>

CSymbolEditCtrl::CSymbolEditCtrl(QWidget* parent) : QWidget(parent) {
    setObjectName("SymbolEditCtrl");
    // 58 is the 56-pixel picture plus the outline on each side.
    setFixedSize(58, 58);
}

void CSymbolEditCtrl::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void CSymbolEditCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 57, 57);
    if (!m_picture.isNull())
        painter.drawImage(QRect(1, 1, 56, 56), m_picture);
}

// The one-pixel frame is subtracted before enlargedSymbolPixel turns the offset into a picture
// pixel.
void CSymbolEditCtrl::report(QPointF point) {
    emit pixelClicked(enlargedSymbolPixel(int(point.x()) - 1),
                      enlargedSymbolPixel(int(point.y()) - 1));
}

void CSymbolEditCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        report(event->position());
}

void CSymbolEditCtrl::mouseMoveEvent(QMouseEvent* event) {
    // A move event has no button of its own, so the held buttons are tested.
    if (event->buttons() & Qt::LeftButton)
        report(event->position());
}
