#pragma once
// The arithmetic of the colour editor: the hue/saturation wheel (where a colour sits on it and
// which colour each point of its disc shows), the brightness rule of its slider, the colour
// table of the brightness bar, and the editor's state as its controls change it.

#include "image/palette.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Colours as the editor passes them: red in bits 0..7, green 8..15, blue 16..23.
constexpr uint32_t makeColour(int red, int green, int blue) {
    return uint32_t(red & 255) | (uint32_t(green & 255) << 8) | (uint32_t(blue & 255) << 16);
}
constexpr int colourRed(uint32_t c) {
    return int(c & 255);
}
constexpr int colourGreen(uint32_t c) {
    return int((c >> 8) & 255);
}
constexpr int colourBlue(uint32_t c) {
    return int((c >> 16) & 255);
}

constexpr int kBrightnessNeutral = 256;
constexpr int kBrightnessMax = 512;

// Positions above 256 darken by (p - 256), below lighten by (255 - p); 255 and 256 keep it.
uint32_t applyBrightness(uint32_t colour, int position);

// The wheel's disc: 169 x 169 pixels, white at the centre (84, 84), full hues on the rim (red
// left, yellow lower left, green lower right, cyan right, blue upper right, magenta upper
// left), a black ring around it and light grey (192, 192, 192) outside.
constexpr int kWheelSize = 169;
constexpr int kWheelCentre = 84;
constexpr int kWheelRadius = 84;
constexpr uint32_t kWheelOutside = makeColour(192, 192, 192);

struct WheelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const WheelPoint&) const = default;
};

// The marker position of a colour: its hue by angle, its saturation by the distance from the
// centre; any grey sits at the centre.
WheelPoint wheelPointFor(int red, int green, int blue);
// The colour of the disc at each pixel, row by row from the top.
const std::vector<uint32_t>& wheelDisc();

// The brightness bar: 18 x 293 pixels; pixel row k from the bottom shows colour-table entry
// floor(255 - 0.87 k). The table runs from white through the base colour to black.
constexpr int kColorBarWidth = 18;
constexpr int kColorBarHeight = 293;
int colorBarEntryOfRow(int rowFromBottom);
std::array<Rgb, 256> colorBarTable(int red, int green, int blue);

// A numeric field as typed: its decimal number AND 255 (300 gives 44); 0 when it has no digits.
int colourFieldValue(const std::string& text);

// The colour editor's state: what the controls show and the colour composed.
class ColorEditorModel {
public:
    // mode -1 applies the current brightness to the colour (a pick on the wheel); any other mode
    // sets the brightness back to neutral.
    void setColor(uint32_t colour, int mode);
    // The brightness slider: the base colour with the rule applied; base and marker stay.
    void setBrightness(int position);
    // The red, green and blue sliders together.
    void setSliders(int red, int green, int blue);
    // One numeric field typed by the user (0 red, 1 green, 2 blue).
    void setField(int component, const std::string& text);

    uint32_t current() const { return m_current; }
    uint32_t base() const { return m_base; }
    int brightness() const { return m_brightness; }
    std::array<int, 3> sliders() const { return m_sliders; }
    // The three fields' texts.
    std::array<std::string, 3> fields() const;
    // The colour the bar is built from.
    std::array<int, 3> barColour() const { return m_bar; }
    WheelPoint marker() const { return m_marker; }
    // A pick on the wheel puts the marker's diamond around the picked pixel.
    void setMarker(WheelPoint point) { m_marker = point; }

private:
    void showSliders(uint32_t colour);

    uint32_t m_current = 0;
    uint32_t m_base = 0;
    int m_brightness = kBrightnessNeutral;
    std::array<int, 3> m_sliders{};
    std::array<int, 3> m_bar{};
    WheelPoint m_marker{kWheelCentre, kWheelCentre};
};
