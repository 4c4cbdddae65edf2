#pragma once
// One glyph in its colours: the character of one brush, drawn twice its size.

#include <QImage>
#include <QWidget>
#include <cstdint>

class VGACharCtrl : public QWidget {
    Q_OBJECT
public:
    explicit VGACharCtrl(QWidget* parent = nullptr);
    void setGlyph(uint8_t character, uint8_t attribute);
    uint8_t character() const { return m_character; }
    uint8_t attribute() const { return m_attribute; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint8_t m_character = 0;
    uint8_t m_attribute = 7;
    QImage m_image;
};
