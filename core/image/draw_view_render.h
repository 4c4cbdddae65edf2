#pragma once
// The picture an image editor shows: the visible part of a draw device's image, zoomed, with the
// tools' previews, the floating selection and the dotted selection frame. The editor control
// shows exactly this, and benchmarks and tests look at the same pixels.

#include "image/draw_device.h"
#include "image/palette.h"

#include <array>
#include <cstdint>

// 0xAARRGGBB per palette index.
using ViewColors = std::array<uint32_t, 256>;
ViewColors viewColorsOf(const Palette& palette);

// The selection frame: grey while nothing floats, blue over floating pixels.
constexpr uint32_t kSelectionFrameColor = 0xFF808080;
constexpr uint32_t kFloatingFrameColor = 0xFF2040FF;

// Paints viewWidth() x viewHeight() pixels of the device's view (from its scroll position) into
// `out`, whose rows are `stride` pixels apart. Screen pixels past the image get `background`.
void renderDrawView(const CDrawDevice& device, const ViewColors& colors, uint32_t* out, int stride,
                    uint32_t background);
