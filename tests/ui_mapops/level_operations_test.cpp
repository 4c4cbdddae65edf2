// The MapEdit page's operations on a whole level through its buttons and pop-ups: Clear Map,
// Init Map, the two test maps, Autofloor, Add and Delete Levelmap. Each is one named step;
// undo gives back the map set exactly and redo makes it again; a save writes the result.
#include "level/map_navigation.h"
#include "level/map_operations.h"
#include "mapops_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Matches the action's text exactly. When no entry matches, a non-fatal failure is recorded and
// nullptr is returned.
QAction* menuEntry(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    ADD_FAILURE() << "no entry " << text.toStdString();
    return nullptr;
}

} // namespace

TEST(LevelOperations, EachPageOperationIsOneStepThatUndoesToTheSameSet) {
    REQUIRE_GAME_DATA();
    // step must equal the undo name the operation records. The snapshot passed to check is taken
    // after prepare, so setup edits are part of "before".
    struct Case {
        const char* step;
        // What comes before the step (picking pens, going to a level), then the step itself.
        std::function<void(MapOpsFixture&)> prepare;
        std::function<void(MapOpsFixture&)> run;
        std::function<void(MapOpsFixture&, const MapSetSnapshot& before)> check;
    };
    const Case cases[] = {
        // The shipped maps have no empty cell; with their areas taken away Autofloor has work.
        {"Autofloor",
         [](MapOpsFixture& f) {
             // Codes 106 to 143 on plane 0 of map 0 are set to 0 without going through the
             // history. mapsEdited tells the page about the change.
             for (uint16_t& code : f.doc().maps.plane(0, 0))
                 if (code >= 106 && code <= 143)
                     code = 0;
             f.doc().mapsEdited.notify();
         },
         [](MapOpsFixture& f) { f.page().commandAction(mapedit::Autofloor)->trigger(); },
         [](MapOpsFixture& f, const MapSetSnapshot& before) {
             // The expected result is the free function autofloor run on the same starting plane;
             // plane 1 must be left alone.
             std::vector<uint16_t> floored = before.maps[0].planes[0];
             autofloor(floored);
             EXPECT_EQ(f.plane(0, 0), floored);
             EXPECT_EQ(f.plane(0, 1), before.maps[0].planes[1]);
         }},
        {"Clear Map", [](MapOpsFixture&) {},
         [](MapOpsFixture& f) { menuEntry(f.page().clearMapMenu(), "Clear Map")->trigger(); },
         [](MapOpsFixture& f, const MapSetSnapshot&) {
             // Clear Map zeroes both planes and asks exactly one confirmation question with this
             // text.
             EXPECT_EQ(f.plane(0, 0), std::vector<uint16_t>(4096, 0));
             EXPECT_EQ(f.plane(0, 1), std::vector<uint16_t>(4096, 0));
             ASSERT_EQ(f.prompter.prompts().size(), 1u);
             EXPECT_EQ(f.prompter.prompts()[0].text, "Do you really want to clear this map?");
         }},
        {"Init Map",
         [](MapOpsFixture& f) {
             // With left wall 1 and left floor 108, Init Map must put 1 on the border ring and 108
             // everywhere inside, and empty plane 1.
             f.pick(2, 1);   // left wall 1 on the Walls page
             f.pick(4, 108); // left floor 108 on the Floors page
         },
         [](MapOpsFixture& f) { menuEntry(f.page().clearMapMenu(), "Init Map")->trigger(); },
         [](MapOpsFixture& f, const MapSetSnapshot&) {
             const std::vector<uint16_t> walls = f.plane(0, 0);
             for (int y = 0; y < 64; ++y)
                 for (int x = 0; x < 64; ++x) {
                     const bool ring = x == 0 || y == 0 || x == 63 || y == 63;
                     ASSERT_EQ(walls[cellIndex(x, y)], ring ? 1 : 108) << x << "," << y;
                 }
             EXPECT_EQ(f.plane(0, 1), std::vector<uint16_t>(4096, 0));
         }},
        {"Make Wall TestMap", [](MapOpsFixture&) {},
         [](MapOpsFixture& f) {
             menuEntry(f.page().navigation()->importExportMenu(), "Make Wall TestMap")->trigger();
         },
         [](MapOpsFixture& f, const MapSetSnapshot&) {
             // The wall test map writes 700 % 512 = 188 into cell 700 and leaves plane 1 empty.
             EXPECT_EQ(f.plane(0, 0)[700], 700 % 512);
             EXPECT_EQ(f.plane(0, 1), std::vector<uint16_t>(4096, 0));
         }},
        {"Make Object TestMap", [](MapOpsFixture&) {},
         [](MapOpsFixture& f) {
             menuEntry(f.page().navigation()->importExportMenu(), "Make Object TestMap")->trigger();
         },
         [](MapOpsFixture& f, const MapSetSnapshot&) {
             // The object test map puts 511 in the last cell of plane 1 and leaves plane 0 empty.
             EXPECT_EQ(f.plane(0, 1)[4095], 511);
             EXPECT_EQ(f.plane(0, 0), std::vector<uint16_t>(4096, 0));
         }},
        {"Insert map", [](MapOpsFixture& f) { f.dialog->navigator().gotoLevel("4"); },
         [](MapOpsFixture& f) { f.page().navigation()->insertButton()->click(); },
         [](MapOpsFixture& f, const MapSetSnapshot& before) {
             // After the insert, the new empty-named map is at index 4 of 11, and the maps that
             // were at 4 to 9 have each moved up one index unchanged.
             EXPECT_EQ(f.doc().currentMap(), 4);
             EXPECT_EQ(f.page().navigation()->mapNumber(), "Map 5/11");
             EXPECT_EQ(f.page().navigation()->mapName(), "");
             for (int old = 4; old <= 9; ++old)
                 EXPECT_EQ(f.doc().maps.content(old + 1), before.maps[size_t(old)]) << old;
         }},
        {"Delete map", [](MapOpsFixture& f) { f.dialog->navigator().gotoLevel("10"); },
         [](MapOpsFixture& f) { f.page().navigation()->deleteButton()->click(); },
         [](MapOpsFixture& f, const MapSetSnapshot&) {
             // Deleting from level "10" leaves nine maps, with the current map at the new last
             // index 8.
             EXPECT_EQ(f.doc().maps.highestMapIndex(), 8);
             EXPECT_EQ(f.doc().currentMap(), 8);
             EXPECT_EQ(f.page().navigation()->mapNumber(), "Map 9/9");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Each case gets a fresh fixture. The run must add exactly one history step, undo must
        // restore the snapshot and clear the changed flag, and redo must give the same result
        // again.
        MapOpsFixture f;
        c.prepare(f);
        const MapSetSnapshot before = f.snapshot();
        c.run(f);
        ASSERT_EQ(f.history().count(), 1u);
        EXPECT_EQ(f.history().undoName(), c.step);
        c.check(f, before);
        const MapSetSnapshot after = f.snapshot();

        f.page().undoAction()->trigger();
        EXPECT_EQ(f.snapshot(), before);
        EXPECT_FALSE(f.dialog->state().changed(DataKind::Maps));
        f.page().redoAction()->trigger();
        EXPECT_EQ(f.snapshot(), after);

        // What the save writes is what the page shows.
        const MapSet saved = f.savedMaps();
        // The saved set must have highest+1 maps, and each map's two planes must equal what the
        // page held after redo.
        ASSERT_EQ(saved.mapCount(), after.highest + 1);
        for (int m = 0; m <= after.highest; ++m)
            for (int p = 0; p < 2; ++p)
                ASSERT_EQ(MapOpsFixture::planeOf(saved, m, p),
                          after.maps[size_t(m)].planes[size_t(p)])
                    << m << " " << p;
    }
}

TEST(LevelOperations, CancelledQuestionsAndThePlaneTheyWorkOn) {
    REQUIRE_GAME_DATA();
    MapOpsFixture f;
    const MapSetSnapshot shipped = f.snapshot();
    for (const char* entry : {"Clear Map", "Init Map"}) {
        // Each question is answered with Cancel, so neither operation changes the maps or adds
        // history; both questions are still recorded.
        f.prompter.script(PromptAnswer::Cancel);
        menuEntry(f.page().clearMapMenu(), entry)->trigger();
        EXPECT_EQ(f.snapshot(), shipped) << entry;
    }
    EXPECT_EQ(f.history().count(), 0u);
    EXPECT_EQ(f.prompter.prompts().size(), 2u);

    // While the third plane is edited, Init Map and Autofloor write plane 2, not plane 0.
    f.page().editingPanel()->thirdPlaneBox()->click();
    ASSERT_TRUE(f.doc().maps.thirdPlaneEnabled());
    f.page().commandAction(mapedit::Edit3rdPlane)->trigger();
    ASSERT_TRUE(f.page().thirdPlaneEditing());
    f.doc().leftPen = {1, 0, 108};
    menuEntry(f.page().clearMapMenu(), "Init Map")->trigger();
    EXPECT_EQ(f.plane(0, 0), shipped.maps[0].planes[0]);
    // The pen's 108 fills the inside and its 1 the border of plane 2; (0,5) is on the ring.
    EXPECT_EQ(f.plane(0, 2)[cellIndex(5, 5)], 108);
    EXPECT_EQ(f.plane(0, 2)[cellIndex(0, 5)], 1);
    menuEntry(f.page().clearMapMenu(), "Clear Map")->trigger();
    f.page().commandAction(mapedit::Autofloor)->trigger();
    EXPECT_EQ(f.history().undoName(), "Autofloor");
    EXPECT_EQ(f.plane(0, 2)[cellIndex(5, 5)], 108); // one empty plane, one area
    EXPECT_EQ(f.plane(0, 0), shipped.maps[0].planes[0]);
    // The three undos take back Autofloor, Clear Map and Init Map, leaving plane 2 empty and plane
    // 1 as shipped.
    f.history().undo();
    f.history().undo();
    f.history().undo();
    EXPECT_EQ(f.plane(0, 2), std::vector<uint16_t>(4096, 0));
    EXPECT_EQ(f.plane(0, 1), shipped.maps[0].planes[1]);
}
