// The text-screen tools, the clipboard block, ".SCR" imports and the editor's state and history.
#include "common/file_io.h"
#include "support/test_data.h"
#include "vgagraph/cp437.h"
#include "vgagraph/screen_cells_command.h"
#include "vgagraph/screen_editor.h"
#include "vgagraph/vga_chunks.h"

#include <gtest/gtest.h>

namespace {

// A screen of 'b' on blue with a few cells set.
TextScreen patterned() {
    // Every cell gets 'b' with attribute 0x17, the untouched background the tests compare against.
    TextScreen screen = TextScreen::blank();
    for (int row = 0; row < kScreenRows; ++row)
        for (int column = 0; column < kScreenColumns; ++column)
            screen.setCell(column, row, 'b', 0x17);
    return screen;
}

// Copies the screen's character and attribute bytes into a plain cell array for the free functions
// under test.
ScreenCells cellsOf(const TextScreen& screen) {
    ScreenCells cells;
    std::copy(screen.cells().begin(), screen.cells().end(), cells.begin());
    return cells;
}

// Each cell is two bytes: the character at cellOffset and the attribute right after it.
uint8_t charAt(const ScreenCells& cells, int column, int row) {
    return cells[TextScreen::cellOffset(column, row)];
}
uint8_t attrAt(const ScreenCells& cells, int column, int row) {
    return cells[TextScreen::cellOffset(column, row) + 1];
}

// The editor on one or more screens with its own history.
struct Editing {
    std::vector<TextScreen> screens;
    UndoHistory history;
    // Declared after screens and history so both exist when the editor is built, because members
    // are initialised in declaration order.
    ScreenEditor editor{screens, history};
    RecordingPrompter prompter;

    // Each screen starts as a copy of the patterned screen.
    explicit Editing(int count = 1) : screens(size_t(count), patterned()) {}
    const TextScreen& screen(int i = 0) const { return screens[size_t(i)]; }
    // Takes an end-exclusive rectangle and drags to right - 1, bottom - 1 because the selection
    // includes the cell under the mouse; for (10, 3, 11, 8) the drag ends at (10, 7).
    void select(int left, int top, int right, int bottom) {
        editor.chooseTool(ScreenTool::RectangleSelect);
        editor.press(left, top, true);
        editor.drag(right - 1, bottom - 1, true);
        editor.release();
    }
};

} // namespace

