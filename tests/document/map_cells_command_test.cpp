// Cell edits as history steps: only touched cells are kept, a stroke merges into one step whose
// undo gives back the values from before the stroke, and the clean point follows.
#include "document/document.h"
#include "document/map_cells_command.h"

#include <gtest/gtest.h>

namespace {

// A merge id shared by all pieces of one stroke; -1 marks a piece that does not merge.
constexpr int kStrokeId = 7;

// Two maps (highest index 1), marked loaded and then unchanged, so each test starts from a clean,
// unmodified set.
struct Fixture {
    RecordingPrompter prompter;
    Document doc{prompter};
    Fixture() {
        doc.maps.setHighestMapIndex(1);
        doc.setLoaded(DataKind::Maps, true);
        doc.mapsReplaced();
        doc.setChanged(DataKind::Maps, false);
    }
    uint16_t at(int map, int plane, int x, int y) const {
        // The planes are 64 cells wide and stored by rows: cell (2,1) is at 1*64+2 = 66.
        return doc.maps.plane(map, plane)[size_t(y * 64 + x)];
    }
};

} // namespace

TEST(MapCellsCommand, StrokeMergesIntoOneStepThatUndoesToTheCodesBeforeIt) {
    Fixture f;
    f.doc.maps.plane(0, 0)[0] = 5;
    // The clean point is set after the direct write of 5, so undoing the stroke must come back to
    // clean.
    f.doc.mapHistory.setClean();
    // Three pieces of one stroke; the first cell is painted twice.
    for (uint16_t code : {1, 2, 3}) {
        auto piece = std::make_unique<MapCellsCommand>(f.doc, 0, 0, "Pen", kStrokeId);
        // Each of the three pieces paints cell (0,0), with 1, 2 and then 3; the undo must restore
        // 5, the value from before the first piece.
        piece->setNow(0, 0, code);
        piece->setNow(code, 1, code);
        f.doc.pushMapEdit(std::move(piece), true);
    }
    ASSERT_EQ(f.doc.mapHistory.count(), 1u);
    EXPECT_EQ(f.doc.mapHistory.undoName(), "Pen");
    EXPECT_TRUE(f.doc.state.changed(DataKind::Maps));

    f.doc.mapHistory.undo();
    EXPECT_EQ(f.at(0, 0, 0, 0), 5);
    for (int x = 1; x <= 3; ++x)
        EXPECT_EQ(f.at(0, 0, x, 1), 0);
    EXPECT_FALSE(f.doc.state.changed(DataKind::Maps));

    f.doc.mapHistory.redo();
    // Redo gives the last piece's code, 3, for the cell painted three times.
    EXPECT_EQ(f.at(0, 0, 0, 0), 3);
    EXPECT_EQ(f.at(0, 0, 2, 1), 2);
    EXPECT_TRUE(f.doc.state.changed(DataKind::Maps));
}

TEST(MapCellsCommand, PiecesOfAnotherMapPlaneOrGestureStaySeparateSteps) {
    struct Case {
        const char* what;
        int map, plane, mergeId;
        bool closeFirst;
        size_t steps;
    };
    const Case cases[] = {
        {"same stroke", 0, 0, kStrokeId, false, 1},  {"other map", 1, 0, kStrokeId, false, 2},
        {"other plane", 0, 1, kStrokeId, false, 2},  {"not mergeable", 0, 0, -1, false, 2},
        {"gesture ended", 0, 0, kStrokeId, true, 2},
    };
    for (const Case& c : cases) {
        Fixture f;
        auto first = std::make_unique<MapCellsCommand>(f.doc, 0, 0, "Pen", kStrokeId);
        first->set(1, 1, 9);
        f.doc.pushMapEdit(std::move(first));
        if (c.closeFirst)
            f.doc.mapHistory.closeMerge();
        auto second = std::make_unique<MapCellsCommand>(f.doc, c.map, c.plane, "Pen", c.mergeId);
        second->set(2, 2, 9);
        f.doc.pushMapEdit(std::move(second));
        EXPECT_EQ(f.doc.mapHistory.count(), c.steps) << c.what;
        EXPECT_EQ(f.at(c.map, c.plane, 2, 2), 9) << c.what;
        // setIndex(0) undoes every step, whether the edits merged into one step or stayed two.
        f.doc.mapHistory.setIndex(0);
        EXPECT_EQ(f.at(0, 0, 1, 1), 0) << c.what;
        EXPECT_EQ(f.at(c.map, c.plane, 2, 2), 0) << c.what;
    }
}

// Writing 4 over an existing 4 at (1,1), which is index 65, records nothing. Coordinates -1 and 64
// fall outside 0..63 and are ignored. The empty command therefore adds no step and does not mark
// the maps changed.
TEST(MapCellsCommand, WritesOfTheSameCodeAndCellsOutsideTheMapAreNoStep) {
    Fixture f;
    f.doc.maps.plane(0, 0)[64 + 1] = 4;
    auto command = std::make_unique<MapCellsCommand>(f.doc, 0, 0, "Fill");
    command->set(1, 1, 4);
    command->set(-1, 0, 3);
    command->set(64, 0, 3);
    command->set(0, 64, 3);
    EXPECT_TRUE(command->empty());
    f.doc.pushMapEdit(std::move(command));
    EXPECT_EQ(f.doc.mapHistory.count(), 0u);
    EXPECT_FALSE(f.doc.state.changed(DataKind::Maps));
}
