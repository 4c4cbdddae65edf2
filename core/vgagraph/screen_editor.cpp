/*
 * Carries out the Screens page's edits on the current screen of a shared screens vector. Each
 * change goes through edit, which copies the cells, lets a tool function change the copy, and
 * pushes a ScreenCellsCommand holding only the difference onto the UndoHistory. The editor also
 * listens to the history's changed signal; by comparing the new index with the one it last saw, it
 * switches to the screen of the step just undone or redone. Pen pieces share one merge id so a
 * stroke becomes one step, and a floating block from Text or Paste is dropped by the next left
 * press.
 */
#include "vgagraph/screen_editor.h"

#include "vgagraph/screen_cells_command.h"

#include <algorithm>
#include <memory>

namespace {

// The pieces of one pen stroke merge into one step.
constexpr int kPenStrokeMergeId = 0x5C;

} // namespace

// The stored index starts where the history stands, so the first signal is compared against the
// state at construction.
ScreenEditor::ScreenEditor(std::vector<TextScreen>& screens, UndoHistory& history)
    : m_screens(screens), m_history(history), m_historyIndex(history.index()) {
    m_historyConnection = m_history.changed.connect([this] { followHistory(); });
}

ScreenEditor::~ScreenEditor() {
    // The connected lambda captures this, so the connection has to end with the editor.
    m_history.changed.disconnect(m_historyConnection);
}

void ScreenEditor::followHistory() {
    const size_t index = m_history.index();
    // A falling index means a revert. For example, after an undo from 5 to 4, step 4 is the one
    // undone. The count test skips an index that has no step behind it.
    if (index < m_historyIndex && index < m_history.count())
        showScreenOfStep(index); // the step just reverted
    else if (index > m_historyIndex)
        showScreenOfStep(index - 1); // the step just applied
    // The index is stored whatever the direction. A push also raises the index, which shows the
    // pushed step's screen, and that is already the current one.
    m_historyIndex = index;
}

bool ScreenEditor::selectScreen(int index) {
    if (index < 0 || index >= screenCount())
        return false;
    // Moving to another screen ends any pen stroke and selection anchor, so a drag cannot continue
    // on a different screen.
    if (index != m_current)
        release();
    m_current = index;
    return true;
}

void ScreenEditor::screensReplaced() {
    m_current = 0;
    m_selection = {};
    m_floating.reset();
    m_stroke = false;
    m_anchorColumn = m_anchorRow = -1;
    // The index is re-read so the next comparison in followHistory starts from the history as it
    // now stands.
    m_historyIndex = m_history.index();
}

std::span<const uint8_t> ScreenEditor::cells() const {
    if (!hasScreen())
        return {};
    return m_screens[size_t(m_current)].cells();
}

ScreenCells ScreenEditor::shownCells(std::span<const uint8_t> base, int column, int row) const {
    ScreenCells shown{};
    // At most the 4000 cell bytes are copied. A shorter or empty base, such as the one given when
    // there are no screens, leaves the remaining bytes zero.
    std::copy_n(base.begin(), std::min(base.size(), shown.size()), shown.begin());
    if (m_floating)
        dropBlock(shown, *m_floating, column, row);
    return shown;
}

void ScreenEditor::setBrushCharacter(bool left, uint8_t character) {
    m_brushes[left ? 0 : 1].character = character;
}

void ScreenEditor::setBrushColour(bool left, uint8_t colour, bool back) {
    // The colour is masked to 0..15 so it fits its half of the attribute byte.
    ScreenBrush& brush = m_brushes[left ? 0 : 1];
    (back ? brush.back : brush.text) = uint8_t(colour & 15);
}

void ScreenEditor::chooseTool(ScreenTool tool) {
    m_floating.reset();
    m_blink = false;
    if (tool == ScreenTool::Pen || tool == ScreenTool::Pipette || tool == ScreenTool::Fill)
        m_selection = {};
    m_tool = tool;
}

void ScreenEditor::setBlink(bool on) {
    // Blink and bright colours exclude each other: setBrightColours clears blink, and blink cannot
    // be turned on while bright colours are on.
    if (m_bright)
        return;
    m_blink = on;
    m_tool = ScreenTool::None;
}

