// The map control's gestures as steps of the document's history, and the level settings of the
// MapEdit page: each is one step that undo takes back exactly.
#include "document/document.h"
#include "document/map_page_commands.h"
#include "document/map_tool_edits.h"
#include "maps/map_files.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct Fixture {
    RecordingPrompter prompter;
    Document doc{prompter};
    MapToolEdits edits{doc};
    LevelMapTools tools{doc.vocabulary};

    Fixture() {
        // setHighestMapIndex(1) gives the set maps 0 and 1; the third-plane test writes into map
        // 1, so both must exist.
        doc.maps.setHighestMapIndex(1);
        doc.setLoaded(DataKind::Maps, true);
        // Runs after the maps exist and are marked loaded, the same order the load test uses after
        // reading the files, so the tools are aimed only at a set the document has taken in.
        doc.mapsReplaced();
        tools.setSink(&edits);
        aim(0);
    }
    // Points the edit sink and the tools at one map together; the load test calls it again after
    // loading so the tools work on the loaded planes and not the ones set up here.
    void aim(int map) {
        edits.setTarget(map, 0);
        tools.setPlanes(doc.maps.plane(map, 0), doc.maps.plane(map, 1));
    }
    // Copies the plane, so the result can be compared after later edits or undo have changed the
    // document.
    std::vector<uint16_t> plane(int map, int p) const {
        auto span = doc.maps.plane(map, p);
        return {span.begin(), span.end()};
    }
};

} // namespace

TEST(MapToolEdits, AFortyCellStrokeIsOneStepThatUndoesExactly) {
    Fixture f;
    // A nonzero cell on the stroke's row, written before setClean, so the clean state holds 77
    // there and undo must bring back 77, not a blank cell.
    f.doc.maps.plane(0, 0)[cellIndex(5, 5)] = 77;
    f.doc.mapHistory.setClean();
    const std::vector<uint16_t> before = f.plane(0, 0);
    // The stroke paints 3, which differs from both the blank cells and the 77, so every cell it
    // crosses counts as changed.
    f.tools.setPens({3, 0}, {});
    // The press on x = 0 and the 39 moves on x = 1..39 cover 40 distinct cells of row 5: 1 + 39 =
    // 40.
    f.tools.press(MouseButton::Left, MapCell{0, 5}, 1000);
    for (int x = 1; x < 40; ++x)
        f.tools.move({x, 5}, 1000);
    f.tools.release(MouseButton::Left);
    const std::vector<uint16_t> after = f.plane(0, 0);
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i)
        changed += after[i] != before[i];
    EXPECT_EQ(changed, 40);
    // The whole press-move-release gesture is one history step, not 40.
    ASSERT_EQ(f.doc.mapHistory.count(), 1u);
    EXPECT_EQ(f.doc.mapHistory.undoName(), "Pen");
    EXPECT_TRUE(f.doc.state.changed(DataKind::Maps));

    f.doc.mapHistory.undo();
    EXPECT_EQ(f.plane(0, 0), before);
    // Undo lands on the point marked clean, so the maps no longer count as changed.
    EXPECT_FALSE(f.doc.state.changed(DataKind::Maps));
    f.doc.mapHistory.redo();
    EXPECT_EQ(f.plane(0, 0), after);

    // The next stroke is a step of its own.
    f.tools.press(MouseButton::Left, MapCell{0, 9}, 1000);
    f.tools.release(MouseButton::Left);
    EXPECT_EQ(f.doc.mapHistory.count(), 2u);
}

TEST(MapToolEdits, HundredMixedEditsUndoneGiveBackTheLoadedMap) {
    REQUIRE_GAME_DATA();
    Fixture f;
    MapFileOptions options;
    ASSERT_TRUE(loadMapsHere(
        f.doc.maps, GameFilePath::fromPath(testdata::gameDataDir() / "GAMEMAPS.WL1"),
        GameFilePath::fromPath(testdata::gameDataDir() / "MAPHEAD.WL1"), options, f.prompter));
    f.doc.mapsReplaced();
    f.aim(0);
    const std::vector<uint16_t> walls = f.plane(0, 0), objects = f.plane(0, 1);
    // The fixed seed makes the 100 gestures the same on every run, so a failure can be repeated.
    std::mt19937 random(11);
    auto cell = [&] { return MapCell{int(random() % 64), int(random() % 64)}; };
    const PenMode modes[] = {PenMode::Pen, PenMode::Fill, PenMode::Rectangle, PenMode::PasteFloat};
    for (int edit = 0; edit < 100; ++edit) {
        // About one gesture in three works on the objects plane, the rest on the walls.
        f.tools.setEditPlane(random() % 3 == 0 ? EditPlane::Objects : EditPlane::Walls);
        f.tools.setSplit(SplitMode(random() % 3));
        f.tools.setPens({uint16_t(random() % 140), uint16_t(random() % 200)},
                        {uint16_t(random() % 2), 0});
        const PenMode mode = modes[random() % 4];
        if (mode == PenMode::PasteFloat) {
            // A floating block of 1 to 20 cells each way, filled with one wall value and one
            // object value.
            MapBlock block{int(random() % 20 + 1), int(random() % 20 + 1), {}, {}};
            block.walls.assign(size_t(block.width * block.height), uint16_t(random() % 100));
            block.objects.assign(block.walls.size(), uint16_t(random() % 100));
            ASSERT_TRUE(f.tools.enterPasteMode(block));
        } else {
            f.tools.setPenMode(mode);
        }
        const MouseButton button = random() % 2 ? MouseButton::Left : MouseButton::Right;
        f.tools.press(button, cell(), 1000);
        for (int move = 0; move < 3; ++move)
            f.tools.move(cell(), 1000);
        f.tools.release(button);
    }
    // The bound is below 100 because a gesture may leave no step, yet most must leave one.
    EXPECT_GE(f.doc.mapHistory.count(), 80u);
    EXPECT_NE(f.plane(0, 0), walls);
    // Undoing every step must give back both loaded planes and the unchanged state, whatever mix
    // of modes and planes came before.
    while (f.doc.mapHistory.canUndo())
        f.doc.mapHistory.undo();
    EXPECT_EQ(f.plane(0, 0), walls);
    EXPECT_EQ(f.plane(0, 1), objects);
    EXPECT_FALSE(f.doc.state.changed(DataKind::Maps));
}

