#pragma once
// The map control's writes as steps of the document's map history: each gesture of a tool
// (a pen stroke, a fill, a rectangle, a paste) becomes one MapCellsCommand step named after the
// tool, built up piece by piece while the mouse moves and closed when the button is released.

#include "document/map_cells_command.h"
#include "level/map_tools.h"

#include <memory>

class Document;

class MapToolEdits : public MapEditSink {
public:
    explicit MapToolEdits(Document& document) : m_doc(document) {}
    ~MapToolEdits() override;

    // The map the tools edit and which of its planes is their walls plane (0, or 2 while the
    // third plane is edited). A step under way is finished first.
    void setTarget(int map, int wallsPlane);

    void beginStep(const std::string& name) override;
    void write(MapLayer layer, int x, int y, uint16_t word) override;
    void flush() override;
    void endStep() override;

private:
    std::unique_ptr<MapCellsCommand>& pending(MapLayer layer);

    Document& m_doc;
    int m_map = 0;
    int m_wallsPlane = 0;
    std::string m_name;
    int m_mergeId = -1;
    int m_nextMergeId = 1000;
    std::unique_ptr<MapCellsCommand> m_walls, m_objects;
};