TEST(ScreenFill, FillsTheMatchingRegionInTheEnabledAspects) {
    struct Case {
        const char* name;
        EditAspects aspects;
        ScreenBrush brush;
        bool fills;
        int changedCells; // of the 3 x 3 island of 'x' on blue at (10..12, 10..12)
    };
    // The first aspect flag is colours and the second text. With both on, only cells equal to the
    // start cell in character and attribute match, so the fill stays in the 3 x 3 island. With
    // colours alone, only the attribute 0x17 must match, which all 80 x 25 = 2000 cells share.
    const Case cases[] = {
        {"both aspects", {true, true}, {'Z', 14, 4}, true, 9},
        {"text only", {false, true}, {'Z', 14, 4}, true, 9},
        {"colours only reach every blue cell", {true, false}, {'Z', 14, 4}, true, 2000},
        {"brush equal to the start cell", {true, true}, {'x', 7, 1}, false, 0},
        {"equal in the only enabled aspect", {false, true}, {'x', 2, 2}, false, 0},
        {"both aspects off", {false, false}, {'Z', 14, 4}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextScreen screen = patterned();
        for (int row = 10; row < 13; ++row)
            for (int column = 10; column < 13; ++column)
                screen.setCell(column, row, 'x', 0x17);
        ScreenCells cells = cellsOf(screen);
        const ScreenCells before = cells;
        // Returns false when nothing would change: the brush equals the start cell in every
        // enabled aspect, or no aspect is on.
        EXPECT_EQ(floodFill(cells, 11, 11, c.brush, c.aspects), c.fills);
        int changed = 0;
        for (int row = 0; row < kScreenRows; ++row)
            for (int column = 0; column < kScreenColumns; ++column)
                changed += charAt(cells, column, row) != charAt(before, column, row) ||
                           attrAt(cells, column, row) != attrAt(before, column, row);
        EXPECT_EQ(changed, c.changedCells);
        // Cell (12, 12) lies inside the island for every case that fills.
        if (c.aspects.text && c.fills) {
            EXPECT_EQ(charAt(cells, 12, 12), 'Z');
        }
        if (!c.aspects.colours) {
            EXPECT_EQ(attrAt(cells, 12, 12), 0x17);
        }
    }
}

TEST(ScreenFill, ColumnSeventyNineDoesNotSpillIntoTheNextRow) {
    // Columns 0 and 79 hold 'x'; in the cell array the end of one row touches the start of the
    // next, on the screen they are 78 cells apart.
    TextScreen screen = patterned();
    for (int row = 0; row < kScreenRows; ++row) {
        screen.setCell(0, row, 'x', 0x17);
        screen.setCell(79, row, 'x', 0x17);
    }
    ScreenCells cells = cellsOf(screen);
    // Starting in column 79, the fill runs down the whole 'x' column. Column 78 holds 'b', and
    // column 0 is not a screen neighbour, so both stay.
    ASSERT_TRUE(floodFill(cells, 79, 0, {'Z', 7, 0}, {true, true}));
    for (int row = 0; row < kScreenRows; ++row) {
        EXPECT_EQ(charAt(cells, 79, row), 'Z') << row;
        EXPECT_EQ(charAt(cells, 0, row), 'x') << row;
        EXPECT_EQ(charAt(cells, 78, row), 'b') << row;
    }
}

TEST(ScreenBorder, TooSmallSelectionsAreRefusedButRectanglesAndFlowsWork) {
    Editing e;
    e.select(10, 3, 11, 8); // 1 x 5
    ASSERT_EQ(e.editor.selection(), (ScreenRect{10, 3, 11, 8}));
    // Refused because the selection is one column wide; it prompts once and leaves the screen and
    // the history unchanged.
    EXPECT_FALSE(e.editor.paintBorder(BorderStyle::standard(), e.prompter));
    ASSERT_EQ(e.prompter.prompts().size(), 1u);
    EXPECT_EQ(e.prompter.prompts()[0].title, "Tessarand");
    EXPECT_EQ(e.prompter.prompts()[0].text, "Selection too small to paint a border...");
    EXPECT_TRUE(e.screen() == patterned());
    EXPECT_EQ(e.history.count(), 0u);

    e.editor.setBrushCharacter(true, 'R');
    e.editor.setBrushColour(true, 14, false);
    // Uses the kept selection and the left brush: colour 14 on the default background 0 gives
    // attribute 0x0E.
    EXPECT_TRUE(e.editor.filledRectangle());
    EXPECT_EQ(e.screen().character(10, 7), 'R');
    EXPECT_EQ(e.screen().attribute(10, 7), 0x0E);
    EXPECT_EQ(e.screen().character(11, 7), 'b');
    // Vertical over the 5 selected rows runs from blank at row 3 to full block at row 7. The
    // refused border added no step, so the history holds 2.
    EXPECT_TRUE(e.editor.colorflow(Colorflow::Vertical));
    EXPECT_EQ(e.screen().character(10, 3), 0x20);
    EXPECT_EQ(e.screen().character(10, 7), 0xDB);
    EXPECT_EQ(e.history.count(), 2u);
}

TEST(ScreenBorder, PartsGoToCornersEdgesAndInside) {
    BorderStyle style = BorderStyle::standard();
    style[BorderPosition::Inside] = {'.', 1, 3};
    ScreenCells cells = cellsOf(patterned());
    // The rect is end-exclusive, so the border covers columns 2 to 5 and rows 1 to 4. The inside
    // part's colour 1 on background 3 gives attribute 0x31.
    paintBorder(cells, {2, 1, 6, 5}, style); // 4 x 4
    struct Case {
        int column, row;
        uint8_t character, attribute;
    };
    for (Case c : {Case{2, 1, 201, 0x2A}, Case{5, 1, 187, 0x2A}, Case{2, 4, 200, 0x2A},
                   Case{5, 4, 188, 0x2A}, Case{3, 1, 205, 0x2A}, Case{4, 4, 205, 0x2A},
                   Case{2, 2, 186, 0x2A}, Case{5, 3, 186, 0x2A}, Case{3, 2, '.', 0x31},
                   Case{4, 3, '.', 0x31}, Case{6, 1, 'b', 0x17}, Case{2, 5, 'b', 0x17}}) {
        EXPECT_EQ(charAt(cells, c.column, c.row), c.character) << c.column << "," << c.row;
        EXPECT_EQ(attrAt(cells, c.column, c.row), c.attribute) << c.column << "," << c.row;
    }
    // The dialog's preview: a click in column 0, 28 or between picks the part of that row.
    const ScreenRect preview{0, 0, kBorderPreviewColumns, kBorderPreviewRows};
    EXPECT_EQ(borderPositionAt(preview, 0, 1), BorderPosition::Left);
    EXPECT_EQ(borderPositionAt(preview, 28, 2), BorderPosition::BottomRight);
    EXPECT_EQ(borderPositionAt(preview, 14, 0), BorderPosition::Top);
    EXPECT_EQ(borderPositionAt(preview, 1, 1), BorderPosition::Inside);
    // The preview is 29 x 3 cells of two bytes each. Byte 2 * 28 is row 0, column 28, the top
    // right corner; byte 2 * (29 + 5) is row 1, column 5, which lies inside.
    std::vector<uint8_t> shown = borderPreviewCells(style);
    ASSERT_EQ(shown.size(), 2u * 29 * 3);
    EXPECT_EQ(shown[2 * 28], 187);
    EXPECT_EQ(shown[2 * (29 + 5)], '.');
}

TEST(ScreenColorflow, FiveBandsOfPixelsFromBlankToFullBlock) {
    struct Case {
        const char* name;
        Colorflow direction;
        ScreenRect rect;
        std::vector<uint8_t> along; // characters along the flow, cell by cell
    };
    // A horizontal flow counts 8 pixels per column and splits them into five bands, 0x20, 0xB0,
    // 0xB1, 0xB2 and 0xDB. Over 10 columns, 80 pixels give bands of 16, two columns each; a
    // vertical flow over 5 rows gives one row per band.
    const Case cases[] = {
        {"horizontal over 10 columns",
         Colorflow::Horizontal,
         {5, 2, 15, 4},
         {0x20, 0x20, 0xB0, 0xB0, 0xB1, 0xB1, 0xB2, 0xB2, 0xDB, 0xDB}},
        {"horizontal invert",
         Colorflow::HorizontalInvert,
         {5, 2, 15, 4},
         {0xDB, 0xDB, 0xB2, 0xB2, 0xB1, 0xB1, 0xB0, 0xB0, 0x20, 0x20}},
        // 3 columns: 24 pixels, bands of 4; later bands overwrite shared cells, the last 4
        // pixels (column 2's right half) belong to no band but column 2 got band 4 already.
        {"horizontal over 3 columns", Colorflow::Horizontal, {0, 0, 3, 1}, {0xB0, 0xB2, 0xDB}},
        {"vertical over 5 rows",
         Colorflow::Vertical,
         {7, 10, 9, 15},
         {0x20, 0xB0, 0xB1, 0xB2, 0xDB}},
        {"vertical invert",
         Colorflow::VerticalInvert,
         {7, 10, 9, 15},
         {0xDB, 0xB2, 0xB1, 0xB0, 0x20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenCells cells = cellsOf(patterned());
        // Colour 12 on background 1 gives attribute 0x1C in every cell of the rect; the brush
        // character '?' never appears, since each band sets its own.
        paintColorflow(cells, c.rect, c.direction, {'?', 12, 1});
        const bool horizontal =
            c.direction == Colorflow::Horizontal || c.direction == Colorflow::HorizontalInvert;
        for (int row = c.rect.top; row < c.rect.bottom; ++row)
            for (int column = c.rect.left; column < c.rect.right; ++column) {
                const size_t i = size_t(horizontal ? column - c.rect.left : row - c.rect.top);
                EXPECT_EQ(charAt(cells, column, row), c.along[i]) << column << "," << row;
                EXPECT_EQ(attrAt(cells, column, row), 0x1C);
            }
        // The right edge is exclusive, so the cell just past it keeps 'b'.
        EXPECT_EQ(charAt(cells, c.rect.right, c.rect.top), 'b');
    }
}

TEST(ScreenBlocks, DropsClipAtTheScreenEdgeAndCopiesRoundTripThroughTheClipboard) {
    ScreenBlock wide(40, 2);
    for (int c = 0; c < 40; ++c)
        for (int r = 0; r < 2; ++r) {
            wide.cells[wide.offset(c, r)] = uint8_t('A' + c % 26);
            wide.cells[wide.offset(c, r) + 1] = uint8_t(c);
        }
    ScreenCells cells = cellsOf(patterned());
    // At (60, 24), only block columns 0 to 19 of row 0 fit and the rest is cut. Column 79
    // therefore gets block column 19: 'A' + 19 with attribute 19.
    dropBlock(cells, wide, 60, 24);
    EXPECT_EQ(charAt(cells, 60, 24), 'A');
    EXPECT_EQ(charAt(cells, 79, 24), 'A' + 19);
    EXPECT_EQ(attrAt(cells, 79, 24), 19);
    EXPECT_EQ(charAt(cells, 59, 24), 'b');
    EXPECT_EQ(charAt(cells, 0, 0), 'b'); // nothing wraps to the top or the next row

    // Copy then paste of a 3 x 2 selection through the clipboard's bytes.
    Editing e;
    TextScreen& screen = e.screens[0];
    const uint8_t source[2][3] = {{'1', '2', '3'}, {'4', '5', '6'}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            screen.setCell(20 + c, 8 + r, source[r][c], uint8_t(0x40 + 3 * r + c));
    e.select(20, 8, 23, 10);
    std::optional<ScreenBlock> copied = e.editor.copy();
    ASSERT_TRUE(copied);
    // The clip holds width and height in pixels, little-endian, in a 4-byte header, then 4000
    // bytes of cells. A 3 x 2 selection at 8 pixels per column and 16 per row gives 24 x 32.
    const Bytes clip = encodeScreenClip(*copied);
    ASSERT_EQ(clip.size(), 4004u);
    EXPECT_EQ(clip[0] | clip[1] << 8, 24); // width in pixels
    EXPECT_EQ(clip[2] | clip[3] << 8, 32); // height in pixels
    std::optional<ScreenBlock> pasted = decodeScreenClip(clip);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(*pasted, *copied);
    // Pasting makes a floating block and leaves no tool chosen until the block is dropped.
    ASSERT_TRUE(e.editor.paste(*pasted));
    EXPECT_EQ(e.editor.tool(), ScreenTool::None);
    e.editor.press(70, 20, false); // the right button does not drop it
    EXPECT_TRUE(e.editor.floatingBlock());
    // The left press drops the block with its top left at (70, 20); column 73 lies past its 3
    // columns.
    e.editor.press(70, 20, true);
    EXPECT_FALSE(e.editor.floatingBlock());
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(e.screen().character(70 + c, 20 + r), source[r][c]);
            EXPECT_EQ(e.screen().attribute(70 + c, 20 + r), 0x40 + 3 * r + c);
        }
    EXPECT_EQ(e.screen().character(73, 20), 'b');
    EXPECT_EQ(e.history.undoName(), "Paste");
}

TEST(ScreenBlocks, ClipboardEntriesThatAreNoBlockAreRefused) {
    // Builds size bytes of 'A' and writes width and height little-endian into the first four bytes
    // when there is room for them.
    auto clip = [](size_t size, int width, int height) {
        Bytes data(size, 0x41);
        if (size >= 4) {
            data[0] = uint8_t(width);
            data[1] = uint8_t(width >> 8);
            data[2] = uint8_t(height);
            data[3] = uint8_t(height >> 8);
        }
        return data;
    };
    struct Case {
        const char* name;
        Bytes data;
        std::string errorPart;
    };
    // Any size but 4004 is refused. Of the sizes, 648 pixels is 81 columns of 8 and 416 is 26 rows
    // of 16, both past the screen, and 20 is not a whole number of columns.
    const Case cases[] = {
        {"empty", {}, "0 bytes"},
        {"one byte short", clip(4003, 24, 32), "4003 bytes"},
        {"one byte long", clip(4005, 24, 32), "4005 bytes"},
        {"far too long", clip(100000, 24, 32), "100000 bytes"},
        {"no width", clip(4004, 0, 32), "0 x 32"},
        {"width not whole cells", clip(4004, 20, 32), "20 x 32"},
        {"81 columns", clip(4004, 648, 16), "648 x 16"},
        {"26 rows", clip(4004, 8, 416), "8 x 416"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(decodeScreenClip(c.data, &error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_NE(error.find("nothing was pasted"), std::string::npos) << error;
    }
    // 640 x 400 pixels is the whole 80 x 25 screen.
    std::optional<ScreenBlock> whole = decodeScreenClip(clip(4004, 640, 400));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->columns, 80);
    EXPECT_EQ(whole->rows, 25);
}

TEST(ScreenFiles, ImportTakesScreenSizedFilesAndRefusesTheRest) {
    testdata::TempDir dir;
    Bytes header(std::begin(kScreenHeader), std::end(kScreenHeader));
    // The screen header followed by 4000 fill bytes, 4008 in all; only the fill bytes reach the
    // screen.
    auto memoryImage = [&](uint8_t fill) {
        Bytes data = header;
        data.resize(4008, fill);
        return data;
    };
    struct Case {
        const char* name;
        Bytes file;
        std::optional<size_t> taken;
        uint8_t firstCell; // what cell 0's character becomes
        PromptIcon icon;   // of the message; None for no message
        std::string messagePart;
    };
    // Files of 1 to 4000 bytes are copied from cell 0 on, and shorter ones add an information
    // message. A 4008-byte file is taken only with the header. Other sizes, empty included, are
    // refused with a warning and leave the screen alone.
    const Case cases[] = {
        {"empty", {}, std::nullopt, 'b', PromptIcon::Exclamation, "empty"},
        {"one byte short", Bytes(3999, 'q'), 3999, 'q', PromptIcon::Information, "only 3999"},
        {"a whole screen", Bytes(4000, 'w'), 4000, 'w', PromptIcon::None, ""},
        {"a memory image", memoryImage('m'), 4000, 'm', PromptIcon::None, ""},
        {"4008 bytes without the header", Bytes(4008, 'h'), std::nullopt, 'b',
         PromptIcon::Exclamation, "4008 bytes"},
        {"100000 bytes", Bytes(100000, 'z'), std::nullopt, 'b', PromptIcon::Exclamation,
         "100000 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeWholeFile(dir / "in.SCR", c.file));
        RecordingPrompter prompter;
        TextScreen screen = patterned();
        EXPECT_EQ(importScreenFile(screen, dir / "in.SCR", prompter), c.taken);
        EXPECT_EQ(screen.character(0, 0), c.firstCell);
        // A refused or short file leaves the screen's final attribute byte as it was.
        if (!c.taken || *c.taken < kScreenCellBytes) {
            EXPECT_EQ(screen.attribute(79, 24), 0x17); // the last byte is not the file's
        }
        if (c.icon == PromptIcon::None) {
            EXPECT_TRUE(prompter.empty());
        } else {
            ASSERT_EQ(prompter.prompts().size(), 1u);
            EXPECT_EQ(prompter.prompts()[0].title, "Import Screen");
            EXPECT_EQ(prompter.prompts()[0].icon, c.icon);
            EXPECT_NE(prompter.prompts()[0].text.find(c.messagePart), std::string::npos)
                << prompter.prompts()[0].text;
        }
    }
    // Through the editor a refused file leaves no step; a taken one is one step.
    Editing e;
    ASSERT_TRUE(writeWholeFile(dir / "in.SCR", Bytes(100000, 'z')));
    EXPECT_FALSE(e.editor.importFile(dir / "in.SCR", e.prompter));
    EXPECT_EQ(e.history.count(), 0u);
    // Three bytes of 'k' cover cell 0's character and attribute and cell 1's character, so cell 1
    // keeps attribute 0x17.
    ASSERT_TRUE(writeWholeFile(dir / "in.SCR", Bytes(3, 'k')));
    EXPECT_TRUE(e.editor.importFile(dir / "in.SCR", e.prompter));
    EXPECT_EQ(e.history.undoName(), "Import");
    EXPECT_EQ(e.screen().character(1, 0), 'k');
    EXPECT_EQ(e.screen().attribute(1, 0), 0x17);
}

TEST(ScreenEditor, ChoosingToolsBlinkAndBrightColoursFollowsTheirRules) {
    Editing e;
    // Defaults: the pen, both aspects on, and a left brush of character 0 in colour 7 on
    // background 0.
    EXPECT_EQ(e.editor.tool(), ScreenTool::Pen);
    EXPECT_TRUE(e.editor.aspects().text && e.editor.aspects().colours);
    EXPECT_EQ(e.editor.brush(true), (ScreenBrush{0, 7, 0}));

    e.select(3, 3, 6, 5);
    EXPECT_TRUE(e.editor.hasSelection());
    EXPECT_TRUE(e.editor.canCopy());
    e.editor.setBlink(true);
    EXPECT_EQ(e.editor.tool(), ScreenTool::None); // blink leaves no tool chosen
    EXPECT_TRUE(e.editor.hasSelection());
    // With blink on, copying is refused even though the selection remains.
    EXPECT_FALSE(e.editor.canCopy());
    e.editor.chooseTool(ScreenTool::RectangleSelect);
    EXPECT_FALSE(e.editor.blink()); // choosing a tool turns blink off
    EXPECT_TRUE(e.editor.hasSelection());
    // startText makes a floating block of the given characters; the next tool choice ends it.
    ASSERT_TRUE(e.editor.startText({'h', 'i'}));
    e.editor.chooseTool(ScreenTool::Fill); // ends the floating block and the selection
    EXPECT_FALSE(e.editor.floatingBlock());
    EXPECT_FALSE(e.editor.hasSelection());

    e.editor.setBlink(true);
    // Turning bright colours on switches blink off.
    e.editor.setBrightColours(true);
    EXPECT_FALSE(e.editor.blink());
    e.editor.setBlink(true); // disabled while bright colours are on
    EXPECT_FALSE(e.editor.blink());
}

TEST(ScreenEditor, RectangleSelectionHoldsTheAnchorAndTheCellUnderTheMouse) {
    Editing e;
    e.editor.chooseTool(ScreenTool::RectangleSelect);
    e.editor.press(10, 5, true);
    EXPECT_FALSE(e.editor.hasSelection()); // a press alone selects nothing
    struct Case {
        int column, row;
        ScreenRect expected;
    };
    // The rectangle spans the anchor (10, 5) and the dragged cell, both included, with an
    // exclusive end. A drag to (8, 3) gives {8, 3, 11, 6}, and a drag past the screen to (95, 40)
    // stops at the 80 x 25 edge.
    for (Case c :
         {Case{12, 7, {10, 5, 13, 8}}, Case{8, 3, {8, 3, 11, 6}}, Case{10, 5, {10, 5, 11, 6}},
          Case{10, 9, {10, 5, 11, 10}}, Case{95, 40, {10, 5, 80, 25}}}) {
        e.editor.drag(c.column, c.row, true);
        EXPECT_EQ(e.editor.selection(), c.expected) << c.column << "," << c.row;
    }
}

TEST(ScreenEditor, PenStrokesPipetteAndTextWithTheirUndoSteps) {
    Editing e;
    // The left brush becomes 'P' in colour 12 on background 1, attribute 0x1C; the right brush
    // changes only its character, to 'Q'.
    e.editor.setBrushCharacter(true, 'P');
    e.editor.setBrushColour(true, 12, false);
    e.editor.setBrushColour(true, 1, true);
    e.editor.setBrushCharacter(false, 'Q');
    // A press, drags and a release with the same button form one stroke and one undo step.
    e.editor.press(1, 1, true);
    e.editor.drag(2, 1, true);
    e.editor.drag(2, 1, false); // the other button does not join the stroke
    e.editor.drag(3, 1, true);
    e.editor.release();
    EXPECT_EQ(e.history.count(), 1u);
    EXPECT_EQ(e.history.undoName(), "Pen");
    for (int column = 1; column <= 3; ++column) {
        EXPECT_EQ(e.screen().character(column, 1), 'P');
        EXPECT_EQ(e.screen().attribute(column, 1), 0x1C);
    }
    e.editor.press(5, 1, false);
    e.editor.release();
    EXPECT_EQ(e.history.count(), 2u); // a second stroke is a second step
    EXPECT_EQ(e.screen().character(5, 1), 'Q');

    e.editor.undo();
    EXPECT_EQ(e.screen().character(5, 1), 'b');
    e.editor.undo();
    EXPECT_TRUE(e.screen() == patterned());
    e.editor.redo();
    EXPECT_EQ(e.screen().character(3, 1), 'P');

    // Text aspects only: the pen keeps colours; the pipette takes characters only.
    e.editor.setEditColours(false);
    e.editor.press(4, 4, true);
    e.editor.release();
    EXPECT_EQ(e.screen().attribute(4, 4), 0x17);
    e.editor.chooseTool(ScreenTool::Pipette);
    e.editor.setEditColours(true);
    e.editor.setEditText(false);
    // With text off, the pipette takes only the colours 7 on 1 from (0, 0) and keeps the right
    // brush's 'Q'. With both aspects on it takes 'P', 12 and 1 from (3, 1).
    e.editor.press(0, 0, false);
    EXPECT_EQ(e.editor.brush(false), (ScreenBrush{'Q', 7, 1}));
    e.editor.setEditText(true);
    e.editor.press(3, 1, false);
    EXPECT_EQ(e.editor.brush(false), (ScreenBrush{'P', 12, 1}));

    // Text becomes a one-row block in the left colours; cells past column 79 are dropped.
    ASSERT_TRUE(e.editor.startText({'a', 'b', 'c', 'd'}));
    // The left button drops the text block at (78, 24): 'a' and 'b' fill columns 78 and 79, and
    // 'c' and 'd' are cut.
    e.editor.press(78, 24, true);
    EXPECT_EQ(e.screen().character(78, 24), 'a');
    EXPECT_EQ(e.screen().character(79, 24), 'b');
    EXPECT_EQ(e.screen().attribute(79, 24), 0x1C);
    EXPECT_EQ(e.history.undoName(), "Text");
}

TEST(ScreenEditor, UndoShowsTheScreenOfItsStepAndNothingIsEditedWithoutScreens) {
    Editing e(3);
    // There are three screens, indexed 0 to 2, so selecting 3 fails further down.
    ASSERT_TRUE(e.editor.selectScreen(2));
    e.editor.press(0, 0, true);
    e.editor.release();
    ASSERT_TRUE(e.editor.selectScreen(0));
    // Undoing through the history directly still switches the editor to screen 2, where the step
    // was made.
    e.editor.history().undo(); // as the history view or the Undo button does it
    EXPECT_EQ(e.editor.currentScreen(), 2);
    EXPECT_TRUE(e.screen(2) == patterned());
    e.editor.selectScreen(1);
    e.editor.redo();
    EXPECT_EQ(e.editor.currentScreen(), 2);
    // The stroke painted the left brush's default character 0.
    EXPECT_EQ(e.screen(2).character(0, 0), 0);
    EXPECT_FALSE(e.editor.selectScreen(3));

    std::vector<TextScreen> none;
    UndoHistory history;
    // An editor over no screens reports current screen -1. Every edit below does nothing, adds no
    // step and shows no prompt.
    ScreenEditor empty(none, history);
    RecordingPrompter prompter;
    EXPECT_EQ(empty.currentScreen(), -1);
    empty.press(0, 0, true);
    empty.chooseTool(ScreenTool::RectangleSelect);
    empty.press(0, 0, true);
    empty.drag(5, 5, true);
    EXPECT_FALSE(empty.filledRectangle());
    EXPECT_FALSE(empty.colorflow(Colorflow::Horizontal));
    EXPECT_FALSE(empty.paintBorder(BorderStyle::standard(), prompter));
    EXPECT_FALSE(empty.startText({'x'}));
    EXPECT_FALSE(empty.copy());
    EXPECT_FALSE(empty.cut());
    EXPECT_EQ(history.count(), 0u);
    EXPECT_TRUE(prompter.empty());
}

TEST(Cp437, TypedCharactersFindTheirCodes) {
    struct Case {
        char32_t code;
        std::optional<uint8_t> character;
    };
    // A sign outside the code page, such as the euro, and a control character such as newline have
    // no code and give nullopt.
    for (Case c : {Case{U'A', 'A'}, Case{U' ', 0x20}, Case{U'\u2588', 0xDB}, Case{U'\u00E9', 0x82},
                   Case{U'\u263A', 0x01}, Case{U'\u20AC', std::nullopt}, Case{U'\n', std::nullopt}})
        EXPECT_EQ(unicodeToCp437(c.code), c.character) << unsigned(c.code);
}
