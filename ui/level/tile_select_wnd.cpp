/*
 * Implements the shared selection window. rebuild() asks the subclass for its items through
 * buildItems() and turns each item into a picture, stamping on a difficulty glyph when the item
 * has one. It then resets the scroll range. The canvas child passes its paint, press, move,
 * release and wheel events to paintItems, pickAt, dragTo, stopDrag and wheel. m_firstRow is the
 * top visible row; setFirstRow and the valueChanged handler keep it equal to the scroll bar's
 * value. A pick calls the subclass's pickItem, repaints so the frames follow the pens, then hands
 * the focus to the target given by setFocusReturn.
 */
#include "level/tile_select_wnd.h"

#include "document/document.h"
#include "level/level_pictures.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

// The fixed-size drawing surface. Its only state is the owner pointer, and it calls the owner's
// private handlers through the friend declaration.
class CTileSelectCanvas : public QWidget {
public:
    explicit CTileSelectCanvas(CTileSelectWnd* owner) : QWidget(owner), m_owner(owner) {
        setFixedSize(kTileWindowWidth, kTileWindowHeight);
        setObjectName("canvas");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_owner->paintItems(painter);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Only left and right presses pick. pickAt remembers which button it was and uses it for
        // the rest of the drag.
        if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
            m_owner->pickAt(event->position().toPoint(), event->button() == Qt::LeftButton);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Moves count only while a picking button is held, so hovering does nothing.
        if (event->buttons() & (Qt::LeftButton | Qt::RightButton))
            m_owner->dragTo(event->position().toPoint());
    }
    // Releasing any button stops the autoscroll timer.
    void mouseReleaseEvent(QMouseEvent*) override { m_owner->stopDrag(); }
    void wheelEvent(QWheelEvent* event) override { m_owner->wheel(event->angleDelta().y()); }

private:
    CTileSelectWnd* m_owner;
};

CTileSelectWnd::CTileSelectWnd(Document& document, TileWindowKind kind, const QString& title,
                               QWidget* parent)
    : QWidget(parent, Qt::Tool), m_doc(document), m_kind(kind) {
    setWindowTitle(title);
    m_canvas = new CTileSelectCanvas(this);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(3);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_canvas);
    layout->addWidget(m_scroll);
    m_timer = new QTimer(this);
    // Every scroll bar change, whether from the user or from setFirstRow, lands in m_firstRow and
    // repaints.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int row) {
        m_firstRow = row;
        m_canvas->update();
    });
    // Each timer tick moves one row in the direction dragTo chose. setFirstRow clamps the row, so
    // scrolling stops at either end even though the timer keeps running.
    connect(m_timer, &QTimer::timeout, this,
            [this] { setFirstRow(m_firstRow + m_timerDirection); });

    // A hidden window ignores document changes; the toggles in CTileWindows rebuild it before
    // showing it again.
    auto refresh = [this] {
        if (isVisible())
            rebuild();
    };
    m_connections.connect(m_doc.paletteChanged, refresh);
    m_connections.connect(m_doc.loadedChanged, [refresh](DataKind) { refresh(); });
    m_connections.connect(m_doc.vocabularyChanged, refresh);
    m_connections.connect(m_doc.symbolsChanged, refresh);
    // A pen change only alters which items are framed, so a repaint is enough and the pictures are
    // kept.
    m_connections.connect(m_doc.pensChanged, [this] { m_canvas->update(); });
}

QImage CTileSelectWnd::itemPicture(const TileItem& item) const {
    switch (item.picture) {
    case TileItem::Picture::Wall:
        return wallTexturePicture(m_doc, item.index);
    case TileItem::Picture::Sprite:
        return spritePicture(m_doc, item.index);
    // The symbol is drawn at 28 x 28, centred in a black 64 x 64 cell: 18 + 28 + 18 = 64.
    case TileItem::Picture::Symbol: {
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        painter.drawImage(QRect(18, 18, 28, 28), symbolPicture(m_doc.symbols, item.index));
        return picture;
    }
    default:
        return nothingPicture();
    }
}

