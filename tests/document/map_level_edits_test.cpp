// The MapEdit page's operations on a level and on the map set as steps of the map history:
// each undoes to exactly the set it found (planes, headers, names, current map, highest index)
// and redoes to what it made; the questions of Clear and Init Map; Cut then Paste in place.
#include "document/document.h"
#include "document/map_level_edits.h"
#include "document/map_navigation_rules.h"
#include "document/map_set_commands.h"
#include "document/map_tool_edits.h"
#include "level/map_clip.h"
#include "level/map_operations.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// The defaulted == compares all map contents together with the current map, the highest index and
// the third-plane flag.
struct Snapshot {
    std::vector<MapContent> maps;
    int current;
    int highest;
    bool thirdPlane;
    bool operator==(const Snapshot&) const = default;
};

// Collects the content of maps 0 through the highest index, so a change in the count shows up as a
// different vector size.
Snapshot snapshot(const Document& doc) {
    Snapshot s{{}, doc.currentMap(), doc.maps.highestMapIndex(), doc.maps.thirdPlaneEnabled()};
    for (int i = 0; i <= doc.maps.highestMapIndex(); ++i)
        s.maps.push_back(doc.maps.content(i));
    return s;
}

// `count` maps named "map i" with noise in every plane (walls 0..149, so that some cells are
// empty and some are areas), loaded and saved, map `current` selected.
void fillMaps(Document& doc, int count, int current, bool thirdPlane = false) {
    doc.maps.setThirdPlaneEnabled(thirdPlane);
    doc.maps.setHighestMapIndex(count - 1);
    // A fixed seed gives the same noise on every run.
    std::mt19937 random(7);
    // About one cell in three is 0; the others take a second random draw reduced to 0..149.
    for (int m = 0; m < count; ++m) {
        doc.maps.header(m).setName("map " + std::to_string(m));
        for (int p = 0; p < (thirdPlane ? 3 : 2); ++p)
            for (uint16_t& code : doc.maps.plane(m, p))
                code = random() % 3 == 0 ? 0 : uint16_t(random() % 150);
    }
    doc.setLoaded(DataKind::Maps, true);
    doc.mapsReplaced();
    // Cleared after mapsReplaced, so the test begins with unchanged maps.
    doc.setChanged(DataKind::Maps, false);
    doc.selectMap(current);
}

// Copies the plane into a vector so it can be compared whole.
std::vector<uint16_t> plane(const Document& doc, int map, int p) {
    auto span = doc.maps.plane(map, p);
    return {span.begin(), span.end()};
}

} // namespace

