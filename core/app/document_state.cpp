/*
 * Keeps one flag per DataKind in fixed arrays indexed by the enum value. Only walls, sprites,
 * graphics and sounds can be locked. setChanged refuses changes to a locked kind and calls
 * onChangedFlag only when a flag actually flips.
 */
#include "app/document_state.h"

#include <algorithm>

bool DocumentState::lockable(DataKind kind) {
    return kind == DataKind::Walls || kind == DataKind::Sprites || kind == DataKind::Graphics ||
           kind == DataKind::Sounds;
}

bool DocumentState::changed(DataKind kind) const {
    return m_changed[index(kind)];
}

bool DocumentState::setChanged(DataKind kind, bool value) {
    // A locked kind keeps its flag, even when asked to clear it.
    if (locked(kind) || m_changed[index(kind)] == value)
        return false;
    m_changed[index(kind)] = value;
    if (onChangedFlag)
        onChangedFlag(kind);
    return true;
}

void DocumentState::setLocked(DataKind kind, bool value) {
    if (lockable(kind))
        m_locked[index(kind)] = value;
}

bool DocumentState::locked(DataKind kind) const {
    return lockable(kind) && m_locked[index(kind)];
}

bool DocumentState::anythingUnsaved() const {
    return std::any_of(m_changed.begin(), m_changed.end(), [](bool flag) { return flag; });
}
