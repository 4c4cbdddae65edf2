// The shareware walls and sprites through export and import: in the editor's devices, and with
// tessarand-cli import.

#include "common/file_io.h"
#include "image/nearest_color.h"
#include "image/picture_import.h"
#include "image/png_read.h"
#include "image/png_write.h"
#include "pagefile/page_file_jobs.h"
#include "pagefile/spr_device.h"
#include "pagefile/tex_device.h"
#include "support/cli_runner.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class SharewareImages : public ::testing::Test {
protected:
    void SetUp() override {
        if (testdata::gameDataDir().empty())
            GTEST_SKIP() << "shareware data not found";
        original = testdata::gameDataDir() / "VSWAP.WL1";
        // value() throws if the read failed, which fails the test.
        raw = readWholeFile(original).value();
        header = readPageFileHeader(raw).value();
    }

    // Walls and sprites; the sounds are compared chunk by chunk.
    PageFile load(const fs::path& path) {
        PageFile pageFile;
        NullProgress progress;
        // Loads walls, then sprites, into one PageFile. EXPECT_EQ is used because ASSERT_* only
        // works in functions returning void.
        for (PageKind kind : {PageKind::Walls, PageKind::Sprites})
            EXPECT_EQ(loadPageFileKind(pageFile, kind, path, prompter, progress),
                      JobResult::Success);
        return pageFile;
    }

    // Chunks [from, to) of the original against the same chunks of `file`.
    void expectChunksAsOriginal(const Bytes& file, size_t from, size_t to) {
        const PageFileHeader now = readPageFileHeader(file).value();
        // Chunk indexes are only comparable when both files have the same chunk count. An ASSERT
        // here leaves only this helper, not the calling test.
        ASSERT_EQ(now.chunkCount, header.chunkCount);
        for (size_t i = from; i < to; ++i) {
            // The four-iterator std::equal also fails when the lengths differ.
            const ByteView a = header.chunk(raw, i), b = now.chunk(file, i);
            ASSERT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << "chunk " << i;
        }
    }

    fs::path original;
    Bytes raw;
    PageFileHeader header;
    RecordingPrompter prompter;
};

// Every wall and sprite exported as BMP and as PNG and imported back over itself, the way the
// pages do it: the walls are written byte for byte as they were, the sprites as the same images.
TEST_F(SharewareImages, ExportedImagesImportBackUnchanged) {
    // Each format starts from a fresh load, so the BMP pass leaves nothing behind for the PNG
    // pass.
    for (const char* extension : {".bmp", ".png"}) {
        SCOPED_TRACE(extension);
        PageFile pageFile = load(original);
        // A copy taken before any import, compared with the state after all of them.
        const PageFile loaded = pageFile;
        testdata::TempDir dir;
        NearestColorCache cache;
        NullProgress progress;
        JobContext context(progress, prompter);
        CTexDevice walls(pageFile.walls);
        CSprDevice sprites(pageFile.sprites);
        size_t imported = 0;
        // Sprites are driven through the CTexDevice interface as well; `count` is taken from
        // whichever set the current device shows.
        for (CTexDevice* device : {&walls, static_cast<CTexDevice*>(&sprites)}) {
            const size_t count =
                device == &walls ? pageFile.walls.count() : pageFile.sprites.count();
            for (size_t i = 0; i < count; ++i) {
                device->show(i);
                // Empty slots have nothing to export, so they are skipped and not counted.
                if (!device->hasImage())
                    continue;
                const fs::path file = dir / ("image" + std::to_string(i) + extension);
                ASSERT_TRUE(device->exportPicture(file, wolfensteinPalette()));
                // Each import is one step on a ring of its own image.
                ASSERT_EQ(importPicture(file, *device, wolfensteinPalette(), cache, context),
                          JobResult::Success)
                    << i;
                ++imported;
            }
        }
        // The shareware file has pictures in exactly 64 wall slots and 226 sprite slots, so this
        // catches a slot being skipped or visited twice.
        EXPECT_EQ(imported, 64u + 226u);
        // No import may prompt; each prompt is reported with its title and text.
        for (const Prompt& p : prompter.prompts())
            ADD_FAILURE() << p.title << ": " << p.text;
        // Walls are compared as the raw block and sprites as decoded images, the form each set is
        // written from.
        EXPECT_EQ(pageFile.walls.block, loaded.walls.block);
        EXPECT_EQ(pageFile.sprites.images, loaded.sprites.images);

        Bytes withWalls, withBoth;
        JobContext write(progress, prompter);
        // The writes are chained: walls go into the original bytes, then sprites go into that
        // result, so `withBoth` carries both edits plus the original sounds.
        ASSERT_EQ(writeWalls(raw, pageFile.walls, withWalls, write), JobResult::Success);
        ASSERT_EQ(writeSprites(withWalls, pageFile.sprites, ShapeCompressor::Full, withBoth, write),
                  JobResult::Success);
        // Walls and sounds byte for byte; the sprites are compressed anew, to the same images.
        expectChunksAsOriginal(withBoth, 0, header.firstSprite);
        expectChunksAsOriginal(withBoth, header.firstSound, header.chunkCount);
        // Written to disk and loaded again to show that the newly compressed sprites decode to the
        // same images.
        ASSERT_TRUE(writeWholeFile(dir / "VSWAP.WL1", withBoth));
        const PageFile back = load(dir / "VSWAP.WL1");
        EXPECT_EQ(back.sprites.images, loaded.sprites.images);
        EXPECT_EQ(back.walls.images, loaded.walls.images);
    }
}

