/*
 * Keeps an ordered list of undo steps. m_index counts how many are applied, and m_clean is the
 * index that matches the file. Every change goes through changing(), which notifies changed and
 * also cleanChanged when isClean() flips. push() leaves merging open, so the next push may merge
 * into that step. undo, redo, setIndex, setClean and clear all close it.
 */
#include "undo/undo_history.h"

template <class Change> void UndoHistory::changing(Change change) {
    // The state is read before the change, so cleanChanged fires only on a real flip, not on every
    // change.
    const bool wasClean = isClean();
    change();
    changed.notify();
    if (isClean() != wasClean)
        cleanChanged.notify(isClean());
}

void UndoHistory::push(std::unique_ptr<UndoCommand> command, bool alreadyApplied) {
    if (!command)
        return;
    if (!alreadyApplied)
        command->apply();
    // An empty command is neither stored nor notified. If it was not already applied, it has still
    // been applied.
    if (command->empty())
        return;
    changing([&] {
        // Pushing drops the redo tail. With 5 steps, index 3 and clean 4, three steps remain and
        // the clean index is cleared.
        if (m_index < m_steps.size()) {
            m_steps.erase(m_steps.begin() + std::ptrdiff_t(m_index), m_steps.end());
            // The clean state was among the dropped steps: nothing matches the file now.
            if (m_clean && *m_clean > m_index)
                m_clean.reset();
        }
        // There is no merge into the step that sits at the clean position, so undoing back to the
        // saved state still works.
        const bool mayMerge = m_mergeOpen && m_index > 0 && command->mergeId() >= 0 &&
                              !(m_clean && *m_clean == m_index);
        if (mayMerge) {
            UndoCommand& last = *m_steps[m_index - 1];
            if (last.mergeId() == command->mergeId() && last.mergeWith(*command)) {
                // A merge that cancels out removes the step altogether. After the tail was dropped
                // it is the last step, so pop_back takes it.
                if (last.empty()) {
                    m_steps.pop_back();
                    --m_index;
                }
                return;
            }
        }
        m_steps.push_back(std::move(command));
        m_index = m_steps.size();
        m_mergeOpen = true;
    });
}

void UndoHistory::undo() {
    if (!canUndo())
        return;
    changing([&] {
        m_steps[--m_index]->revert();
        m_mergeOpen = false;
    });
}

void UndoHistory::redo() {
    if (!canRedo())
        return;
    changing([&] {
        m_steps[m_index++]->apply();
        m_mergeOpen = false;
    });
}

void UndoHistory::setIndex(size_t index) {
    // An index past the end is clamped to the step count.
    if (index > m_steps.size())
        index = m_steps.size();
    changing([&] {
        while (m_index > index)
            m_steps[--m_index]->revert();
        while (m_index < index)
            m_steps[m_index++]->apply();
        m_mergeOpen = false;
    });
}

std::string UndoHistory::undoName() const {
    return canUndo() ? m_steps[m_index - 1]->name() : std::string();
}

std::string UndoHistory::redoName() const {
    return canRedo() ? m_steps[m_index]->name() : std::string();
}

void UndoHistory::setClean() {
    setCleanIndex(m_index);
    // Closing the merge keeps the next edit out of the step that now matches the file.
    m_mergeOpen = false;
}

void UndoHistory::setCleanIndex(std::optional<size_t> clean) {
    if (clean == m_clean)
        return;
    changing([&] { m_clean = clean; });
}

void UndoHistory::clear() {
    changing([&] {
        m_steps.clear();
        m_index = 0;
        // The empty history is clean at index 0.
        m_clean = 0;
        m_mergeOpen = false;
    });
}
