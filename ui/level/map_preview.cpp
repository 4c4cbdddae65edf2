/*
 * Paints the picture on a black background, centred horizontally and aligned to the top. The
 * widget is at least 448 pixels square, and setPicture repaints it.
 */
#include "level/map_preview.h"

#include <QPainter>

CMapPreview::CMapPreview(QWidget* parent) : QWidget(parent) { setMinimumSize(448, 448); }

void CMapPreview::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void CMapPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_picture.isNull())
        painter.drawImage(QPoint((width() - m_picture.width()) / 2, 0), m_picture);
}
