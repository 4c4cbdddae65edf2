/*
 * Shows the current map as an RGB555 image scaled by the zoom and passes mouse and key input to
 * the tools member. The tools write through m_edits and call back into this widget as their
 * observer. Rendering is lazy: redrawAll marks the image stale and image() rerenders it at the
 * next paint, while cellChanged redraws single cells in place. m_selfEdits marks the tools' own
 * writes so mapsEdited does not force a full rerender for cells already drawn. takePlanes must
 * follow any map switch, maps load or plane-mode change.
 */
#include "level/level_map_ctrl.h"

#include "document/document.h"
#include "level/level_pictures.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// Milliseconds since the epoch. This is the clock mousePressEvent compares with
// lastFileOperationMs, and it is passed to the tools with each event.
uint64_t nowMs() {
    return uint64_t(QDateTime::currentMSecsSinceEpoch());
}

// Clicks this soon after a load or save closed its file dialog do not draw.
constexpr uint64_t kFileOperationGuardMs = 1000;

} // namespace

CLevelMapCtrl::CLevelMapCtrl(Document& document, QWidget* parent)
    : QWidget(parent), m_doc(document), m_tools(document.vocabulary), m_edits(document) {
    setObjectName("LevelMapCtrl");
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // paintEvent fills the whole exposed rect with the map image, so no background is painted
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_tools.setObserver(this);
    resizeToImage();
    takePens();
    takePlanes();

    m_connections.connect(m_doc.currentMapChanged, [this](int) { takePlanes(); });
    m_connections.connect(m_doc.mapsEdited, [this] {
        // Our own writes are drawn cell by cell already.
        if (m_selfEdits == 0)
            takePlanes();
    });
    // Only a maps load changes the planes; other data kinds are ignored here.
    m_connections.connect(m_doc.loadedChanged, [this](DataKind kind) {
        if (kind == DataKind::Maps)
            takePlanes();
    });
    // New symbols change both the drawn cells and the floating paste image, so both are rebuilt.
    m_connections.connect(m_doc.symbolsChanged, [this] {
        buildPasteImage();
        redrawAll();
    });
    m_connections.connect(m_doc.vocabularyChanged, [this] { redrawAll(); });
    m_connections.connect(m_doc.pensChanged, [this] { takePens(); });
}

// The tools member is destroyed after this body runs, so it is detached first and keeps no pointer
// to this widget.
CLevelMapCtrl::~CLevelMapCtrl() {
    m_tools.setObserver(nullptr);
}

MapRenderContext CLevelMapCtrl::context() const {
    return {m_doc.symbols, m_doc.vocabulary, m_options};
}

// With maps loaded and the current map present, the tools edit that map through m_edits. The walls
// plane is 2 only when third-plane editing is on and the map set enables it, else 0; objects come
// from plane 1. Otherwise the tools get no sink and show the built-in level, so nothing is
// written.
void CLevelMapCtrl::takePlanes() {
    const MapSet& maps = m_doc.maps;
    const int map = m_doc.currentMap();
    if (m_doc.state.loaded(DataKind::Maps) && maps.hasMap(map)) {
        const int wallsPlane = m_options.thirdPlaneEditing && maps.thirdPlaneEnabled() ? 2 : 0;
        m_edits.setTarget(map, wallsPlane);
        m_tools.setSink(&m_edits);
        m_tools.setPlanes(maps.plane(map, wallsPlane), maps.plane(map, 1));
    } else {
        m_tools.setSink(nullptr);
        m_tools.setPlanes(m_doc.builtinLevel.plane0, m_doc.builtinLevel.plane1);
    }
    redrawAll();
}

// Choosing an objects edit mode while objects are hidden turns them on and reports it, unless
// third-plane editing is on.
void CLevelMapCtrl::takePens() {
    m_tools.setPens(m_doc.toolPen(true), m_doc.toolPen(false));
    const EditPlane plane = editPlaneFor(m_doc.editMode);
    m_tools.setEditPlane(plane);
    if (plane == EditPlane::Objects && !m_options.showObjects && !m_options.thirdPlaneEditing) {
        setShowObjects(true);
        emit showObjectsChanged(true);
    }
}

