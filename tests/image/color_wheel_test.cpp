// The colour editor's arithmetic: where colours sit on the wheel, the disc showing them there,
// the brightness rule, the bar, and the editor's state as its controls move.
#include "image/color_wheel.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ColorWheel, MarkerPositionsOfThePrimariesAndGreys) {
    EXPECT_EQ(wheelPointFor(255, 0, 0), (WheelPoint{0, 84}));
    EXPECT_EQ(wheelPointFor(0, 255, 0), (WheelPoint{126, 156}));
    EXPECT_EQ(wheelPointFor(0, 0, 255), (WheelPoint{126, 11}));
    for (int grey : {0, 1, 128, 255})
        EXPECT_EQ(wheelPointFor(grey, grey, grey), (WheelPoint{84, 84})) << grey;
}

TEST(ColorWheel, TheDiscShowsEachColourWhereItsMarkerGoes) {
    const std::vector<uint32_t>& disc = wheelDisc();
    auto at = [&](int x, int y) { return disc[size_t(y) * kWheelSize + size_t(x)]; };
    EXPECT_EQ(at(84, 84), makeColour(255, 255, 255));
    EXPECT_EQ(at(0, 0), kWheelOutside);
    EXPECT_EQ(at(84, 0), 0u);       // the ring at the top
    const uint32_t rim = at(2, 84); // next to the ring on the left: red
    EXPECT_EQ(colourRed(rim), 255);
    EXPECT_EQ(colourGreen(rim), colourBlue(rim));
    EXPECT_LE(colourGreen(rim), 8);
    // Round trip: the marker of a disc pixel's colour lies on (or next to) that pixel.
    for (auto [x, y] : {std::pair{30, 60}, {120, 120}, {100, 20}, {60, 150}, {84, 40}}) {
        const uint32_t c = at(x, y);
        const WheelPoint p = wheelPointFor(colourRed(c), colourGreen(c), colourBlue(c));
        EXPECT_LE(std::abs(p.x - x), 2) << x << "," << y;
        EXPECT_LE(std::abs(p.y - y), 2) << x << "," << y;
    }
}

TEST(ColorWheel, BrightnessRule) {
    const uint32_t colour = makeColour(200, 100, 10);
    EXPECT_EQ(applyBrightness(colour, 0), makeColour(255, 255, 255));
    EXPECT_EQ(applyBrightness(colour, 512), makeColour(0, 0, 0));
    EXPECT_EQ(applyBrightness(colour, 256), colour);
    EXPECT_EQ(applyBrightness(colour, 255), colour);
    EXPECT_EQ(applyBrightness(colour, 300), makeColour(156, 56, 0));
    EXPECT_EQ(applyBrightness(colour, 200), makeColour(255, 155, 65));
}

TEST(ColorWheel, BarRunsFromWhiteThroughTheColourToBlack) {
    const std::array<Rgb, 256> table = colorBarTable(200, 100, 10);
    EXPECT_EQ(table[0], (Rgb{255, 255, 255}));
    EXPECT_EQ(table[126], (Rgb{203, 103, 13}));
    EXPECT_EQ(table[127], (Rgb{200, 100, 10}));
    EXPECT_EQ(table[253], (Rgb{0, 0, 0}));
    EXPECT_EQ(table[254], (Rgb{254, 254, 254}));
    EXPECT_EQ(colorBarEntryOfRow(0), 255);
    EXPECT_EQ(colorBarEntryOfRow(292), 0);
    EXPECT_EQ(colorBarEntryOfRow(147), 127);
}

TEST(ColorEditor, ControlsChangeTheColourAsTheyShould) {
    ColorEditorModel model;
    model.setColor(makeColour(255, 0, 0), 256);
    EXPECT_EQ(model.marker(), (WheelPoint{0, 84}));
    // A wheel pick takes the brightness along: 0 white, 512 black, 256 the colour itself.
    for (auto [position, expected] : {std::pair{0, makeColour(255, 255, 255)},
                                      {512, makeColour(0, 0, 0)},
                                      {256, makeColour(0, 255, 0)}}) {
        model.setBrightness(position);
        model.setColor(makeColour(0, 255, 0), -1);
        EXPECT_EQ(model.current(), expected) << position;
        EXPECT_EQ(model.base(), makeColour(0, 255, 0));
    }
    // The brightness slider works from the same base each time.
    model.setColor(makeColour(100, 100, 100), 256);
    model.setBrightness(300);
    model.setBrightness(300);
    EXPECT_EQ(model.current(), makeColour(56, 56, 56));
    EXPECT_EQ(model.sliders(), (std::array<int, 3>{56, 56, 56}));
    // A colour slider puts the brightness back to neutral.
    model.setSliders(10, 20, 30);
    EXPECT_EQ(model.brightness(), 256);
    EXPECT_EQ(model.current(), makeColour(10, 20, 30));
    // A typed 300 is 44; the other sliders stay where the brightness had put them.
    model.setBrightness(100);
    EXPECT_EQ(model.sliders(), (std::array<int, 3>{165, 175, 185}));
    model.setField(1, "300");
    EXPECT_EQ(model.current(), makeColour(165, 44, 185));
    EXPECT_EQ(model.brightness(), 256);
    EXPECT_EQ(model.fields()[1], "44");
    EXPECT_EQ(colourFieldValue(""), 0);
    EXPECT_EQ(colourFieldValue("999"), 999 & 255);
}
