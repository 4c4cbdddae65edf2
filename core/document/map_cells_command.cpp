#include "document/map_cells_command.h"

#include "document/document.h"

MapCellsCommand::MapCellsCommand(Document& document, int map, int plane, std::string name,
                                 int mergeId)
    : m_doc(document), m_map(map), m_plane(plane), m_name(std::move(name)), m_mergeId(mergeId) {}

void MapCellsCommand::set(int x, int y, uint16_t code) {
    if (x < 0 || y < 0 || x >= 64 || y >= 64)
        return;
    std::span<uint16_t> plane = m_doc.maps.plane(m_map, m_plane);
    if (plane.empty())
        return;
    const int at = y * 64 + x;
    auto [entry, inserted] = m_cells.try_emplace(at, Change{plane[size_t(at)], code});
    if (!inserted)
        entry->second.after = code;
}

void MapCellsCommand::setNow(int x, int y, uint16_t code) {
    set(x, y, code);
    if (touches(x, y))
        m_doc.maps.plane(m_map, m_plane)[size_t(y * 64 + x)] = code;
}

int MapCellsCommand::changedCells() const {
    int count = 0;
    for (const auto& [at, change] : m_cells)
        count += change.before != change.after;
    return count;
}

void MapCellsCommand::write(bool after) {
    std::span<uint16_t> plane = m_doc.maps.plane(m_map, m_plane);
    if (plane.empty())
        return;
    for (const auto& [at, change] : m_cells)
        plane[size_t(at)] = after ? change.after : change.before;
}

void MapCellsCommand::apply() { write(true); }
void MapCellsCommand::revert() { write(false); }

bool MapCellsCommand::mergeWith(const UndoCommand& next) {
    const auto* other = dynamic_cast<const MapCellsCommand*>(&next);
    if (!other || other->m_map != m_map || other->m_plane != m_plane)
        return false;
    for (const auto& [at, change] : other->m_cells) {
        auto [entry, inserted] = m_cells.try_emplace(at, change);
        if (!inserted)
            entry->second.after = change.after; // the value before the stroke stays
    }
    return true;
}
