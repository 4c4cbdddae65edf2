#pragma once
// The list of steps of one document part, with the current position and the clean index (the
// step the file on disk matches). Undoing back to the clean index makes the part unchanged
// again; undoing past it makes it changed.

#include "common/signal.h"
#include "undo/undo_command.h"

#include <memory>
#include <optional>
#include <vector>

class UndoHistory {
public:
    // Adds a step and drops whatever could have been redone. A command pushed as not yet
    // applied is applied first. It merges into the step before it when their merge ids match,
    // the merge is not closed and the step before is not the clean state.
    void push(std::unique_ptr<UndoCommand> command, bool alreadyApplied = false);

    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index < m_steps.size(); }
    void undo();
    void redo();
    // Undoes or redoes until `index` steps are applied.
    void setIndex(size_t index);

    size_t count() const { return m_steps.size(); }
    // How many steps are applied.
    size_t index() const { return m_index; }
    const UndoCommand& step(size_t i) const { return *m_steps.at(i); }
    // The name of the step undo() would revert, or that redo() would apply; empty when none.
    std::string undoName() const;
    std::string redoName() const;

    // The current position matches the file now (after a load or save).
    void setClean();
    bool isClean() const { return m_clean && *m_clean == m_index; }
    std::optional<size_t> cleanIndex() const { return m_clean; }
    // The part changed outside the history: no position matches the file any more.
    void discardClean() { setCleanIndex(std::nullopt); }

    // No next push merges into the current step (a gesture ended).
    void closeMerge() { m_mergeOpen = false; }
    // Forgets every step; the empty history is clean.
    void clear();

    // After every change of index, count or clean state.
    Signal<> changed;
    // When isClean() flips.
    Signal<bool> cleanChanged;

private:
    void setCleanIndex(std::optional<size_t> clean);
    template <class Change> void changing(Change change);

    std::vector<std::unique_ptr<UndoCommand>> m_steps;
    size_t m_index = 0;
    std::optional<size_t> m_clean = 0;
    bool m_mergeOpen = false;
};
