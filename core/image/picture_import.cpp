/*
 * Turns a BMP or PNG file into palette indices for an image page. openPictureForImport reads and
 * checks the file; prepareImport asks about a size that does not fit and picks resamplePicture or
 * copyPicture, both mapping colours through the NearestColorCache once it is prepared for the
 * palette. applyImport then writes the finished IndexedImage into the target, and importPicture
 * runs both steps in turn. Progress goes from 0 through 2..101 for the rows to 102, and each row
 * first checks for cancellation, after which nothing is returned and the target is untouched.
 */
#include "image/picture_import.h"

#include "common/file_io.h"
#include "image/bmp.h"
#include "image/png_read.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

namespace {

void percentLine(JobContext& context, int percent) {
    char text[16];
    // "%%" prints a literal percent sign, so 42 shows as "42 %".
    std::snprintf(text, sizeof text, "%i %%", percent);
    context.progress().setCount(text);
}

// 4096 x 4096; PNG pictures are held to the same.
constexpr uint64_t kMaxImportPixels = uint64_t(1) << 24;

// Index 14 for depths without pixels we can read, as the import always did.
constexpr uint8_t kUnreadablePixelIndex = 14;

// Less than half opaque counts as transparent.
constexpr int kLeastOpaque = 128;

} // namespace

std::unique_ptr<PictureSource> openPictureForImport(const std::filesystem::path& path,
                                                    JobContext& context) {
    context.title("Loading bitmap header...");
    context.progress().setCount("");
    context.position(0);
    std::optional<Bytes> data = readWholeFile(path);
    if (!data) {
        context.prompter().tell("Cannot open file:", path.string(), PromptIcon::Exclamation);
        return nullptr;
    }
    // The first bytes decide; a file that is neither is refused in the words of the format its
    // name promises.
    std::string extension = path.extension().string();
    // Lowercasing lets ".PNG" match ".png" below.
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // A PNG signature always goes to the PNG decoder, as does a ".png" name unless its bytes start
    // with "BM"; so "pic.png" that begins with "BM" is parsed as a bitmap, and everything else,
    // whatever its name, goes to the BMP parser for its message.
    if (hasPngSignature(*data) ||
        (extension == ".png" && !(data->size() >= 2 && (*data)[0] == 'B' && (*data)[1] == 'M'))) {
        PngProblem problem = PngProblem::None;
        std::string detail;
        std::optional<PngPicture> picture = decodePng(*data, &problem, &detail);
        if (!picture) {
            context.prompter().ask(pngProblemPrompt(problem, detail));
            return nullptr;
        }
        return std::make_unique<PngPicture>(std::move(*picture));
    }
    BmpProblem problem = BmpProblem::None;
    // The file bytes are not used again after this, so they are moved into the parser.
    std::optional<BmpPicture> picture = parseBmp(std::move(*data), &problem);
    if (!picture) {
        context.prompter().ask(bmpProblemPrompt(problem));
        return nullptr;
    }
    // A header promising far more than any picture to import is not believed.
    if (uint64_t(picture->width()) * uint64_t(picture->height()) > kMaxImportPixels) {
        context.prompter().ask(bmpProblemPrompt(BmpProblem::TooLarge));
        return nullptr;
    }
    // Indices without a table would all come out black.
    if (picture->indexed() && picture->colorTable().empty()) {
        context.prompter().tell("File format error!", "This bitmap has no colour table!",
                                PromptIcon::Exclamation);
        return nullptr;
    }
    return std::make_unique<BmpPicture>(std::move(*picture));
}

