#pragma once
// Bringing a BMP or PNG into a paletted image: the import job of every image page, and its two
// ways of fitting the picture (resampling to the image's size or copying the upper-left corner),
// each converting colours through the nearest-colour cache.
//
// The job (prepareImport) reads, asks and converts, and leaves the target alone; applyImport
// then writes the result into the target as one undo record. The editor runs the first on the
// worker and the second back on the user-interface thread, so the image is never written while
// the window may be painting it, and a Cancel at any point leaves it as it was.

#include "common/job.h"
#include "image/indexed_image.h"
#include "image/nearest_color.h"
#include "image/picture_source.h"

#include <filesystem>
#include <memory>
#include <optional>

// What an import writes into: the page's draw device.
class PictureImportTarget {
public:
    virtual ~PictureImportTarget() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool resizable() const { return false; }
    // The index that stands for a transparent pixel (a sprite's 255), or -1 when every pixel is
    // opaque: pixels of the picture less than half opaque become this index.
    virtual int transparentIndex() const { return -1; }
    // Only called when resizable(); false when the new size cannot be had (after telling why).
    virtual bool resize(int /*width*/, int /*height*/) { return false; }
    // The whole import is one undo record: opened before the first pixel, closed with the
    // size of the area written.
    virtual void beginImport() {}
    virtual void setPixel(int x, int y, uint8_t index) = 0;
    virtual void endImport(int /*widthWritten*/, int /*heightWritten*/) {}
};

// The target as the job sees it before it starts.
struct ImportTargetShape {
    int width = 0, height = 0;
    bool resizable = false;
    int transparentIndex = -1;
};

// What the job decided and computed.
struct PreparedImport {
    bool resize = false; // make the target pixels.width x pixels.height first
    IndexedImage pixels; // written from the top-left corner
};

// The job (progress 0..102): reads the file, asks about a size that does not fit, converts.
// Success, or Failure after telling why (or on Cancel).
JobResult prepareImport(const std::filesystem::path& path, const ImportTargetShape& shape,
                        const Palette& palette, NearestColorCache& cache, JobContext& context,
                        PreparedImport& result);
// Resizes the target when asked and writes the pixels as one undo record; false when the
// resize failed (nothing written then).
bool applyImport(const PreparedImport& prepared, PictureImportTarget& target);
// Both on the calling thread (command line, tests).
JobResult importPicture(const std::filesystem::path& path, PictureImportTarget& target,
                        const Palette& palette, NearestColorCache& cache, JobContext& context);

// Opens and checks the file, BMP or PNG by its first bytes: "Cannot open file:" with the path,
// or the header messages of its format.
std::unique_ptr<PictureSource> openPictureForImport(const std::filesystem::path& path,
                                                    JobContext& context);

// The picture bilinearly resampled to width x height (8 fraction bits); nothing when cancelled.
// The cache must have been prepared for the palette. With a transparent index and a picture
// with opacity, the four neighbours' opacities are mixed with the same weights: below half the
// sample is transparent, otherwise its colour is the opaque part's mix.
std::optional<IndexedImage> resamplePicture(const PictureSource& picture, int width, int height,
                                            NearestColorCache& cache, JobContext& context,
                                            int transparentIndex = -1);
// The upper-left min(width) x min(height) of the picture, pixel for pixel; nothing when cancelled.
// An index pixel whose table colour is the palette's colour at that index keeps its index, so
// a picture exported with the palette comes back byte for byte even where colours repeat. With a
// transparent index, pixels less than half opaque become it.
std::optional<IndexedImage> copyPicture(const PictureSource& picture, int width, int height,
                                        const Palette& palette, NearestColorCache& cache,
                                        JobContext& context, int transparentIndex = -1);
