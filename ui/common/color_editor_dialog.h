#pragma once
// The colour editor: a hue/saturation wheel (CColorWheel), a brightness bar (ColorBarCtrl) with
// its slider, red, green and blue sliders with numeric fields, and a preview. Pages embed one
// (the Symbols page for its drawing colour, the Palette page for the selected entry) and hear
// colorChanged() after every change of the colour; color() is the composed colour. The
// arithmetic lives in core (image/color_wheel.h).

#include "image/color_wheel.h"

#include <QImage>
#include <QWidget>

class QLineEdit;
class QSlider;

class CColorWheel : public QWidget {
    Q_OBJECT
public:
    explicit CColorWheel(QWidget* parent = nullptr);

    // Places the marker for a colour and repaints.
    void SetColor(int red, int green, int blue);
    WheelPoint marker() const { return m_marker; }
    void setMarker(WheelPoint marker);
    // The colour around the disc (the dialog's face).
    QRgb background() const { return m_background; }
    QRgb pixel(int x, int y) const { return m_disc.pixel(x, y); }

signals:
    // A point of the disc was clicked: its colour, as 0x00BBGGRR.
    void colourPicked(uint32_t colour, WheelPoint point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void pickAt(QPoint point);

    QImage m_disc;
    QRgb m_background;
    WheelPoint m_marker{kWheelCentre, kWheelCentre};
};

class ColorBarCtrl : public QWidget {
    Q_OBJECT
public:
    explicit ColorBarCtrl(QWidget* parent = nullptr);
    void setBaseColour(int red, int green, int blue);
    // The bar as drawn: 18 x 293.
    QImage image() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_red = 0, m_green = 0, m_blue = 0;
};

class ColorEditDialog : public QWidget {
    Q_OBJECT
public:
    explicit ColorEditDialog(QWidget* parent = nullptr);

    // mode -1 applies the brightness slider to the colour (a wheel pick does); any other mode
    // (pages pass 256) puts the slider back to neutral.
    virtual void SetColor(uint32_t colour, int mode);
    uint32_t color() const { return m_model.current(); }
    const ColorEditorModel& model() const { return m_model; }

    CColorWheel* wheel() const { return m_wheel; }
    ColorBarCtrl* bar() const { return m_bar; }
    QSlider* brightnessSlider() const { return m_brightness; }
    // 0 red, 1 green, 2 blue.
    QSlider* colourSlider(int component) const { return m_sliders[component]; }
    QLineEdit* field(int component) const { return m_fields[component]; }

signals:
    void colorChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Puts the model's values into the controls, without taking them as edits.
    void showModel(bool wheel, bool bar);
    void changed(bool wheel, bool bar);

    ColorEditorModel m_model;
    CColorWheel* m_wheel;
    ColorBarCtrl* m_bar;
    QSlider* m_brightness;
    QSlider* m_sliders[3];
    QLineEdit* m_fields[3];
    bool m_showing = false;
};