void CTileSelectWnd::rebuild() {
    m_items = buildItems();
    m_pictures.clear();
    m_pictures.reserve(m_items.size());
    for (const TileItem& item : m_items) {
        QImage picture = itemPicture(item);
        // The glyph is 8 rows of 6 bits, and bit 0x20 is the leftmost column. Each set bit becomes
        // a white pixel. The picture is converted to RGB32 first so that setPixel always takes a
        // plain RGB value.
        if (const auto* glyph = difficultyGlyph(item.glyph); glyph && !picture.isNull()) {
            picture = picture.convertToFormat(QImage::Format_RGB32);
            for (int row = 0; row < 8; ++row)
                for (int column = 0; column < 6; ++column)
                    if ((*glyph)[size_t(row)] & (0x20 >> column))
                        picture.setPixel(kGlyphLeft + column, kGlyphTop + row, qRgb(255, 255, 255));
        }
        // m_pictures stays index-aligned with m_items, null images included, so paintItems can use
        // one index for both.
        m_pictures.push_back(picture);
    }
    // How far the list scrolls depends on the window kind, the number of wall textures and the
    // number of listed object codes.
    const int listed = int(m_doc.vocabulary.objectCodes.size());
    m_scrollMax = tileWindowScrollMax(m_kind, int(m_doc.pageFile.walls.count()), listed);
    m_scroll->setRange(0, m_scrollMax);
    // Applying the current row again clamps it into the new range.
    setFirstRow(m_firstRow);
    m_canvas->update();
}

void CTileSelectWnd::setFirstRow(int row) {
    // The row is clamped to 0..m_scrollMax and then read back from the bar. setValue also fires
    // valueChanged, which sets m_firstRow as well.
    m_scroll->setValue(std::clamp(row, 0, m_scrollMax));
    m_firstRow = m_scroll->value();
}

void CTileSelectWnd::paintItems(QPainter& painter) {
    painter.fillRect(m_canvas->rect(), palette().color(QPalette::Window));
    const auto [leftCode, rightCode] = framedCodes();
    // A slot counts cells on screen and an index counts items. With 4 columns and first row 2,
    // slot 0 shows item 8. Drawing stops at the first slot past the end of the list, so the
    // remaining cells show the window background.
    for (int slot = 0; slot < kTileColumns * kTileVisibleRows; ++slot) {
        const size_t index = size_t(m_firstRow * kTileColumns + slot);
        if (index >= m_items.size())
            break;
        const QRect cell((slot % kTileColumns) * kTileItemPitch,
                         (slot / kTileColumns) * kTileItemPitch, kTileItemSize, kTileItemSize);
        painter.fillRect(cell, Qt::black);
        if (!m_pictures[index].isNull())
            painter.drawImage(cell, m_pictures[index]);
        QColor frame;
        // The left pen's item gets a green frame, the right pen's a red one, and an item that is
        // both gets yellow. An unframed item skips the outline.
        switch (tileFrameFor(m_items[index].code, leftCode, rightCode)) {
        case TileFrame::Left:
            frame = QColor(0, 255, 0);
            break;
        case TileFrame::Right:
            frame = QColor(255, 0, 0);
            break;
        case TileFrame::Both:
            frame = QColor(255, 255, 0);
            break;
        case TileFrame::None:
            continue;
        }
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        // Shrinking the rectangle by one pixel keeps the one-pixel outline inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

void CTileSelectWnd::pickAt(QPoint point, bool leftButton) {
    // The button is stored before the hit test, so a drag that starts on empty space still uses
    // it.
    m_dragLeft = leftButton;
    const std::optional<int> item =
        tileItemAt(point.x(), point.y(), m_firstRow, int(m_items.size()));
    if (!item)
        return;
    pickItem(m_items[size_t(*item)], leftButton);
    m_canvas->update();
    // Focus goes back after every pick, including each pick made while dragging.
    if (m_focusReturn)
        if (QWidget* target = m_focusReturn()) {
            target->activateWindow();
            target->setFocus();
        }
}

void CTileSelectWnd::dragTo(QPoint point) {
    // Dragging above or below the canvas turns into autoscroll. Within 49 pixels of the edge it
    // moves one row every 250 ms; farther out, one row every 100 ms. The timer restarts only when
    // the interval changes, so repeated move events do not reset it.
    if (point.y() < 0 || point.y() >= m_canvas->height()) {
        const bool above = point.y() < 0;
        const int distance = above ? -point.y() : point.y() - m_canvas->height();
        m_timerDirection = above ? -1 : 1;
        const int interval = distance <= 49 ? 250 : 100;
        if (!m_timer->isActive() || m_timer->interval() != interval)
            m_timer->start(interval);
        return;
    }
    // Back inside the canvas, the item under the pointer is picked with the button from the
    // original press.
    m_timer->stop();
    pickAt(point, m_dragLeft);
}

void CTileSelectWnd::stopDrag() {
    m_timer->stop();
}

void CTileSelectWnd::wheel(int delta) {
    // Each 120 units of wheel movement scroll one row, upward for positive values. Remainders
    // carry over, so two 60-unit events from a fine-grained wheel make one row.
    m_wheelRest += delta;
    while (m_wheelRest >= 120) {
        setFirstRow(m_firstRow - 1);
        m_wheelRest -= 120;
    }
    while (m_wheelRest <= -120) {
        setFirstRow(m_firstRow + 1);
        m_wheelRest += 120;
    }
}
