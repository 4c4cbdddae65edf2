#pragma once
// Shows text-mode cells as the PC does (8 x 16 pixels a cell, drawn by the core renderer) and
// reports the mouse in cells. The Screens page shows a whole 80 x 25 screen in it, the Border
// dialog a 29 x 3 preview. While blink is shown it keeps both phases drawn and switches between
// them without drawing again.

#include "image/indexed_image.h"
#include "vgagraph/screen_tools.h"
#include "vgagraph/text_screen_render.h"

#include <QImage>
#include <QWidget>
#include <span>

class ScreenEditCtrl : public QWidget {
    Q_OBJECT
public:
    explicit ScreenEditCtrl(int columns, int rows, QWidget* parent = nullptr);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    void setCells(std::span<const uint8_t> cells, const TextScreenLook& look);
    // The phase of a shown blink in which blinking cells show only their background.
    void setBlinkHidden(bool hidden);
    bool blinkHidden() const { return m_blinkHidden; }
    // A dashed frame around these cells; an empty rectangle shows none.
    void setSelection(ScreenRect selection);
    // What the control shows now, without the selection frame.
    const QImage& picture() const { return m_blinkHidden && m_blink ? m_hiddenImage : m_image; }

signals:
    void cellPressed(int column, int row, bool left);
    void cellDragged(int column, int row, bool left);
    void released();
    // The cell under the mouse, also while no button is held; (-1, -1) when it left.
    void cellHovered(int column, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage toImage(const IndexedImage& image) const;
    // Cells are found by dividing by 8 and 16, rounding towards minus infinity outside.
    static int cellOf(int pixel, int size) { return pixel >= 0 ? pixel / size : -1; }

    int m_columns;
    int m_rows;
    IndexedImage m_rendered;
    QImage m_image;
    QImage m_hiddenImage;
    bool m_blink = false;
    bool m_blinkHidden = false;
    ScreenRect m_selection;
    Qt::MouseButton m_held = Qt::NoButton;
};
