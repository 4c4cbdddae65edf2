/*
 * Records writes to one plane as (cell, before, after) triples and replays them forwards or
 * backwards onto the document's plane. set takes the code now in the plane as before. Recording a
 * cell again only replaces its after, so a merged stroke keeps the earliest before. Lookup is a
 * linear scan until more than 32 cells are held; then the 4096-entry table m_slot maps each cell
 * to its position in m_cells plus one.
 */
#include "document/map_cells_command.h"

#include "document/document.h"

MapCellsCommand::MapCellsCommand(Document& document, int map, int plane, std::string name,
                                 int mergeId)
    : m_doc(document), m_map(map), m_plane(plane), m_name(std::move(name)), m_mergeId(mergeId) {}

namespace {
constexpr size_t kLinearSearchLimit = 32;
constexpr size_t kCells = 64 * 64;
} // namespace

// With the table built, slot 0 means the cell is not recorded; slot 5 means m_cells[4].
MapCellsCommand::Change* MapCellsCommand::find(int at) {
    if (!m_slot.empty()) {
        const uint16_t slot = m_slot[size_t(at)];
        return slot ? &m_cells[slot - 1u] : nullptr;
    }
    for (Change& change : m_cells)
        if (change.at == at)
            return &change;
    return nullptr;
}

bool MapCellsCommand::touches(int x, int y) const {
    if (x < 0 || y < 0 || x >= 64 || y >= 64)
        return false;
    return const_cast<MapCellsCommand*>(this)->find(y * 64 + x) != nullptr;
}

// A new cell, or a later code for a cell already recorded (its code from before stays).
void MapCellsCommand::record(const Change& change) {
    if (Change* known = find(change.at)) {
        known->after = change.after;
        return;
    }
    m_cells.push_back(change);
    // The 33rd distinct cell builds the table from every cell recorded so far. After that, each
    // new cell's slot is the new vector size, which is its index + 1.
    if (m_slot.empty() && m_cells.size() > kLinearSearchLimit) {
        m_slot.assign(kCells, 0);
        for (size_t i = 0; i < m_cells.size(); ++i)
            m_slot[m_cells[i].at] = uint16_t(i + 1);
    } else if (!m_slot.empty()) {
        m_slot[change.at] = uint16_t(m_cells.size());
    }
}

void MapCellsCommand::set(int x, int y, uint16_t code) {
    if (x < 0 || y < 0 || x >= 64 || y >= 64)
        return;
    std::span<uint16_t> plane = m_doc.maps.plane(m_map, m_plane);
    if (plane.empty())
        return;
    const int at = y * 64 + x;
    // If the cell is already recorded, the plane's current code is ignored and only after changes.
    record({uint16_t(at), plane[size_t(at)], code});
}

void MapCellsCommand::setNow(int x, int y, uint16_t code) {
    set(x, y, code);
    // touches is false only when set bailed out (out of range or no plane), so the plane is
    // written only for a cell that was recorded.
    if (touches(x, y))
        m_doc.maps.plane(m_map, m_plane)[size_t(y * 64 + x)] = code;
}

// Counts only cells whose last code differs from the first. A cell painted and then painted back
// counts 0, which makes empty() true.
int MapCellsCommand::changedCells() const {
    int count = 0;
    for (const Change& change : m_cells)
        count += change.before != change.after;
    return count;
}

void MapCellsCommand::write(bool after) {
    std::span<uint16_t> plane = m_doc.maps.plane(m_map, m_plane);
    if (plane.empty())
        return;
    for (const Change& change : m_cells)
        plane[change.at] = after ? change.after : change.before;
}

void MapCellsCommand::apply() {
    write(true);
}
void MapCellsCommand::revert() {
    write(false);
}

// Folds every cell of the next command in through record, so a cell already held here keeps its
// own before. A command of another type, map or plane never merges.
bool MapCellsCommand::mergeWith(const UndoCommand& next) {
    const auto* other = dynamic_cast<const MapCellsCommand*>(&next);
    if (!other || other->m_map != m_map || other->m_plane != m_plane)
        return false;
    for (const Change& change : other->m_cells)
        record(change);
    return true;
}