// Clearing m_previewShown keeps drawPreview from restoring cells onto an image that will be
// rendered anew.
void CLevelMapCtrl::redrawAll() {
    m_redrawAll = true;
    m_previewShown = false;
    update();
}

// While a full render is pending, single cells are skipped because image() will draw them. The
// repaint is one pixel wider and taller than the pitch; with pitch 8, cell (2, 3) covers image
// pixels 16 to 24 by 24 to 32, times the zoom.
void CLevelMapCtrl::redrawCell(int x, int y) {
    if (m_redrawAll || !insideMap(x, y))
        return;
    renderMapCell(m_image, x, y, planes(), context());
    const int pitch = mapPitch(m_options.grid);
    update(widgetRect(x * pitch, y * pitch, pitch + 1, pitch + 1));
}

// The whole map is rendered only when stale, each full render is counted, and any active rectangle
// preview is drawn again on the fresh image.
const Rgb555Image& CLevelMapCtrl::image() {
    if (m_redrawAll) {
        renderMap(m_image, planes(), context());
        m_redrawAll = false;
        ++m_fullRenders;
        drawPreview();
    }
    return m_image;
}

// The widget is the image side times the zoom; for example, a 512-pixel side at zoom 3 gives 1536
// x 1536.
void CLevelMapCtrl::resizeToImage() {
    const int side = mapImageSide(m_options.grid) * m_zoom;
    setFixedSize(side, side);
}

void CLevelMapCtrl::setGrid(bool grid) {
    // The grid changes the cell pitch, so the size, the paste image and the map image all change.
    if (grid == m_options.grid)
        return;
    m_options.grid = grid;
    resizeToImage();
    buildPasteImage();
    redrawAll();
}

void CLevelMapCtrl::setShowFloors(bool show) {
    m_options.showFloors = show;
    // Floors are part of cell rendering, the paste block's included.
    buildPasteImage();
    redrawAll();
}

void CLevelMapCtrl::setShowObjects(bool show) {
    if (show == m_options.showObjects)
        return;
    m_options.showObjects = show;
    redrawAll();
}

void CLevelMapCtrl::setCategoryShown(int filter, bool shown) {
    // categories.shown is indexed 0 to 4 here; other filters are ignored.
    if (filter < 0 || filter > 4)
        return;
    m_options.categories.shown[size_t(filter)] = shown;
    redrawAll();
}

void CLevelMapCtrl::setSplit(SplitMode split) {
    m_options.split = split;
    // The split goes to the tools as well as to the rendering options.
    m_tools.setSplit(split);
    buildPasteImage();
    redrawAll();
}

void CLevelMapCtrl::setThirdPlaneEditing(bool editing) {
    if (editing == m_options.thirdPlaneEditing)
        return;
    m_options.thirdPlaneEditing = editing;
    // Switching changes which plane holds the walls, so the planes are taken again, which also
    // redraws.
    takePlanes();
}

void CLevelMapCtrl::setZoom(int zoom, QPoint anchor) {
    // The zoom is clamped to 1..kMaxZoom. The anchor's image point is taken at the old zoom,
    // together with its place in the parent, so a zoomChanged listener can keep that point under
    // the pointer. For example, anchor (300, 120) at zoom 2 is image point (150, 60).
    zoom = std::clamp(zoom, 1, kMaxZoom);
    if (zoom == m_zoom)
        return;
    const QPointF imagePoint = QPointF(anchor) / m_zoom;
    const QPoint viewportPoint = parentWidget() ? mapToParent(anchor) : anchor;
    m_zoom = zoom;
    resizeToImage();
    update();
    emit zoomChanged(m_zoom, imagePoint, viewportPoint);
}

