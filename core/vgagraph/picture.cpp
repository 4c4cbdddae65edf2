/*
 * Converts between the game's four-plane byte order and IndexedImage, resizes pictures to widths
 * that are multiples of 4, and keeps PicturePart's pictures and stored chunks at matching indexes
 * through insertion and removal.
 */
#include "vgagraph/picture.h"

#include <algorithm>

size_t planarOffset(int x, int y, int width, int height) {
    size_t planeWidth = size_t(width / 4);
    // Plane x mod 4 first, then the row, then the column within the plane: width 8 and height 2
    // give planes of 4 bytes, and pixel (5, 1) lands at 1 * 4 + 1 * 2 + 1 = 7.
    return size_t(x & 3) * planeWidth * size_t(height) + size_t(y) * planeWidth + size_t(x / 4);
}

IndexedImage pictureFromPlanar(ByteView planar, int width, int height) {
    // Negative sizes give an empty image; bytes beyond the pixels are ignored and missing ones
    // read as 0.
    IndexedImage image(std::max(width, 0), std::max(height, 0));
    if (image.empty())
        return image;
    size_t next = 0;
    for (int plane = 0; plane < 4; ++plane) {
        for (int y = 0; y < image.height; ++y) {
            uint8_t* row = &image.pixels[image.indexOf(0, y)];
            // With width 6, planes 0 and 1 take two pixels a row and planes 2 and 3 take one.
            for (int x = plane; x < image.width; x += 4)
                row[x] = next < planar.size() ? planar[next++] : 0;
        }
    }
    return image;
}

Bytes pictureToPlanar(const IndexedImage& image) {
    Bytes planar;
    if (image.empty())
        return planar;
    planar.reserve(image.pixels.size());
    for (int plane = 0; plane < 4; ++plane) {
        for (int y = 0; y < image.height; ++y) {
            const uint8_t* row = &image.pixels[image.indexOf(0, y)];
            for (int x = plane; x < image.width; x += 4)
                planar.push_back(row[x]);
        }
    }
    return planar;
}

int roundUpToFour(int value) {
    // 5 becomes 8, 8 stays 8, 0 stays 0.
    return (value + 3) & ~3;
}

void resizePicture(IndexedImage& image, int width, int height, uint8_t fill) {
    IndexedImage resized(roundUpToFour(std::max(width, 0)), std::max(height, 0), fill);
    // Only the overlap is copied, so shrinking crops the right and bottom edges.
    int keepWidth = std::min(image.width, resized.width);
    int keepHeight = std::min(image.height, resized.height);
    for (int y = 0; y < keepHeight; ++y)
        for (int x = 0; x < keepWidth; ++x)
            resized.set(x, y, image.at(x, y));
    image = std::move(resized);
}

std::vector<PictureSize> PicturePart::table() const {
    std::vector<PictureSize> sizes;
    sizes.reserve(pictures.size());
    for (const IndexedImage& picture : pictures)
        sizes.push_back({int16_t(picture.width), int16_t(picture.height)});
    return sizes;
}

const Bytes* PicturePart::unchangedChunk(size_t index, const HuffmanDictionary& dictionary) const {
    // An edited picture, a changed dictionary, or a slot with no chunk, such as one for an
    // inserted picture, each make a save compress the picture again.
    if (index >= stored.size() || index >= pictures.size() || stored[index].chunk.empty() ||
        dictionary.nodes() != storedTree || stored[index].image != pictures[index])
        return nullptr;
    return &stored[index].chunk;
}

size_t insertPicture(PicturePart& part, size_t after, uint8_t fill) {
    // An empty list ignores after; otherwise after + 1 is clamped to the end.
    size_t at = part.pictures.empty() ? 0 : std::min(after + 1, part.pictures.size());
    // The empty StoredPicture goes in at the same index when stored reaches that far, so every
    // chunk keeps lining up with its picture.
    part.pictures.insert(part.pictures.begin() + std::ptrdiff_t(at),
                         IndexedImage(kNewPictureSide, kNewPictureSide, fill));
    // The pictures behind keep their chunks.
    if (at <= part.stored.size())
        part.stored.insert(part.stored.begin() + std::ptrdiff_t(at), StoredPicture{});
    return at;
}

int removePicture(PicturePart& part, size_t index) {
    // Both lists lose the same index, keeping later chunks aligned.
    if (index < part.stored.size())
        part.stored.erase(part.stored.begin() + std::ptrdiff_t(index));
    if (index < part.pictures.size())
        part.pictures.erase(part.pictures.begin() + std::ptrdiff_t(index));
    if (part.pictures.empty())
        return -1;
    // Removing the last picture shows the new last one: index 3 of 4 gives 2.
    return int(std::min(index, part.pictures.size() - 1));
}
