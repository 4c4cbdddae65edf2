/*
 * Checks the draw device as the draw tools drive it: undo and redo against whole-image snapshots,
 * the modified mark against the saved state, selections and the clipboard, the pixel rules of line
 * and pen, the zoomed view and picture import. Each test builds its own TestDevice and a tool set
 * from makeDrawTools, then drives the tools through drag or through ButtonDown, MouseMove and
 * ButtonUp. It then compares device.image, the undo ring and the flags. The ring's fixed size
 * drives several cases: overflowing it sets historyLost, which keeps the image marked even after
 * undoing everything that is left.
 */
#include "test_device.h"

#include "common/file_io.h"
#include "image/bmp.h"
#include "image/draw_view_render.h"
#include "support/bmp_builder.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Tools = std::array<std::unique_ptr<CDrawTool>, kDrawToolCount>;

// Indexes the array by the id's numeric value and dereferences without a check, so makeDrawTools
// must have filled the slot of every id used.
CDrawTool& tool(Tools& tools, DrawToolId id) {
    return *tools[size_t(id)];
}

// One step of each kind: after it, one Undo gives back the image before it, Redo the image
// after it, and Undo once more the image before it again.
TEST(DrawUndo, EachStepUndoesRedoesAndUndoesAgain) {
    // A named edit, run on a fresh patterned 10×10 device, so that every kind of edit goes through
    // the same Undo, Redo, Undo sequence.
    struct Case {
        const char* name;
        std::function<void(TestDevice&, Tools&)> step;
    };
    const std::vector<Case> cases = {
        {"penCrossesItsOwnPixels",
         [](TestDevice& d, Tools& t) {
             d.SetLeftColor(250);
             // The path comes back through (2, 2), so some pixels are painted twice; Undo must
             // still give back their colour from before the stroke.
             drag(tool(t, DrawToolId::Pen), {{2, 2}, {6, 2}, {2, 2}, {4, 5}});
         }},
        {"rightButtonPen",
         [](TestDevice& d, Tools& t) {
             d.SetRightColor(251);
             // The trailing 0 picks the button that works with the right colour (the pipette case
             // below reads rightColor the same way), so that button's path must record undo as
             // well.
             drag(tool(t, DrawToolId::Pen), {{0, 0}, {9, 9}}, 0);
         }},
        {"movedNewSelection",
         [](TestDevice& d, Tools& t) {
             d.SetRightColor(0);
             CDrawTool& select = tool(t, DrawToolId::RectangleSelection);
             // The first drag makes and lifts a new selection; the second grabs it at (2, 2) and
             // moves it by (5, 3).
             drag(select, {{1, 1}, {3, 3}});
             drag(select, {{2, 2}, {7, 5}});
             // Dropping closes the step, so one Undo has to reverse the lift, the move and the
             // drop together.
             d.DropSelection();
         }},
        {"fill",
         [](TestDevice& d, Tools& t) {
             d.SetLeftColor(252);
             // A one-point drag is a plain click at (5, 5).
             drag(tool(t, DrawToolId::Fill), {{5, 5}});
         }},
        {"line",
         [](TestDevice& d, Tools& t) {
             d.SetLeftColor(253);
             drag(tool(t, DrawToolId::Line), {{0, 9}, {4, 4}, {9, 1}});
         }},
        {"rectangle",
         [](TestDevice& d, Tools& t) {
             d.SetLeftColor(254);
             // The end point lies outside the 10×10 image; how it is clamped is checked in
             // FillPipetteAndRectangle.
             drag(tool(t, DrawToolId::Rectangle), {{8, 8}, {20, 20}});
         }},
        {"cutWithoutSelection", [](TestDevice& d, Tools&) { d.CutSelection(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDevice device(10, 10);
        // A patterned image lets every step change some pixel, which the ASSERT_NE below needs for
        // the later comparisons to mean anything.
        device.image = patterned(10, 10);
        const IndexedImage before = device.image;
        Tools tools = makeDrawTools(device);
        c.step(device, tools);
        const IndexedImage after = device.image;
        ASSERT_NE(after, before);
        ASSERT_TRUE(device.canUndo());
        device.Undo();
        EXPECT_EQ(device.image, before);
        // The device starts fresh and unmodified, so undoing back to empty must clear the mark
        // again.
        EXPECT_FALSE(device.modified);
        ASSERT_TRUE(device.canRedo());
        device.Redo();
        EXPECT_EQ(device.image, after);
        EXPECT_TRUE(device.modified);
        device.Undo();
        EXPECT_EQ(device.image, before);
        // After Redo and Undo nothing older is left, so each step wrote exactly one record.
        EXPECT_FALSE(device.canUndo());
    }
}

TEST(DrawUndo, DroppedPasteUndoesWithoutTouchingItsSource) {
    TestDevice device(12, 12);
    device.image = patterned(12, 12);
    Tools tools = makeDrawTools(device);
    CDrawTool& select = tool(tools, DrawToolId::RectangleSelection);
    // Copy a block and put it back where it was: the source is as it was, in two steps.
    drag(select, {{1, 1}, {3, 2}});
    device.CopySelection();
    device.DropSelection();
    const IndexedImage source = device.image;
    // Copy, then drop in place, must leave the image exactly as it was, so any change later comes
    // from the paste alone.
    ASSERT_EQ(source, patterned(12, 12));

    device.PasteSelection();
    // A paste floats on top of the image without lifting its pixels, so moving it exposes nothing
    // underneath.
    EXPECT_FALSE(device.lifted());
    // The offset from (2, 2) to (8, 9) is (6, 7). It carries the paste's corner from (1, 1) to (7,
    // 8), and the 3×2 block's far corner from (3, 2) to (9, 9).
    drag(select, {{2, 2}, {8, 9}}); // moves the paste from (1, 1) to (7, 8)
    device.DropSelection();
    EXPECT_EQ(device.image.at(7, 8), source.at(1, 1));
    EXPECT_EQ(device.image.at(9, 9), source.at(3, 2));
    // One Undo removes the dropped paste and leaves the copied source block alone.
    device.Undo();
    EXPECT_EQ(device.image, source);
}

TEST(DrawUndo, UndoToEmptyClearsTheMarkOnlyWhereTheImageIsAsSaved) {
    struct Case {
        const char* name;
        std::function<void(TestDevice&, Tools&)> before; // then a pen stroke, then undo to empty
        // Whether the image is still marked once every record has been undone.
        bool modifiedAfterUndo;
    };
    // Paints with whatever left colour is set at the time it is called.
    auto stroke = [](TestDevice&, Tools& t) { drag(tool(t, DrawToolId::Pen), {{0, 0}, {3, 0}}); };
    const std::vector<Case> cases = {
        {"fresh", [](TestDevice&, Tools&) {}, false},
        // The ring overflowed once: its empty state is not the one the file has.
        {"historyLost",
         [&](TestDevice& d, Tools& t) {
             d.SetLeftColor(9);
             // 1000 strokes of 10 pixels, at the 5 bytes per pixel given in the test further down,
             // come to 50000 bytes, more than the 32767 the ring keeps.
             for (int i = 0; i < 1000; ++i)
                 drag(tool(t, DrawToolId::Pen), {{0, 1}, {9, 1}});
         },
         true},
        // Saved after a first stroke: undoing that one too leaves the saved state.
        {"savedInBetween",
         [&](TestDevice& d, Tools& t) {
             stroke(d, t);
             // The two calls together stand for a save: the mark is set and the flag is cleared.
             d.markSaved();
             d.modified = false;
         },
         true},
        // Another image was changed before the ring started (walls: another wall edited).
        {"modifiedBeforeTheRing",
         [](TestDevice& d, Tools&) {
             // The flag is set before the reset, so the ring starts out from an image that is
             // already modified.
             d.modified = true;
             d.ResetUndo();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument fills every pixel, as the comparisons with IndexedImage(…, 2) in
        // other tests show.
        TestDevice device(10, 10, 5);
        Tools tools = makeDrawTools(device);
        device.SetLeftColor(7);
        c.before(device, tools);
        // A colour different from the one used in before, so the final stroke really changes
        // pixels even where savedInBetween already painted them.
        device.SetLeftColor(8);
        stroke(device, tools);
        EXPECT_TRUE(device.modified);
        // Undoes until the ring is empty; the mark then clears only if that empty state matches
        // the saved one.
        while (device.canUndo())
            device.Undo();
        EXPECT_EQ(device.modified, c.modifiedAfterUndo);
    }
}

TEST(DrawUndo, SavedStateComesBackThroughUndoAndRedo) {
    TestDevice device(8, 8, 1);
    Tools tools = makeDrawTools(device);
    CDrawTool& pen = tool(tools, DrawToolId::Pen);
    device.SetLeftColor(2);
    drag(pen, {{0, 0}, {7, 0}});
    // The save point lies between the two strokes.
    device.markSaved();
    device.modified = false;
    device.SetLeftColor(3);
    drag(pen, {{0, 1}, {7, 1}});
    EXPECT_TRUE(device.modified);
    // Undoing the second stroke lands on the saved state, so the mark clears; undoing the first
    // stroke too leaves it again.
    device.Undo();
    EXPECT_FALSE(device.modified);
    device.Undo();
    EXPECT_TRUE(device.modified);
    // Redoing the first stroke lands back on the saved state.
    device.Redo();
    EXPECT_FALSE(device.modified);
    // A new edit from the saved state: the undone second stroke cannot come back.
    drag(pen, {{0, 2}, {1, 2}});
    EXPECT_FALSE(device.canRedo());
    EXPECT_TRUE(device.modified);
}

// 7000 pixels at 5 bytes are more than the ring holds: the newest pixels come back, the
// oldest stay painted, and the image stays marked.
TEST(DrawUndo, StrokeLargerThanTheRingUndoesPartly) {
    // 100 × 70 = 7000 pixels, all starting at colour 4.
    TestDevice device(100, 70, 4);
    Tools tools = makeDrawTools(device);
    device.SetLeftColor(200);
    CDrawTool& pen = tool(tools, DrawToolId::Pen);
    // Row by row, turning at the ends: every pixel painted once, 7000 of them.
    pen.ButtonDown(1, {0, 0});
    for (int y = 0; y < 70; ++y) {
        // Even rows run from x = 0 to 99 and odd rows from 99 to 0, so each move is one straight
        // row with no gap and no pixel repeated.
        const int from = y % 2 ? 99 : 0;
        pen.MouseMove({from, y});
        pen.MouseMove({99 - from, y});
    }
    pen.ButtonUp(1, {0, 69});
    EXPECT_TRUE(device.undoRing().historyLost());
    device.Undo();
    // The cut-down stroke was the only record, so one Undo empties the ring.
    EXPECT_FALSE(device.canUndo());
    EXPECT_TRUE(device.modified);
    // The stroke's pixels in order: the first few rows were lost, the last ones restored.
    EXPECT_EQ(device.image.at(50, 0), 200);
    EXPECT_EQ(device.image.at(50, 69), 4);
    int restored = 0;
    for (uint8_t p : device.image.pixels)
        restored += p == 4;
    // The ring keeps 32767 bytes: a 3-byte trailer and 6552 whole entries of 5.
    EXPECT_EQ(restored, 6552);
}

TEST(DrawUndo, FillWithTheTargetColourRecordsNothing) {
    TestDevice device(6, 6, 3);
    Tools tools = makeDrawTools(device);
    device.SetLeftColor(3);
    // The image is all 3 already, so both clicks change nothing.
    drag(tool(tools, DrawToolId::Fill), {{2, 2}, {4, 4}});
    EXPECT_TRUE(device.undoRing().empty());
    EXPECT_FALSE(device.modified);
    EXPECT_FALSE(device.canUndo());
}

// 4096 one-pixel records of 8 bytes end exactly on the ring's last position; that record is
// still undoable, as are the others that survived.
TEST(DrawUndo, RecordsWrappingTheRingStayReadable) {
    TestDevice device(64, 64, 0);
    for (int i = 0; i < 4096; ++i) {
        // Each record holds exactly one PutPixel between Start and End; the End arguments are all
        // zero.
        device.StartUndoRecord(0);
        device.PutPixel(i % 64, i / 64, 1);
        device.EndUndoRecord(0, 0, 0, 0);
    }
    // 4096 × 8 = 32768 bytes, so the write position wraps back to 0.
    EXPECT_EQ(device.undoRing().head(), 0);
    EXPECT_TRUE(device.undoRing().historyLost());
    // Undoes the 95 newest records. Each Undo must clear only pixel i (i = 4095 is (63, 63)) while
    // pixel i − 1 stays set, so records come back one at a time in reverse order.
    for (int i = 4095; i > 4000; --i) {
        device.Undo();
        ASSERT_EQ(device.image.at(i % 64, i / 64), 0) << i;
        ASSERT_EQ(device.image.at((i - 1) % 64, (i - 1) / 64), 1) << i;
    }
}

TEST(DrawSelection, PasteNearTheCornerDropsOnlyTheInside) {
    TestDevice device(10, 10, 0);
    PixelClipboard& clipboard = device.clipboard();
    // A 4×4 block of 77 placed at (12, 8) in a 10×10 image.
    clipboard.set(std::vector<uint8_t>(16, 77), 4, 4, 12, 8); // the corner clamps to (9, 8)
    device.PasteSelection();
    // The rect looks inclusive: 9 + 3 = 12 and 8 + 3 = 11. Only x = 9 with y = 8 or 9 lies inside
    // the image.
    EXPECT_EQ(device.selection(), (PixelRect{9, 8, 12, 11}));
    device.DropSelection();
    int painted = 0;
    for (uint8_t p : device.image.pixels)
        painted += p == 77;
    EXPECT_EQ(painted, 2); // (9, 8) and (9, 9)
    EXPECT_EQ(device.image.at(9, 9), 77);
    device.Undo();
    EXPECT_EQ(device.image, IndexedImage(10, 10, 0));
}

TEST(DrawSelection, CutCopyAndClear) {
    TestDevice device(6, 4);
    device.image = patterned(6, 4);
    const IndexedImage start = device.image;
    device.SetRightColor(99);
    // With nothing selected, Copy takes the whole image and records no undo.
    device.CopySelection(); // no selection: the whole image
    EXPECT_EQ(device.clipboard().width(), 6);
    // Clipboard pixels are row-major at the clipboard's width: (5, 3) is at 5 + 3 × 6.
    EXPECT_EQ(device.clipboard().pixels()[size_t(5 + 3 * 6)], start.at(5, 3));
    EXPECT_TRUE(device.undoRing().empty());

    Tools tools = makeDrawTools(device);
    drag(tool(tools, DrawToolId::RectangleSelection), {{1, 1}, {2, 2}});
    // Cut takes the 2×2 block at (1, 1), leaves nothing floating, and fills the area with the
    // right colour 99.
    device.CutSelection();
    EXPECT_FALSE(device.hasFloating());
    EXPECT_EQ(device.clipboard().width(), 2);
    // The clipboard keeps the position the block was cut from.
    EXPECT_EQ(device.clipboard().x(), 1);
    EXPECT_EQ(device.image.at(2, 2), 99);
    device.Undo();
    EXPECT_EQ(device.image, start);

    // Delete: a lifted selection goes and its area keeps the right colour, undoably.
    drag(tool(tools, DrawToolId::RectangleSelection), {{0, 0}, {1, 0}});
    device.ClearSelection();
    EXPECT_FALSE(device.hasSelection());
    EXPECT_EQ(device.image.at(1, 0), 99);
    device.Undo();
    EXPECT_EQ(device.image, start);
}

TEST(DrawSelection, EscapeUndoesTheLiftOfANewSelection) {
    TestDevice device(6, 6);
    device.image = patterned(6, 6);
    const IndexedImage start = device.image;
    Tools tools = makeDrawTools(device);
    CDrawTool& select = tool(tools, DrawToolId::RectangleSelection);
    // The first drag lifts a new selection; the second moves it by (1, 1) before Escape.
    drag(select, {{1, 1}, {4, 4}});
    ASSERT_TRUE(device.lifted());
    drag(select, {{2, 2}, {3, 3}});
    select.OnCancel();
    EXPECT_EQ(device.image, start);
    EXPECT_FALSE(device.hasSelection());
    // Cancelling removes the lift's record completely, not just its effect on the image.
    EXPECT_FALSE(device.canUndo());
}

// Each case gives a line's pixels, both ends included, and a pen segment's pixels, start left out.
// A zero-length case gives one line pixel and no pen pixel.
TEST(DrawTools, LineAndPenPixels) {
    struct Case {
        PixelPoint from, to;
        std::vector<PixelPoint> line, pen;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {0, 0}, {{0, 0}}, {}},
        {{0, 0},
         {4, 1},
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}},
         {{1, 0}, {2, 0}, {3, 0}, {4, 1}}},
        {{3, 3}, {0, 5}, {{3, 3}, {2, 4}, {1, 4}, {0, 5}}, {{2, 3}, {1, 4}, {0, 5}}},
        {{1, 0},
         {2, 4},
         {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}},
         {{1, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {{5, 5}, {5, 2}, {{5, 5}, {5, 4}, {5, 3}, {5, 2}}, {{5, 4}, {5, 3}, {5, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        EXPECT_EQ(linePixels(c.from, c.to), c.line);
        EXPECT_EQ(penSegment(c.from, c.to), c.pen);
    }
}

TEST(DrawTools, EscapeWhileDraggingALineDrawsNothing) {
    TestDevice device(8, 8, 2);
    Tools tools = makeDrawTools(device);
    CDrawTool& line = tool(tools, DrawToolId::Line);
    line.ButtonDown(1, {0, 0});
    line.MouseMove({7, 3});
    // While dragging, a preview pixel stands at the end point; previewPixel gives −1 where there
    // is none.
    EXPECT_EQ(device.previewPixel(7, 3), 0);
    line.OnCancel();
    // The release after Escape must not draw the line that was cancelled.
    line.ButtonUp(1, {7, 3});
    EXPECT_EQ(device.previewPixel(7, 3), -1);
    EXPECT_EQ(device.previewPixel(0, 0), -1);
    EXPECT_EQ(device.image, IndexedImage(8, 8, 2));
    EXPECT_TRUE(device.undoRing().empty());
}

TEST(DrawTools, FillPipetteAndRectangle) {
    // A diagonal wall of 1s: four-connected fill does not pass it.
    TestDevice device(5, 5, 0);
    // The 1s run from (0, 4) to (4, 0); diagonal neighbours do not join areas, so they form a
    // wall.
    for (int i = 0; i < 5; ++i)
        device.image.set(i, 4 - i, 1);
    Tools tools = makeDrawTools(device);
    device.SetLeftColor(6);
    drag(tool(tools, DrawToolId::Fill), {{0, 0}});
    // (3, 0) lies on the same side of the wall as the start point, (4, 4) on the other side.
    EXPECT_EQ(device.image.at(3, 0), 6);
    EXPECT_EQ(device.image.at(4, 4), 0);
    EXPECT_EQ(device.image.at(1, 3), 1);

    // The drag ends on (3, 1), a wall pixel, so the left colour ends up as 1.
    drag(tool(tools, DrawToolId::Pipette), {{4, 4}, {3, 1}}); // a drag keeps picking
    EXPECT_EQ(device.leftColor(), 1);
    // The right button picks (0, 0), which the fill made 6.
    drag(tool(tools, DrawToolId::Pipette), {{0, 0}}, 0);
    EXPECT_EQ(device.rightColor(), 6);

    // The end point is clamped into the image.
    TestDevice boxed(5, 5, 0);
    Tools boxTools = makeDrawTools(boxed);
    boxed.SetLeftColor(3);
    // (40, −7) clamps to (4, 0), so the filled rectangle covers x 3..4 and y 0..2.
    drag(tool(boxTools, DrawToolId::Rectangle), {{3, 2}, {40, -7}});
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(boxed.image.at(x, y), x >= 3 && y <= 2 ? 3 : 0) << x << "," << y;
}

TEST(DrawView, ShowsTheZoomedImageWithPreviewFloatingPixelsAndFrame) {
    TestDevice device(4, 4, 1);
    // Zoom 3 turns the 4×4 image into the 12×12 view.
    device.setZoomForTest(3);
    Palette palette{};
    // Each entry's red value equals its index, so the view colours of all indexes differ.
    for (size_t i = 0; i < 256; ++i)
        palette[i] = {uint8_t(i), 0, 0};
    const ViewColors colors = viewColorsOf(palette);
    std::vector<uint32_t> view(12 * 12);
    device.PreviewPixel(0, 0, 9);
    device.clipboard().set({5, 5, 5, 5}, 2, 2, 2, 2);
    // The 2×2 paste at (2, 2) covers image pixels 2..3, which are view pixels 6..11.
    device.PasteSelection();
    renderDrawView(device, colors, view.data(), 12, 0);
    auto at = [&](int x, int y) { return view[size_t(y) * 12 + size_t(x)]; };
    EXPECT_EQ(at(1, 1), colors[9]); // preview
    EXPECT_EQ(at(4, 4), colors[1]); // the image, zoom 3
    EXPECT_EQ(at(7, 7), colors[5]); // floating pixels
    EXPECT_EQ(at(6, 6), kFloatingFrameColor);
    // (7, 6) lies on the frame's row but shows the floating pixel, so the frame leaves gaps.
    EXPECT_EQ(at(7, 6), colors[5]); // the frame is dotted
}

TEST(DrawImport, OneRecordThatACancelNeverOpens) {
    testdata::TempDir dir;
    const Bytes file = testdata::bmp24(
        3, 2, [](int x, int y) { return wolfensteinPalette()[size_t(40 + x + 3 * y)]; });
    ASSERT_TRUE(writeWholeFile(dir / "p.bmp", file));
    NearestColorCache cache;
    NullProgress progress;

    TestDevice device(6, 6, 0);
    RecordingPrompter prompter;
    prompter.script(PromptAnswer::No); // copy the corner
    JobContext context(progress, prompter);
    ASSERT_EQ(importPicture(dir / "p.bmp", device, wolfensteinPalette(), cache, context),
              JobResult::Success);
    EXPECT_EQ(device.image.at(2, 1), NearestColor(wolfensteinPalette(), wolfensteinPalette()[45]));
    // (3, 1) lies outside the 3×2 picture, so it keeps 0.
    EXPECT_EQ(device.image.at(3, 1), 0);
    // The import wrote exactly one record.
    device.Undo();
    EXPECT_EQ(device.image, IndexedImage(6, 6, 0));

    JobChannel channel;
    // Cancel is requested before the import starts.
    channel.requestCancel();
    RecordingPrompter answers;
    answers.script(PromptAnswer::Yes);
    JobContext cancelled(progress, answers, &channel);
    EXPECT_EQ(importPicture(dir / "p.bmp", device, wolfensteinPalette(), cache, cancelled),
              JobResult::Failure);
    EXPECT_EQ(device.image, IndexedImage(6, 6, 0));
    // Neither the image nor the ring shows anything of the cancelled import.
    EXPECT_FALSE(device.canUndo());
}

} // namespace
