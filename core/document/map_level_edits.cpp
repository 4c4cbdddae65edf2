/*
 * Runs whole-level and block operations on copies of a LevelTarget's walls and objects planes.
 * Each copy is compared with the live plane to build a MapCellsCommand, and both commands are
 * pushed as one CompoundCommand on the map history. Nothing here writes the live planes; only the
 * pushed step can change them. Clear and Init need an OK from the document's prompter first, while
 * the test maps, Autofloor and block clears run without asking.
 */
#include "document/map_level_edits.h"

#include "document/document.h"
#include "document/map_cells_command.h"
#include "level/map_operations.h"
#include "maps/map_set.h"
#include "undo/undo_command.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace {

// The cells of the plane that differ from `after`.
std::unique_ptr<MapCellsCommand> changesTo(Document& doc, int map, int plane,
                                           std::span<const uint16_t> after,
                                           const std::string& name) {
    // set records now[i] as before, so the command holds exactly the cells where copy and plane
    // differ. Index i becomes x = i % kLevelSide and y = i / kLevelSide; with a side of 64, index
    // 130 is (2, 2).
    auto command = std::make_unique<MapCellsCommand>(doc, map, plane, name);
    std::span<const uint16_t> now = std::as_const(doc.maps).plane(map, plane);
    for (size_t i = 0; i < now.size() && i < after.size(); ++i)
        if (now[i] != after[i])
            command->set(int(i % kLevelSide), int(i / kLevelSide), after[i]);
    return command;
}

// Runs the edit on copies of the target's planes and pushes what changed as one step.
template <class Edit>
bool editLevel(Document& doc, LevelTarget target, const std::string& name, Edit edit) {
    const MapSet& maps = doc.maps;
    std::span<const uint16_t> walls = maps.plane(target.map, target.wallsPlane);
    std::span<const uint16_t> objects = maps.plane(target.map, 1);
    // Both planes must be exactly kLevelCells long. A plane of any other size, such as an empty
    // one, ends the edit with false and pushes nothing.
    if (walls.size() != kLevelCells || objects.size() != kLevelCells)
        return false;
    std::vector<uint16_t> newWalls(walls.begin(), walls.end()),
        newObjects(objects.begin(), objects.end());
    // The edit sees only the copies, so the history stores just the cells it actually changed.
    edit(std::span<uint16_t>(newWalls), std::span<uint16_t>(newObjects));
    auto step = std::make_unique<CompoundCommand>(name);
    step->add(changesTo(doc, target.map, target.wallsPlane, newWalls, name));
    step->add(changesTo(doc, target.map, 1, newObjects, name));
    // An edit that changes nothing, for example Clear Map on a map that is already all zero, makes
    // no step and reports false.
    if (step->empty())
        return false;
    doc.pushMapEdit(std::move(step));
    return true;
}

// Only the OK answer counts; Cancel or any other answer declines.
bool confirmed(Document& doc, const std::string& question) {
    return doc.prompter().ask({"Tessarand", question, PromptIcon::Question,
                               PromptButtons::OkCancel}) == PromptAnswer::Ok;
}

} // namespace

bool clearLevel(Document& document, LevelTarget target) {
    // The map is checked before the question, so no question is shown for a map that is not there.
    if (!document.maps.hasMap(target.map) ||
        !confirmed(document, "Do you really want to clear this map?"))
        return false;
    return editLevel(document, target, "Clear Map", clearMap);
}

bool initLevel(Document& document, LevelTarget target) {
    if (!document.maps.hasMap(target.map) ||
        !confirmed(document, "Do you really want to initialize your map? This erases your map!"))
        return false;
    // The pen codes are read once, before the edit. The lambda captures them by reference for the
    // single call editLevel makes.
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
    // An empty selection returns false before any plane is copied.
    if (cells.empty())
        return false;
    return editLevel(document, target, name,
                     [&](std::span<uint16_t> walls, std::span<uint16_t> objects) {
                         clearCells(walls, objects, cells);
                     });
}
