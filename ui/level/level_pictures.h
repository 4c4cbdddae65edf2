#pragma once
// Qt pictures of the level editor's things: RGB555 map pictures, single symbols, wall textures,
// sprites (64 x 64, larger pictures reduced) and the picture of the empty code.

#include "level/map_render.h"
#include "level/symbol_image.h"

#include <QImage>

class Document;

// A copy in 8-bit channels, each widened as c5 << 3 | c5 >> 2. A negative stride walks the
// rows upwards (pictures kept bottom row first).
QImage rgb555Picture(const Rgb555Image& image);
QImage rgb555Picture(const uint16_t* pixels, int width, int height, int stride);
// Symbol s of the symbols picture, 7 x 7.
QImage symbolPicture(const SymbolImage& symbols, int symbol);
// The whole symbols picture, 448 x 112.
QImage symbolsPicture(const SymbolImage& symbols);

// Wall texture n in the current palette, 64 x 64; null when walls are not loaded or there is
// no such texture.
QImage wallTexturePicture(const Document& document, int texture);
// Sprite n, its transparent pixels black, 64 x 64; null as above.
QImage spritePicture(const Document& document, int sprite);
// A 64 x 64 picture in a one-pixel frame, black where there is none (the picture controls).
void paintFramedPicture(QWidget& widget, const QImage& picture);
// "Nothing" in white on black with a mark in each corner, 64 x 64.
const QImage& nothingPicture();
