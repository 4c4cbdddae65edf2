#pragma once
// The fixed-point geometry of the 3D view: frame size, projection constants and the lookup
// tables every frame is computed from. Positions are 16.16 fixed point (one cell = 0x10000),
// angles whole degrees (0 east, 90 north) or fine angles in tenths of a degree.

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int kViewWidth = 600;
constexpr int kViewHeight = 375;
constexpr int kHorizonRow = 187;
constexpr int kHalfViewWidth = 300;

constexpr int32_t kCellUnit = 0x10000;
constexpr int kFineAngles = 3600;
constexpr int kFineQuadrant = 900;

constexpr int32_t kFocalLength = 0x5700;
constexpr int32_t kMinDistance = 0x5800;
constexpr int32_t kFaceDistance = kFocalLength + kMinDistance;        // 44800
constexpr int32_t kProjectionScale = 300 * kFaceDistance / 32768;     // 410
constexpr int32_t kHeightNumerator = (kProjectionScale * 65536) >> 6; // 419840

// The player stays 1.5 cells away from the low edges and half a cell from the high ones.
constexpr int32_t kMinPosition = 0x18000;
constexpr int32_t kMaxPosition = 0x3E7FFF;

// A wall code's texture numbers are 2 (c - 1) on faces met stepping across rows and
// 2 (c - 1) + 1 on faces met stepping across columns; code 0 has none.
constexpr int16_t kNoTexture = -1;

struct ViewTables {
    std::array<int32_t, 900> fineTangent{};
    std::array<int32_t, 451> sine{}; // cosine of a = sine[a + 90]
    std::array<int16_t, kViewWidth> pixelAngle{};
    std::array<int16_t, 64> horizontalWallTexture{};
    std::array<int16_t, 64> verticalWallTexture{};

    int32_t sin(int degrees) const { return sine[size_t(degrees)]; }
    int32_t cos(int degrees) const { return sine[size_t(degrees) + 90]; }
};

// Built once, on first use.
const ViewTables& viewTables();

// (a * b) >> 16 with a 64-bit product.
inline int32_t fixedMul(int64_t a, int64_t b) {
    return int32_t((a * b) >> 16);
}
inline int64_t fixedMul64(int64_t a, int64_t b) {
    return (a * b) >> 16;
}

// Degrees wrapped into 0..359.
inline int wrapDegrees(int degrees) {
    degrees %= 360;
    return degrees < 0 ? degrees + 360 : degrees;
}

inline int32_t clampPosition(int64_t value) {
    return int32_t(value < kMinPosition   ? kMinPosition
                   : value > kMaxPosition ? kMaxPosition
                                          : value);
}
