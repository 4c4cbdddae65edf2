// The draw devices of the Graphics, Fonts and Tile 8s tabs: where a stroke lands in the stored
// bytes, undo and redo through the device, size and width changes with their refusals, the
// character list's layout and the tile list's clicks, and what broken parts do to them.
#include "vga_fixtures.h"

#include "image/bmp.h"
#include "image/draw_tools.h"
#include "support/bmp_builder.h"
#include "support/vga_decoded_set.h"
#include "vgagraph/font.h"
#include "vgagraph/font_device.h"
#include "vgagraph/font_list.h"
#include "vgagraph/graph_device.h"
#include "vgagraph/tile8.h"
#include "vgagraph/tile8_device.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace vgatest;
using testdata::differingBytes;

namespace {

// The screen point in the middle of pixel (x, y) of a device's view.
PixelPoint screenOf(const CDrawDevice& device, int x, int y) {
    return {device.originX() + (x - device.scrollX()) * device.zoom() + device.zoom() / 2,
            device.originY() + (y - device.scrollY()) * device.zoom() + device.zoom() / 2};
}

// A click of the left button with the pen: one stroke.
void penDot(CDrawDevice& device, int x, int y) {
    CPenTool pen(device);
    pen.ButtonDown(1, screenOf(device, x, y));
    pen.ButtonUp(1, screenOf(device, x, y));
}

// What the page does for the device: the part's changed flag, kept here.
struct ChangedFlag {
    bool changed = false;
    void attach(CDrawDevice& device, Prompter& prompter) {
        device.setModifiedHandler([this](bool value) { changed = value; });
        device.setModifiedQuery([this] { return changed; });
        device.setPrompter(&prompter);
    }
};

// A device set up as its page sets it up, on pictures or fonts of the test's own.
struct PictureEditing {
    PicturePart part;
    RecordingPrompter prompter;
    ChangedFlag flag;
    // Members are initialised in declaration order, so part exists before the device that is bound
    // to it; the same holds for fonts in FontEditing.
    CGraphDevice device{part};

    // The pictures must be in place before LoadGraphic(0) runs, since the member initialisers
    // leave part empty.
    explicit PictureEditing(std::vector<IndexedImage> pictures) {
        part.pictures = std::move(pictures);
        flag.attach(device, prompter);
        device.LoadGraphic(0);
    }
};

struct FontEditing {
    std::vector<Bytes> fonts;
    RecordingPrompter prompter;
    ChangedFlag flag;
    CFontDevice device{fonts};

    explicit FontEditing(Bytes font) : fonts{std::move(font)} {
        flag.attach(device, prompter);
        device.SetFont(0);
    }
};

// Values run from 1 to 200 and depend on both x and y, so no pixel reads as 0 and a shifted pixel
// shows up; for example (2, 1) gives 1 + 5 = 6.
IndexedImage numbered(int width, int height) {
    IndexedImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.set(x, y, uint8_t(1 + (x + 3 * y) % 200));
    return image;
}

} // namespace

// ---- pictures ----

TEST(GraphDevice, APenDotLandsInThePlanesAndIsUndoneAndRedoneThroughTheDevice) {
    // Picture 0 is 64 x 64 and fits the view; picture 1, at 320 x 200, is larger and needs
    // scrolling.
    PictureEditing editing({IndexedImage(64, 64, 7), numbered(320, 200)});
    auto& [part, prompter, flag, device] = editing;
    device.SetLeftColor(200);
    const Bytes before = pictureToPlanar(part.pictures[0]);

    penDot(device, 5, 2);
    Bytes after = pictureToPlanar(part.pictures[0]);
    // The planes split the picture by x % 4, each plane being 64 * 64 / 4 = 1024 bytes with 16 per
    // row. Pixel (5, 2) falls in plane 1 at row offset 32 + 5 / 4 = 33, so it lands at byte 1024 +
    // 33 = 1057.
    EXPECT_EQ(differingBytes(before, after), std::vector<size_t>{1057});
    EXPECT_EQ(after[1057], 200);
    EXPECT_TRUE(flag.changed);
    // Undoing back to the first step clears the changed flag; Redo sets it again.
    device.Undo();
    EXPECT_EQ(pictureToPlanar(part.pictures[0]), before);
    EXPECT_FALSE(flag.changed);
    device.Redo();
    EXPECT_EQ(pictureToPlanar(part.pictures[0]), after);
    EXPECT_TRUE(flag.changed);

    // A picture wider than the view scrolls; a click goes to the pixel under it.
    device.LoadGraphic(1);
    EXPECT_TRUE(device.scrollBarsShown());
    device.setScroll(100, 50);
    EXPECT_EQ(device.ScreenToPixel(screenOf(device, 105, 52)), (PixelPoint{105, 52}));
    penDot(device, 105, 52);
    EXPECT_EQ(part.pictures[1].at(105, 52), 200);
    // The history now belongs to picture 1: picture 0's step is gone.
    device.LoadGraphic(0);
    EXPECT_FALSE(device.canUndo());
    EXPECT_FALSE(device.scrollBarsShown());
    EXPECT_TRUE(prompter.empty());
}

