/*
 * Tests insert, delete and import of whole maps as undoable steps. Each undo must restore every
 * map along with the third-plane flag, the current map and the changed and loaded flags, and redo
 * must restore the result. Refused edits leave no step and show one message. The changed flag
 * follows the save point as steps are undone across it.
 */
#include "document/map_set_commands.h"
#include "maps/map_exchange.h"
#include "support/test_data.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// Everything an undo must give back: every slot's content, the size, the third plane, the
// current map and the changed flag.
struct Snapshot {
    std::vector<MapContent> maps;
    bool thirdPlane;
    int current;
    bool changed;
    // Loaded is included so that undoing an insert into an empty set can be seen to unload the
    // maps.
    bool loaded;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Document& doc) {
    Snapshot s{{},
               doc.maps.thirdPlaneEnabled(),
               doc.currentMap(),
               doc.state.changed(DataKind::Maps),
               doc.state.loaded(DataKind::Maps)};
    for (int i = 0; i <= doc.maps.highestMapIndex(); ++i)
        s.maps.push_back(doc.maps.content(i));
    return s;
}

// Three named maps with a mark in plane 0, loaded and unchanged, the second one current.
void fillThreeMaps(Document& doc) {
    // Map i gets code 100+i at cell i of plane 0, so every map differs and any shift of maps shows
    // up.
    doc.maps.setHighestMapIndex(2);
    for (int i = 0; i < 3; ++i) {
        doc.maps.header(i).setName("map " + std::to_string(i));
        doc.maps.plane(i, 0)[size_t(i)] = uint16_t(100 + i);
    }
    doc.setLoaded(DataKind::Maps, true);
    doc.mapsReplaced();
    doc.setChanged(DataKind::Maps, false);
    doc.selectMap(1);
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    // Binary mode writes the bytes unchanged.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace

TEST(MapSetCommands, EveryStructuralEditUndoesToTheExactSetAndRedoes) {
    testdata::TempDir dir;
    // A three-plane exchange file: importing it switches the third plane on for the whole set.
    MapSet source;
    // A one-map source with the third plane on, carrying marks in planes 0 and 2.
    source.setThirdPlaneEnabled(true);
    source.setHighestMapIndex(0);
    source.header(0).setName("imported");
    source.plane(0, 0)[7] = 42;
    source.plane(0, 2)[9] = 5;
    writeFile(dir / "three.map", encodeMapExchange(source, 0));

    struct Case {
        const char* name;
        std::function<bool(Document&)> edit;
        int expectedCount;
    };
    const Case cases[] = {
        {"Insert map", [](Document& d) { return insertMap(d); }, 4},
        {"Delete map", [](Document& d) { return deleteMap(d); }, 2},
        {"Import map", [&](Document& d) { return importMapFile(d, dir / "three.map"); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrompter prompter;
        prompter.script(PromptAnswer::Yes); // enable the third plane
        Document doc(prompter);
        fillThreeMaps(doc);
        const Snapshot before = snapshot(doc);
        ASSERT_TRUE(c.edit(doc));
        EXPECT_EQ(doc.maps.mapCount(), c.expectedCount);
        EXPECT_TRUE(doc.state.changed(DataKind::Maps));
        EXPECT_EQ(doc.mapHistory.undoName(), c.name);
        const Snapshot after = snapshot(doc);

        doc.mapHistory.undo();
        EXPECT_EQ(snapshot(doc), before);
        doc.mapHistory.redo();
        EXPECT_EQ(snapshot(doc), after);
    }
}

TEST(MapSetCommands, InsertIntoAnEmptySetAndItsUndo) {
    RecordingPrompter prompter;
    Document doc(prompter);
    // Inserting into an empty set also marks it loaded; the undo returns to highest -1, not loaded
    // and unchanged.
    ASSERT_TRUE(insertMap(doc));
    EXPECT_TRUE(doc.state.loaded(DataKind::Maps));
    EXPECT_EQ(doc.maps.highestMapIndex(), 0);
    doc.mapHistory.undo();
    EXPECT_EQ(doc.maps.highestMapIndex(), -1);
    EXPECT_FALSE(doc.state.loaded(DataKind::Maps));
    EXPECT_FALSE(doc.state.changed(DataKind::Maps));
}

TEST(MapSetCommands, RefusedEditsLeaveNoStep) {
    testdata::TempDir dir;
    // 100 zero bytes form a file the import refuses; the message comes from the reader, so only
    // the number of prompts is checked.
    writeFile(dir / "short.map", Bytes(100, 0));
    struct Case {
        const char* name;
        int highest;
        std::function<bool(Document&)> edit;
        const char* message; // nullptr: the reader's own message
    };
    const Case cases[] = {
        {"full set", kMaxMaps - 1, [](Document& d) { return insertMap(d); },
         "      WADD IS ???\n  Iwwer fünfhunnert Levels ??\n\nDU BISCHD KRANK !!!"},
        {"only map", 0, [](Document& d) { return deleteMap(d); },
         "You can't use a mapeditor without maps ;)"},
        {"short file", 0, [&](Document& d) { return importMapFile(d, dir / "short.map"); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrompter prompter;
        Document doc(prompter);
        // The set is sized and marked loaded directly, without names or marks.
        doc.maps.setHighestMapIndex(c.highest);
        doc.setLoaded(DataKind::Maps, true);
        const Snapshot before = snapshot(doc);
        EXPECT_FALSE(c.edit(doc));
        EXPECT_EQ(doc.mapHistory.count(), 0u);
        EXPECT_EQ(snapshot(doc), before);
        ASSERT_EQ(prompter.prompts().size(), 1u);
        if (c.message) {
            EXPECT_EQ(prompter.prompts()[0].text, c.message);
        }
    }
}

TEST(MapSetCommands, UndoAfterSaveMarksTheMapsChangedAndBackToTheSaveClearsIt) {
    RecordingPrompter prompter;
    Document doc(prompter);
    fillThreeMaps(doc);
    insertMap(doc);
    // Marks this point as the saved state.
    doc.setChanged(DataKind::Maps, false); // saved here
    insertMap(doc);
    EXPECT_TRUE(doc.state.changed(DataKind::Maps));
    doc.mapHistory.undo();
    EXPECT_FALSE(doc.state.changed(DataKind::Maps));
    // Going back past the save point makes the maps differ from what was saved, so they count as
    // changed again.
    doc.mapHistory.undo();
    EXPECT_TRUE(doc.state.changed(DataKind::Maps));
}
