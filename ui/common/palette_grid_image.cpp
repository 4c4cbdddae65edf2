/*
 * Makes an 8-bit indexed image whose colour table is the palette's colours in order and whose
 * pixels each hold paletteGridIndexAt for their position.
 */
#include "common/palette_grid_image.h"

#include "image/palette_grid.h"

QImage paletteGridImage(const Palette& palette) {
    QImage image(kPaletteGridWidth, kPaletteGridHeight, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (const Rgb& c : palette.colors)
        colours << qRgb(c.r, c.g, c.b);
    image.setColorTable(colours);
    for (int y = 0; y < kPaletteGridHeight; ++y)
        for (int x = 0; x < kPaletteGridWidth; ++x)
            image.setPixel(x, y, uint(paletteGridIndexAt(x, y)));
    return image;
}
