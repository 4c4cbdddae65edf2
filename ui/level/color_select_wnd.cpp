/*
 * Shows the palette chart in a tool window and writes the chosen colour into the current map's
 * ceiling or floor byte. The chart image is rebuilt only when the palette changes; map edits and
 * map switches just repaint the marks. A press fixes the target for the whole drag: left means
 * ceiling, right means floor. Each move writes again with the same merge id, so the drag becomes
 * one history step, and the release closes the merge.
 */
#include "level/color_select_wnd.h"

#include "common/palette_grid_image.h"
#include "document/document.h"
#include "document/map_page_commands.h"
#include "image/palette_grid.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// A drag over the chart is one step.
constexpr int kColourDragMergeId = 9101;
} // namespace

CColorSelectWnd::CColorSelectWnd(Document& document, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_doc(document) {
    setObjectName("ColorSelectWnd");
    setWindowTitle("Colors");
    setFixedSize(kPaletteGridWidth, kPaletteGridHeight);
    m_chart = paletteGridImage(m_doc.palette);
    m_connections.connect(m_doc.paletteChanged, [this] {
        m_chart = paletteGridImage(m_doc.palette);
        update();
    });
    m_connections.connect(m_doc.mapsEdited, [this] { update(); });
    m_connections.connect(m_doc.currentMapChanged, [this](int) { update(); });
}

void CColorSelectWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_chart);
    // With an empty plane 0 there is nothing to mark, so only the chart is drawn.
    std::span<const uint16_t> plane0 = m_doc.maps.plane(m_doc.currentMap(), 0);
    if (plane0.empty())
        return;
    // Each mark is a black outline on the cell's edge with a coloured frame one pixel inside:
    // green for the ceiling, red for the floor. The cell is found by column = colour % columns and
    // row = colour / columns; with 16 columns, colour 37 is column 5, row 2.
    auto mark = [&](int colour, QColor inner) {
        const QRect cell((colour % kPaletteGridColumns) * kPaletteGridCell,
                         (colour / kPaletteGridColumns) * kPaletteGridCell, kPaletteGridCell,
                         kPaletteGridCell);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::black);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(inner);
        painter.drawRect(cell.adjusted(1, 1, -2, -2));
    };
    mark(ceilingValue(plane0), QColor(0, 255, 0));
    mark(floorValue(plane0), QColor(255, 0, 0));
}

void CColorSelectWnd::choose(QPoint point, bool ceiling) {
    const int colour = paletteGridIndexAt(point.x(), point.y());
    // Points off the chart give a negative index and are ignored, as is any choice while the
    // current map does not exist.
    if (colour < 0 || !m_doc.maps.hasMap(m_doc.currentMap()))
        return;
    setFloorCeilingByte(m_doc, m_doc.currentMap(), ceiling, uint8_t(colour), kColourDragMergeId);
    update();
}

void CColorSelectWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    // The button is remembered so that moves keep writing to the same byte, whichever buttons are
    // held later.
    m_ceilingDrag = event->button() == Qt::LeftButton;
    choose(event->position().toPoint(), m_ceilingDrag);
}

void CColorSelectWnd::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & (Qt::LeftButton | Qt::RightButton))
        choose(event->position().toPoint(), m_ceilingDrag);
}

void CColorSelectWnd::mouseReleaseEvent(QMouseEvent*) {
    m_doc.mapHistory.closeMerge();
}