// Widths are rounded up to a multiple of 4 (30 becomes 32, 1 becomes 4) and are accepted from 1 to
// 1020; heights from 1024 up are refused. The area that grows is filled with the right colour, 9
// here.
TEST(GraphDevice, SizeChangesKeepTheTopLeftAndRefuseWhatTheTableCannotHold) {
    struct Case {
        int width, height;
        int expectedWidth, expectedHeight; // 0: refused
        const char* refusal;
    };
    const Case cases[] = {
        {30, 64, 32, 64, nullptr},
        {64, 100, 64, 100, nullptr},
        {1, 1, 4, 1, nullptr},
        {1020, 3, 1020, 3, nullptr},
        {0, 64, 0, 0, "Illegal width!"},
        {1021, 64, 0, 0, "Illegal width!"},
        {-4, 64, 0, 0, "Illegal width!"},
        {64, 0, 0, 0, "Illegal height!"},
        {64, 1024, 0, 0, "Illegal height!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        PictureEditing editing({numbered(64, 64)});
        auto& [part, prompter, flag, device] = editing;
        const IndexedImage original = part.pictures[0];
        device.SetRightColor(9);
        // Counts the resized signals: exactly one when a size is taken, none when it is refused.
        int resized = 0;
        device.resized.connect([&] { ++resized; });

        const bool taken = device.SetGraphicSize(c.width, c.height);
        const IndexedImage& now = part.pictures[0];
        if (!c.refusal) {
            ASSERT_TRUE(taken);
            EXPECT_TRUE(prompter.empty());
            EXPECT_EQ(resized, 1);
            ASSERT_EQ(now.width, c.expectedWidth);
            ASSERT_EQ(now.height, c.expectedHeight);
            EXPECT_EQ(device.width(), c.expectedWidth);
            for (int y = 0; y < now.height; ++y)
                for (int x = 0; x < now.width; ++x)
                    ASSERT_EQ(now.at(x, y), x < 64 && y < 64 ? original.at(x, y) : 9)
                        << x << "," << y;
            // Because the width is a multiple of 4, the planes hold exactly width * height bytes.
            EXPECT_EQ(pictureToPlanar(now).size(), size_t(now.width) * size_t(now.height));
        } else {
            EXPECT_FALSE(taken);
            ASSERT_EQ(prompter.prompts().size(), 1u);
            EXPECT_EQ(prompter.prompts()[0].title, c.refusal);
            EXPECT_EQ(resized, 0);
            EXPECT_EQ(now, original);
        }
    }
}

TEST(GraphDevice, ABitmapOfAnotherSizeResizesThePictureWhenAskedAsOneUndoStep) {
    testdata::TempDir dir;
    // Palette entry 41 is used so that every imported pixel is expected to map to index 41.
    const Rgb red = wolfensteinPalette()[41];
    ASSERT_TRUE(
        writeWholeFile(dir / "wide.bmp", testdata::bmp24(70, 50, [&](int, int) { return red; })));
    ASSERT_TRUE(
        writeWholeFile(dir / "huge.bmp", testdata::bmp24(2000, 4, [&](int, int) { return red; })));
    PictureEditing editing({IndexedImage(64, 64, 7)});
    auto& [part, prompter, flag, device] = editing;
    device.SetRightColor(3);
    NullProgress progress;
    NearestColorCache cache;
    JobContext context(progress, prompter);

    // Too wide for the picture table: refused after the Yes, nothing changes.
    prompter.script(PromptAnswer::Yes);
    EXPECT_EQ(importPicture(dir / "huge.bmp", device, wolfensteinPalette(), cache, context),
              JobResult::Failure);
    EXPECT_EQ(prompter.prompts().back().title, "Illegal width!");
    EXPECT_EQ(part.pictures[0], IndexedImage(64, 64, 7));

    prompter.clear();
    prompter.script(PromptAnswer::Yes);
    ASSERT_EQ(importPicture(dir / "wide.bmp", device, wolfensteinPalette(), cache, context),
              JobResult::Success);
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, "Picture doesn't fit!");
    // 70 columns rounded up to 72; the two past the bitmap keep the right colour.
    const IndexedImage& imported = part.pictures[0];
    ASSERT_EQ(imported.width, 72);
    ASSERT_EQ(imported.height, 50);
    for (int x = 0; x < 72; ++x)
        EXPECT_EQ(imported.at(x, 20), x < 70 ? 41 : 3) << x;
    // One Undo takes back the pixels; the size stays, the old pixels back in place.
    device.Undo();
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 72; ++x)
            ASSERT_EQ(part.pictures[0].at(x, y), x < 64 ? 7 : 3);
    EXPECT_FALSE(device.canUndo());
}

