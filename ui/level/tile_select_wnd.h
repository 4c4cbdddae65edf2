#pragma once
// The common part of the texture, sprite and floor/ceiling selection windows: a floating tool
// window of 4 x 6 pictures (64 x 64 at a pitch of 65) with a scroll bar, frames around the
// items of the two pens, picking with either button (also by dragging, scrolling on a timer
// while the pointer is above or below), the wheel, and the keyboard focus going back where the
// user works after a pick. Closing it hides it; it reopens where it was.

#include "common/signal.h"
#include "level/tile_selection.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

class Document;
class QScrollBar;
class QTimer;

class CTileSelectWnd : public QWidget {
    Q_OBJECT
public:
    CTileSelectWnd(Document& document, TileWindowKind kind, const QString& title, QWidget* parent);

    // Rebuilds the items and their pictures (after a load, a palette or symbol change).
    void rebuild();
    const std::vector<TileItem>& items() const { return m_items; }
    int firstRow() const { return m_firstRow; }
    void setFirstRow(int row);
    int scrollMax() const { return m_scrollMax; }
    // The window the keyboard focus returns to after a pick.
    void setFocusReturn(std::function<QWidget*()> target) { m_focusReturn = std::move(target); }
    // The picture area, where the items are drawn and clicked.
    QWidget* canvas() const { return m_canvas; }

protected:
    virtual std::vector<TileItem> buildItems() = 0;
    virtual void pickItem(const TileItem& item, bool leftButton) = 0;
    // The codes framed green (left) and red (right); an item is compared by its code.
    virtual std::pair<int, int> framedCodes() const = 0;
    QImage itemPicture(const TileItem& item) const;

    Document& m_doc;
    SignalConnections m_connections;

private:
    friend class CTileSelectCanvas;
    void paintItems(QPainter& painter);
    void pickAt(QPoint point, bool leftButton);
    void dragTo(QPoint point);
    void wheel(int delta);
    void stopDrag();

    TileWindowKind m_kind;
    QWidget* m_canvas;
    QScrollBar* m_scroll;
    QTimer* m_timer;
    std::vector<TileItem> m_items;
    std::vector<QImage> m_pictures;
    int m_firstRow = 0;
    int m_scrollMax = 0;
    int m_wheelRest = 0;
    bool m_dragLeft = true;
    int m_timerDirection = 0;
    std::function<QWidget*()> m_focusReturn;
};