// Each operation runs on map 2, plane 0, of five maps. It must add exactly one step named after
// it, mark the maps changed and really change the set. Undo must restore the snapshot and clear
// changed, and redo must give the after state.
TEST(MapLevelEdits, EachOperationIsOneNamedStepThatUndoesExactly) {
    struct Case {
        const char* name;
        std::function<bool(Document&)> edit;
    };
    // The target is given as {map, plane}.
    const LevelTarget current{2, 0};
    const Case cases[] = {
        {"Autofloor", [&](Document& d) { return autofloorLevel(d, current); }},
        {"Clear Map", [&](Document& d) { return clearLevel(d, current); }},
        {"Init Map", [&](Document& d) { return initLevel(d, current); }},
        {"Make Wall TestMap", [&](Document& d) { return makeWallTestLevel(d, current); }},
        {"Make Object TestMap", [&](Document& d) { return makeObjectTestLevel(d, current); }},
        {"Cut",
         [&](Document& d) {
             // The rect is given as x, y, width and height: 20 by 10 cells starting at (3,4).
             return emptyCells(d, current, {3, 4, 20, 10}, "Cut");
         }},
        {"Insert map", [](Document& d) { return insertMap(d); }},
        {"Delete map", [](Document& d) { return deleteMap(d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrompter prompter; // OK to every question
        Document doc(prompter);
        fillMaps(doc, 5, 2);
        // Init reads the left pen: the later test finds 1 at the corner and 108 inside.
        doc.leftPen = {1, 0, 108};
        const Snapshot before = snapshot(doc);
        ASSERT_TRUE(c.edit(doc));
        ASSERT_EQ(doc.mapHistory.count(), 1u);
        EXPECT_EQ(doc.mapHistory.undoName(), c.name);
        EXPECT_TRUE(doc.state.changed(DataKind::Maps));
        const Snapshot after = snapshot(doc);
        // Proves each operation changed something, so the undo check is not trivial.
        EXPECT_NE(after, before);

        doc.mapHistory.undo();
        EXPECT_EQ(snapshot(doc), before);
        EXPECT_FALSE(doc.state.changed(DataKind::Maps));
        doc.mapHistory.redo();
        EXPECT_EQ(snapshot(doc), after);
    }
}

TEST(MapLevelEdits, TheOperationsWriteWhatTheLevelFunctionsGive) {
    RecordingPrompter prompter;
    Document doc(prompter);
    fillMaps(doc, 3, 1);
    doc.leftPen = {1, 0, 108};
    const std::vector<uint16_t> walls = plane(doc, 1, 0), objects = plane(doc, 1, 1);
    const MapContent neighbour = doc.maps.content(0);

    // The expected result comes from running autofloor on a copy of plane 0; the objects plane
    // must stay as it was.
    std::vector<uint16_t> floored = walls;
    autofloor(floored);
    ASSERT_TRUE(autofloorLevel(doc, {1, 0}));
    EXPECT_EQ(plane(doc, 1, 0), floored);
    EXPECT_EQ(plane(doc, 1, 1), objects);
    // A second Autofloor finds nothing empty: no step.
    EXPECT_FALSE(autofloorLevel(doc, {1, 0}));
    // The refused second Autofloor added no step.
    EXPECT_EQ(doc.mapHistory.count(), 1u);

    // Init writes pen code 1 at corner (0,0), 108 at inner cell (1,1), and zeros over the whole
    // objects plane.
    ASSERT_TRUE(initLevel(doc, {1, 0}));
    EXPECT_EQ(plane(doc, 1, 0)[cellIndex(0, 0)], 1);
    EXPECT_EQ(plane(doc, 1, 0)[cellIndex(1, 1)], 108);
    EXPECT_EQ(plane(doc, 1, 1), std::vector<uint16_t>(kLevelCells, 0));
    // The other maps are not touched.
    EXPECT_EQ(doc.maps.content(0), neighbour);
}

TEST(MapLevelEdits, InitMapWhileTheThirdPlaneIsEditedWritesPlaneTwo) {
    RecordingPrompter prompter;
    Document doc(prompter);
    fillMaps(doc, 2, 0, /*thirdPlane*/ true);
    doc.leftPen = {1, 0, 108};
    const std::vector<uint16_t> plane0 = plane(doc, 0, 0);
    // Target {0,2} writes plane 2 instead of plane 0; plane 1 is still cleared and plane 0 is
    // kept.
    ASSERT_TRUE(initLevel(doc, {0, 2}));
    EXPECT_EQ(plane(doc, 0, 0), plane0);
    // (63,30) lies on the right edge, so it gets the border code 1.
    EXPECT_EQ(plane(doc, 0, 2)[cellIndex(63, 30)], 1);
    EXPECT_EQ(plane(doc, 0, 2)[cellIndex(30, 30)], 108);
    EXPECT_EQ(plane(doc, 0, 1), std::vector<uint16_t>(kLevelCells, 0));
    doc.mapHistory.undo();
    EXPECT_NE(plane(doc, 0, 2)[cellIndex(30, 30)], 108);
}

// The prompter answers Cancel. The question is asked once with the given title and OK/Cancel
// buttons, and after it nothing changes and no step is added.
TEST(MapLevelEdits, ClearAndInitAskFirstAndCancelChangesNothing) {
    struct Case {
        const char* question;
        std::function<bool(Document&)> edit;
    } const cases[] = {
        {"Do you really want to clear this map?",
         [](Document& d) {
             return clearLevel(d, {0, 0});
         }},
        {"Do you really want to initialize your map? This erases your map!",
         [](Document& d) {
             return initLevel(d, {0, 0});
         }},
    };
    for (const Case& c : cases) {
        RecordingPrompter prompter;
        prompter.script(PromptAnswer::Cancel);
        Document doc(prompter);
        fillMaps(doc, 1, 0);
        const Snapshot before = snapshot(doc);
        EXPECT_FALSE(c.edit(doc));
        ASSERT_EQ(prompter.prompts().size(), 1u);
        EXPECT_EQ(prompter.prompts()[0].title, "Tessarand");
        EXPECT_EQ(prompter.prompts()[0].text, c.question);
        EXPECT_EQ(prompter.prompts()[0].buttons, PromptButtons::OkCancel);
        EXPECT_EQ(snapshot(doc), before);
        EXPECT_EQ(doc.mapHistory.count(), 0u);
        EXPECT_FALSE(doc.state.changed(DataKind::Maps));
    }
}

// The new map goes after the current one. Current 3 gives new map 4, old maps 4..9 move to 5..10,
// and the highest index goes from 9 to 10.
TEST(MapLevelEdits, AddingWhileLevelThreeOfTenIsCurrentMakesLevelFour) {
    RecordingPrompter prompter;
    Document doc(prompter);
    fillMaps(doc, 10, 3);
    const Snapshot before = snapshot(doc);
    ASSERT_TRUE(insertMap(doc));
    EXPECT_EQ(doc.currentMap(), 4);
    EXPECT_EQ(doc.maps.highestMapIndex(), 10);
    EXPECT_EQ(doc.maps.header(4).nameText(), "");
    EXPECT_EQ(plane(doc, 4, 0), std::vector<uint16_t>(kLevelCells, 0));
    for (int old = 4; old <= 9; ++old)
        EXPECT_EQ(doc.maps.content(old + 1), before.maps[size_t(old)]) << old;
    for (int kept = 0; kept <= 3; ++kept)
        EXPECT_EQ(doc.maps.content(kept), before.maps[size_t(kept)]) << kept;
    doc.mapHistory.undo();
    EXPECT_EQ(snapshot(doc), before);
}

// Deleting map 1 of 0..1 leaves map 0 current. With one map left, Delete is disabled and refused
// with a message, and the undo brings Delete back.
TEST(MapLevelEdits, DeletingTheLastOfTwoLevelsLeavesOneAndNoDeleteButton) {
    RecordingPrompter prompter;
    Document doc(prompter);
    fillMaps(doc, 2, 1);
    const Snapshot before = snapshot(doc);
    ASSERT_TRUE(deleteMap(doc));
    EXPECT_EQ(doc.maps.highestMapIndex(), 0);
    EXPECT_EQ(doc.currentMap(), 0);
    EXPECT_EQ(doc.maps.content(0), before.maps[0]);
    EXPECT_FALSE(levelButtons(doc.currentMap(), doc.maps.highestMapIndex(), true).remove);
    EXPECT_FALSE(deleteMap(doc));
    EXPECT_EQ(prompter.prompts().back().text, "You can't use a mapeditor without maps ;)");
    doc.mapHistory.undo();
    EXPECT_EQ(snapshot(doc), before);
    EXPECT_TRUE(levelButtons(doc.currentMap(), doc.maps.highestMapIndex(), true).remove);
}

TEST(MapLevelEdits, CutThenPasteAtTheSamePlaceRestoresTheCells) {
    RecordingPrompter prompter;
    Document doc(prompter);
    fillMaps(doc, 1, 0);
    MapToolEdits edits(doc);
    // The tools edit planes 0 and 1 of map 0 and send their edits through MapToolEdits into the
    // map history.
    LevelMapTools tools(doc.vocabulary);
    tools.setSink(&edits);
    edits.setTarget(0, 0);
    tools.setPlanes(doc.maps.plane(0, 0), doc.maps.plane(0, 1));
    const Snapshot original = snapshot(doc);

    const CellRect cells{20, 30, 7, 4};
    // The clip is encoded before the cut, so it holds the original cells.
    const Bytes clip = encodeMapClip(copyMapBlock(tools.planes(), cells));
    ASSERT_TRUE(emptyCells(doc, {0, 0}, cells, "Cut"));
    const Snapshot cut = snapshot(doc);
    // Only the column at x = 20 is checked for the emptied cells.
    for (int y = 30; y < 34; ++y)
        EXPECT_EQ(plane(doc, 0, 0)[cellIndex(20, y)], 0);

    std::optional<MapBlock> block = decodeMapClip(clip);
    ASSERT_TRUE(block);
    ASSERT_TRUE(tools.enterPasteMode(std::move(*block)));
    // Pressing at the rect's top-left cell (20,30) drops the block where it was cut.
    tools.press(MouseButton::Left, MapCell{20, 30}, 5000);
    tools.release(MouseButton::Left);
    EXPECT_EQ(snapshot(doc), original);
    EXPECT_EQ(doc.mapHistory.undoName(), "Paste");

    doc.mapHistory.undo();
    EXPECT_EQ(snapshot(doc), cut);
    doc.mapHistory.undo();
    EXPECT_EQ(snapshot(doc), original);
    doc.mapHistory.redo();
    doc.mapHistory.redo();
    EXPECT_EQ(snapshot(doc), original);
    // Cut and Paste are two separate steps, so redoing both leaves the index at 2.
    EXPECT_EQ(doc.mapHistory.index(), 2u);
}