// With a 0 x 0 picture the pen, fill and cut tools change nothing and leave the flag unset. Size 0
// x 0 is refused, and 6 x 2 is rounded up to 8 x 2 in the right colour.
TEST(GraphDevice, AnEmptyPictureDrawsNothingUntilItIsGivenASize) {
    PictureEditing editing({IndexedImage(0, 0)});
    auto& [part, prompter, flag, device] = editing;
    EXPECT_FALSE(device.hasImage());
    penDot(device, 0, 0);
    CFillTool fill(device);
    fill.ButtonDown(1, screenOf(device, 1, 1));
    device.CutSelection();
    EXPECT_TRUE(part.pictures[0].empty());
    EXPECT_FALSE(flag.changed);
    EXPECT_FALSE(device.SetGraphicSize(0, 0));
    ASSERT_TRUE(device.SetGraphicSize(6, 2));
    EXPECT_EQ(part.pictures[0], IndexedImage(8, 2, device.rightColor()));
    // No picture at all: nothing is shown.
    device.LoadGraphic(5);
    EXPECT_EQ(device.current(), -1);
    EXPECT_FALSE(device.SetGraphicSize(8, 8));
}

TEST(GraphDevice, TheHistoryFollowsItsPictureThroughInsertsAndRemovals) {
    PicturePart part;
    part.pictures = {IndexedImage(8, 8, 1), IndexedImage(8, 8, 2)};
    RecordingPrompter prompter;
    CGraphDevice device(part);
    device.setPrompter(&prompter);
    device.LoadGraphic(1);
    device.SetLeftColor(50);
    penDot(device, 3, 3);

    // The new picture goes in ahead of the edited one, which moves from index 1 to index 2;
    // pictureInserted makes the device's history follow it there.
    const size_t at = insertPicture(part, 0, 0); // before the edited one
    device.pictureInserted(int(at));
    EXPECT_EQ(device.undoIndex(), 2);
    device.LoadGraphic(2);
    ASSERT_TRUE(device.canUndo());
    device.Undo();
    EXPECT_EQ(part.pictures[2], IndexedImage(8, 8, 2));
    device.Redo();
    // Removing the picture that owns the history discards that history, so picture 1 has nothing
    // to undo or redo.
    removePicture(part, 2);
    device.pictureRemoved(2);
    device.LoadGraphic(1);
    EXPECT_FALSE(device.canUndo());
    EXPECT_FALSE(device.canRedo());
}

TEST(GraphDevice, CompressedSizeIsTheHuffmanLengthOfThePlanes) {
    // The 16 x 4 picture is 64 planar bytes, and under the balanced tree its compressed size is
    // also 64.
    const HuffmanDictionary balanced = dictionaryFrom(balancedDictionaryBytes());
    EXPECT_EQ(compressedPictureSize(numbered(16, 4), balanced), 64u);
    // A colour the dictionary has no code for gives no size.
    const HuffmanDictionary chain = dictionaryFrom(chainDictionaryBytes());
    EXPECT_EQ(compressedPictureSize(IndexedImage(4, 4, 200), chain), std::nullopt);
}

// Both a dialog that returns nothing and an empty dialog function give false; only a chosen file
// loads the dictionary.
TEST(GraphDevice, TheFirstPictureWaitsForADictionary) {
    RecordingPrompter prompter;
    HuffmanDictionary dictionary;
    // Cancelled: no dictionary, no picture.
    EXPECT_FALSE(dictionaryForFirstPicture(dictionary, prompter,
                                           [](const FileDialogRequest&) { return std::nullopt; }));
    EXPECT_FALSE(dictionaryForFirstPicture(dictionary, prompter, {}));
    testdata::TempDir dir;
    ASSERT_TRUE(writeWholeFile(dir / "VGADICT.TST", balancedDictionaryBytes()));
    std::string asked;
    EXPECT_TRUE(
        dictionaryForFirstPicture(dictionary, prompter, [&](const FileDialogRequest& request) {
            asked = request.title;
            return std::optional(dir / "VGADICT.TST");
        }));
    EXPECT_EQ(asked, "Load graphics dictionary...");
    EXPECT_TRUE(dictionary.loaded());
    EXPECT_TRUE(prompter.empty());
}

