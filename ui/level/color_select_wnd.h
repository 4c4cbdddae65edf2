#pragma once
// "Colors": the 256 palette colours as a chart; a left click (or drag) makes a colour the
// ceiling colour of the current map, a right click the floor colour (the high and low byte of
// cell 0, 0). Two marks show the current ones.

#include "common/signal.h"

#include <QImage>
#include <QWidget>

class Document;

class CColorSelectWnd : public QWidget {
    Q_OBJECT
public:
    CColorSelectWnd(Document& document, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void choose(QPoint point, bool ceiling);

    Document& m_doc;
    QImage m_chart;
    bool m_ceilingDrag = true;
    SignalConnections m_connections;
};
