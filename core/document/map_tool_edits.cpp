/*
 * Collects each tool gesture's writes into one pending MapCellsCommand per layer. Each command is
 * created on its first write with the current target plane, step name and merge id, and writes the
 * plane at once. flush pushes whatever is pending as already applied, wrapping both layers in a
 * CompoundCommand when both exist. endStep also closes merging, so the next gesture starts a new
 * step.
 */
#include "document/map_tool_edits.h"

#include "document/document.h"
#include "document/map_cells_command.h"

MapToolEdits::~MapToolEdits() = default;

void MapToolEdits::setTarget(int map, int wallsPlane) {
    if (map == m_map && wallsPlane == m_wallsPlane)
        return;
    // Pending writes belong to the old map or plane, so they are pushed before the target changes.
    endStep();
    m_map = map;
    m_wallsPlane = wallsPlane;
}

void MapToolEdits::beginStep(const std::string& name) {
    m_name = name;
    // A merge id of its own: the step never joins an earlier gesture of the same tool.
    m_mergeId = m_nextMergeId++;
}

std::unique_ptr<MapCellsCommand>& MapToolEdits::pending(MapLayer layer) {
    std::unique_ptr<MapCellsCommand>& command = layer == MapLayer::Walls ? m_walls : m_objects;
    if (!command)
        command = std::make_unique<MapCellsCommand>(
            m_doc, m_map, layer == MapLayer::Walls ? m_wallsPlane : 1, m_name, m_mergeId);
    return command;
}

void MapToolEdits::write(MapLayer layer, int x, int y, uint16_t word) {
    pending(layer)->setNow(x, y, word);
}

void MapToolEdits::flush() {
    if (m_walls && m_objects) {
        auto both = std::make_unique<CompoundCommand>(m_name);
        both->add(std::move(m_walls));
        both->add(std::move(m_objects));
        m_doc.pushMapEdit(std::move(both), true);
    } else if (m_walls) {
        m_doc.pushMapEdit(std::move(m_walls), true);
    } else if (m_objects) {
        m_doc.pushMapEdit(std::move(m_objects), true);
    }
    m_walls.reset();
    m_objects.reset();
}

void MapToolEdits::endStep() {
    flush();
    m_doc.mapHistory.closeMerge();
}
