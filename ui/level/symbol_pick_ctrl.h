#pragma once
// The whole symbols picture to pick from, in a one-pixel frame: as it is (450 x 114) or turned
// so that symbol rows become columns (114 x 450, CSymbolPickVertCtrl). A click or drag with
// either button picks the symbol under the pointer; a frame marks it.

#include "common/signal.h"

#include <QImage>
#include <QWidget>

class Document;

class CSymbolPickCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CSymbolPickCtrl(Document& document, QWidget* parent = nullptr, bool vertical = false);

    bool vertical() const { return m_vertical; }
    int pickedSymbol() const { return m_picked; }
    void setPickedSymbol(int symbol);

signals:
    void symbolPicked(int symbol, bool leftButton);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void pickAt(QPoint point, bool leftButton);
    QRect symbolRect(int symbol) const;

    Document& m_doc;
    bool m_vertical;
    QImage m_picture;
    int m_picked = -1;
    bool m_dragLeft = true;
    SignalConnections m_connections;
};

class CSymbolPickVertCtrl : public CSymbolPickCtrl {
    Q_OBJECT
public:
    explicit CSymbolPickVertCtrl(Document& document, QWidget* parent = nullptr)
        : CSymbolPickCtrl(document, parent, true) {}
};
