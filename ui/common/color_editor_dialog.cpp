/*
 * Builds the colour editor around one ColorEditorModel. CColorWheel paints the hue disc once and
 * reports the pixels the user picks, and ColorBarCtrl paints an indexed strip for the model's bar
 * colour. ColorEditDialog passes each control's edit to the model, then changed() pushes the model
 * back into every control through showModel, repaints the preview and emits colorChanged. While
 * showModel writes to the controls, m_showing is set so that their own change signals are not
 * taken as edits.
 */
#include "common/color_editor_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSlider>

namespace {

// Makes an opaque QRgb from the core's packed colour; fromQRgb below packs it back and drops the
// alpha.
QRgb toQRgb(uint32_t colour) {
    return qRgb(colourRed(colour), colourGreen(colour), colourBlue(colour));
}

uint32_t fromQRgb(QRgb rgb) {
    return makeColour(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// The preview frame in dialog coordinates; the fill lies one pixel inside it, so updating this
// rect repaints both.
constexpr QRect kPreviewOutline(5, 282, 182, 25);

} // namespace

CColorWheel::CColorWheel(QWidget* parent) : QWidget(parent) {
    setObjectName("ColorWheelCtrl");
    setFixedSize(170, 170);
    m_background = palette().color(QPalette::Window).rgb();
    m_disc = QImage(kWheelSize, kWheelSize, QImage::Format_RGB32);
    const std::vector<uint32_t>& disc = wheelDisc();
    for (int y = 0; y < kWheelSize; ++y)
        for (int x = 0; x < kWheelSize; ++x) {
            // The table is row-major with kWheelSize entries per row, and kWheelOutside entries
            // take the face colour.
            const uint32_t c = disc[size_t(y) * kWheelSize + size_t(x)];
            m_disc.setPixel(x, y, c == kWheelOutside ? m_background : toQRgb(c));
        }
}

void CColorWheel::SetColor(int red, int green, int blue) {
    setMarker(wheelPointFor(red, green, blue));
}

void CColorWheel::setMarker(WheelPoint marker) {
    m_marker = marker;
    update();
}

void CColorWheel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    painter.drawImage(0, 0, m_disc);
    // The marker: four black pixels in a diamond around the point inside it.
    painter.setPen(Qt::black);
    // The marker point is the top-left of a 3x3 box: for (40, 40) the dots fall on (41, 40), (40,
    // 41), (42, 41) and (41, 42), around (41, 41).
    const int x = m_marker.x, y = m_marker.y;
    painter.drawPoint(x + 1, y);
    painter.drawPoint(x, y + 1);
    painter.drawPoint(x + 2, y + 1);
    painter.drawPoint(x + 1, y + 2);
}

void CColorWheel::pickAt(QPoint point) {
    if (point.x() < 0 || point.y() < 0 || point.x() >= kWheelSize || point.y() >= kWheelSize)
        return;
    const QRgb c = m_disc.pixel(point);
    // The ring and the face around the disc are not colours to pick.
    if ((c & 0xFFFFFF) == (m_background & 0xFFFFFF) || (c & 0xFFFFFF) == 0)
        return;
    emit colourPicked(fromQRgb(c), {point.x(), point.y()});
}

void CColorWheel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pickAt(event->position().toPoint());
}

// buttons() gives the buttons held down, whereas button() is NoButton on a move, so dragging with
// the left button keeps picking.
void CColorWheel::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        pickAt(event->position().toPoint());
}

ColorBarCtrl::ColorBarCtrl(QWidget* parent) : QWidget(parent) {
    setObjectName("ColorBarCtrl");
    setFixedSize(kColorBarWidth, kColorBarHeight);
}

void ColorBarCtrl::setBaseColour(int red, int green, int blue) {
    m_red = red;
    m_green = green;
    m_blue = blue;
    update();
}

// Each row is one flat index into the table built by colorBarTable, with rows counted from the
// bottom: image row 0 takes the entry of row kColorBarHeight - 1, and the bottom image row takes
// the entry of row 0.
QImage ColorBarCtrl::image() const {
    QImage bar(kColorBarWidth, kColorBarHeight, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (const Rgb& c : colorBarTable(m_red, m_green, m_blue))
        colours << qRgb(c.r, c.g, c.b);
    bar.setColorTable(colours);
    for (int y = 0; y < kColorBarHeight; ++y)
        std::fill_n(bar.scanLine(y), kColorBarWidth,
                    uchar(colorBarEntryOfRow(kColorBarHeight - 1 - y)));
    return bar;
}

void ColorBarCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image());
}

