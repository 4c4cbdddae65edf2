/*
 * Computes the colour editor's pictures and state. wheelPointFor maps a colour to an angle and a
 * radius on the disc; discColour goes back from angle and radius to a colour for wheelDisc, which
 * is built once and kept. applyBrightness and colorBarTable shade the colour for the slider and
 * its bar. ColorEditorModel keeps base, current, slider, bar and marker values, and each setter
 * recomputes the ones its control affects.
 */
#include "image/color_wheel.h"

#include <algorithm>
#include <cmath>

// From 256 up, (position - 256) is subtracted from each channel; below, (255 - position) is added,
// clamped to 0..255. Position 300 takes (200, 100, 50) to (156, 56, 6); position 200 takes it to
// (255, 155, 105).
uint32_t applyBrightness(uint32_t colour, int position) {
    auto adjust = [position](int v) {
        return position >= kBrightnessNeutral ? std::max(v - (position - kBrightnessNeutral), 0)
                                              : std::min(v + (255 - position), 255);
    };
    return makeColour(adjust(colourRed(colour)), adjust(colourGreen(colour)),
                      adjust(colourBlue(colour)));
}

WheelPoint wheelPointFor(int red, int green, int blue) {
    const float r = float(red) / 255.0f, g = float(green) / 255.0f, b = float(blue) / 255.0f;
    const float m = std::min({r, g, b});
    // q is zero only when r, g and b are equal, so greys go to the centre and the division below
    // never meets zero.
    const float q = (r - g) * (r - g) + (r - b) * (g - b);
    if (q == 0.0f)
        return {kWheelCentre, kWheelCentre};
    // Saturation is 1 - 3 min / sum: 0 for grey, 1 when a channel is 0.
    const float s = 1.0f - 3.0f * m / (r + g + b);
    // c is the cosine of the hue angle, clamped because rounding can push the ratio past ±1, where
    // acos gives NaN.
    const float c = std::clamp(((2.0f * r - g - b) / 2.0f) / std::sqrt(q), -1.0f, 1.0f);
    float t = std::acos(c);
    // x uses the cosine directly; adding π when b < g turns over the sign of the sine that places
    // y.
    if (b < g)
        t += float(M_PI);
    // Red (c 1, s 1) lands at x 0, y 84, and yellow at about (42, 156).
    return {int(float(kWheelCentre) - float(kWheelRadius) * s * c),
            int(float(kWheelCentre) - float(kWheelRadius) * s * std::sin(t))};
}

