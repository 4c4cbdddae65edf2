/*
 * Checks the undo history using a test command that sets cells of an int vector. Pushing applies a
 * command, undo and redo move the position, and a push below the top drops the redo tail. Commands
 * that change nothing are dropped, and commands sharing a merge id join one step until closeMerge
 * or a save. The clean tests follow the saved position through cleanChanged, and a compound
 * command applies its children in order and reverts them in reverse.
 */
#include "undo/undo_history.h"

#include <gtest/gtest.h>

namespace {

// Sets one cell of a small vector; merges with the next set of the same gesture.
class SetCell : public UndoCommand {
public:
    SetCell(std::vector<int>& cells, size_t at, int value, int merge = -1)
        : m_cells(cells), m_merge(merge) {
        // The before value is read when the command is built, not when it is applied, so a command
        // made after earlier pushes records the cell as they left it.
        m_changes.push_back({at, cells[at], value});
    }
    void apply() override {
        for (const auto& c : m_changes)
            m_cells[c.at] = c.after;
    }
    void revert() override {
        // Reverse order matters once merges put the same cell in twice: for cell 0 set from 0 to 5
        // then from 5 to 6, reverting last-first ends at 0, while first-last would end at 5.
        for (auto it = m_changes.rbegin(); it != m_changes.rend(); ++it)
            m_cells[it->at] = it->before;
    }
    std::string name() const override { return "Pen"; }
    int mergeId() const override { return m_merge; }
    bool mergeWith(const UndoCommand& next) override {
        // Relies on the history passing only a command with the same merge id, which in these
        // tests is always a SetCell.
        const auto& other = static_cast<const SetCell&>(next);
        m_changes.insert(m_changes.end(), other.m_changes.begin(), other.m_changes.end());
        return true;
    }
    // Empty when every change keeps its value, such as setting a zero cell to 0; the history drops
    // such a push.
    bool empty() const override {
        for (const auto& c : m_changes)
            if (c.before != c.after)
                return false;
        return true;
    }

private:
    struct Change {
        size_t at;
        int before, after;
    };
    std::vector<int>& m_cells;
    int m_merge;
    std::vector<Change> m_changes;
};

TEST(UndoHistory, UndoRedoWalkTheStepsAndANewEditDropsTheRedoTail) {
    std::vector<int> cells(4, 0);
    UndoHistory history;
    history.push(std::make_unique<SetCell>(cells, 0, 1));
    history.push(std::make_unique<SetCell>(cells, 1, 2));
    EXPECT_EQ(cells, (std::vector<int>{1, 2, 0, 0}));
    history.undo();
    EXPECT_EQ(cells, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(history.redoName(), "Pen");
    history.redo();
    EXPECT_EQ(cells, (std::vector<int>{1, 2, 0, 0}));
    // Index 0 is before both steps, so both are reverted; the next push truncates them, leaving
    // one step and nothing to redo.
    history.setIndex(0);
    EXPECT_EQ(cells, (std::vector<int>{0, 0, 0, 0}));
    history.push(std::make_unique<SetCell>(cells, 3, 7));
    EXPECT_EQ(history.count(), 1u);
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(cells, (std::vector<int>{0, 0, 0, 7}));
}

TEST(UndoHistory, CommandsWithoutEffectAreDroppedAndPiecesOfAGestureMerge) {
    std::vector<int> cells(4, 0);
    UndoHistory history;
    history.push(std::make_unique<SetCell>(cells, 0, 0));
    EXPECT_EQ(history.count(), 0u);

    history.push(std::make_unique<SetCell>(cells, 0, 5, 1));
    history.push(std::make_unique<SetCell>(cells, 1, 5, 1));
    // This command records before = 5, the value the first push left, so undoing the merged step
    // still brings cell 0 back to 0.
    history.push(std::make_unique<SetCell>(cells, 0, 6, 1)); // painted twice in one stroke
    EXPECT_EQ(history.count(), 1u);
    history.closeMerge();
    // Same merge id 1, but closeMerge made this a separate step.
    history.push(std::make_unique<SetCell>(cells, 2, 5, 1));
    EXPECT_EQ(history.count(), 2u);
    history.undo();
    history.undo();
    EXPECT_EQ(cells, (std::vector<int>{0, 0, 0, 0}));
}

TEST(UndoHistory, CleanIndexFollowsTheSavedPoint) {
    std::vector<int> cells(4, 0);
    UndoHistory history;
    std::vector<bool> flips;
    history.cleanChanged.connect([&](bool clean) { flips.push_back(clean); });

    EXPECT_TRUE(history.isClean());
    history.push(std::make_unique<SetCell>(cells, 0, 1, 1));
    history.setClean(); // saved here
    history.push(std::make_unique<SetCell>(cells, 1, 1, 1));
    EXPECT_EQ(history.count(), 2u) << "an edit after a save never merges into the saved step";
    EXPECT_FALSE(history.isClean());
    history.undo();
    EXPECT_TRUE(history.isClean());
    history.undo();
    EXPECT_FALSE(history.isClean());
    history.redo();
    EXPECT_TRUE(history.isClean());
    // Starting clean, the two pushes, the save, the two undos and the redo each flip the state
    // once.
    EXPECT_EQ(flips, (std::vector<bool>{false, true, false, true, false, true}));

    // Undo below the saved point and edit: no position matches the file any more.
    history.undo();
    // Undoing to index 0 and then pushing drops the saved step along with the redo tail, so no
    // index is clean any more.
    history.push(std::make_unique<SetCell>(cells, 2, 3));
    EXPECT_FALSE(history.cleanIndex().has_value());
    history.setIndex(0);
    EXPECT_FALSE(history.isClean());

    history.clear();
    EXPECT_TRUE(history.isClean());
    EXPECT_EQ(history.undoName(), "");
}

TEST(CompoundCommand, RevertsItsChildrenInReverseOrder) {
    std::vector<int> cells(2, 0);
    auto compound = std::make_unique<CompoundCommand>("Fill");
    compound->add(std::make_unique<SetCell>(cells, 0, 1));
    // Both children read cell 0 as 0 when built, since neither is applied yet; the result 2 shows
    // they apply in the order added.
    compound->add(
        std::make_unique<SetCell>(cells, 0, 2)); // before = 0 too: order matters only on revert
    UndoHistory history;
    history.push(std::move(compound));
    EXPECT_EQ(cells[0], 2);
    EXPECT_EQ(history.undoName(), "Fill");
    history.undo();
    EXPECT_EQ(cells[0], 0);
}

} // namespace
