#include "document/map_level_edits.h"

#include "document/document.h"
#include "level/map_operations.h"
#include "maps/map_set.h"

#include <memory>

MapPlanesCommand::MapPlanesCommand(Document& document, int map, std::string name)
    : m_doc(document), m_map(map), m_name(std::move(name)) {}

void MapPlanesCommand::record(int plane, std::span<const uint16_t> after) {
    std::span<const uint16_t> now = std::as_const(m_doc.maps).plane(m_map, plane);
    if (now.size() != kPlaneCodes || after.size() != kPlaneCodes)
        return;
    PlaneCells changed{plane, {}};
    for (size_t i = 0; i < kPlaneCodes; ++i)
        if (now[i] != after[i])
            changed.cells.push_back({uint16_t(i), now[i], after[i]});
    if (!changed.cells.empty())
        m_planes.push_back(std::move(changed));
}

int MapPlanesCommand::changedCells() const {
    size_t count = 0;
    for (const PlaneCells& plane : m_planes)
        count += plane.cells.size();
    return int(count);
}

void MapPlanesCommand::write(bool after) {
    for (const PlaneCells& changed : m_planes) {
        std::span<uint16_t> plane = m_doc.maps.plane(m_map, changed.plane);
        if (plane.size() != kPlaneCodes)
            continue;
        for (const Cell& cell : changed.cells)
            plane[cell.at] = after ? cell.after : cell.before;
    }
}

namespace {

// Runs the edit on copies of the target's planes and pushes what changed as one step.
template <class Edit>
bool editLevel(Document& doc, LevelTarget target, const std::string& name, Edit edit) {
    const MapSet& maps = doc.maps;
    std::span<const uint16_t> walls = maps.plane(target.map, target.wallsPlane);
    std::span<const uint16_t> objects = maps.plane(target.map, 1);
    if (walls.size() != kPlaneCodes || objects.size() != kPlaneCodes)
        return false;
    Plane newWalls(walls.begin(), walls.end()), newObjects(objects.begin(), objects.end());
    edit(std::span<uint16_t>(newWalls), std::span<uint16_t>(newObjects));
    auto command = std::make_unique<MapPlanesCommand>(doc, target.map, name);
    command->record(target.wallsPlane, newWalls);
    command->record(1, newObjects);
    if (command->empty())
        return false;
    doc.pushMapEdit(std::move(command));
    return true;
}

bool confirmed(Document& doc, const std::string& question) {
    return doc.prompter().ask({"Tessarand", question, PromptIcon::Question,
                               PromptButtons::OkCancel}) == PromptAnswer::Ok;
}

} // namespace

bool clearLevel(Document& document, LevelTarget target) {
    if (!document.maps.hasMap(target.map) ||
        !confirmed(document, "Do you really want to clear this map?"))
        return false;
    return editLevel(document, target, "Clear Map", clearMap);
}

bool initLevel(Document& document, LevelTarget target) {
    if (!document.maps.hasMap(target.map) ||
        !confirmed(document, "Do you really want to initialize your map? This erases your map!"))
        return false;
    const uint16_t floor = document.leftPen.floor, wall = document.leftPen.wall;
    return editLevel(document, target, "Init Map",
                     [&](std::span<uint16_t> walls, std::span<uint16_t> objects) {
                         initMap(walls, objects, floor, wall);
                     });
}

bool makeWallTestLevel(Document& document, LevelTarget target) {
    return editLevel(document, target, "Make Wall TestMap", makeWallTestMap);
}

bool makeObjectTestLevel(Document& document, LevelTarget target) {
    return editLevel(document, target, "Make Object TestMap", makeObjectTestMap);
}

bool autofloorLevel(Document& document, LevelTarget target) {
    return editLevel(document, target, "Autofloor",
                     [](std::span<uint16_t> walls, std::span<uint16_t>) { autofloor(walls); });
}

bool emptyCells(Document& document, LevelTarget target, const CellRect& cells,
                const std::string& name) {
    if (cells.empty())
        return false;
    return editLevel(document, target, name,
                     [&](std::span<uint16_t> walls, std::span<uint16_t> objects) {
                         clearCells(walls, objects, cells);
                     });
}
