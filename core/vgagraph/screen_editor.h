#pragma once
// The editing state of the Screens page and what its tools do, without any window: the two
// brushes, the edit aspects, the current tool, the rectangle selection, the floating block of
// Text and Paste, blink and bright colours, and the current screen. Every change of a screen is
// one ScreenCellsCommand pushed on the screens' history; the page only turns mouse and buttons
// into these calls and draws what they leave.
//
// With no screens loaded there is nothing to edit: the edits do nothing and return false.

#include "common/prompter.h"
#include "undo/undo_history.h"
#include "vgagraph/screen_tools.h"

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

enum class ScreenTool { None, Pen, Pipette, Fill, RectangleSelect };

class ScreenEditor {
public:
    ScreenEditor(std::vector<TextScreen>& screens, UndoHistory& history);
    ~ScreenEditor();
    ScreenEditor(const ScreenEditor&) = delete;
    ScreenEditor& operator=(const ScreenEditor&) = delete;

    // --- screens
    int screenCount() const { return int(m_screens.size()); }
    // 0-based; -1 while there are no screens.
    int currentScreen() const { return hasScreen() ? m_current : -1; }
    bool hasScreen() const { return m_current >= 0 && m_current < screenCount(); }
    // False for an index out of range.
    bool selectScreen(int index);
    // After a load: the first screen, no selection, no floating block, no stroke.
    void screensReplaced();
    // The current screen's 4000 cell bytes; empty without screens.
    std::span<const uint8_t> cells() const;
    // The cells with the floating block dropped at (column, row), as they are shown.
    ScreenCells shownCells(std::span<const uint8_t> base, int column, int row) const;

    // --- brushes and aspects
    const ScreenBrush& brush(bool left) const { return m_brushes[left ? 0 : 1]; }
    void setBrushCharacter(bool left, uint8_t character);
    void setBrushColour(bool left, uint8_t colour, bool back);
    EditAspects aspects() const { return m_aspects; }
    void setEditColours(bool on) { m_aspects.colours = on; }
    void setEditText(bool on) { m_aspects.text = on; }

    // --- tools and display
    ScreenTool tool() const { return m_tool; }
    // Ends a floating block and turns blink off; Pen, Pipette and Fill also drop the selection.
    void chooseTool(ScreenTool tool);
    bool blink() const { return m_blink; }
    // Leaves no tool chosen. Ignored while bright colours are on.
    void setBlink(bool on);
    bool brightColours() const { return m_bright; }
    // Bright colours turn blink off.
    void setBrightColours(bool on);

    // --- selection
    const ScreenRect& selection() const { return m_selection; }
    bool hasSelection() const { return !m_selection.empty(); }
    // Cut and Copy work in Rectangle Select on a selection.
    bool canCopy() const { return m_tool == ScreenTool::RectangleSelect && hasSelection(); }

    // --- the mouse, in cells; `left` is the button (the left or the right brush)
    void press(int column, int row, bool left);
    void drag(int column, int row, bool left);
    void release();

    // --- commands; true when they changed a screen or the state they stand for
    bool filledRectangle();
    // "Selection too small to paint a border..." (titled "Tessarand") below 2 x 2 cells.
    bool paintBorder(const BorderStyle& style, Prompter& prompter);
    bool colorflow(Colorflow direction);
    // A row of characters in the left brush's colours becomes the floating block.
    bool startText(const std::vector<uint8_t>& characters);
    std::optional<ScreenBlock> copy() const;
    // The block, with its cells cleared to character 0, attribute 0.
    std::optional<ScreenBlock> cut();
    bool paste(const ScreenBlock& block);
    const std::optional<ScreenBlock>& floatingBlock() const { return m_floating; }
    void cancelFloating() { m_floating.reset(); }
    bool importFile(const std::filesystem::path& path, Prompter& prompter);
    bool exportFile(const std::filesystem::path& path, Prompter& prompter) const;

    // Undo and redo, from here or from anything else that moves the history, show the screen
    // of the step they undid or redid.
    void undo();
    void redo();
    UndoHistory& history() { return m_history; }

private:
    // Copies the current cells, lets `edit` change the copy and pushes the difference.
    template <class Edit> bool edit(const char* name, Edit edit, int mergeId = -1);
    void showScreenOfStep(size_t step);
    void followHistory();

    std::vector<TextScreen>& m_screens;
    UndoHistory& m_history;
    size_t m_historyConnection = 0;
    size_t m_historyIndex = 0;
    int m_current = 0;
    ScreenBrush m_brushes[2];
    EditAspects m_aspects;
    ScreenTool m_tool = ScreenTool::Pen;
    bool m_blink = false;
    bool m_bright = false;
    ScreenRect m_selection;
    int m_anchorColumn = -1, m_anchorRow = -1;
    std::optional<ScreenBlock> m_floating;
    bool m_floatingIsText = false; // names the step that drops it
    bool m_stroke = false;
    bool m_strokeLeft = true;
};
