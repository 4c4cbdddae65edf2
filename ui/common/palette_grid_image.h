#pragma once
// The colour picker grid as a picture in the given palette.

#include "image/palette.h"

#include <QImage>

QImage paletteGridImage(const Palette& palette);