void CLevelMapCtrl::setPenMode(PenMode mode) {
    m_tools.setPenMode(mode);
    update();
}

// This overload also hands the document's prompter to the tools.
void CLevelMapCtrl::setPenMode(int mode) {
    m_tools.setPenMode(mode, m_doc.prompter());
    update();
}

bool CLevelMapCtrl::enterPasteMode(MapBlock block) {
    // When the tools refuse the block, nothing changes; otherwise the paste image is built and the
    // switch to PasteFloat is reported.
    if (!m_tools.enterPasteMode(std::move(block)))
        return false;
    buildPasteImage();
    emit toolChanged(PenMode::PasteFloat);
    return true;
}

void CLevelMapCtrl::buildPasteImage() {
    // The image is null when not pasting, and paintEvent then skips the float.
    m_pasteImage = m_tools.pasting()
                       ? rgb555Picture(renderPasteBlock(m_tools.pasteBlock(), context()))
                       : QImage();
}

bool CLevelMapCtrl::acceptsInput() const {
    // Without loaded maps the tools show the built-in level and every mouse event is ignored.
    return m_doc.state.loaded(DataKind::Maps);
}

QPoint CLevelMapCtrl::imagePoint(QPointF widgetPoint) const {
    // floor keeps negative points negative: x = -1 at zoom 2 gives -1, where truncation would give
    // 0.
    return {int(std::floor(widgetPoint.x() / m_zoom)), int(std::floor(widgetPoint.y() / m_zoom))};
}

QRect CLevelMapCtrl::widgetRect(int x, int y, int width, int height) const {
    return {x * m_zoom, y * m_zoom, width * m_zoom, height * m_zoom};
}

// Tool input is bracketed so that a mapsEdited fired during it is seen as this widget's own; the
// tools' cellChanged callbacks draw those cells.
template <class Input> void CLevelMapCtrl::runTools(Input input) {
    ++m_selfEdits;
    input();
    --m_selfEdits;
}

void CLevelMapCtrl::mousePressEvent(QMouseEvent* event) {
    if (!acceptsInput() ||
        (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    // Presses within kFileOperationGuardMs of the last file operation are dropped.
    if (nowMs() - m_doc.state.lastFileOperationMs < kFileOperationGuardMs)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint at = imagePoint(event->position());
    const MouseButton button =
        event->button() == Qt::LeftButton ? MouseButton::Left : MouseButton::Right;
    // The press uses cellAtPixel while moves use cellTowardPixel, both on the unzoomed image
    // point.
    runTools([&] { m_tools.press(button, cellAtPixel(at.x(), at.y(), m_options.grid), nowMs()); });
}

void CLevelMapCtrl::mouseMoveEvent(QMouseEvent* event) {
    if (!acceptsInput())
        return;
    const QPoint at = imagePoint(event->position());
    runTools([&] { m_tools.move(cellTowardPixel(at.x(), at.y(), m_options.grid), nowMs()); });
}

void CLevelMapCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (!acceptsInput())
        return;
    // Only left and right releases reach the tools, matching the presses that started a gesture.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        runTools([&] {
            m_tools.release(event->button() == Qt::LeftButton ? MouseButton::Left
                                                              : MouseButton::Right);
        });
}

void CLevelMapCtrl::escape() {
    runTools([&] { m_tools.escape(); });
}

void CLevelMapCtrl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        escape();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CLevelMapCtrl::focusOutEvent(QFocusEvent* event) {
    // A button released outside the window would leave a stroke open forever.
    if (m_tools.buttonHeld() &&
        !(QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton)))
        runTools([&] { m_tools.endGesture(); });
    QWidget::focusOutEvent(event);
}

void CLevelMapCtrl::wheelEvent(QWheelEvent* event) {
    // Without Ctrl the event is ignored so a parent can scroll. Each 120 units of angle delta is
    // one zoom step, so a delta of 60 gives 0 steps and no zoom.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        setZoom(m_zoom + steps, event->position().toPoint());
    event->accept();
}

