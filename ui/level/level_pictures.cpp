/*
 * Turns level editor data into Qt images. RGB555 buffers are widened to 32-bit RGB through
 * rgb555ToRgb. Symbols are read from the symbol image, whose rows are stored bottom first, by
 * walking a negative stride from the top row. Wall textures and sprites come from the document's
 * page file with its palette and are brought to 64 x 64. The "Nothing" picture is built once on
 * first use, and paintFramedPicture draws any of these into a framed 64 x 64 control.
 */
#include "level/level_pictures.h"

#include "common/qt_images.h"
#include "document/document.h"
#include "image/rgb555.h"

#include <QPainter>
#include <QWidget>

// Row y starts at pixels + y * stride, so a pointer to the top row with a negative stride reads
// the stored rows upwards, while the result is still built top row first in Format_RGB32.
QImage rgb555Picture(const uint16_t* pixels, int width, int height, int stride) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uint16_t* in = pixels + std::ptrdiff_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            const Rgb c = rgb555ToRgb(in[x]);
            line[x] = qRgb(c.r, c.g, c.b);
        }
    }
    return image;
}

// An image with no pixels gives a null QImage; otherwise the rows are packed, so the stride is the
// width.
QImage rgb555Picture(const Rgb555Image& image) {
    if (image.width == 0 || image.height == 0)
        return {};
    return rgb555Picture(image.pixels.data(), image.width, image.height, image.width);
}

QImage symbolPicture(const SymbolImage& symbols, int symbol) {
    const int top = SymbolImage::symbolTop(symbol);
    // The picture keeps its rows bottom first: row `top` lies this far into the pixels.
    const uint16_t* first =
        &symbols.pixels()[size_t(kSymbolImageHeight - 1 - top) * kSymbolImageWidth +
                          size_t(SymbolImage::symbolLeft(symbol))];
    // From row `top`, the negative stride steps one stored row back per output row, giving the
    // symbol's rows in screen order.
    return rgb555Picture(first, kSymbolSize, kSymbolSize, -kSymbolImageWidth);
}

QImage symbolsPicture(const SymbolImage& symbols) {
    // The last stored row is the top one on screen, so reading upwards from it yields the whole
    // picture the right way up.
    const uint16_t* topRow = &symbols.pixels()[size_t(kSymbolImageHeight - 1) * kSymbolImageWidth];
    return rgb555Picture(topRow, kSymbolImageWidth, kSymbolImageHeight, -kSymbolImageWidth);
}

namespace {

// A null image or one already 64 x 64 is returned as it is; any other size is scaled with no
// smoothing and without keeping its shape, so 128 x 64 becomes 64 x 64, squeezed sideways.
QImage reduced(QImage image) {
    if (image.isNull() || image.size() == QSize(64, 64))
        return image;
    return image.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

QImage wallTexturePicture(const Document& document, int texture) {
    const PageFile& pages = document.pageFile;
    // The sign test comes before the size_t casts, so a negative number gives a null image instead
    // of wrapping to a huge index.
    if (!pages.isLoaded(PageKind::Walls) || texture < 0 || !pages.walls.hasImage(size_t(texture)))
        return {};
    return reduced(toQImage(pages.walls.picture(size_t(texture)), document.palette));
}

QImage spritePicture(const Document& document, int sprite) {
    const PageFile& pages = document.pageFile;
    if (!pages.isLoaded(PageKind::Sprites) || sprite < 0 || !pages.sprites.hasImage(size_t(sprite)))
        return {};
    return reduced(
        toQImage(pages.sprites.picture(size_t(sprite)), document.palette, 255, qRgb(0, 0, 0)));
}

const QImage& nothingPicture() {
    // The lambda runs once, on the first call, and every caller then shares the same image by
    // reference.
    static const QImage picture = [] {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setPen(Qt::white);
        for (int corner = 0; corner < 4; ++corner) {
            // Bit 0 of `corner` picks the column (1 or 60) and corner / 2 picks the row, so corner
            // 3 is (60, 60); each mark is the outline of a 3 x 3 square.
            const int x = corner % 2 ? 60 : 1, y = corner / 2 ? 60 : 1;
            painter.drawLine(x, y, x + 2, y);
            painter.drawLine(x, y, x, y + 2);
            painter.drawLine(x + 2, y, x + 2, y + 2);
            painter.drawLine(x, y + 2, x + 2, y + 2);
        }
        QFont font = painter.font();
        font.setPixelSize(12);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, "Nothing");
        return image;
    }();
    return picture;
}

// Opens a QPainter on the widget, so it belongs in that widget's paintEvent. The frame's outline
// runs through pixels 0 and 65, leaving 1..64 for the picture, which is scaled into that square
// whatever its size.
void paintFramedPicture(QWidget& widget, const QImage& picture) {
    QPainter painter(&widget);
    painter.setPen(widget.palette().color(QPalette::Dark));
    painter.drawRect(0, 0, 65, 65);
    painter.fillRect(1, 1, 64, 64, Qt::black);
    if (!picture.isNull())
        painter.drawImage(QRect(1, 1, 64, 64), picture);
}