TEST(GraphDevice, UnchangedPicturesAreSavedAsTheChunksTheyWereReadFrom) {
    // Picture 1's chunk carries a byte of slack: compressed anew it would lose it.
    const HuffmanDictionary dictionary = dictionaryFrom(balancedDictionaryBytes());
    // The small set has the table at chunk 0 and pictures at chunks 2 and 3; the extra byte goes
    // on picture 1's chunk.
    VgaChunks chunks = compressChunks(smallSetContents(), dictionary);
    chunks.chunks[3].push_back(0xAB);
    SmallSetFolder set;
    writeSet(set.dir.path(), chunks, balancedDictionaryBytes());
    RecordingPrompter prompter;
    ASSERT_EQ(set.load(VgaLoadKind::Complete, prompter), JobResult::Success);
    PicturePart& part = set.archive.pictures();
    // The stored chunk counts as unchanged only while the picture is untouched and the dictionary
    // is the one it was read with.
    EXPECT_EQ(part.unchangedChunk(1, set.archive.dictionary()), &part.stored[1].chunk);
    // Another tree: the chunk would not decode with it.
    const HuffmanDictionary other = dictionaryFrom(chainDictionaryBytes());
    EXPECT_EQ(part.unchangedChunk(1, other), nullptr);

    CGraphDevice device(part);
    device.setPrompter(&prompter);
    device.LoadGraphic(0);
    device.SetLeftColor(5);
    penDot(device, 1, 1);
    EXPECT_EQ(part.unchangedChunk(0, set.archive.dictionary()), nullptr);
    // Insertion pushes old picture 1 to index 2, so its chunk is written unchanged as chunk 4,
    // slack byte included, while edited picture 0 at chunk 2 is encoded anew.
    device.pictureInserted(int(insertPicture(part, 0, 6)));
    ASSERT_EQ(set.save(VgaPartSet::only(VgaPart::Pictures), set.files, prompter),
              JobResult::Success);

    std::optional<std::vector<int64_t>> offsets =
        readVgaHeadFile(set.files.head.fullPath(), "VGAHEAD", prompter);
    std::optional<Bytes> graph = readVgaGraphFile(set.files.graph.fullPath(), "VGAGRAPH", prompter);
    ASSERT_TRUE(offsets && graph);
    const VgaChunks saved = VgaChunks::fromFile(*offsets, *graph);
    ASSERT_EQ(saved.count(), chunks.count() + 1);
    EXPECT_EQ(saved.chunks[4], chunks.chunks[3]);
    EXPECT_NE(saved.chunks[2], chunks.chunks[2]);
    ASSERT_EQ(set.load(VgaLoadKind::Complete, prompter), JobResult::Success);
    ASSERT_EQ(set.archive.pictures().count(), 3);
    EXPECT_EQ(set.archive.pictures().pictures[0].at(1, 1), 5);
    EXPECT_EQ(set.archive.pictures().pictures[1], IndexedImage(64, 64, 6));
    EXPECT_TRUE(prompter.empty());
}