std::optional<IndexedImage> resamplePicture(const PictureSource& picture, int width, int height,
                                            NearestColorCache& cache, JobContext& context,
                                            int transparentIndex) {
    context.title("Resampling image to current resolution...");
    // Negative sizes become 0, and an empty result returns before the loops divide by width and
    // height.
    IndexedImage out(std::max(width, 0), std::max(height, 0));
    if (out.empty())
        return out;
    const int64_t bw = picture.width(), bh = picture.height();
    // Positions are in 1/256 of a source pixel and the span stops half a pixel short of the far
    // edge; with bw 100 and width 50, spanX is 25472 and x 49 samples at 24962, so ix is 97 and fx
    // is 130.
    const int64_t spanX = bw * 256 - 128, spanY = bh * 256 - 128;
    // When shrinking, the second sample lies one step further on rather than one pixel: in the
    // example stepX is 509, so ix2 is (24962 + 509) / 256 = 99. When enlarging it is the next
    // pixel.
    const int64_t stepX = bw > width ? spanX / width : 256;
    const int64_t stepY = bh > height ? spanY / height : 256;
    // The two source rows a row of samples mixes, decoded once.
    std::vector<Rgb> upper(static_cast<size_t>(bw)), lower(static_cast<size_t>(bw));
    const bool withAlpha = transparentIndex >= 0 && picture.hasAlpha();
    std::vector<uint8_t> upperAlpha(withAlpha ? size_t(bw) : 0);
    std::vector<uint8_t> lowerAlpha(withAlpha ? size_t(bw) : 0);
    int upperRow = -1, lowerRow = -1;
    for (int y = 0; y < height; ++y) {
        if (context.cancelled())
            return std::nullopt;
        percentLine(context, y * 100 / height);
        context.position(y * 100 / height + 2);
        const int64_t sy = y * spanY / height;
        const int iy = int(sy / 256);
        // Clamped to the last row so the second sample never reads below the picture; ix2 is
        // clamped the same way.
        const int iy2 = int(std::min<int64_t>((sy + stepY) / 256, bh - 1));
        const int fy = int(sy % 256);
        if (upperRow != iy) {
            picture.rowColors(iy, upper.data());
            if (withAlpha)
                picture.rowAlpha(iy, upperAlpha.data());
            upperRow = iy;
        }
        if (lowerRow != iy2) {
            picture.rowColors(iy2, lower.data());
            if (withAlpha)
                picture.rowAlpha(iy2, lowerAlpha.data());
            lowerRow = iy2;
        }
        for (int x = 0; x < width; ++x) {
            const int64_t sx = x * spanX / width;
            const int ix = int(sx / 256);
            const int ix2 = int(std::min<int64_t>((sx + stepX) / 256, bw - 1));
            const int fx = int(sx % 256);
            const Rgb c00 = upper[size_t(ix)], c10 = upper[size_t(ix2)];
            const Rgb c01 = lower[size_t(ix)], c11 = lower[size_t(ix2)];
            // The four weights always sum to 65536; with fx 130 and fy 0, w00 is 32256 and w10 is
            // 33280, which is why the plain mix below shifts by 16.
            const int w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy);
            const int w01 = (256 - fx) * fy, w11 = fx * fy;
            if (withAlpha) {
                // Weights times opacities: a transparent neighbour adds nothing to the colour.
                const int64_t a00 = int64_t(w00) * upperAlpha[size_t(ix)];
                const int64_t a10 = int64_t(w10) * upperAlpha[size_t(ix2)];
                const int64_t a01 = int64_t(w01) * lowerAlpha[size_t(ix)];
                const int64_t a11 = int64_t(w11) * lowerAlpha[size_t(ix2)];
                const int64_t opacity = a00 + a10 + a01 + a11;
                // opacity >> 16 is the mixed alpha in 0..255; two opaque and two clear neighbours
                // at equal weights give 127, so the sample becomes transparent.
                if ((opacity >> 16) < kLeastOpaque) {
                    out.set(x, y, uint8_t(transparentIndex));
                    continue;
                }
                // Dividing by opacity rather than shifting spreads the weight over the opaque
                // neighbours only, so red next to a clear black pixel stays red instead of
                // darkening; opacity is at least 128 << 16 here, never zero.
                auto mixOpaque = [&](uint8_t Rgb::*component) {
                    return uint8_t((a00 * (c00.*component) + a10 * (c10.*component) +
                                    a01 * (c01.*component) + a11 * (c11.*component)) /
                                   opacity);
                };
                out.set(x, y,
                        cache.lookup(mixOpaque(&Rgb::r), mixOpaque(&Rgb::g), mixOpaque(&Rgb::b)));
                continue;
            }
            auto mix = [&](uint8_t Rgb::*component) {
                return uint8_t((w00 * (c00.*component) + w10 * (c10.*component) +
                                w01 * (c01.*component) + w11 * (c11.*component)) >>
                               16);
            };
            out.set(x, y, cache.lookup(mix(&Rgb::r), mix(&Rgb::g), mix(&Rgb::b)));
        }
    }
    return out;
}

std::optional<IndexedImage> copyPicture(const PictureSource& picture, int width, int height,
                                        const Palette& palette, NearestColorCache& cache,
                                        JobContext& context, int transparentIndex) {
    context.title("Converting colors to wolf palette...");
    // Clamping to both sizes keeps the copy inside the target and the picture; a picture smaller
    // than the target fills only its upper-left part.
    const int w = std::max(0, std::min(width, picture.width()));
    const int h = std::max(0, std::min(height, picture.height()));
    IndexedImage out(w, h);
    const bool readable = picture.readable();
    const bool indexed = readable && picture.indexed();
    // All 256 possible indices are mapped once, so each pixel costs one table read; indices beyond
    // the table map as black, and a table colour equal to the palette's colour at the same index
    // keeps that index instead of whatever the cache returns.
    std::array<uint8_t, 256> indexMap{};
    if (indexed) {
        const std::vector<Rgb>& table = picture.colorTable();
        for (size_t i = 0; i < 256; ++i) {
            const Rgb color = i < table.size() ? table[i] : Rgb{};
            indexMap[i] = color == palette[i] ? uint8_t(i) : cache.lookup(color);
        }
    }
    // The row buffer takes the picture's full width, as in resamplePicture, though only the first
    // w entries are used.
    std::vector<Rgb> row(size_t(picture.width()));
    const bool withAlpha = readable && transparentIndex >= 0 && picture.hasAlpha();
    std::vector<uint8_t> alpha(withAlpha ? size_t(picture.width()) : 0);
    // Runs after the colour conversion of a row, so clear pixels overwrite whatever colour they
    // were mapped to.
    auto clearTransparent = [&](int y, uint8_t* target) {
        if (!withAlpha)
            return;
        picture.rowAlpha(y, alpha.data());
        for (int x = 0; x < w; ++x)
            if (alpha[size_t(x)] < kLeastOpaque)
                target[x] = uint8_t(transparentIndex);
    };
    for (int y = 0; y < h; ++y) {
        if (context.cancelled())
            return std::nullopt;
        percentLine(context, y * 100 / picture.height());
        context.position(y * 100 / h + 2);
        // Rows of out are contiguous, so target points at the w pixels of row y.
        uint8_t* target = &out.pixels[out.indexOf(0, y)];
        if (!readable) {
            // Unreadable pictures still go row by row, so progress and Cancel behave as for any
            // other picture.
            std::fill(target, target + w, kUnreadablePixelIndex);
            continue;
        }
        if (indexed) {
            for (int x = 0; x < w; ++x)
                target[x] = indexMap[picture.indexAt(x, y)];
        } else {
            picture.rowColors(y, row.data());
            for (int x = 0; x < w; ++x)
                target[x] = cache.lookup(row[size_t(x)]);
        }
        clearTransparent(y, target);
    }
    return out;
}

