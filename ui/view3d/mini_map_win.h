#pragma once
// The mini map of the 3DEdit page ("MiniMapWin"): the 16 x 16 cells around the 3D view's
// position as map symbols with the player's arrow, redrawn with every frame of the view. The
// left button puts the player where it points (and keeps doing so while dragged), the right
// button turns the view towards it.

#include "view3d/mini_map.h"

#include <QImage>
#include <QWidget>
#include <optional>

class CWinWolfCtrl;
class Document;

class CMiniMap : public QWidget {
    Q_OBJECT
public:
    CMiniMap(Document& document, CWinWolfCtrl& view, QWidget* parent = nullptr);

    // Draws the picture again from the view's position (after every frame of the view).
    void refresh();
    // The picture shown inside the frame, 112 x 112.
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void place(QPoint at);
    void turnTowards(QPoint at);

    Document& m_doc;
    CWinWolfCtrl& m_view;
    QImage m_picture;
    MiniMapDrag m_drag;
    // Where place() put the pointer: the move that setting it causes is no drag.
    std::optional<QPoint> m_placedAt;
};