TEST(GraphDevice, PictureTablesWithEmptyOrOversizedEntries) {
    const HuffmanDictionary dictionary = dictionaryFrom(balancedDictionaryBytes());
    struct Case {
        const char* name;
        std::vector<PictureSize> table;
        std::vector<Bytes> pictures;
        bool loads;
    };
    const Case cases[] = {
        {"a 0 x 0 picture between two others",
         {{8, 2}, {0, 0}, {4, 3}},
         {pattern(16, 3), {}, pattern(12, 40)},
         true},
        {"a size larger than its chunk",
         {{8, 2}, {4, 9}},
         {pattern(16, 3), pattern(12, 40)},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallSetFolder set;
        // Snapshot taken before the load so the failing case can show that the load left the
        // pictures as they were.
        const std::vector<IndexedImage> before = set.archive.pictures().pictures;
        // The two original picture chunks (2 and 3) are replaced by the case's own chunks, and
        // chunk 0 by the case's table.
        std::vector<ChunkContent> contents = smallSetContents();
        contents.erase(contents.begin() + 2, contents.begin() + 4);
        contents[0].content = pictureTableBytes(c.table);
        for (size_t i = 0; i < c.pictures.size(); ++i)
            contents.insert(contents.begin() + 2 + long(i), ChunkContent{c.pictures[i]});
        writeSet(set.dir.path(), compressChunks(contents, dictionary), balancedDictionaryBytes());
        RecordingPrompter prompter;
        const JobResult result = set.load(VgaLoadKind::Complete, prompter);
        if (!c.loads) {
            EXPECT_EQ(result, JobResult::Failure);
            ASSERT_FALSE(prompter.empty());
            EXPECT_EQ(prompter.prompts().back().title,
                      "Graphics pictable or Huffman table corrupt!");
            EXPECT_EQ(set.archive.pictures().pictures, before);
            continue;
        }
        ASSERT_EQ(result, JobResult::Success);
        ASSERT_EQ(set.archive.pictures().count(), 3);
        CGraphDevice device(set.archive.pictures());
        device.setPrompter(&prompter);
        device.LoadGraphic(1);
        EXPECT_FALSE(device.hasImage());
        // Drawing on the empty picture does nothing, so the save writes it back as empty.
        penDot(device, 0, 0);
        // Saved and read again, the empty picture keeps its place.
        ASSERT_EQ(set.save(VgaPartSet::only(VgaPart::Pictures), set.files, prompter),
                  JobResult::Success);
        ASSERT_EQ(set.load(VgaLoadKind::Pictures, prompter), JobResult::Success);
        ASSERT_EQ(set.archive.pictures().count(), 3);
        EXPECT_TRUE(set.archive.pictures().pictures[1].empty());
        EXPECT_EQ(pictureToPlanar(set.archive.pictures().pictures[2]), c.pictures[2]);
        EXPECT_TRUE(prompter.empty());
    }
}

// ---- fonts ----

TEST(FontDevice, WidthsOutside1To100AreRefusedAndTheRestRebuildTheFont) {
    struct Case {
        int width;
        bool taken;
    };
    // Widths from 1 to 100 are accepted; 0, 101 and negative widths are refused.
    const Case cases[] = {{0, false}, {101, false}, {-3, false}, {1, true}, {100, true}, {8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // Height 4, with characters 'A', 'B' and 'C' at widths 5, 3 and 2.
        FontEditing editing(fontContent(4, {{65, 5}, {66, 3}, {67, 2}}));
        auto& [fonts, prompter, flag, device] = editing;
        const Bytes original = fonts[0];
        ASSERT_TRUE(device.SetCharacter(65));
        int relaid = 0;
        device.layoutChanged.connect([&] { ++relaid; });

        EXPECT_EQ(device.applyWidthField(c.width), c.taken);
        if (!c.taken) {
            ASSERT_EQ(prompter.prompts().size(), 1u);
            EXPECT_EQ(prompter.prompts()[0].title, "Illegal width!");
            EXPECT_EQ(prompter.prompts()[0].text, "Only values between 1 and 100 allowed!");
            EXPECT_EQ(fonts[0], original);
            EXPECT_EQ(relaid, 0);
            EXPECT_FALSE(flag.changed);
            continue;
        }
        EXPECT_TRUE(prompter.empty());
        EXPECT_EQ(relaid, 1);
        EXPECT_TRUE(flag.changed);
        EXPECT_EQ(device.width(), c.width);
        // Zoom is 200 divided by the larger of the width and 4: width 8 gives 25, width 1 gives 50
        // and width 100 gives 2.
        EXPECT_EQ(device.zoom(), 200 / std::max(c.width, 4));
        // The left columns stay, new ones are empty, the characters behind keep their pixels.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(device.GetPixel(x, y), x < 5 ? fontPixel(original, 65, x, y) : 0);
        EXPECT_EQ(fontCharacterImage(fonts[0], 66), fontCharacterImage(original, 66));
        EXPECT_EQ(fontCharacterImage(fonts[0], 67), fontCharacterImage(original, 67));
        // After the rebuild the font's tables again account for exactly its bytes.
        EXPECT_EQ(fontNeededSize(fonts[0]), fonts[0].size());
    }
}

TEST(FontDevice, ADeletedCharacterLeavesTheListAndComesBackEmpty) {
    FontEditing editing(fontContent(4, {{65, 5}, {66, 3}}));
    auto& [fonts, prompter, flag, device] = editing;
    device.SetCharacter(65);
    // Width 0 removes the character: the device shows no image and the list leaves it out.
    ASSERT_TRUE(device.SetCurWidth(0));
    EXPECT_FALSE(device.hasImage());
    EXPECT_EQ(layoutFontList(fonts[0], 400).characters, std::vector<int>{66});
    ASSERT_TRUE(device.applyWidthField(3));
    EXPECT_EQ(layoutFontList(fonts[0], 400).characters, (std::vector<int>{65, 66}));
    EXPECT_EQ(fontCharacterImage(fonts[0], 65), IndexedImage(3, 4, 0));
    EXPECT_EQ(fontNeededSize(fonts[0]), fonts[0].size());
    // A pixel of the new character is drawn and undone like any other.
    device.SetLeftColor(15);
    penDot(device, 1, 2);
    EXPECT_EQ(fontPixel(fonts[0], 65, 1, 2), 15);
    device.Undo();
    EXPECT_EQ(fontPixel(fonts[0], 65, 1, 2), 0);
    // The width change cannot be undone: the fonts stay changed.
    EXPECT_TRUE(flag.changed);
    EXPECT_TRUE(prompter.empty());
}

TEST(FontDevice, HeightChangesAskFirstAndNoKeepsTheFont) {
    FontEditing editing(fontContent(10, {{65, 5}, {66, 3}}));
    auto& [fonts, prompter, flag, device] = editing;
    const Bytes original = fonts[0];
    device.SetCharacter(65);

    prompter.script(PromptAnswer::No);
    EXPECT_FALSE(device.applyHeightField(12));
    EXPECT_EQ(fonts[0], original);
    // The first prompt was answered No; this call asks again and goes through.
    ASSERT_TRUE(device.applyHeightField(12));
    EXPECT_EQ(device.height(), 12);
    for (int c : {65, 66})
        for (int x = 0; x < fontCharacterWidth(fonts[0], c); ++x) {
            EXPECT_EQ(fontPixel(fonts[0], c, x, 9), fontPixel(original, c, x, 9));
            // Growing the height keeps the rows that were there and adds empty rows below.
            EXPECT_EQ(fontPixel(fonts[0], c, x, 10), 0);
            EXPECT_EQ(fontPixel(fonts[0], c, x, 11), 0);
        }
    ASSERT_TRUE(device.applyHeightField(8));
    EXPECT_EQ(fontHeight(fonts[0]), 8);
    EXPECT_EQ(fontCharacterImage(fonts[0], 66).pixels.size(), 3u * 8u);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(fontPixel(fonts[0], 66, 2, y), fontPixel(original, 66, 2, y));
    EXPECT_EQ(fontNeededSize(fonts[0]), fonts[0].size());

    const std::vector<Prompt>& asked = prompter.prompts();
    // Three prompts: the refused change, the change to 12 and the change to 8. Only the shrink to
    // 8 carries the warning about feet.
    ASSERT_EQ(asked.size(), 3u);
    for (const Prompt& prompt : asked)
        EXPECT_EQ(prompt.title, "Change font height?");
    EXPECT_EQ(asked[1].text,
              "Do you really want to change\nthe height of ALL characters of this font?\n");
    EXPECT_NE(asked[2].text.find("you may loose the \"feet\""), std::string::npos);
    // Out of range: refused without asking.
    prompter.clear();
    EXPECT_FALSE(device.applyHeightField(101));
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, "Illegal height!");
}

TEST(FontDevice, BrokenFontsAreShownAsFarAsTheyGoAndNeverWrittenOutsideTheChunk) {
    // Character 66 points past the chunk; the chunk is shorter than its tables say.
    Bytes broken = fontContent(4, {{65, 5}});
    // Character 66's offset entry is at bytes 2 + 2 * 66 and 3 + 2 * 66, and its width at byte 514
    // + 66.
    broken[2 + 2 * 66] = 0xF0;
    broken[3 + 2 * 66] = 0xFF;
    broken[514 + 66] = 6;
    FontEditing editing(broken);
    auto& [fonts, prompter, flag, device] = editing;

    // Character 256 is refused with a prompt, and the selection stays on 'A'.
    EXPECT_FALSE(device.SetCharacter(256));
    EXPECT_EQ(prompter.prompts().back().title, "CFontEditCtrl::SetCharacter()");
    EXPECT_EQ(prompter.prompts().back().text, "sel>=256 !!");
    EXPECT_EQ(device.character(), 'A');

    ASSERT_TRUE(device.SetCharacter(66));
    EXPECT_EQ(device.width(), 6);
    // Pixels past the chunk read as 0, and the pen's write to them is dropped, so the font bytes
    // stay as they were.
    EXPECT_EQ(device.GetPixel(2, 2), 0);
    device.SetLeftColor(15);
    penDot(device, 2, 2);
    EXPECT_EQ(fonts[0], broken);

    // The next width change names the disagreement and goes on.
    prompter.clear();
    // Rebuilding the width first reports that the tables disagree with the font's size, then gives
    // character 66 a clean 2 x 4 empty image and leaves 'A' as it was.
    ASSERT_TRUE(device.applyWidthField(2));
    ASSERT_FALSE(prompter.empty());
    EXPECT_EQ(prompter.prompts()[0].text, "neededsize!=fontsize!!");
    EXPECT_EQ(fontCharacterImage(fonts[0], 66), IndexedImage(2, 4, 0));
    EXPECT_EQ(fontCharacterImage(fonts[0], 65), fontCharacterImage(broken, 65));
    // No font at all: nothing shown, nothing to change.
    device.SetFont(3);
    EXPECT_FALSE(device.hasImage());
    EXPECT_FALSE(device.SetCurWidth(4));
}

TEST(FontDevice, TheCharacterIsCentredAndClicksReachItsPixels) {
    struct Case {
        int width, height, zoom;
    };
    // Zooms match 200 divided by the larger of width and height: 5 x 10 gives 20, 1 x 1 gives 200
    // and 3 x 7 gives 28.
    const Case cases[] = {{5, 10, 20}, {10, 4, 20}, {1, 1, 200}, {3, 7, 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::vector<Bytes> fonts = {fontContent(c.height, {{65, c.width}})};
        CFontDevice device(fonts);
        device.SetFont(0);
        device.SetCharacter(65);
        EXPECT_EQ(device.zoom(), c.zoom);
        // The character's square is centred, leaving half of the unused width or height on each
        // side after a 1-pixel margin.
        EXPECT_EQ(device.originX(), 1 + (kFontEditSquare - c.width * c.zoom) / 2);
        EXPECT_EQ(device.originY(), 1 + (kFontEditSquare - c.height * c.zoom) / 2);
        const int x = c.width - 1, y = c.height - 1;
        EXPECT_EQ(device.ScreenToPixel(screenOf(device, x, y)), (PixelPoint{x, y}));
        // A point one pixel left of the origin maps outside the character.
        EXPECT_FALSE(device.IsInside(device.ScreenToPixel({device.originX() - 1, 100})));
    }
}

TEST(FontList, ColumnsAreDroppedUntilTheWidestOfEachColumnFits) {
    struct Case {
        const char* name;
        std::vector<int> widths; // of characters 65, 66, ...
        int controlWidth;
        std::vector<int> columnWidths;
    };
    // A cell is 2 * width + 3 wide and rows are 2 * 6 + 3 = 15 high. With widths 2, 2, 2, 10 and
    // three columns, column 0 holds 'A' and 'D': 23 + 7 + 7 = 37 is over 30. With two columns the
    // widths are 7 and 23, which is exactly 30.
    const Case cases[] = {
        {"equal widths fill the row", {5, 5, 5, 5}, 40, {13, 13, 13}},
        {"a wide character below a narrow one", {2, 2, 2, 10}, 30, {7, 23}},
        {"too wide for any row: one column", {30, 2}, 40, {63}},
        {"everything in one row", {1, 1}, 100, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, int>> widths;
        for (size_t i = 0; i < c.widths.size(); ++i)
            widths.push_back({65 + int(i), c.widths[i]});
        const FontListLayout layout = layoutFontList(fontContent(6, widths), c.controlWidth);
        EXPECT_EQ(layout.columnWidths, c.columnWidths);
        EXPECT_EQ(layout.rowHeight, 15);
        // The row count is the character count divided by the column count, rounded up.
        EXPECT_EQ(layout.rows(),
                  int((c.widths.size() + c.columnWidths.size() - 1) / c.columnWidths.size()));
    }
}

TEST(FontList, AClickFindsTheCharacterOfItsCell) {
    // Cells 7, 23 / 7, 7 wide, rows 15 high (see the case above).
    const FontListLayout layout =
        layoutFontList(fontContent(6, {{65, 2}, {66, 2}, {67, 2}, {68, 10}}), 30);
    struct Case {
        int x, y, character;
    };
    // A point inside a column but past its character's own cell gives -1. At (14, 0), column 1
    // spans 7 to 29, but 'B' is 2 * 2 + 3 = 7 wide, so its cell covers only 7 to 13.
    const Case cases[] = {{0, 0, 65},  {6, 14, 65},  {7, 0, 66},   {13, 0, 66}, {14, 0, -1},
                          {0, 15, 67}, {29, 29, 68}, {30, 20, -1}, {3, 30, -1}, {-1, 3, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(layout.characterAt(c.x, c.y), c.character) << c.x << "," << c.y;
    // Item 3 ('D') is in row 1, column 1.
    EXPECT_EQ(layout.cellX(3), 7);
    EXPECT_EQ(layout.cellY(3), 15);
    EXPECT_EQ(layout.itemOf(67), 2);
    EXPECT_EQ(layout.itemOf(69), -1);
}

// ---- tile8s ----

TEST(Tile8Device, APenDotLandsInTheTilesPlanesAndIsUndoneAndRedone) {
    Bytes tiles(kTile8ChunkSize, 0);
    RecordingPrompter prompter;
    ChangedFlag flag;
    CTile8Device device(tiles);
    flag.attach(device, prompter);
    device.SetTile(3);
    device.SetLeftColor(44);
    EXPECT_EQ(device.ScreenToPixel({2 + 5 * 25 + 12, 2 + 2 * 25}), (PixelPoint{5, 2}));
    penDot(device, 5, 2);
    // A tile is 64 bytes: four planes of 16, each row taking 2 bytes. Pixel (5, 2) of tile 3 is at
    // 3 * 64 + plane 1 * 16 + row 2 * 2 + 5 / 4 = 192 + 16 + 4 + 1 = 213.
    EXPECT_EQ(differingBytes(Bytes(kTile8ChunkSize, 0), tiles), std::vector<size_t>{213});
    EXPECT_EQ(tiles[213], 44);
    device.Undo();
    EXPECT_EQ(tiles, Bytes(kTile8ChunkSize, 0));
    EXPECT_FALSE(flag.changed);
    device.Redo();
    EXPECT_EQ(tiles[213], 44);
    // Another tile has a history of its own.
    device.SetTile(4);
    EXPECT_FALSE(device.canUndo());
    device.SetTile(3);
    EXPECT_TRUE(device.canUndo());
    // Tiles run from 0 to 71, so 72 is ignored and tile 3 stays selected.
    device.SetTile(72);
    EXPECT_EQ(device.tile(), 3);
}

TEST(Tile8List, AClickSelectsTheTileUnderIt) {
    struct Case {
        int x, y, tile;
    };
    // Cells are 20 pixels wide and high starting at 3, with 24 per row and 3 rows. (45, 25) is
    // column (45 - 3) / 20 = 2 and row 1, so tile 24 + 2 = 26; 483 and 63 fall past the last cell.
    const Case cases[] = {{45, 25, 26},  {3, 3, 0},    {4, 4, 0},    {22, 3, 0},
                          {23, 3, 1},    {482, 3, 23}, {483, 3, -1}, {3, 62, 48},
                          {482, 62, 71}, {3, 63, -1},  {-5, 10, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(tile8AtListPoint(c.x, c.y), c.tile) << c.x << "," << c.y;
    EXPECT_EQ(tile8ListX(26), 44);
    EXPECT_EQ(tile8ListY(26), 24);
}

TEST(Tile8Device, ShortChunksLoadAsZeroTilesAndTrailingZeroTilesComeBack) {
    // A tile8 chunk that encodes only 10 tiles.
    std::vector<ChunkContent> contents = smallSetContents();
    // Chunk 4 of the small set is the tile8 chunk; here it is cut to the first 10 tiles.
    contents[4].content.resize(10 * kTile8Bytes);
    SmallSetFolder set;
    const HuffmanDictionary dictionary = dictionaryFrom(balancedDictionaryBytes());
    writeSet(set.dir.path(), compressChunks(contents, dictionary), balancedDictionaryBytes());
    RecordingPrompter prompter;
    ASSERT_EQ(set.load(VgaLoadKind::Complete, prompter), JobResult::Success);
    ASSERT_EQ(set.archive.tile8s().size(), kTile8ChunkSize);
    for (int tile = 10; tile < kTile8Count; ++tile)
        ASSERT_EQ(tile8Image(set.archive.tile8s(), tile), IndexedImage(8, 8, 0)) << tile;

    // Tile 2 (the last one holding pixels) filled with 0: every tile from 2 on is empty.
    CTile8Device device(set.archive.tile8s());
    device.SetTile(2);
    device.SetRightColor(0);
    CRectangleTool rectangle(device);
    rectangle.ButtonDown(0, screenOf(device, 0, 0));
    rectangle.ButtonUp(0, screenOf(device, 7, 7));
    // Tile 2 is now all zero, so only tiles 0 and 1 count as used; the save writes the rest as
    // zero tiles and the reload gets all 72 back.
    EXPECT_EQ(usedTile8Count(set.archive.tile8s()), 2);
    const Bytes edited = set.archive.tile8s();
    ASSERT_EQ(set.save(VgaPartSet::only(VgaPart::Tile8s), set.files, prompter), JobResult::Success);
    ASSERT_EQ(set.load(VgaLoadKind::Tile8s, prompter), JobResult::Success);
    EXPECT_EQ(set.archive.tile8s(), edited);
    EXPECT_TRUE(prompter.empty());

    // Without tile8s the device shows nothing and draws nothing.
    Bytes none;
    // An empty byte buffer: the device has no tile, and drawing on it does not make the buffer
    // grow.
    CTile8Device empty(none);
    EXPECT_FALSE(empty.hasImage());
    penDot(empty, 1, 1);
    EXPECT_TRUE(none.empty());
}
