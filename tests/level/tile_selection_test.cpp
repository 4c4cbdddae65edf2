// The tile selection windows' items and pointer arithmetic, and picking and editing symbols.
#include "level/symbol_editor.h"
#include "level/tile_selection.h"

#include <gtest/gtest.h>

TEST(TileSelection, TextureWindowOffersWallCodesAndScrollsByRows) {
    const std::vector<TileItem> items = textureWindowItems(106);
    // Item n (n = 1..53) shows texture 2 * (n - 1), so code 53 shows index 104 and code 1 shows
    // index 0. Code 0 leads the list as an empty item.
    ASSERT_EQ(items.size(), 54u); // codes 0..53
    EXPECT_EQ(items[0].picture, TileItem::Picture::Nothing);
    EXPECT_EQ(items[53].code, 53);
    EXPECT_EQ(items[53].index, 104);
    EXPECT_EQ(items[1].index, 0);
    // A scroll limit depends on the window kind and on the wall or sprite count. With only 10
    // sprites the sprite window cannot scroll at all.
    EXPECT_EQ(tileWindowScrollMax(TileWindowKind::Textures, 106, 0), 8);
    EXPECT_EQ(tileWindowScrollMax(TileWindowKind::FloorCeiling, 106, 0), 21);
    EXPECT_EQ(tileWindowScrollMax(TileWindowKind::Sprites, 0, 10), 0);
    // One item for each of the 106 wall textures plus a final empty item, which gives 107.
    EXPECT_EQ(floorCeilingWindowItems(106).size(), 107u);
    EXPECT_EQ(floorCeilingWindowItems(106).back().picture, TileItem::Picture::Nothing);
    // A wall count of 0 gives no items at all, not even the empty code 0.
    EXPECT_TRUE(textureWindowItems(0).empty());
}

TEST(TileSelection, ItemUnderThePointer) {
    struct Case {
        int px, py, firstRow, count;
        std::optional<int> item;
    };
    // X 64 still lies on item 0 while 65 starts item 1. Y 130 at first row 0 is item 8, and
    // scrolling 8 rows down turns it into 40, so a row holds 4 items. X 260, negative x, and a
    // point past the 54th item all give no item.
    const Case cases[] = {{0, 0, 0, 54, 0},      {64, 0, 0, 54, 0},   {65, 0, 0, 54, 1},
                          {260, 0, 0, 54, {}},   {10, 130, 0, 54, 8}, {10, 130, 8, 54, 40},
                          {200, 390, 8, 54, {}}, {-1, 5, 0, 54, {}}};
    for (const Case& c : cases)
        EXPECT_EQ(tileItemAt(c.px, c.py, c.firstRow, c.count), c.item) << c.px << "," << c.py;
}

TEST(TileSelection, ObjectsShowSpritesByFacingOrTheirSymbolAndADifficultyDigit) {
    TileVocabulary vocabulary;
    for (uint16_t code : {0, 108, 124, 30})
        vocabulary.addObject(code, "x");
    vocabulary.defineObject(108, 50, 4, 2, 1); // an enemy facing west, level 1
    vocabulary.defineObject(124, 90, 4, 0, 3); // facing east, level 3
    vocabulary.defineObject(30, 0, 1, 0, 0);   // a static without a sprite
    const std::vector<TileItem> items = spriteWindowItems(vocabulary, 436);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].picture, TileItem::Picture::Nothing);
    EXPECT_EQ(items[1].picture, TileItem::Picture::Sprite);
    // The enemy facing 2 with sprite 50 shows 52, and the one facing 0 with sprite 90 shows 96. In
    // both cases the glyph is the difficulty level given to defineObject.
    EXPECT_EQ(items[1].index, 52);
    EXPECT_EQ(items[1].glyph, 1);
    EXPECT_EQ(items[2].index, 96);
    EXPECT_EQ(items[2].glyph, 3);
    EXPECT_EQ(items[3].picture, TileItem::Picture::Symbol);
    // The static has no sprite, so it shows the symbol numbered 512 plus its object code.
    EXPECT_EQ(items[3].index, 512 + 30);
    EXPECT_EQ(glyphForCategory(2), 3);
    EXPECT_EQ(glyphForCategory(5), 0);
    ASSERT_NE(difficultyGlyph(4), nullptr);
    EXPECT_EQ((*difficultyGlyph(4))[4], 0x3F);
    // Equal first and second arguments give a frame on both sides, and a lower second argument
    // gives only the right side.
    EXPECT_EQ(tileFrameFor(5, 5, 5), TileFrame::Both);
    EXPECT_EQ(tileFrameFor(5, 4, 5), TileFrame::Right);
}

TEST(SymbolPicking, PickerPointsAndTheirReports) {
    // Points outside the picker grid give 1023. One step right gives symbol 1 and one step down
    // gives symbol 64, so a row holds 64 symbols. The flag exchanges the axes.
    EXPECT_EQ(symbolAtPickerPoint(445, 110, false), 1023);
    EXPECT_EQ(symbolAtPickerPoint(500, 500, false), 1023);
    EXPECT_EQ(symbolAtPickerPoint(7, 0, false), 1);
    EXPECT_EQ(symbolAtPickerPoint(0, 7, false), 64);
    EXPECT_EQ(symbolAtPickerPoint(0, 7, true), 1); // rows and columns exchanged
    EXPECT_EQ(symbolAtPickerPoint(7, 0, true), 64);
    // Symbols from 512 up are reported as objects (1023 is object 1023 - 512 = 511), and lower
    // ones as walls with their own number.
    const CellReport object = symbolPickReport(1023);
    EXPECT_EQ(object.first, 2);
    EXPECT_EQ(object.objectCode, 511);
    const CellReport wall = symbolPickReport(17);
    EXPECT_EQ(wall.first, 1);
    EXPECT_EQ(wall.wallCode, 17);
    EXPECT_EQ(enlargedSymbolPixel(100), 6);
    EXPECT_EQ(enlargedSymbolPixel(8), 1);
}

TEST(SymbolPicking, EditedSymbolIsWrittenBackByUseSymbol) {
    SymbolImage image;
    image.set(7, 0, 0x1111);
    SymbolEditor editor;
    // Selecting symbol 1 copies its pixels into the editor. Its pixel (0, 0) comes from image
    // column 7, so the symbol's area starts there.
    editor.select(image, 1);
    EXPECT_EQ(editor.pixel(0, 0), 0x1111);
    editor.paint(6, 6, 0xFFFF);
    editor.paint(7, 7, 0x2222); // outside: nothing
    // paint changes only the editor's copy, and the image stays unchanged until use writes it
    // back.
    EXPECT_EQ(image.at(13, 6), 0);
    editor.use(image);
    // Pixel (6, 6) of symbol 1 lands at image (13, 6). The painted 0xFFFF comes back as 0x7FFF, so
    // the top bit is not kept.
    EXPECT_EQ(image.at(13, 6), 0x7FFF);
    EXPECT_EQ(image.at(7, 0), 0x1111);
    EXPECT_EQ(image.at(14, 7), 0);
}