TEST_F(SharewareImages, CommandLineImportReplacesOneImage) {
    testdata::TempDir dir;
    const std::string game = testdata::quoted(testdata::gameDataDir());
    // The CLI export supplies both BMP and PNG files per wall and sprite for the imports below.
    ASSERT_EQ(testdata::runCli("export " + game + " " + testdata::quoted(dir / "bmp") +
                               " --kinds walls,sprites"),
              0);
    ASSERT_EQ(testdata::runCli("export " + game + " " + testdata::quoted(dir / "png") +
                               " --kinds walls,sprites --image-format png"),
              0);
    const PageFile before = load(original);
    // A sprite's PNG marks its transparent index transparent; a wall's has no transparency.
    std::optional<PngPicture> sprite =
        decodePng(readWholeFile(dir / "png/sprites/sprite010.png").value_or(Bytes{}));
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(sprite->hasAlpha());
    const IndexedImage spritePicture = before.sprites.picture(10);
    std::vector<uint8_t> opacity(64);
    // Row by row, each pixel's alpha must be 0 exactly where sprite 10 holds kTransparentIndex and
    // 255 elsewhere.
    for (int y = 0; y < 64; ++y) {
        sprite->rowAlpha(y, opacity.data());
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(opacity[size_t(x)], spritePicture.at(x, y) == kTransparentIndex ? 0 : 255)
                << x << "," << y;
    }
    std::optional<PngPicture> wall =
        decodePng(readWholeFile(dir / "png/walls/wall007.png").value_or(Bytes{}));
    ASSERT_TRUE(wall);
    EXPECT_FALSE(wall->hasAlpha());

    struct Case {
        const char* name;
        std::string arguments;
        PageKind kind;
        size_t index;
        size_t from; // whose picture lands there
    };
    const std::vector<Case> cases = {
        {"wallFromPng", "--kind walls --index 5 " + testdata::quoted(dir / "png/walls/wall007.png"),
         PageKind::Walls, 5, 7},
        {"wallFromBmp", "--kind walls --index 0 " + testdata::quoted(dir / "bmp/walls/wall100.bmp"),
         PageKind::Walls, 0, 100},
        {"spriteFromPng",
         "--kind sprites --index 2 " + testdata::quoted(dir / "png/sprites/sprite010.png"),
         PageKind::Sprites, 2, 10},
    };
    // Each import writes into its own folder, so each case is checked against the untouched
    // `before`.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = dir / c.name;
        std::string messages;
        ASSERT_EQ(
            testdata::runCli("import " + game + " " + testdata::quoted(out) + " " + c.arguments,
                             &messages, true),
            0)
            << messages;
        const Bytes file = readWholeFile(out / "VSWAP.WL1").value();
        const PageFile after = load(out / "VSWAP.WL1");
        // A wall import changes only the target wall. Every chunk from the first sprite onward
        // must stay byte for byte as it was.
        if (c.kind == PageKind::Walls) {
            EXPECT_EQ(after.walls.images[c.index], before.walls.images[c.from]);
            for (size_t i = 0; i < before.walls.count(); ++i)
                if (i != c.index) {
                    ASSERT_EQ(after.walls.images[i], before.walls.images[i]) << i;
                }
            expectChunksAsOriginal(file, header.firstSprite, header.chunkCount);
        } else {
            EXPECT_EQ(after.sprites.images[c.index], before.sprites.images[c.from]);
            for (size_t i = 0; i < before.sprites.count(); ++i)
                if (i != c.index) {
                    ASSERT_EQ(after.sprites.images[i], before.sprites.images[i]) << i;
                }
            expectChunksAsOriginal(file, 0, header.firstSprite);
            expectChunksAsOriginal(file, header.firstSound, header.chunkCount);
        }
    }

    // A 128 x 128 picture is resampled with --resample and copied without it.
    std::vector<Rgb> big(128 * 128, wolfensteinPalette()[40]);
    for (int x = 0; x < 128; ++x)
        big[size_t(x)] = wolfensteinPalette()[12];
    ASSERT_TRUE(writeWholeFile(dir / "big.png", encodePngRgb(128, 128, big.data())));
    // Both modes must bring the top row to wall row 0 and colour 40 lower down. Only the
    // --resample flag differs between the two runs.
    for (bool resample : {true, false}) {
        SCOPED_TRACE(resample);
        const fs::path out = dir / (resample ? "resampled" : "copied");
        ASSERT_EQ(testdata::runCli("import " + game + " " + testdata::quoted(out) +
                                   " --kind walls --index 1 " + testdata::quoted(dir / "big.png") +
                                   (resample ? " --resample" : "")),
                  0);
        const PageFile after = load(out / "VSWAP.WL1");
        // The top row of the picture lands in the wall's top row either way.
        EXPECT_EQ(after.walls.pixel(1, 30, 0),
                  NearestColor(wolfensteinPalette(), wolfensteinPalette()[12]));
        EXPECT_EQ(after.walls.pixel(1, 30, 40),
                  NearestColor(wolfensteinPalette(), wolfensteinPalette()[40]));
    }
}

