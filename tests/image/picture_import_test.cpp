/*
 * Exercises importPicture, which reads a BMP or PNG file and turns it into palette indices on a
 * PictureImportTarget, asking questions through a prompter when sizes differ or the file is bad.
 * Device stands in for an image page and records what the import did to it: how often writing
 * began, what size it reported as written, and the pixels it left. Import writes the file's bytes
 * into a scratch folder, queues the scripted answers and runs one import against the Wolfenstein
 * palette. The tests compare pixels with NearestColor, check the prompts and their titles, and
 * check that refused files leave the image and its history untouched.
 */
#include "image/bmp.h"
#include "image/picture_import.h"
#include "image/png_write.h"
#include "test_device.h"

#include "common/file_io.h"
#include "support/bmp_builder.h"
#include "support/png_builder.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

namespace {

using testdata::bmp24;

// An image page's device, as far as an import sees it.
class Device : public PictureImportTarget {
public:
    // The fill value marks pixels the import never wrote: 200 outside a copied corner, 99 after a
    // refused file, 7 in the opacity cases.
    Device(int w, int h, uint8_t fill) : image(w, h, fill) {}
    int width() const override { return image.width; }
    int height() const override { return image.height; }
    bool resizable() const override { return canResize; }
    int transparentIndex() const override { return transparent; }
    // Replaces the image with a zero-filled one of the requested size and always agrees, so a
    // resize shows only in the image's width and height afterwards.
    bool resize(int w, int h) override {
        image = IndexedImage(w, h, 0);
        return true;
    }
    // Counted so tests can tell whether writing began: one on a plain success, zero after every
    // failing case in QuestionsAndRefusals.
    void beginImport() override { ++records; }
    void setPixel(int x, int y, uint8_t index) override { image.set(x, y, index); }
    // Records the size the import says it wrote, which can be smaller than the device: a 32 x 32
    // picture copied into 64 x 64 reports (32, 32).
    void endImport(int w, int h) override { written = {w, h}; }

