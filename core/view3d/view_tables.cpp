/*
 * Fills the shared tables by computing each value in floating point and truncating it to 16.16 or
 * to tenths of a degree: tangents, sines, each column's angle from the view centre, and the maps
 * from wall code to texture.
 */
#include "view3d/view_tables.h"

#include <cmath>

namespace {

ViewTables buildTables() {
    ViewTables t;
    const double radiansToFine = 3600.0 / (2.0 * M_PI);
    for (int i = 0; i < 450; ++i) {
        // Entry i is tan((i + 0.5) / 10 degrees), and entry 899 - i takes the cotangent, which is
        // the same formula for the mirrored angle. The half step keeps both ends finite.
        const double tangent = std::tan((i + 0.5) / radiansToFine);
        t.fineTangent[size_t(i)] = int32_t(tangent * 65536.0);
        t.fineTangent[size_t(899 - i)] = int32_t((1.0 / tangent) * 65536.0);
    }

    // The angle is advanced in single precision, as the game's table was made.
    const float step = float(M_PI / 180.0);
    float angle = 0.0f;
    for (int i = 0; i <= 90; ++i) {
        const int32_t value = int32_t(std::sin(double(angle)) * 65536.0);
        t.sine[size_t(i)] = value;
        t.sine[size_t(180 - i)] = value;
        t.sine[size_t(360 + i)] = value;
        t.sine[size_t(180 + i)] = -value;
        t.sine[size_t(360 - i)] = -value;
        angle += step;
    }

    for (int i = 0; i < kHalfViewWidth; ++i) {
        // For i = 299, 19595264 / 600 = 32658, and 32658 / 44800 is about tan 36.09 degrees, so
        // column 0 gets 360 and column 599 gets -360.
        const double tangent = double((i * 65536) / kViewWidth) / double(kFaceDistance);
        const int16_t fine = int16_t(std::atan(tangent) * radiansToFine);
        t.pixelAngle[size_t(kHalfViewWidth - 1 - i)] = fine;
        t.pixelAngle[size_t(kHalfViewWidth + i)] = int16_t(-fine);
    }

    t.horizontalWallTexture.fill(kNoTexture);
    t.verticalWallTexture.fill(kNoTexture);
    for (int c = 1; c < 64; ++c) {
        t.horizontalWallTexture[size_t(c)] = int16_t(2 * (c - 1));
        t.verticalWallTexture[size_t(c)] = int16_t(2 * (c - 1) + 1);
    }
    return t;
}

} // namespace

const ViewTables& viewTables() {
    static const ViewTables tables = buildTables();
    return tables;
}
