#pragma once
// Codes written into cells of one plane of one map, as one step of the map history: a pen
// stroke, a fill, a rectangle, a paste, a click in the 3D view. It keeps only the cells it
// touched, with the code found there before the first write and the code written last.

#include "undo/undo_command.h"

#include <cstdint>
#include <string>
#include <vector>

class Document;

class MapCellsCommand : public UndoCommand {
public:
    // mergeId >= 0: later commands with the same id, map and plane merge into this one while the
    // history keeps the merge open (one stroke, one step).
    MapCellsCommand(Document& document, int map, int plane, std::string name, int mergeId = -1);

    // Records a cell as it is now and what it becomes; the plane is not touched until apply().
    void set(int x, int y, uint16_t code);
    // Writes the code into the plane now and records it (for edits shown while they are made,
    // pushed afterwards as already applied).
    void setNow(int x, int y, uint16_t code);
    int changedCells() const;
    bool touches(int x, int y) const;

    void apply() override;
    void revert() override;
    std::string name() const override { return m_name; }
    int mergeId() const override { return m_mergeId; }
    bool mergeWith(const UndoCommand& next) override;
    bool empty() const override { return changedCells() == 0; }

    int map() const { return m_map; }
    int plane() const { return m_plane; }

private:
    struct Change {
        uint16_t at; // y * 64 + x
        uint16_t before;
        uint16_t after;
    };
    // The change recorded for a cell, or null.
    Change* find(int at);
    void record(const Change& change);
    void write(bool after);

    Document& m_doc;
    int m_map;
    int m_plane;
    std::string m_name;
    int m_mergeId;
    // In the order first touched; a fill of a whole plane records 4096 of them, so a cell is
    // found through m_slot (index + 1 into m_cells, 0 for none) once there are more than a few.
    std::vector<Change> m_cells;
    std::vector<uint16_t> m_slot;
};