    IndexedImage image;
    // False by default, so a larger picture only gets the resample question; true puts "Picture
    // doesn't fit!" before it.
    bool canResize = false;
    // -1 means no transparent index, so opacity is ignored and every pixel is matched by colour.
    int transparent = -1;
    int records = 0;
    std::pair<int, int> written{-1, -1};
};

// Holds the prompter for one run, so a fresh Import starts with no prompts and its prompts()
// afterwards are exactly that run's questions.
struct Import {
    RecordingPrompter prompter;
    NullProgress progress;
    NearestColorCache cache;
    // The file is always named in.bmp, yet PNG bytes passed through here import as PNG, so those
    // cases rely on the contents rather than the name. Answers are queued before the job starts
    // and are used in order, one per question.
    JobResult run(const Bytes& file, Device& device, std::vector<PromptAnswer> answers = {}) {
        testdata::TempDir dir;
        writeWholeFile(dir / "in.bmp", file);
        for (PromptAnswer a : answers)
            prompter.script(a);
        JobContext context(progress, prompter);
        return importPicture(dir / "in.bmp", device, wolfensteinPalette(), cache, context);
    }
};

Rgb wolf(int index) {
    return wolfensteinPalette()[size_t(index)];
}

TEST(BmpImport, SameSizeConvertsEachPixelWithoutAsking) {
    // A foreign table: every pixel goes through its table colour to the nearest palette entry.
    Palette shifted = wolfensteinPalette();
    // Entry i of the file's table holds the palette colour of entry i + 1, with entry 255 wrapping
    // to 0, so copying indices would be wrong and each pixel must be matched by colour.
    for (size_t i = 0; i < 256; ++i)
        shifted[i] = wolfensteinPalette()[(i + 1) % 256];
    IndexedImage foreign(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            foreign.set(x, y, uint8_t(x * 8 + y * 3));
    Device small(8, 8, 0);
    Import first;
    ASSERT_EQ(first.run(encodeBmp8(foreign, shifted), small), JobResult::Success);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(small.image.at(x, y),
                      NearestColor(wolfensteinPalette(), shifted[foreign.at(x, y)]));

    // Before the modulo the values run from 0 to 504, so every index 0..255 appears, including
    // entries whose colours repeat elsewhere in the palette.
    IndexedImage source(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            source.set(x, y, uint8_t((x * 5 + y * 3) % 256));
    Device device(64, 64, 0);
    Import import;
    ASSERT_EQ(import.run(encodeBmp8(source, wolfensteinPalette()), device), JobResult::Success);
    // Same size means nothing is asked, and the whole picture is written in one pass: beginImport
    // once, endImport with 64 x 64.
    EXPECT_TRUE(import.prompter.empty());
    EXPECT_EQ(device.records, 1);
    EXPECT_EQ(device.written, std::make_pair(64, 64));
    // Exported with the palette itself: the same indices, repeated colours included.
    EXPECT_EQ(device.image, source);
}

TEST(BmpImport, SmallerPictureCopiedIntoTheUpperLeftCorner) {
    Device device(64, 64, 200);
    Import import;
    // A 32 x 32 checkerboard of the colours of entries 4 and 2, so the copied corner can be
    // compared index for index.
    Bytes file = bmp24(32, 32, [](int x, int y) { return wolf((x + y) % 2 ? 4 : 2); });
    // Answering No to resampling copies the picture unscaled into the top-left corner; every pixel
    // outside it keeps the fill 200.
    ASSERT_EQ(import.run(file, device, {PromptAnswer::No}), JobResult::Success);
    ASSERT_EQ(import.prompter.prompts().size(), 1u);
    EXPECT_EQ(import.prompter.prompts()[0].title, "Resample picture?");
    EXPECT_EQ(device.written, std::make_pair(32, 32));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(device.image.at(x, y), x < 32 && y < 32 ? ((x + y) % 2 ? 4 : 2) : 200);
}

// 128 -> 64 steps by 510 ((128 * 256 - 128) / 64); device column 63 mixes bitmap columns 125
// and 127 with 130/256 of the latter.
TEST(BmpImport, ResamplingMixesTheFourNeighbours) {
    // The grey depends only on the column, so rows mix identical values and the vertical part of
    // the mix changes nothing: column 125 is 250 and column 127 is 254.
    auto grey = [](int x, int) { return Rgb{uint8_t(x * 2), uint8_t(x * 2), uint8_t(x * 2)}; };
    Device device(64, 64, 0);
    Import import;
    ASSERT_EQ(import.run(bmp24(128, 128, grey), device, {PromptAnswer::Yes}), JobResult::Success);
    // (126 * 256 * 250 + 130 * 256 * 254) >> 16 equals (31500 + 33020) / 256, which truncates to
    // 252, the grey the mixed sample should match.
    const int mixed = ((256 - 130) * 256 * 250 + 130 * 256 * 254) >> 16;
    EXPECT_EQ(device.image.at(63, 0),
              NearestColor(wolfensteinPalette(), uint8_t(mixed), uint8_t(mixed), uint8_t(mixed)));
    EXPECT_EQ(device.written, std::make_pair(64, 64));
}

TEST(BmpImport, White555MapsToTheNearestOf248InBothPaths) {
    // Only the 54-byte header of this 1 x 1 24-bit file is kept, as a starting point.
    Bytes file = bmp24(1, 1, [](int, int) { return Rgb{}; });
    // Turn it into a 16-bit picture of 2 x 2 white pixels.
    Bytes white;
    ByteWriter w(white);
    w.bytes(ByteView(file).first(54));
    // Eight zero bytes hold 2 rows of 2 pixels at 2 bytes each; 4 bytes a row is already a
    // multiple of four, so there is no padding.
    w.fill(8, 0);
    // 0x7FFF sets all three 5-bit fields to 31; widened by three bits that is 31 * 8 = 248, the
    // value the expected index is matched from, not 255.
    for (size_t i = 54; i < 62; i += 2)
        ByteWriter(white).patchU16(i, 0x7FFF);
    // Width at offset 18 and height at 22 become 2, and bits per pixel at 28 becomes 16.
    ByteWriter(white).patchU32(18, 2);
    ByteWriter(white).patchU32(22, 2);
    ByteWriter(white).patchU16(28, 16);
    const uint8_t expected = NearestColor(wolfensteinPalette(), 248, 248, 248);
    // A 2 x 2 picture against a 4 x 4 device brings the resample question; both answers must give
    // the same index.
    for (PromptAnswer answer : {PromptAnswer::Yes, PromptAnswer::No}) {
        Device device(4, 4, 0);
        Import import;
        ASSERT_EQ(import.run(white, device, {answer}), JobResult::Success);
        EXPECT_EQ(device.image.at(0, 0), expected);
        EXPECT_EQ(device.image.at(1, 1), expected);
    }
}

TEST(BmpImport, QuestionsAndRefusals) {
    // Ten columns by five rows of entries 1..10, wider and taller than the 4 x 4 device, so a
    // question always comes before any pixel.
    Bytes picture = bmp24(10, 5, [](int x, int) { return wolf(x + 1); });
    Bytes compressed = picture;
    // Offset 30 is the compression field; 1 marks the file as compressed.
    ByteWriter(compressed).patchU32(30, 1);
    // 80 bytes hold the 54-byte header and only 26 pixel bytes, less than one row of 10 pixels x 3
    // bytes padded to 32.
    Bytes cut(picture.begin(), picture.begin() + 80);
    struct Case {
        const char* name;
        Bytes file;
        bool resizable;
        std::vector<PromptAnswer> answers;
        JobResult result;
        std::vector<std::string> titles;
        std::pair<int, int> size; // device size afterwards
    };
    // Titles are listed in the order asked: a resizable device is asked about fitting before
    // resampling, and "cutShort" reports the early end yet still ends in Success.
    const std::vector<Case> cases = {
        {"compressed",
         compressed,
         false,
         {},
         JobResult::Failure,
         {"Unsupported file format"},
         {4, 4}},
        {"notABitmap",
         Bytes(100, 'x'),
         false,
         {},
         JobResult::Failure,
         {"File format error!"},
         {4, 4}},
        {"cancelResample",
         picture,
         false,
         {PromptAnswer::Cancel},
         JobResult::Failure,
         {"Resample picture?"},
         {4, 4}},
        {"resized",
         picture,
         true,
         {PromptAnswer::Yes},
         JobResult::Success,
         {"Picture doesn't fit!"},
         {10, 5}},
        {"notResized",
         picture,
         true,
         {PromptAnswer::No, PromptAnswer::No},
         JobResult::Success,
         {"Picture doesn't fit!", "Resample picture?"},
         {4, 4}},
        {"cancelResize",
         picture,
         true,
         {PromptAnswer::Cancel},
         JobResult::Failure,
         {"Picture doesn't fit!"},
         {4, 4}},
        {"cutShort",
         cut,
         false,
         {PromptAnswer::No},
         JobResult::Success,
         {"Resample picture?", "Unexpected file end!"},
         {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fill 99 so that a failed import which touched any pixel would show.
        Device device(4, 4, 99);
        device.canResize = c.resizable;
        Import import;
        EXPECT_EQ(import.run(c.file, device, c.answers), c.result);
        std::vector<std::string> titles;
        for (const Prompt& p : import.prompter.prompts())
            titles.push_back(p.title);
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(std::make_pair(device.image.width, device.image.height), c.size);
        // A refusal or cancel must come before beginImport and before any pixel is written.
        if (c.result == JobResult::Failure) {
            EXPECT_EQ(device.records, 0);
            EXPECT_EQ(device.image, IndexedImage(4, 4, 99));
        }
    }
    // Called directly because run always writes a file first; a path that doesn't exist gives
    // exactly one "Cannot open file:" prompt and Failure.
    Device device(4, 4, 0);
    Import import;
    JobContext context(import.progress, import.prompter);
    EXPECT_EQ(
        importPicture("/nonexistent/x.bmp", device, wolfensteinPalette(), import.cache, context),
        JobResult::Failure);
    ASSERT_EQ(import.prompter.prompts().size(), 1u);
    EXPECT_EQ(import.prompter.prompts()[0].title, "Cannot open file:");
}

// PNG and BMP take the same road: the same picture gives the same pixels, resampled or copied,
// and a picture stored top row first arrives upright.
TEST(PictureImport, PngAndBmpOfOnePictureImportAlike) {
    // Red follows x, green falls with y and blue mixes both, so a flipped or transposed result
    // would differ.
    auto colorOf = [](int x, int y) {
        return Rgb{uint8_t(x * 2), uint8_t(255 - y * 2), uint8_t((x * y) % 256)};
    };
    std::vector<Rgb> pixels;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            pixels.push_back(colorOf(x, y));
    Bytes bottomUp = bmp24(128, 128, colorOf);
    // The same rows stored top row first, with a negative height.
    Bytes topDown(bottomUp.begin(), bottomUp.begin() + 54);
    ByteWriter(topDown).patchU32(22, uint32_t(-128));
    // 128 pixels of 3 bytes is 384, a multiple of four, so rows carry no padding and move as plain
    // byte ranges.
    const size_t row = 128 * 3;
    // A bottom-up file stores the picture's last row first, so appending the stored rows from last
    // back to first puts the top row first.
    for (int y = 127; y >= 0; --y)
        topDown.insert(topDown.end(), bottomUp.begin() + 54 + long(size_t(y) * row),
                       bottomUp.begin() + 54 + long(size_t(y + 1) * row));
    const Bytes png = encodePngRgb(128, 128, pixels.data());
    // The 128 x 128 picture against a 64 x 64 device: Yes resamples it down, No copies it
    // unscaled, so pixel (10, 3) is the picture's own (10, 3).
    for (PromptAnswer answer : {PromptAnswer::Yes, PromptAnswer::No}) {
        SCOPED_TRACE(answer == PromptAnswer::Yes ? "resampled" : "copied");
        Device reference(64, 64, 0);
        // The bottom-up BMP is the reference; the top-down BMP and the PNG must match it pixel for
        // pixel.
        ASSERT_EQ(Import().run(bottomUp, reference, {answer}), JobResult::Success);
        for (const Bytes* file : std::vector<const Bytes*>{&topDown, &png}) {
            Device device(64, 64, 0);
            ASSERT_EQ(Import().run(*file, device, {answer}), JobResult::Success);
            EXPECT_EQ(device.image, reference.image);
        }
        if (answer == PromptAnswer::No) {
            EXPECT_EQ(reference.image.at(10, 3),
                      NearestColor(wolfensteinPalette(), colorOf(10, 3)));
        }
    }
}

// A PNG's opacity decides for a target with a transparent index (a sprite): less than half
// opaque is transparent, copied or resampled; a resampled sample mixes only the opaque
// neighbours' colours. A target without one matches every pixel's colour as before.
TEST(PictureImport, PngOpacityBecomesTheTransparentIndex) {
    // The colours of palette entries 40 and 100, so an opaque pixel of either should come back as
    // that index.
    const Rgb a = wolf(40), b = wolf(100);
    // Builds a one-row 8-bit RGBA PNG from colour and opacity pairs.
    auto rgba = [](std::vector<std::pair<Rgb, uint8_t>> pixels) {
        Bytes row;
        for (auto [c, alpha] : pixels)
            for (uint8_t byte : {c.r, c.g, c.b, alpha})
                row.push_back(byte);
        return testdata::writePng(int(pixels.size()), 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {row});
    };
    std::vector<png_color> table(256);
    for (size_t i = 0; i < 256; ++i)
        table[i] = {wolf(int(i)).r, wolf(int(i)).g, wolf(int(i)).b};
    struct Case {
        const char* name;
        Bytes png;
        int targetWidth;
        int transparent;
        std::vector<PromptAnswer> answers;
        std::vector<uint8_t> expected;
    };
    // Opacity 127 is the last value below half and 128 the first at or above it: with a
    // transparent index, "copied" expects 255, 255, 40, 100.
    const Bytes fourAlphas = rgba({{a, 0}, {a, 127}, {a, 128}, {b, 255}});
    // A tRNS of 43 entries, so index 43 in the row lies past its end and stays opaque.
    Bytes entryAlphas(43, 255); // entry 42 transparent
    entryAlphas[42] = 0;
    const std::vector<Case> cases = {
        {"copied", fourAlphas, 4, 255, {}, {255, 255, 40, 100}},
        {"opaqueTarget", fourAlphas, 4, -1, {}, {40, 40, 40, 100}},
        {"paletteWithTrns",
         testdata::writePng(4, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {{40, 41, 42, 43}}, table,
                            {.paletteAlpha = entryAlphas}),
         4,
         255,
         {},
         {40, 41, 255, 43}},
        // Three pixels to two: sample 1 is 3/4 of pixel 1 and 1/4 of pixel 2.
        {"resampledOpaqueMostly",
         rgba({{b, 0}, {a, 255}, {b, 0}}),
         2,
         255,
         {PromptAnswer::Yes},
         {255, 40}},
        {"resampledTransparentMostly",
         rgba({{a, 255}, {b, 0}, {a, 255}}),
         2,
         255,
         {PromptAnswer::Yes},
         {40, 255}},
    };
    // In "resampledOpaqueMostly" sample 1 is three quarters opaque a and one quarter transparent
    // b, so it stays opaque and takes a's colour unmixed, index 40, while sample 0 comes out
    // transparent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fill 7 appears in no expected row, so an unwritten pixel fails the check.
        Device device(c.targetWidth, 1, 7);
        device.transparent = c.transparent;
        Import import;
        ASSERT_EQ(import.run(c.png, device, c.answers), JobResult::Success);
        EXPECT_EQ(device.image.pixels, c.expected);
    }
}

// An indexed PNG in the current palette keeps its indices, also where two entries share a
// colour, as an 8-bit BMP does.
TEST(PictureImport, IndexedPngInThePaletteImportsIndexForIndex) {
    // All 256 indices on a 16 x 16 grid, one each, written with the palette itself as the file's
    // table.
    IndexedImage source(16, 16);
    for (int i = 0; i < 256; ++i)
        source.set(i % 16, i / 16, uint8_t(i));
    Device device(16, 16, 0);
    Import import;
    ASSERT_EQ(import.run(encodePng8(source, wolfensteinPalette()), device), JobResult::Success);
    EXPECT_TRUE(import.prompter.empty());
    EXPECT_EQ(device.image, source);
}

// Every refusal comes before the image is touched: the pixels and the history stay.
TEST(PictureImport, BadFilesLeaveTheImageAndItsHistory) {
    // An 8 x 8 24-bit picture that imports cleanly; each case spoils one thing in a copy of it.
    const Bytes good = bmp24(8, 8, [](int x, int) { return wolf(x); });
    // Replaces one little-endian 32-bit field: 18 is the width, 22 the height, 10 the pixel
    // offset, 30 the compression.
    auto patched = [&](size_t at, uint32_t value) {
        Bytes copy = good;
        ByteWriter(copy).patchU32(at, value);
        return copy;
    };
    // An 8-bit BMP whose pixels start right after the header: no colour table.
    Bytes huge = patched(18, 30000);
    ByteWriter(huge).patchU32(22, 30000);
    Bytes noTable = patched(10, 54);
    ByteWriter(noTable).patchU16(28, 8);
    // An 8 x 8 PNG of entry 3, the base for the PNG cases.
    const Bytes png = encodePng8(IndexedImage(8, 8, 3), wolfensteinPalette());
    Bytes pngHuge = png;
    // patchU32 writes little-endian, so these bytes read in PNG's big-endian order as 0x7530, that
    // is 30000.
    for (size_t at : {16, 20}) // width and height 30000, the CRC left wrong
        ByteWriter(pngHuge).patchU32(at, 0x30750000);
    struct Case {
        const char* name;
        std::string fileName;
        Bytes data;
        std::string title, text;
    };
    const Prompt notBitmap = bmpProblemPrompt(BmpProblem::NotBitmap);
    const Prompt tooLarge = bmpProblemPrompt(BmpProblem::TooLarge);
    // A 30-byte BMP gets the same prompt as garbage, while a 20-byte PNG is reported as damaged
    // with its own text.
    const std::vector<Case> cases = {
        {"bmpTruncated", "a.bmp", Bytes(good.begin(), good.begin() + 30), notBitmap.title,
         notBitmap.text},
        {"bmpHuge", "a.bmp", huge, tooLarge.title, tooLarge.text},
        {"bmpZero", "a.bmp", patched(18, 0), "File format error!", "This bitmap has no pixels!"},
        {"bmpNoTable", "a.bmp", noTable, "File format error!", "This bitmap has no colour table!"},
        {"bmpRle", "a.bmp", patched(30, 1), "Unsupported file format",
         "Sorry, but compressed bitmaps aren't supported!\nPlease save as uncompressed bitmap."},
        {"bmpGarbage", "a.bmp", Bytes(300, 0x5A), notBitmap.title, notBitmap.text},
        {"pngTruncated", "a.png", Bytes(png.begin(), png.begin() + 20), "File format error!",
         "This PNG image is damaged: the file ends too early"},
        {"pngHuge", "a.png", pngHuge, tooLarge.title, tooLarge.text},
        {"pngGarbage", "a.png", Bytes(300, 0x5A), "File format error!", "Not a PNG image!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A stroke of the first draw tool from (0, 0) to (7, 7) in colour 222 puts a step into the
        // undo ring, so there is history for a failed import to disturb.
        TestDevice device(8, 8, 0);
        device.image = patterned(8, 8);
        device.SetLeftColor(222);
        drag(*makeDrawTools(device)[0], {{0, 0}, {7, 7}});
        const IndexedImage before = device.image;
        // Bytes used in the undo ring before the import; a refused import must add nothing.
        const int used = device.undoRing().usedBytes();

        testdata::TempDir dir;
        ASSERT_TRUE(writeWholeFile(dir / c.fileName, c.data));
        RecordingPrompter prompter;
        NullProgress progress;
        NearestColorCache cache;
        JobContext context(progress, prompter);
        EXPECT_EQ(importPicture(dir / c.fileName, device, wolfensteinPalette(), cache, context),
                  JobResult::Failure);
        ASSERT_EQ(prompter.prompts().size(), 1u);
        EXPECT_EQ(prompter.prompts()[0].title, c.title);
        EXPECT_EQ(prompter.prompts()[0].text, c.text);
        EXPECT_EQ(device.image, before);
        EXPECT_EQ(device.undoRing().usedBytes(), used);
        // Undo must remove the stroke and give back the pattern, so the newest history step is
        // still the stroke and not one made by the import.
        device.Undo();
        EXPECT_EQ(device.image, patterned(8, 8));
    }
}

} // namespace