void ScreenEditor::setBrightColours(bool on) {
    m_bright = on;
    if (on)
        m_blink = false;
}

template <class Edit> bool ScreenEditor::edit(const char* name, Edit change, int mergeId) {
    if (!hasScreen())
        return false;
    // Before is the unchanged snapshot and after the tool's result; the command keeps only the
    // bytes where they differ.
    ScreenCells before;
    const auto current = m_screens[size_t(m_current)].cells();
    std::copy(current.begin(), current.end(), before.begin());
    ScreenCells after = before;
    change(after);
    auto command =
        std::make_unique<ScreenCellsCommand>(m_screens, m_current, name, before, after, mergeId);
    // An edit that changes no byte pushes nothing and returns false. For example, painting a cell
    // that already holds the brush leaves no empty undo step.
    if (command->empty())
        return false;
    m_history.push(std::move(command));
    return true;
}

void ScreenEditor::press(int column, int row, bool left) {
    if (!onScreen(column, row))
        return;
    // A floating block takes the press whatever the tool is. A right press is ignored, and a left
    // press drops the block with its top-left at the clicked cell.
    if (m_floating) {
        if (!left)
            return;
        // The block is copied out because the lambda runs after m_floating has been reset.
        const ScreenBlock block = *m_floating;
        m_floating.reset();
        edit(m_floatingIsText ? "Text" : "Paste",
             [&](ScreenCells& cells) { dropBlock(cells, block, column, row); });
        return;
    }
    if (!hasScreen())
        return;
    const ScreenBrush& brush = this->brush(left);
    switch (m_tool) {
    case ScreenTool::None:
        return;
    case ScreenTool::Pen:
        // Closing the merge before the first piece keeps this stroke from joining the previous
        // stroke, which has the same merge id.
        m_history.closeMerge();
        m_stroke = true;
        m_strokeLeft = left;
        edit(
            "Pen", [&](ScreenCells& cells) { paintCell(cells, column, row, brush, m_aspects); },
            kPenStrokeMergeId);
        return;
    case ScreenTool::Pipette: {
        const TextScreen& screen = m_screens[size_t(m_current)];
        // Pipette changes the brush directly, with no undo step. The low nibble of the attribute
        // becomes the text colour and the high nibble the background, matching
        // ScreenBrush::attribute.
        ScreenBrush& picked = m_brushes[left ? 0 : 1];
        if (m_aspects.text)
            picked.character = screen.character(column, row);
        if (m_aspects.colours) {
            picked.text = screen.attribute(column, row) & 15;
            picked.back = screen.attribute(column, row) >> 4;
        }
        return;
    }
    case ScreenTool::Fill:
        edit("Fill", [&](ScreenCells& cells) { floodFill(cells, column, row, brush, m_aspects); });
        return;
    case ScreenTool::RectangleSelect:
        if (!left)
            return;
        m_anchorColumn = column;
        m_anchorRow = row;
        // A press alone gives a zero-size rectangle, which counts as no selection until a drag
        // widens it.
        m_selection = {column, row, column, row};
        return;
    }
}

void ScreenEditor::drag(int column, int row, bool left) {
    // Only the button that began the stroke paints. Dragging with the other button paints nothing.
    if (m_tool == ScreenTool::Pen && m_stroke && left == m_strokeLeft) {
        if (onScreen(column, row))
            edit(
                "Pen",
                [&](ScreenCells& cells) { paintCell(cells, column, row, brush(left), m_aspects); },
                kPenStrokeMergeId);
        return;
    }
    // A negative anchor means no press in Rectangle Select started this drag.
    if (m_tool == ScreenTool::RectangleSelect && left && m_anchorColumn >= 0) {
        // The anchor cell and the cell under the mouse are both inside, in every direction.
        column = std::clamp(column, 0, kScreenColumns - 1);
        row = std::clamp(row, 0, kScreenRows - 1);
        m_selection = {std::min(column, m_anchorColumn), std::min(row, m_anchorRow),
                       std::max(column, m_anchorColumn) + 1, std::max(row, m_anchorRow) + 1};
    }
}

