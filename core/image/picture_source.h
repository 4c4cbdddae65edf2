#pragma once
// A picture read from a file for an import, whatever its format (BMP, PNG): its size, its
// colour table when its pixels are indices, its pixels counted from the top-left, and how
// opaque they are.

#include "image/palette.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class PictureSource {
public:
    virtual ~PictureSource() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // False for a depth whose pixels cannot be decoded (a BMP of 2 bits, say).
    virtual bool readable() const = 0;
    // Pixels are indices into colorTable().
    virtual bool indexed() const = 0;
    virtual const std::vector<Rgb>& colorTable() const = 0;
    // The file ended before all its pixels; the missing ones read as zero.
    virtual bool truncated() const = 0;

    // x from the left, y from the top; both inside the picture. Only for indexed pictures.
    virtual uint8_t indexAt(int x, int y) const = 0;
    // The colours of row y (from the top), width() of them; index pixels through the table
    // (black past its end).
    virtual void rowColors(int y, Rgb* out) const = 0;

    // Whether some pixels may be less than opaque (a PNG's alpha channel or transparent colour).
    virtual bool hasAlpha() const { return false; }
    // The opacity of row y's pixels, width() of them: 0 transparent .. 255 opaque.
    virtual void rowAlpha(int /*y*/, uint8_t* out) const { std::fill_n(out, width(), 255); }
};
