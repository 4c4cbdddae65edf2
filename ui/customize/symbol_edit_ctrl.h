#pragma once
// A 7 x 7 symbol enlarged 8 x (56 x 56 inside a one-pixel outline). A left click, or a move
// with the left button held, reports the pixel under the pointer (clamped to the picture).

#include <QImage>
#include <QWidget>

class CSymbolEditCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CSymbolEditCtrl(QWidget* parent = nullptr);
    // The 7 x 7 picture shown.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

signals:
    void pixelClicked(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void report(QPointF point);
    QImage m_picture;
};
