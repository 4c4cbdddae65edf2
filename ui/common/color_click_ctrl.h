#pragma once
// ColorClickCtrl: the colour grid beside every paletted image editor and on the Palette page.
// 256 swatches of 9 x 9 pixels, 8 columns by 32 rows, with markers for the colours in use: the
// left button's, the right button's (two-button mode) and a third one the page places.

#include "image/palette.h"

#include <QImage>
#include <QWidget>

class ColorClickCtrl : public QWidget {
    Q_OBJECT
public:
    // TwoButton: the image pages, where each mouse button carries a colour. Single: the Palette
    // page, where one entry is selected.
    enum class Mode { TwoButton, Single };
    enum Marker { LeftMarker = 0, RightMarker = 1, ThirdMarker = 2 };

    explicit ColorClickCtrl(Mode mode = Mode::TwoButton, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    // Rebuilds the swatches from the palette and repaints.
    void setPalette(const Palette& palette);
    // Places a marker on an index; -1 takes it away.
    void setMarker(Marker marker, int index);
    int marker(Marker marker) const { return m_markers[marker]; }
    QSize sizeHint() const override;

signals:
    // Sent on every click (and drag) inside the grid. Two-button mode: `first` is 0 for the left
    // button and 1 for the right; single mode: the colour as red + 256 green + 65536 blue.
    void colorClicked(quint32 first, int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void click(const QPoint& point, Qt::MouseButtons buttons);

    Mode m_mode;
    Palette m_palette{};
    QImage m_swatches;
    int m_markers[3] = {-1, -1, -1};
};
