// The map clipboard on the MapEdit page: Ctrl+C, Ctrl+X, Ctrl+V and Delete on a selection
// dragged with the mouse, what goes onto the system clipboard, which clipboard data Paste
// takes, and a block carried from one editor to another.
#include "level/map_clip.h"
#include "level/map_clipboard.h"
#include "level/map_navigation.h"
#include "mapops_fixture.h"

#include <QAction>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

// Each byte is widened through uint8_t before shifting, so a byte above 127 does not sign-extend
// into the word; the low byte comes first.
uint16_t wordAt(const QByteArray& bytes, qsizetype offset) {
    return uint16_t(uint8_t(bytes[offset]) | (uint8_t(bytes[offset + 1]) << 8));
}

// Builds a zero-filled buffer whose first four bytes hold width and height, low byte first; a size
// under 4 leaves the header out, so an empty buffer stays empty.
QByteArray clipWithSize(qsizetype size, uint16_t width, uint16_t height) {
    QByteArray bytes(size, '\0');
    if (size >= 4) {
        bytes[0] = char(width & 0xFF);
        bytes[1] = char(width >> 8);
        bytes[2] = char(height & 0xFF);
        bytes[3] = char(height >> 8);
    }
    return bytes;
}

void putOnClipboard(const char* format, const QByteArray& bytes) {
    auto* data = new QMimeData;
    data->setData(format, bytes);
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
}

} // namespace

// Copy must fill only the clipboard and leave the maps and history alone; Paste then writes the
// block at the clicked cell as one undoable step that Save All keeps.
TEST(MapClipboard, CopyPutsTheSelectionOnTheClipboardAndPasteWritesItWhereClicked) {
    REQUIRE_GAME_DATA();
    MapOpsFixture f;
    QAction* cut = f.page().commandAction(mapedit::Cut);
    QAction* copy = f.page().commandAction(mapedit::Copy);
    QAction* paste = f.page().commandAction(mapedit::Paste);
    EXPECT_FALSE(cut->isEnabled());
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(paste->isEnabled());

    const std::vector<uint16_t> walls = f.plane(0, 0), objects = f.plane(0, 1);
    // Both ends are included: columns 30 to 32 and rows 55 to 56 give the 3 and 2 of the header
    // words.
    f.select({30, 55}, {32, 56}); // 3 x 2 around the player start (29, 57 is below)
    EXPECT_TRUE(cut->isEnabled());
    EXPECT_TRUE(copy->isEnabled());
    f.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(paste->isEnabled());
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasFormat("MAPCLIPFORMAT"));
    const QByteArray bytes = data->data("MAPCLIPFORMAT");
    // 24580 is a 4-byte header followed by three 8192-byte areas; the block is packed at its own
    // width, walls from offset 4 and objects from 8196, so cell i = 4 at (31, 56) is read at
    // offsets 12 and 8204.
    ASSERT_EQ(bytes.size(), 24580);
    EXPECT_EQ(wordAt(bytes, 0), 3);
    EXPECT_EQ(wordAt(bytes, 2), 2);
    for (int i = 0; i < 6; ++i) {
        const size_t cell = cellIndex(30 + i % 3, 55 + i / 3);
        EXPECT_EQ(wordAt(bytes, 4 + 2 * i), walls[cell]) << i;
        EXPECT_EQ(wordAt(bytes, 8196 + 2 * i), objects[cell]) << i;
    }
    // Copy adds no history step.
    EXPECT_EQ(f.history().count(), 0u);

    // Ctrl+V floats the block; a click puts its top-left corner there.
    f.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.map().penMode(), PenMode::PasteFloat);
    EXPECT_TRUE(f.page().commandAction(mapedit::RectangleSelection)->isChecked());
    QTest::mouseMove(&f.map(), f.centre(10, 12));
    QTest::mouseClick(&f.map(), Qt::LeftButton, {}, f.centre(10, 12));
    // The click ends the floating paste and returns to rectangle selection.
    EXPECT_EQ(f.map().penMode(), PenMode::RectSelect);
    EXPECT_FALSE(cut->isEnabled()); // the paste ends the selection
    ASSERT_EQ(f.history().undoName(), "Paste");
    auto expectPasted = [&](const std::vector<uint16_t>& w, const std::vector<uint16_t>& o) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // The block covers columns 10 to 12 and rows 12 to 13; cell (11, 13) comes from
                // (31, 56), and every other cell keeps its own value.
                const bool inBlock = x >= 10 && x < 13 && y >= 12 && y < 14;
                const size_t from = inBlock ? cellIndex(x - 10 + 30, y - 12 + 55) : cellIndex(x, y);
                ASSERT_EQ(w[cellIndex(x, y)], walls[from]) << x << "," << y;
                ASSERT_EQ(o[cellIndex(x, y)], objects[from]) << x << "," << y;
            }
    };
    expectPasted(f.plane(0, 0), f.plane(0, 1));
    f.history().undo();
    EXPECT_EQ(f.plane(0, 0), walls);
    EXPECT_EQ(f.plane(0, 1), objects);
    f.history().redo();
    // savedMaps writes and rereads the files, so the paste is checked as stored on disk, not only
    // in memory.
    const MapSet saved = f.savedMaps();
    expectPasted(MapOpsFixture::planeOf(saved, 0, 0), MapOpsFixture::planeOf(saved, 0, 1));
}

