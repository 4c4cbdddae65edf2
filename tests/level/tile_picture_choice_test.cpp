/*
 * Checks how a tile code becomes a picture index, with -1 whenever no picture fits: wall and door
 * codes give wall texture indices bounded by the wall count, and object codes give sprites,
 * enemies turned by their facing.
 */
#include "level/tile_picture_choice.h"

#include <gtest/gtest.h>

TEST(TilePictureChoice, WallsAndDoorsPickTheirTextures) {
    TileVocabulary vocabulary;
    // Door codes have texture numbers only after applyDefaults, so this call must come before the
    // door cases below.
    vocabulary.applyDefaults(); // the twelve default doors: 90 is texture -7
    struct Case {
        uint16_t code;
        int wallCount;
        int expected;
    };
    // Wall code n gives 2 * (n - 1): 1 gives 0, 2 gives 2, 53 gives 104. Codes 0 and 54 are not
    // walls. With only 4 walls, door 90 gives -1, and a wall count of 0 leaves even code 1 without
    // a texture.
    for (Case c :
         {Case{1, 106, 0}, Case{2, 106, 2}, Case{53, 106, 104}, Case{54, 106, -1}, Case{0, 106, -1},
          Case{90, 106, 99}, Case{101, 106, 102}, Case{90, 4, -1}, Case{1, 0, -1}})
        EXPECT_EQ(wallTextureOfCode(c.code, vocabulary, c.wallCount), c.expected) << c.code;
}

TEST(TilePictureChoice, EnemiesTurnTowardsTheViewer) {
    TileVocabulary vocabulary;
    vocabulary.defineObject(108, 50, uint8_t(ObjectType::Enemy), 0, 1);
    vocabulary.defineObject(110, 50, uint8_t(ObjectType::Enemy), 2, 1);
    vocabulary.defineObject(111, 50, uint8_t(ObjectType::Enemy), 3, 1);
    vocabulary.defineObject(23, 2, uint8_t(ObjectType::Static), 0, 0);
    vocabulary.defineObject(19, 0, uint8_t(ObjectType::PlayerStart), 1, 0);
    // From the same sprite 50, facing 0 gives 56, facing 2 gives 52 and facing 3 gives 50. A
    // static keeps its own sprite 2, a player start has none, a limit of 2 leaves index 2 out of
    // range, and an undefined code gives -1.
    EXPECT_EQ(spriteOfObject(108, vocabulary, 436), 56);
    EXPECT_EQ(spriteOfObject(110, vocabulary, 436), 52);
    EXPECT_EQ(spriteOfObject(111, vocabulary, 436), 50);
    EXPECT_EQ(spriteOfObject(23, vocabulary, 436), 2);
    EXPECT_EQ(spriteOfObject(19, vocabulary, 436), -1);
    EXPECT_EQ(spriteOfObject(23, vocabulary, 2), -1);
    EXPECT_EQ(spriteOfObject(999, vocabulary, 436), -1);
}
