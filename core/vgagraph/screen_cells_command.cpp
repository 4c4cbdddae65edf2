/*
 * Records one screen edit as the list of cell bytes that differ, and writes it either way into the
 * shared vector of screens. The constructor compares the before and after copies byte by byte, so
 * the list comes out sorted by offset. mergeWith depends on that order: it folds a later command
 * on the same screen into this one, keeping this command's before values and the later command's
 * after values.
 */
#include "vgagraph/screen_cells_command.h"

ScreenCellsCommand::ScreenCellsCommand(std::vector<TextScreen>& screens, int screen,
                                       std::string name, const ScreenCells& before,
                                       const ScreenCells& after, int mergeId)
    : m_screens(screens), m_screen(screen), m_name(std::move(name)), m_mergeId(mergeId) {
    // Offsets fit in uint16_t because a screen has 4000 cell bytes.
    for (size_t i = 0; i < kScreenCellBytes; ++i)
        if (before[i] != after[i])
            m_changes.push_back({uint16_t(i), before[i], after[i]});
}

void ScreenCellsCommand::write(bool after) {
    // The screens were replaced by a load since: the history is cleared then, but never write
    // past what is there.
    if (m_screen < 0 || size_t(m_screen) >= m_screens.size())
        return;
    // Only the recorded bytes are written, so bytes that neither edit touched keep whatever they
    // hold now.
    auto cells = m_screens[size_t(m_screen)].cells();
    for (const Change& change : m_changes)
        cells[change.offset] = after ? change.after : change.before;
}

bool ScreenCellsCommand::mergeWith(const UndoCommand& next) {
    const auto* other = dynamic_cast<const ScreenCellsCommand*>(&next);
    // Only a command on the same screen index of the same screens vector merges. Anything else
    // stays a separate step.
    if (!other || other->m_screen != m_screen || &other->m_screens != &m_screens)
        return false;
    // Both lists are sorted by offset: the earlier value before, the later value after.
    std::vector<Change> merged;
    merged.reserve(m_changes.size() + other->m_changes.size());
    auto mine = m_changes.begin();
    auto theirs = other->m_changes.begin();
    while (mine != m_changes.end() || theirs != other->m_changes.end()) {
        // This is a two-way merge of sorted lists: an offset found in only one list is taken as it
        // is.
        if (theirs == other->m_changes.end() ||
            (mine != m_changes.end() && mine->offset < theirs->offset)) {
            merged.push_back(*mine++);
        } else if (mine == m_changes.end() || theirs->offset < mine->offset) {
            merged.push_back(*theirs++);
        } else {
            // A byte that the later command puts back to its first value drops out. For example,
            // 0x07 to 0x0F and then 0x0F back to 0x07 leaves no change, so a merged stroke can end
            // up empty.
            if (mine->before != theirs->after)
                merged.push_back({mine->offset, mine->before, theirs->after});
            ++mine;
            ++theirs;
        }
    }
    m_changes = std::move(merged);
    return true;
}
