/*
 * Shows one tile picture in a one-pixel frame at a whole-number zoom. A cleared control draws
 * nothing, an explicit picture overrides the code, and otherwise the code's symbol is drawn.
 * Clicks on a clickable, non-cleared control set the edit mode and pick the code.
 */
#include "level/tile_pic_ctrl.h"

#include "document/document.h"
#include "level/level_pictures.h"

#include <QMouseEvent>
#include <QPainter>

CTilePicCtrl::CTilePicCtrl(Document& document, Kind kind, QWidget* parent)
    : QWidget(parent), m_doc(document), m_kind(kind) {
    setZoom(1);
    m_connections.connect(m_doc.symbolsChanged, [this] { update(); });
}

void CTilePicCtrl::setCode(uint16_t code) {
    m_code = code;
    m_cleared = false;
    // A new code drops any explicit picture so that its symbol shows.
    m_picture = QImage();
    update();
}

void CTilePicCtrl::clear() {
    m_cleared = true;
    m_picture = QImage();
    update();
}

void CTilePicCtrl::setPicture(const QImage& picture) {
    m_picture = picture;
    // A null picture counts as cleared, so it also blocks clicks.
    m_cleared = picture.isNull();
    update();
}

void CTilePicCtrl::setZoom(int zoom) {
    // A zoom below 1 becomes 1; zoom 3 makes the control 3 * kSymbolSize + 2 pixels square.
    m_zoom = zoom < 1 ? 1 : zoom;
    setFixedSize(kSymbolSize * m_zoom + 2, kSymbolSize * m_zoom + 2);
    update();
}

QImage CTilePicCtrl::image() const {
    if (m_cleared)
        return {};
    if (!m_picture.isNull())
        return m_picture;
    return symbolPicture(m_doc.symbols, m_kind == Kind::Object ? objectSymbolIndex(m_code)
                                                               : wallSymbolIndex(m_code));
}

void CTilePicCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(0, 0, width() - 1, height() - 1);
    const QImage shown = image();
    if (!shown.isNull())
        painter.drawImage(QRect(1, 1, kSymbolSize * m_zoom, kSymbolSize * m_zoom), shown);
}

void CTilePicCtrl::mousePressEvent(QMouseEvent* event) {
    if (!m_clickable || m_cleared ||
        (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return QWidget::mousePressEvent(event);
    const bool object = m_kind == Kind::Object;
    // The edit mode is set before the pick and matches the kind of the code.
    m_doc.setEditMode(object ? MapEditMode::Objects : MapEditMode::Walls);
    CellReport pick{0, 0, object ? m_code : uint16_t(0), object ? uint16_t(0) : m_code};
    m_doc.pick(pick, event->button() == Qt::LeftButton);
}