TEST(MapClipboard, CutThenPasteInPlaceRestoresAndDeleteEmptiesTheSelection) {
    REQUIRE_GAME_DATA();
    MapOpsFixture f;
    const MapSetSnapshot original = f.snapshot();
    // Dragged up and to the left, the start cell is left out: the selection is 9 wide and 6 high,
    // matching the block header checked below.
    f.select({20, 20}, {11, 14}); // dragged up and left: columns 11..19, rows 14..19
    f.key(Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(f.history().undoName(), "Cut");
    const MapSetSnapshot cut = f.snapshot();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inside = x >= 11 && x < 20 && y >= 14 && y < 20;
            const size_t at = cellIndex(x, y);
            ASSERT_EQ(f.plane(0, 0)[at], inside ? 0 : original.maps[0].planes[0][at])
                << x << "," << y;
            ASSERT_EQ(f.plane(0, 1)[at], inside ? 0 : original.maps[0].planes[1][at])
                << x << "," << y;
        }
    // Cut fills the clipboard the same way Copy does.
    const std::optional<MapBlock> onClipboard = mapBlockOnClipboard();
    ASSERT_TRUE(onClipboard);
    EXPECT_EQ(onClipboard->width, 9);
    EXPECT_EQ(onClipboard->height, 6);

    f.page().commandAction(mapedit::Paste)->trigger();
    QTest::mouseClick(&f.map(), Qt::LeftButton, {}, f.centre(11, 14));
    // Pasting the cut block back at its top-left corner must rebuild the original exactly.
    EXPECT_EQ(f.snapshot(), original);
    // Cut and Paste are two separate steps; both undos and both redos are walked.
    f.history().undo();
    EXPECT_EQ(f.snapshot(), cut);
    f.history().undo();
    EXPECT_EQ(f.snapshot(), original);
    f.history().redo();
    f.history().redo();
    EXPECT_EQ(f.snapshot(), original);

    // Delete empties the selected cells without touching the clipboard.
    putOnClipboard("text/plain", "not a block");
    // Columns 40 to 41 and rows 40 to 42, the cells checked below.
    f.select({40, 40}, {41, 42});
    f.key(Qt::Key_Delete);
    ASSERT_EQ(f.history().undoName(), "Delete");
    for (int y = 40; y < 43; ++y)
        for (int x = 40; x < 42; ++x)
            EXPECT_EQ(f.plane(0, 0)[cellIndex(x, y)], 0);
    EXPECT_FALSE(clipboardHoldsMapClip());
    f.history().undo();
    EXPECT_EQ(f.snapshot(), original);
    f.history().redo();
    EXPECT_EQ(f.plane(0, 0)[cellIndex(41, 42)], 0);
}