void ScreenEditor::release() {
    // Closing the merge here ends the stroke, so the next stroke becomes its own step.
    if (m_stroke)
        m_history.closeMerge();
    m_stroke = false;
    m_anchorColumn = m_anchorRow = -1;
}

bool ScreenEditor::filledRectangle() {
    if (!hasSelection())
        return false;
    return edit("Filled Rectangle", [&](ScreenCells& cells) {
        // The left brush is used, as in colorflow and startText.
        fillRectangle(cells, m_selection, brush(true), m_aspects);
    });
}

bool ScreenEditor::paintBorder(const BorderStyle& style, Prompter& prompter) {
    if (!hasScreen() || !hasSelection())
        return false;
    // If the border does not fit, the user is told why instead of nothing happening.
    if (!borderFits(m_selection)) {
        prompter.tell("Tessarand", "Selection too small to paint a border...");
        return false;
    }
    return edit("Border", [&](ScreenCells& cells) { ::paintBorder(cells, m_selection, style); });
}

bool ScreenEditor::colorflow(Colorflow direction) {
    if (!hasSelection())
        return false;
    return edit("Colorflow", [&](ScreenCells& cells) {
        paintColorflow(cells, m_selection, direction, brush(true));
    });
}

bool ScreenEditor::startText(const std::vector<uint8_t>& characters) {
    ScreenBlock block = textBlock(characters, brush(true));
    // Text longer than 80 characters is cut to 80, and empty text gives an empty block, which is
    // refused.
    if (!hasScreen() || block.empty())
        return false;
    m_floating = std::move(block);
    m_floatingIsText = true;
    m_tool = ScreenTool::None;
    return true;
}

std::optional<ScreenBlock> ScreenEditor::copy() const {
    // Copying needs Rectangle Select with a selection, per canCopy.
    if (!hasScreen() || !canCopy())
        return std::nullopt;
    ScreenCells cells;
    const auto current = m_screens[size_t(m_current)].cells();
    std::copy(current.begin(), current.end(), cells.begin());
    return copyBlock(cells, m_selection);
}

std::optional<ScreenBlock> ScreenEditor::cut() {
    std::optional<ScreenBlock> block = copy();
    // The cells are cleared only after a copy succeeds. The block is returned even if clearing
    // changed nothing.
    if (block)
        edit("Cut", [&](ScreenCells& cells) { clearRectangle(cells, m_selection); });
    return block;
}

bool ScreenEditor::paste(const ScreenBlock& block) {
    // A block whose cell bytes are fewer than its size claims is refused, so dropping it cannot
    // read past its cells.
    if (!hasScreen() || block.empty() ||
        block.cells.size() < 2 * size_t(block.columns) * size_t(block.rows))
        return false;
    m_floating = block;
    m_floatingIsText = false;
    m_tool = ScreenTool::None;
    return true;
}

bool ScreenEditor::importFile(const std::filesystem::path& path, Prompter& prompter) {
    if (!hasScreen())
        return false;
    std::optional<Bytes> data = readScreenFile(path, prompter);
    if (!data)
        return false;
    edit("Import",
         [&](ScreenCells& cells) { std::copy(data->begin(), data->end(), cells.begin()); });
    return true;
}

bool ScreenEditor::exportFile(const std::filesystem::path& path, Prompter& prompter) const {
    if (!hasScreen())
        return false;
    return exportScreenFile(m_screens[size_t(m_current)], path, prompter);
}

void ScreenEditor::showScreenOfStep(size_t step) {
    if (step >= m_history.count())
        return;
    // A step that is not a screen edit leaves the current screen unchanged.
    if (const auto* command = dynamic_cast<const ScreenCellsCommand*>(&m_history.step(step)))
        selectScreen(command->screen());
}

void ScreenEditor::undo() {
    // Releasing first closes any stroke in progress, so the undo removes whole strokes.
    release();
    m_history.undo();
}

void ScreenEditor::redo() {
    release();
    m_history.redo();
}
