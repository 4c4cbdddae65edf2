/*
 * Tests the wall and sprite editing devices against the image lists they edit. A WallSet keeps
 * every wall twice: a flat block in which pixel (x, y) sits at x * side + y, and a per-wall image
 * stored bottom-up. Edits are made through the device or through draw tools fed by screenOf
 * clicks, then checked in both copies. Undo history belongs to one wall and must follow it when
 * walls move. After insertWall or removeWall the test calls imageInserted or imageRemoved so the
 * device can renumber its history.
 */
#include "image/draw_tools.h"
#include "pagefile/image_lists.h"
#include "pagefile/spr_device.h"
#include "pagefile/sprite_shape.h"
#include "pagefile/tex_device.h"

#include <gtest/gtest.h>

namespace {

// `count` walls of side 64 (or 128), wall w filled with w + 1, and slot `empty` without data.
WallSet walls(size_t count, int side = kLowResSide, size_t empty = kNoImage) {
    WallSet set;
    set.side = side;
    // One byte per pixel, so a 64-pixel wall takes 4096 bytes of the block.
    set.byteLength = size_t(side) * size_t(side);
    set.block.resize(count * set.byteLength);
    set.images.resize(count);
    for (size_t w = 0; w < count; ++w) {
        // Wall w is filled with w + 1, so wall 0 holds 1 and differs from a wall inserted with
        // fill 0.
        std::fill(set.block.begin() + long(w * set.byteLength),
                  set.block.begin() + long((w + 1) * set.byteLength), uint8_t(w + 1));
        // Skipping imageFromBlock leaves that images entry empty, which the device treats as a
        // slot without data.
        if (w != empty)
            set.imageFromBlock(w);
    }
    return set;
}

// A click of the device's screen: image pixel (x, y) at the current zoom and scroll.
PixelPoint screenOf(const CTexDevice& d, int x, int y) {
    // Inverts the device's mapping from screen to image: at zoom 6 with no scroll, pixel 3 lies 18
    // screen pixels past the origin.
    return {d.originX() + (x - d.scrollX()) * d.zoom(), d.originY() + (y - d.scrollY()) * d.zoom()};
}

TEST(TexDevice, EditsWriteBothCopiesOfTheShownWall) {
    WallSet set = walls(3);
    CTexDevice device(set);
    device.show(1);
    device.SetLeftColor(99);
    auto tools = makeDrawTools(device);
    tools[0]->ButtonDown(1, screenOf(device, 3, 5));
    tools[0]->ButtonUp(1, screenOf(device, 3, 5));
    // In the block, wall 1 starts at 4096, and pixel (3, 5) lies at column 3 times 64 plus row 5.
    EXPECT_EQ(set.block[1 * 4096 + 3 * 64 + 5], 99);
    // The image copy is bottom-up, so row 5 from the top is stored as row 58, and x is added
    // within the row.
    EXPECT_EQ(set.images[1][size_t(63 - 5) * 64 + 3], 99);
    EXPECT_EQ(set.pixel(1, 3, 5), 99);
    EXPECT_EQ(device.GetPixel(3, 5), 99);
    // Nothing else moved.
    EXPECT_EQ(set.pixel(0, 3, 5), 1);
    EXPECT_EQ(set.pixel(2, 3, 5), 3);
    // Undo must restore both copies to wall 1's fill value of 2.
    device.Undo();
    EXPECT_EQ(set.block[1 * 4096 + 3 * 64 + 5], 2);
    EXPECT_EQ(set.images[1][size_t(63 - 5) * 64 + 3], 2);
}

TEST(TexDevice, HistoryStaysWithTheWallItWasMadeOn) {
    WallSet set = walls(6);
    CTexDevice device(set);
    device.show(3);
    device.PutPixel(0, 0, 50);
    device.show(5);
    // The only history belongs to wall 3, so wall 5 reports nothing to undo.
    EXPECT_FALSE(device.canUndo());
    device.Undo(); // the ring is wall 3's: nothing happens to wall 5
    EXPECT_EQ(set.pixel(5, 0, 0), 6);
    EXPECT_EQ(set.pixel(3, 0, 0), 50);
    device.show(3);
    ASSERT_TRUE(device.canUndo());
    device.show(5);
    device.PutPixel(1, 1, 51); // the first edit on wall 5 starts its own history
    device.show(3);
    // Wall 3's history was dropped when wall 5 started one, but its edited pixel keeps 50.
    EXPECT_FALSE(device.canUndo());
    EXPECT_EQ(set.pixel(3, 0, 0), 50);
    device.show(5);
    device.Undo();
    EXPECT_EQ(set.pixel(5, 1, 1), 6);
}

TEST(TexDevice, HistoryFollowsItsWallThroughInsertAndRemove) {
    WallSet set = walls(4);
    CTexDevice device(set);
    device.show(2);
    device.PutPixel(0, 0, 70);
    ASSERT_TRUE(insertWall(set, 1, 0));
    // Inserting at 1 shifts the edited wall from 2 to 3, and the history's wall index shifts with
    // it.
    device.imageInserted(1);
    EXPECT_EQ(device.undoIndex(), 3u);
    device.show(3); // the same wall, one further on
    ASSERT_TRUE(device.canUndo());
    device.Undo();
    // Wall index 2 was filled with 3, so undo brings back the value it had before the insert.
    EXPECT_EQ(set.pixel(3, 0, 0), 3);

    device.PutPixel(0, 0, 71);
    removeWall(set, 3);
    // The wall owning the history is removed, so no remaining wall may undo it.
    device.imageRemoved(3);
    device.show(2);
    EXPECT_FALSE(device.canUndo());
    device.Undo();
    EXPECT_EQ(set.pixel(2, 0, 0), 2); // wall 2 was not touched by wall 3's history
}

TEST(TexDevice, ZoomStepsAndScrollBars) {
    struct Step {
        bool in;
        int zoom;
        bool bars;
    };
    struct Case {
        int side;
        int startZoom;
        std::vector<Step> steps;
    };
    // Each start zoom fits the side into the 384-pixel view: 6 × 64 and 3 × 128. Zoom stops at 16
    // and at the fitting zoom. Scroll bars appear once the image is wider than the view, and they
    // take 16 pixels from it.
    const std::vector<Case> cases = {
        {64,
         6,
         {{true, 8, true},
          {true, 16, true},
          {true, 16, true},
          {false, 8, true},
          {false, 6, false},
          {false, 6, false}}},
        {128,
         3,
         {{true, 4, true},
          {true, 8, true},
          {true, 16, true},
          {false, 8, true},
          {false, 4, true},
          {false, 3, false},
          {false, 3, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        WallSet set = walls(2, c.side);
        CTexDevice device(set);
        device.show(0);
        EXPECT_EQ(device.zoom(), c.startZoom);
        EXPECT_EQ(device.viewWidth(), 384);
        EXPECT_FALSE(device.scrollBarsShown());
        auto tools = makeDrawTools(device);
        CDrawTool& glass = *tools[size_t(DrawToolId::Magnifier)];
        for (const Step& step : c.steps) {
            const PixelPoint at = screenOf(device, c.side - 1, c.side - 1);
            // Button 1 zooms in and button 0 zooms out.
            glass.ButtonDown(step.in ? 1 : 0, at);
            glass.ButtonUp(step.in ? 1 : 0, at);
            EXPECT_EQ(device.zoom(), step.zoom);
            EXPECT_EQ(device.scrollBarsShown(), step.bars);
            EXPECT_EQ(device.viewWidth(), step.bars ? 368 : 384);
            // Centred on the bottom-right corner: the view ends at the image's edge.
            const int visible = device.viewWidth() / device.zoom();
            // For side 64 at zoom 8, 368 / 8 = 46 pixels are visible, so the scroll is 64 - 46 =
            // 18.
            EXPECT_EQ(device.scrollX(), std::max(0, c.side - visible));
        }
    }
}

TEST(TexDevice, ZoomFollowsTheSideOfTheShownImage) {
    // Slot 1 is left without data.
    WallSet set = walls(3, kLowResSide, 1);
    CTexDevice device(set);
    device.show(0);
    device.ZoomIn(10, 10);
    device.show(2); // same side: the zoom stays
    // Zooming in from 6 gave 8, and a wall of the same side keeps that zoom.
    EXPECT_EQ(device.zoom(), 8);
    device.show(1); // no data
    EXPECT_FALSE(device.hasImage());
    EXPECT_EQ(device.GetPixel(0, 0), 0);
    device.PutPixel(0, 0, 5);
    // A write to a slot without data leaves no undo entry.
    EXPECT_TRUE(device.undoRing().empty());
    device.show(2); // back from an empty slot: filled exactly again
    // Coming back from the empty slot resets the zoom to 6, the one that fits.
    EXPECT_EQ(device.zoom(), 6);
    EXPECT_FALSE(device.scrollBarsShown());
}

TEST(SprDevice, RightButtonPaintsTransparency) {
    SpriteSet sprites;
    sprites.images = {Bytes(4096, 30), Bytes(4096, 31)};
    CSprDevice device(sprites);
    device.show(1);
    // A new sprite device starts with transparency as its right colour.
    EXPECT_EQ(device.rightColor(), kTransparentIndex);
    auto tools = makeDrawTools(device);
    CDrawTool& pen = *tools[0];
    // Button 0 paints with the right colour.
    pen.ButtonDown(0, screenOf(device, 2, 0));
    pen.MouseMove(screenOf(device, 4, 0));
    pen.ButtonUp(0, screenOf(device, 4, 0));
    // Row 0 from the top is the last row of the bottom-up image.
    for (int x = 2; x <= 4; ++x)
        EXPECT_EQ(sprites.images[1][63 * 64 + size_t(x)], kTransparentIndex);
    // Pixel 5, just past the stroke's end at 4, keeps the sprite's fill.
    EXPECT_EQ(sprites.images[1][63 * 64 + 5], 31);
    // The stroke touches only the shown sprite.
    EXPECT_EQ(sprites.images[0], Bytes(4096, 30));
    // Until another right colour is picked.
    device.SetRightColor(7);
    pen.ButtonDown(0, screenOf(device, 9, 9));
    pen.ButtonUp(0, screenOf(device, 9, 9));
    EXPECT_EQ(device.GetPixel(9, 9), 7);
}

TEST(ImageLists, InsertAndRemoveKeepBothCopies) {
    WallSet set;
    // An empty list takes a wall at 0, built at the low-resolution side and filled with 9.
    ASSERT_TRUE(insertWall(set, 0, 9)); // into an empty list
    ASSERT_EQ(set.count(), 1u);
    EXPECT_EQ(set.block, Bytes(4096, 9));
    EXPECT_EQ(set.images[0], Bytes(4096, 9));

    set = walls(3);
    ASSERT_TRUE(insertWall(set, 1, 0));
    ASSERT_EQ(set.count(), 4u);
    EXPECT_EQ(set.pixel(0, 5, 5), 1);
    EXPECT_EQ(set.pixel(1, 5, 5), 0);
    EXPECT_EQ(set.pixel(2, 5, 5), 2);
    // The old wall 2 moved to 3 unchanged.
    EXPECT_EQ(set.images[3], walls(3).images[2]);
    // Index 9 lies past the end of a four-wall list, so the insert is refused.
    EXPECT_FALSE(insertWall(set, 9, 0));

    removeWall(set, 3);
    removeWall(set, 3); // past the end: nothing
    ASSERT_EQ(set.count(), 3u);
    EXPECT_EQ(set.block.size(), 3u * 4096);
    // Removes from the back so that each index is still valid when it is used.
    for (size_t w = 3; w-- > 0;)
        removeWall(set, w);
    EXPECT_EQ(set.count(), 0u);
    EXPECT_TRUE(set.block.empty());

    SpriteSet sprites;
    ASSERT_TRUE(insertSprite(sprites, 0, kTransparentIndex));
    EXPECT_EQ(sprites.images[0], Bytes(4096, kTransparentIndex));
    removeSprite(sprites, 0);
    EXPECT_EQ(sprites.count(), 0u);
}

} // namespace
