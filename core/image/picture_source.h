#pragma once
// A picture read from a file for an import, whatever its format (BMP, PNG): its size, its
// colour table when its pixels are indices, and its pixels counted from the top-left.

#include "image/palette.h"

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
};
