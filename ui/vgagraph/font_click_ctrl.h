#pragma once
// The character picker: the whole glyph sheet (512 x 64, 64 glyphs a row). A left click makes a
// glyph the left brush's character, a right click the right one's; both chosen glyphs are
// framed, each in its own colour, and in a third when they are the same.

#include <QImage>
#include <QWidget>
#include <cstdint>

class FontClickCtrl : public QWidget {
    Q_OBJECT
public:
    explicit FontClickCtrl(QWidget* parent = nullptr);

    void setChosen(uint8_t left, uint8_t right);
    // Only the left choice is framed (the Border dialog picks one character).
    void setLeftOnly(bool leftOnly);
    uint8_t chosen(bool left) const { return left ? m_left : m_right; }
    // Where glyph g lies, for a click on it.
    static QPoint glyphCentre(uint8_t glyph);

signals:
    void characterChosen(uint8_t character, bool left);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_sheet;
    uint8_t m_left = 0;
    uint8_t m_right = 0;
    bool m_leftOnly = false;
};