JobResult prepareImport(const std::filesystem::path& path, const ImportTargetShape& shape,
                        const Palette& palette, NearestColorCache& cache, JobContext& context,
                        PreparedImport& result) {
    std::unique_ptr<PictureSource> picture = openPictureForImport(path, context);
    if (!picture)
        return JobResult::Failure;

    bool resample = false;
    int width = shape.width, height = shape.height;
    result.resize = false;
    // Any difference in either dimension asks; a picture of exactly the target's size is copied
    // without questions.
    if (picture->width() != shape.width || picture->height() != shape.height) {
        if (shape.resizable) {
            PromptAnswer answer = context.prompter().ask(
                {"Picture doesn't fit!",
                 "The picture is larger than the current chunk.\nDo you want me to resize the "
                 "current chunk to let the whole picture have a place?",
                 PromptIcon::Question, PromptButtons::YesNoCancel});
            // Cancel on either question ends the job as Failure without a message, and
            // result.pixels stays as it was.
            if (answer == PromptAnswer::Cancel)
                return JobResult::Failure;
            // Yes takes the picture's size, so the copy below covers the whole picture and no
            // resample question follows.
            if (answer == PromptAnswer::Yes) {
                result.resize = true;
                width = picture->width();
                height = picture->height();
            }
        }
        // Reached when the target cannot be resized or the user answered No; Yes here resamples to
        // the target's size, No copies its upper-left corner.
        if (!result.resize) {
            PromptAnswer answer = context.prompter().ask(
                {"Resample picture?",
                 "Do you want me to resample the picture to this chunk's size?\n(Otherwise I will "
                 "just copy the upper left corner of the picture into this chunk.\nFor better "
                 "control over the section you want to import, import it into a Graphics "
                 "chunk\nat full size and copy and paste it to the location you want.\nIf you "
                 "need additional resizing, you gotta play a bit around with im- and "
                 "exporting...)",
                 PromptIcon::Question, PromptButtons::YesNoCancel});
            if (answer == PromptAnswer::Cancel)
                return JobResult::Failure;
            resample = answer == PromptAnswer::Yes;
        }
    }

    context.title("Loading bitmap data...");
    context.position(1);
    // A truncated file is only reported; the import goes on with whatever rows the picture gives.
    if (picture->truncated())
        context.prompter().tell("Unexpected file end!", "The content may be incomplete!",
                                PromptIcon::Information);

    // Both converters look colours up in the cache, so it must be prepared for this palette first.
    cache.prepare(palette);
    std::optional<IndexedImage> image =
        resample
            ? resamplePicture(*picture, width, height, cache, context, shape.transparentIndex)
            : copyPicture(*picture, width, height, palette, cache, context, shape.transparentIndex);
    if (!image)
        return JobResult::Failure;
    // result.pixels is set only here, after a conversion that was not cancelled.
    result.pixels = std::move(*image);
    context.progress().setCount("100 %");
    context.position(102);
    return JobResult::Success;
}

bool applyImport(const PreparedImport& prepared, PictureImportTarget& target) {
    const IndexedImage& image = prepared.pixels;
    // Resizing before beginImport means a refused resize opens no undo record and writes no pixel.
    if (prepared.resize && !target.resize(image.width, image.height))
        return false;
    target.beginImport();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            target.setPixel(x, y, image.at(x, y));
    // The written size is passed on because a copy may cover less than the target.
    target.endImport(image.width, image.height);
    return true;
}

JobResult importPicture(const std::filesystem::path& path, PictureImportTarget& target,
                        const Palette& palette, NearestColorCache& cache, JobContext& context) {
    PreparedImport prepared;
    // The shape is read from the same target the result is applied to right after, on this thread.
    const JobResult result = prepareImport(
        path, {target.width(), target.height(), target.resizable(), target.transparentIndex()},
        palette, cache, context, prepared);
    if (result != JobResult::Success)
        return result;
    return applyImport(prepared, target) ? JobResult::Success : JobResult::Failure;
}