ColorEditDialog::ColorEditDialog(QWidget* parent) : QWidget(parent) {
    setObjectName("ColorEditDialog");
    setFixedSize(248, 318);
    m_wheel = new CColorWheel(this);
    m_wheel->move(10, 12);
    m_bar = new ColorBarCtrl(this);
    m_bar->move(195, 12);
    m_brightness = new QSlider(Qt::Vertical, this);
    m_brightness->setObjectName("slider1054");
    m_brightness->setRange(0, kBrightnessMax);
    // Inverted so that 0 sits at the top.
    m_brightness->setInvertedAppearance(true);
    m_brightness->setTickPosition(QSlider::NoTicks);
    m_brightness->setGeometry(214, 3, 28, 312);
    const char* labels[3] = {"R:", "G:", "B:"};
    const int sliderIds[3] = {1055, 1057, 1056};
    const int fieldIds[3] = {1059, 1011, 1012};
    // One validator serves all three fields and allows up to three digits, so an empty field or
    // 999 still reaches setField as typed.
    auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), this);
    for (int i = 0; i < 3; ++i) {
        const int y = 192 + 26 * i;
        auto* label = new QLabel(labels[i], this);
        label->setGeometry(5, y, 16, 22);
        m_fields[i] = new QLineEdit("0", this);
        m_fields[i]->setObjectName(QString("edit%1").arg(fieldIds[i]));
        m_fields[i]->setGeometry(21, y, 34, 22);
        m_fields[i]->setMaxLength(3);
        m_fields[i]->setValidator(digits);
        m_sliders[i] = new QSlider(Qt::Horizontal, this);
        m_sliders[i]->setObjectName(QString("slider%1").arg(sliderIds[i]));
        m_sliders[i]->setRange(0, 255);
        m_sliders[i]->setGeometry(58, y, 130, 22);
        connect(m_sliders[i], &QSlider::valueChanged, this, [this] {
            // showModel sets the sliders one at a time. Without this guard, the first setValue
            // would send the model one new and two old values and recurse into changed().
            if (m_showing)
                return;
            m_model.setSliders(m_sliders[0]->value(), m_sliders[1]->value(), m_sliders[2]->value());
            changed(true, true);
        });
        // Only what the user types: the dialog's own updates of the fields are not edits.
        connect(m_fields[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
            m_model.setField(i, text.toStdString());
            changed(true, true);
        });
    }
    connect(m_brightness, &QSlider::valueChanged, this, [this](int position) {
        if (m_showing)
            return;
        m_model.setBrightness(position);
        // A brightness change refreshes the sliders, fields and preview but leaves the marker and
        // the bar where they are.
        changed(false, false);
    });
    connect(m_wheel, &CColorWheel::colourPicked, this, [this](uint32_t colour, WheelPoint point) {
        // Mode -1 applies the brightness slider. The changed() call inside SetColor places the
        // marker from the model, so the clicked point is set afterwards and wins.
        SetColor(colour, -1);
        // The diamond goes around the clicked pixel.
        m_wheel->setMarker({point.x - 1, point.y - 1});
    });
    // Calling showModel alone syncs the controls to the start colour without emitting
    // colorChanged.
    m_model.setColor(0, kBrightnessNeutral);
    showModel(true, true);
}

void ColorEditDialog::SetColor(uint32_t colour, int mode) {
    m_model.setColor(colour, mode);
    changed(true, true);
}

void ColorEditDialog::showModel(bool wheel, bool bar) {
    m_showing = true;
    m_brightness->setValue(m_model.brightness());
    const std::array<int, 3> sliders = m_model.sliders();
    const std::array<std::string, 3> fields = m_model.fields();
    for (int i = 0; i < 3; ++i) {
        m_sliders[i]->setValue(sliders[size_t(i)]);
        const QString text = QString::fromStdString(fields[size_t(i)]);
        // Skipping equal text keeps the cursor in the field being typed in, which setText would
        // move to the end.
        if (m_fields[i]->text() != text)
            m_fields[i]->setText(text);
    }
    if (wheel)
        m_wheel->setMarker(m_model.marker());
    if (bar) {
        const std::array<int, 3> base = m_model.barColour();
        m_bar->setBaseColour(base[0], base[1], base[2]);
    }
    m_showing = false;
}

void ColorEditDialog::changed(bool wheel, bool bar) {
    showModel(wheel, bar);
    // Only the preview needs invalidating; the child controls repaint themselves.
    update(kPreviewOutline);
    emit colorChanged();
}

void ColorEditDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel past the rect's size, so shrinking by one keeps the outline
    // on kPreviewOutline, 182 by 25; the fill is the 180 by 23 inside it.
    painter.drawRect(kPreviewOutline.adjusted(0, 0, -1, -1));
    painter.fillRect(QRect(6, 283, 180, 23), QColor(toQRgb(m_model.current())));
}