namespace {

// The disc colour at hue h (radians, red 0, yellow 60 degrees, ...) and saturation s, as bright
// as it can be: the same hue and saturation that wheelPointFor reads back.
uint32_t discColour(float h, float s) {
    // The hue is reduced into a 120-degree sector, and the sector decides which channel gets the
    // high value.
    const float third = 2.0f * float(M_PI) / 3.0f;
    int sector = 0;
    while (h >= third && sector < 2) {
        h -= third;
        ++sector;
    }
    const float low = 1.0f - s;
    // HSI with intensity 1, so the three values sum to 3: at h 0 and s 1 they are 3, 0, 0, pure
    // red after scaling.
    const float high = 1.0f + s * std::cos(h) / std::cos(float(M_PI) / 3.0f - h);
    const float mid = 3.0f - low - high;
    float rgb[3];
    rgb[sector] = high;
    rgb[(sector + 1) % 3] = mid;
    rgb[(sector + 2) % 3] = low;
    const float top = std::max({rgb[0], rgb[1], rgb[2]});
    // Scaled so that the largest channel is 255.
    auto channel = [top](float v) { return int(std::lround(255.0f * v / top)); };
    return makeColour(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
}

} // namespace

const std::vector<uint32_t>& wheelDisc() {
    // Built on the first call; later calls return the same vector.
    static const std::vector<uint32_t> disc = [] {
        std::vector<uint32_t> pixels(size_t(kWheelSize) * kWheelSize, kWheelOutside);
        for (int y = 0; y < kWheelSize; ++y)
            for (int x = 0; x < kWheelSize; ++x) {
                // vx grows to the left of the centre and vy downward, the same mirrored axes
                // wheelPointFor uses.
                const float vx = float(kWheelCentre - x), vy = float(y - kWheelCentre);
                const float distance = std::sqrt(vx * vx + vy * vy);
                uint32_t& out = pixels[size_t(y) * kWheelSize + size_t(x)];
                // Pixels beyond the radius plus half a pixel keep kWheelOutside; those within half
                // a pixel of the radius form the black ring.
                if (distance > float(kWheelRadius) + 0.5f)
                    continue;
                if (distance > float(kWheelRadius) - 0.5f) {
                    out = 0; // the ring
                    continue;
                }
                float h = std::atan2(vy, vx);
                if (h < 0)
                    h += 2.0f * float(M_PI);
                // Saturation is the distance over the radius, capped at 1.
                out = discColour(h, std::min(distance / float(kWheelRadius), 1.0f));
            }
        return pixels;
    }();
    return disc;
}

int colorBarEntryOfRow(int rowFromBottom) {
    // Row 0 shows entry 255; row 292 gives 255 - 254.04 = 0.96, so entry 0.
    return int(std::floor(255.0 - 0.87 * rowFromBottom));
}

std::array<Rgb, 256> colorBarTable(int red, int green, int blue) {
    std::array<Rgb, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    // Entries 0 to 126 run from white toward the base colour, ending at v + 3 capped at 255.
    // Entries 127 to 253 darken from the base colour toward black. Entries 254 and 255 keep the
    // grey ramp.
    auto light = [](int i, int v) { return uint8_t(std::min(255 - 2 * i + v, 255)); };
    auto dark = [](int i, int v) { return uint8_t(std::max(v - 2 * i, 0)); };
    for (int i = 0; i <= 126; ++i) {
        table[size_t(i)] = {light(i, red), light(i, green), light(i, blue)};
        table[size_t(127 + i)] = {dark(i, red), dark(i, green), dark(i, blue)};
    }
    return table;
}

// Only leading digits count, so "12a" gives 12 and "-5" gives 0. Growth stops once the value
// passes 100000, so it stays below a million and cannot overflow.
int colourFieldValue(const std::string& text) {
    int value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            break;
        value = value * 10 + (ch - '0');
        if (value > 100000)
            break;
    }
    return value & 255;
}

void ColorEditorModel::showSliders(uint32_t colour) {
    m_sliders = {colourRed(colour), colourGreen(colour), colourBlue(colour)};
}

std::array<std::string, 3> ColorEditorModel::fields() const {
    return {std::to_string(m_sliders[0]), std::to_string(m_sliders[1]),
            std::to_string(m_sliders[2])};
}

// Base and bar keep the colour as given; sliders and marker show it after mode -1 applies the
// brightness.
void ColorEditorModel::setColor(uint32_t colour, int mode) {
    m_base = colour;
    m_bar = {colourRed(colour), colourGreen(colour), colourBlue(colour)};
    if (mode == -1)
        colour = applyBrightness(colour, m_brightness);
    else
        m_brightness = kBrightnessNeutral;
    m_current = colour;
    showSliders(colour);
    m_marker = wheelPointFor(m_sliders[0], m_sliders[1], m_sliders[2]);
}

// Positions are clamped to 0..512 before the rule is applied.
void ColorEditorModel::setBrightness(int position) {
    m_brightness = std::clamp(position, 0, kBrightnessMax);
    m_current = applyBrightness(m_base, m_brightness);
    showSliders(m_current);
}

// The slider colour becomes its own base and brightness returns to neutral, so a later brightness
// move starts from it.
void ColorEditorModel::setSliders(int red, int green, int blue) {
    m_sliders = {std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255)};
    m_bar = m_sliders;
    m_brightness = kBrightnessNeutral;
    m_marker = wheelPointFor(m_sliders[0], m_sliders[1], m_sliders[2]);
    m_current = m_base = makeColour(m_sliders[0], m_sliders[1], m_sliders[2]);
}

// A component outside 0..2 is ignored; only the typed channel changes, and the other two keep
// their slider values.
void ColorEditorModel::setField(int component, const std::string& text) {
    if (component < 0 || component > 2)
        return;
    const int value = colourFieldValue(text);
    m_bar[size_t(component)] = value;
    m_sliders[size_t(component)] = value;
    m_marker = wheelPointFor(m_sliders[0], m_sliders[1], m_sliders[2]);
    m_current = m_base = makeColour(m_sliders[0], m_sliders[1], m_sliders[2]);
    m_brightness = kBrightnessNeutral;
}