// From here on are observer callbacks from the tools. A changed cell is redrawn in place, while
// hovers, picks and 3D jumps go to the document's notifications.
void CLevelMapCtrl::cellChanged(int x, int y) {
    redrawCell(x, y);
}

void CLevelMapCtrl::hover(const CellReport& report) {
    m_doc.cursorMoved.notify(report);
}

void CLevelMapCtrl::picked(const CellReport& report, bool leftButton) {
    m_doc.pick(report, leftButton);
}

void CLevelMapCtrl::gotoIn3D(int x, int y) {
    m_doc.showIn3D.notify(x, y);
    emit wentTo3D(x, y);
}

void CLevelMapCtrl::playerStartPlaced() {
    emit playerStartDrawn();
}

void CLevelMapCtrl::penModeChanged(PenMode mode) {
    buildPasteImage();
    emit toolChanged(mode);
}

// First the cells under the last preview are restored from the planes, then a new preview is drawn
// if a rectangle drag is active. During a pending full render nothing is drawn, and image() calls
// this again after rendering.
void CLevelMapCtrl::drawPreview() {
    const RectangleDrag& drag = m_tools.rectangleDrag();
    if (m_previewShown && !m_redrawAll) {
        const MapPlanes p = planes();
        for (int y = m_previewFrom.y; y <= m_previewTo.y; ++y)
            for (int x = m_previewFrom.x; x <= m_previewTo.x; ++x)
                renderMapCell(m_image, x, y, p, context());
    }
    m_previewShown = drag.active && !m_redrawAll;
    if (!m_previewShown)
        return;
    m_previewFrom = drag.topLeft();
    m_previewTo = drag.bottomRight();
    renderRectanglePreview(m_image, m_previewFrom, m_previewTo, drag.code, drag.objects, planes(),
                           context());
}

void CLevelMapCtrl::overlayChanged() {
    drawPreview();
    // selectionChanged is emitted while a selection exists and once more when it disappears.
    const bool hasSelection = m_tools.selection().nonEmpty();
    if (hasSelection || m_hadSelection)
        emit selectionChanged();
    m_hadSelection = hasSelection;
    update();
}

void CLevelMapCtrl::paintEvent(QPaintEvent* event) {
    const Rgb555Image& shown = image();
    QPainter painter(this);
    // The RGB555 pixels are wrapped without copying, at 2 bytes per pixel with a row stride of
    // width * 2. Only the exposed rect is drawn, mapped back to image pixels by dividing by the
    // zoom.
    const QImage view(reinterpret_cast<const uchar*>(shown.pixels.data()), shown.width,
                      shown.height, shown.width * 2, QImage::Format_RGB555);
    const QRect target = event->rect();
    const QRectF source(QPointF(target.topLeft()) / m_zoom, QSizeF(target.size()) / m_zoom);
    painter.drawImage(QRectF(target), view, source);

    const int pitch = mapPitch(m_options.grid);
    // The outline is in widget pixels: cells (1, 2) of size 3 x 1 at pitch 8 and zoom 2 give the
    // rect (16, 32) 48 x 16.
    if (m_tools.penMode() == PenMode::RectSelect && m_tools.selection().nonEmpty()) {
        const CellRect cells = m_tools.selection().rect();
        QPen pen(Qt::white, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(widgetRect(cells.x * pitch, cells.y * pitch, cells.width * pitch,
                                    cells.height * pitch));
    }
    // The float is drawn at its cell, at the paste image's own size scaled by the zoom.
    if (m_tools.pasting() && m_tools.pasteFloatCell() && !m_pasteImage.isNull()) {
        const MapCell at = *m_tools.pasteFloatCell();
        painter.drawImage(
            widgetRect(at.x * pitch, at.y * pitch, m_pasteImage.width(), m_pasteImage.height()),
            m_pasteImage);
    }
}