TEST(MapPageCommands, LevelSettingsAreStepsThatKeepWhatTheyDoNotTouch) {
    Fixture f;
    auto plane0 = f.doc.maps.plane(0, 0);
    // Known values in both cells let each setting prove that it leaves the other bits and the
    // other byte as they were.
    plane0[kFeatureFlagsCell] = 0x8F40;
    plane0[kFloorCeilingCell] = 0x1234;

    // Setting kRain turns 0x8F40 into 0x8F50, so exactly one bit moves.
    EXPECT_TRUE(setFeatureFlagOf(f.doc, 0, kRain, true));
    EXPECT_EQ(plane0[kFeatureFlagsCell], 0x8F50);
    EXPECT_TRUE(setFeatureFlagOf(f.doc, 0, kStarSky, false) == false); // already clear
    // The true form writes the high byte (0x1234 becomes 0xAB34), the false form the low byte
    // (0xAB34 becomes 0xAB01).
    EXPECT_TRUE(setFloorCeilingByte(f.doc, 0, true, 0xAB));
    EXPECT_EQ(plane0[kFloorCeilingCell], 0xAB34);
    EXPECT_TRUE(setFloorCeilingByte(f.doc, 0, false, 0x01));
    EXPECT_EQ(plane0[kFloorCeilingCell], 0xAB01);

    // Typing a name merges into one step; it is cut at 16 characters.
    EXPECT_TRUE(renameMap(f.doc, 0, "Wolf"));
    EXPECT_TRUE(renameMap(f.doc, 0, "Wolf1 Map1 and more than sixteen"));
    EXPECT_EQ(f.doc.maps.header(0).nameText(), "Wolf1 Map1 and m");
    // Four steps: rain, high byte, low byte and the merged rename; the star-sky call that changed
    // nothing adds none.
    EXPECT_EQ(f.doc.mapHistory.count(), 4u);
    while (f.doc.mapHistory.canUndo())
        f.doc.mapHistory.undo();
    EXPECT_EQ(plane0[kFeatureFlagsCell], 0x8F40);
    EXPECT_EQ(plane0[kFloorCeilingCell], 0x1234);
    EXPECT_EQ(f.doc.maps.header(0).nameText(), "");
}

TEST(MapPageCommands, SwitchingTheThirdPlaneOffAsksAndUndoBringsItBack) {
    Fixture f;
    ASSERT_TRUE(setThirdPlane(f.doc, true));
    ASSERT_TRUE(f.doc.state.thirdPlaneEnabled);
    f.doc.maps.plane(1, 2)[100] = 0x0505;

    // A Cancel answer to the warning refuses the switch and keeps plane 2 as it was.
    f.prompter.script(PromptAnswer::Cancel);
    EXPECT_FALSE(setThirdPlane(f.doc, false));
    EXPECT_EQ(f.doc.maps.plane(1, 2)[100], 0x0505);
    EXPECT_EQ(f.prompter.prompts().back().text,
              "Do you want really do that? You will lose all your data in the 3rd plane!");

    // With no Cancel scripted this time, the switch goes ahead and the plane is emptied.
    EXPECT_TRUE(setThirdPlane(f.doc, false));
    EXPECT_TRUE(f.doc.maps.plane(1, 2).empty());
    EXPECT_FALSE(f.doc.state.thirdPlaneEnabled);
    // One undo brings back both the plane's content and the enabled flag.
    f.doc.mapHistory.undo();
    ASSERT_FALSE(f.doc.maps.plane(1, 2).empty());
    EXPECT_EQ(f.doc.maps.plane(1, 2)[100], 0x0505);
    EXPECT_TRUE(f.doc.state.thirdPlaneEnabled);
}