// Paste is enabled by the format name alone; the block itself is checked only when Paste runs, and
// a bad block must leave no float, no change, no step and no prompt.
TEST(MapClipboard, PasteTakesOnlyAWellFormedBlock) {
    REQUIRE_GAME_DATA();
    MapOpsFixture f;
    QAction* paste = f.page().commandAction(mapedit::Paste);
    // A click that is not a paste only selects.
    f.page().runCommand(mapedit::RectangleSelection);
    // Plain text alone leaves Paste disabled.
    putOnClipboard("text/plain", "walls");
    EXPECT_FALSE(paste->isEnabled());

    struct Case {
        const char* name;
        QByteArray bytes;
    } const cases[] = {
        {"one byte short", clipWithSize(24579, 3, 2)},
        {"one byte long", clipWithSize(24581, 3, 2)},
        {"empty", QByteArray()},
        {"width 0", clipWithSize(24580, 0, 2)},
        {"height 0", clipWithSize(24580, 2, 0)},
        {"width 64", clipWithSize(24580, 64, 1)},
        {"height 64", clipWithSize(24580, 1, 64)},
        {"width 40000", clipWithSize(24580, 40000, 40000)},
    };
    const MapSetSnapshot before = f.snapshot();
    // Together the cases set the bounds on what is accepted: exactly 24580 bytes, with width and
    // height each from 1 to 63.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putOnClipboard("MAPCLIPFORMAT", c.bytes);
        EXPECT_TRUE(paste->isEnabled()); // the format is there
        paste->trigger();
        EXPECT_NE(f.map().penMode(), PenMode::PasteFloat);
        // With no float, this click only selects, which the unchanged snapshot and empty history
        // confirm.
        QTest::mouseClick(&f.map(), Qt::LeftButton, {}, f.centre(5, 5));
        EXPECT_EQ(f.snapshot(), before);
        EXPECT_EQ(f.history().count(), 0u);
        EXPECT_TRUE(f.prompter.empty());
    }
    // 63 by 63 is the largest block accepted.
    putOnClipboard("MAPCLIPFORMAT", clipWithSize(24580, 63, 63));
    paste->trigger();
    EXPECT_EQ(f.map().penMode(), PenMode::PasteFloat);
}

// Only the bytes under MAPCLIPFORMAT are carried over; the first editor is already gone when the
// second pastes them.
TEST(MapClipboard, ABlockCopiedInOneEditorPastesInAnother) {
    REQUIRE_GAME_DATA();
    MapOpsFixture first;
    const std::vector<uint16_t> walls = first.plane(0, 0), objects = first.plane(0, 1);
    // A 10 by 10 block: columns 25 to 34, rows 50 to 59.
    first.select({25, 50}, {34, 59});
    first.key(Qt::Key_C, Qt::ControlModifier);
    // What reaches another program is the bytes under the format name, nothing of this one.
    const QByteArray carried = QApplication::clipboard()->mimeData()->data("MAPCLIPFORMAT");
    // Closing the first editor and clearing the clipboard means the paste can only come from the
    // bytes put back by hand.
    first.dialog.reset();
    QApplication::clipboard()->clear();

    MapOpsFixture second;
    // Pasting into map 1 shows the block is not tied to the map it came from.
    second.dialog->navigator().SetCurrentMap(1);
    const std::vector<uint16_t> before = second.plane(1, 0);
    putOnClipboard("MAPCLIPFORMAT", carried);
    second.key(Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(&second.map(), Qt::LeftButton, {}, second.centre(2, 3));
    EXPECT_NE(second.plane(1, 0), before);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(second.plane(1, 0)[cellIndex(2 + x, 3 + y)],
                      walls[cellIndex(25 + x, 50 + y)]);
            EXPECT_EQ(second.plane(1, 1)[cellIndex(2 + x, 3 + y)],
                      objects[cellIndex(25 + x, 50 + y)]);
        }
    second.history().undo();
    EXPECT_EQ(second.plane(1, 0), before);
    second.history().redo();
    EXPECT_EQ(second.plane(1, 0)[cellIndex(2, 3)], walls[cellIndex(25, 50)]);
}

// A fresh window has the map in focus, so the first Ctrl+V pastes a block rather than text into
// the Mapname field.
TEST(MapClipboard, TheFirstCtrlVOfAFreshWindowPastesIntoTheMap) {
    REQUIRE_GAME_DATA();
    MapOpsFixture f;
    f.dialog->activateWindow();
    // Focus is checked only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.dialog.get()));
    EXPECT_EQ(QApplication::focusWidget(), &f.map());
    const QString name = f.dialog->mapNavigation()->mapName();
    putOnClipboard("MAPCLIPFORMAT", clipWithSize(24580, 2, 2));
    // Sent to whatever widget has focus rather than through f.key, which would move focus to the
    // map first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.map().penMode(), PenMode::PasteFloat);
    // The unchanged map name shows the keystroke did not paste text into the Mapname field.
    EXPECT_EQ(f.dialog->mapNavigation()->mapName(), name);
}