TEST_F(SharewareImages, CommandLineImportRefusals) {
    testdata::TempDir dir;
    const std::string game = testdata::quoted(testdata::gameDataDir());
    // Forty bytes of 'x', so the file exists but cannot be read as an image.
    ASSERT_TRUE(writeWholeFile(dir / "a.bmp", Bytes(40, 'x')));
    const std::string image = " " + testdata::quoted(dir / "a.bmp");
    const std::string out = " " + testdata::quoted(dir / "out");
    struct Case {
        const char* name;
        std::string arguments;
        int exitCode;
        std::string message;
    };
    // Argument errors exit with 2. A wall past the end of the shareware file (106), an empty wall
    // slot (60), a bad image and a missing image exit with 1.
    const std::vector<Case> cases = {
        {"noKind", "import " + game + out + " --index 1" + image, 2, "--kind"},
        {"badKind", "import " + game + out + " --kind sounds --index 1" + image, 2, "--kind"},
        {"badIndex", "import " + game + out + " --kind walls --index x" + image, 2, "--index"},
        {"noImage", "import " + game + out + " --kind walls --index 1", 2, "IMAGE"},
        {"pastTheEnd", "import " + game + out + " --kind walls --index 106" + image, 1,
         "there is no wall 106"},
        {"emptySlot", "import " + game + out + " --kind walls --index 60" + image, 1, "no picture"},
        {"notAnImage", "import " + game + out + " --kind walls --index 1" + image, 1,
         "Not a bitmap!"},
        {"missingFile",
         "import " + game + out + " --kind sprites --index 1 " + testdata::quoted(dir / "no.png"),
         1, "Cannot open file:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string messages;
        EXPECT_EQ(testdata::runCli(c.arguments, &messages, true), c.exitCode);
        EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
        // No case may leave an output file behind.
        EXPECT_FALSE(fs::exists(dir / "out" / "VSWAP.WL1"));
    }
}

} // namespace
