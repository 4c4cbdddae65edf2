// What a floor/ceiling button of the 3DEdit page comes to with the data at hand.
#include "view3d/view_options.h"

#include <gtest/gtest.h>

// Each row gives the button wanted, the current mode, whether maps are loaded and whether a third
// plane exists, then the expected mode and whether exactly one prompt is recorded. For example,
// PlaneTextures wanted from SingleTextures with maps but no third plane keeps SingleTextures and
// prompts once, while the same wish without maps falls to None without a prompt.
TEST(ViewOptions, FloorCeilingModesFallBackWithoutTheirData) {
    using M = FloorCeilingMode;
    struct Case {
        M wanted, current;
        bool maps, thirdPlane;
        M result;
        bool message;
    } const cases[] = {
        {M::Colours, M::None, false, true, M::None, false},
        {M::PlaneTextures, M::Colours, false, false, M::None, false},
        {M::PlaneTextures, M::SingleTextures, true, false, M::SingleTextures, true},
        {M::PlaneTextures, M::None, true, true, M::PlaneTextures, false},
        {M::SingleTextures, M::PlaneTextures, true, false, M::SingleTextures, false},
        {M::None, M::Colours, true, true, M::None, false},
    };
    for (const Case& c : cases) {
        // A fresh prompter for each row, so the prompt count checked below belongs to that row
        // alone.
        RecordingPrompter prompter;
        EXPECT_EQ(chooseFloorCeilingMode(c.wanted, c.current, c.maps, c.thirdPlane, prompter),
                  c.result)
            << int(c.wanted) << " from " << int(c.current);
        // ASSERT rather than EXPECT, so prompts()[0] is never read when the row expects no prompt
        // and none was recorded.
        ASSERT_EQ(prompter.prompts().size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(prompter.prompts()[0].title, "3rd plane is missing!");
        }
    }
}

// In these rows editTextures follows PlaneTextures alone, whatever the walls flag.
// selectFloorCeiling is off for None, on for Colours even without walls, and on for the two
// texture modes only with walls.
TEST(ViewOptions, TextureButtonsWorkOnlyWithWalls) {
    using M = FloorCeilingMode;
    struct Case {
        M mode;
        bool walls;
        bool editTextures, selectFloorCeiling;
    } const cases[] = {
        {M::None, true, false, false},
        {M::Colours, false, false, true},
        {M::SingleTextures, false, false, false},
        {M::SingleTextures, true, false, true},
        {M::PlaneTextures, false, true, false},
        {M::PlaneTextures, true, true, true},
    };
    for (const Case& c : cases) {
        const FloorCeilingButtons buttons = floorCeilingButtons(c.mode, c.walls);
        EXPECT_EQ(buttons.editTextures, c.editTextures) << int(c.mode) << c.walls;
        EXPECT_EQ(buttons.selectFloorCeiling, c.selectFloorCeiling) << int(c.mode) << c.walls;
    }
}
