#pragma once
// A 41 x 41 picker of the 16 text-mode colours: a 4 x 4 grid of 10 x 10 swatches, colour =
// column + 4 x row. A left click chooses the left brush's colour, a right click the right one's;
// both choices are marked (a third mark when they are the same). The "Back" picker shows only
// the first 8 colours while bright colours are off.

#include <QWidget>

class VGAColorsCtrl : public QWidget {
    Q_OBJECT
public:
    explicit VGAColorsCtrl(QWidget* parent = nullptr);

    void setChosen(int left, int right);
    int chosen(bool left) const { return left ? m_left : m_right; }
    // 16, or 8 for back colours without bright colours; other colours cannot be chosen then.
    void setColourCount(int count);
    int colourCount() const { return m_count; }
    // Only the left choice is marked (the Border dialog: left is text, right is back).
    void setSingleMark(bool single);

    // The colour under a point: positions beyond 39 count as 39.
    static int colourAt(QPoint point);
    static QPoint swatchCentre(int colour);

signals:
    void colourChosen(int colour, bool left);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_left = 0;
    int m_right = 0;
    int m_count = 16;
    bool m_single = false;
};
