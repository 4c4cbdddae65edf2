/*
 * Tests two navigation rules. The first turns typed level text into a zero-based map index, or -1
 * when no such map exists. The second decides which level buttons are enabled for a given current
 * map, highest index and loaded state.
 */
#include "document/map_navigation_rules.h"

#include <gtest/gtest.h>

TEST(GotoLevel, OnlyExistingLevelsAreSelected) {
    struct Case {
        const char* text;
        int highest;
        int expected;
    };
    // Levels are typed one-based, so "10" with highest 9 gives 9. Leading digits count ("3x" gives
    // 2) and a leading space is accepted. Zero, empty text, a number that overflows and an empty
    // set (highest -1) all give -1.
    for (Case c : {Case{"1", 9, 0}, Case{"10", 9, 9}, Case{"11", 9, -1}, Case{"0", 9, -1},
                   Case{"", 9, -1}, Case{"abc", 9, -1}, Case{"3x", 9, 2}, Case{"1", -1, -1},
                   Case{" 2", 9, 1}, Case{"99999999999999999999", 499, -1}})
        EXPECT_EQ(mapIndexForLevelText(c.text, c.highest), c.expected) << c.text;
}

TEST(LevelButtons, FollowTheCurrentMapAndTheSetsSize) {
    struct Case {
        int current, highest;
        bool loaded;
        LevelButtons expected;
    };
    // The expected values are in the order previous, next, gotoLevel, insert, remove,
    // importExport. Highest 499 means the set is full, so Insert is off.
    const Case cases[] = {
        // empty set: only Insert
        {0, -1, false, {false, false, false, true, false, false}},
        // one map: nothing to go to, nothing to delete
        {0, 0, true, {false, false, false, true, false, true}},
        // first, middle and last of three
        {0, 2, true, {false, true, true, true, true, true}},
        {1, 2, true, {true, true, true, true, true, true}},
        {2, 2, true, {true, false, true, true, true, true}},
        // full set: no Insert
        {499, 499, true, {true, false, true, false, true, true}},
    };
    for (const Case& c : cases) {
        LevelButtons b = levelButtons(c.current, c.highest, c.loaded);
        SCOPED_TRACE(testing::Message() << c.current << "/" << c.highest);
        EXPECT_EQ(b.previous, c.expected.previous);
        EXPECT_EQ(b.next, c.expected.next);
        EXPECT_EQ(b.gotoLevel, c.expected.gotoLevel);
        EXPECT_EQ(b.insert, c.expected.insert);
        EXPECT_EQ(b.remove, c.expected.remove);
        EXPECT_EQ(b.importExport, c.expected.importExport);
    }
}
