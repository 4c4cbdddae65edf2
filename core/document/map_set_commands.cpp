/*
 * Builds undo commands for inserting, deleting and importing a whole map, and the functions that
 * push them on the map history. Insert and delete change the set only in apply(). An import has
 * already rewritten the map by the time its command is built, so it is pushed as already applied
 * and holds both contents to swap between. Every command selects a map again after changing the
 * set, so the views follow.
 */
#include "document/map_set_commands.h"

#include "maps/map_exchange.h"

namespace {

class InsertMapCommand : public UndoCommand {
public:
    InsertMapCommand(Document& document, int index, int currentBefore, bool wasLoaded)
        : m_doc(document), m_index(index), m_currentBefore(currentBefore), m_wasLoaded(wasLoaded) {}

    // Marks maps as loaded, because an insert into an empty set creates its first map.
    void apply() override {
        m_doc.maps.insertMap(m_index);
        m_doc.setLoaded(DataKind::Maps, true);
        m_doc.selectMap(m_index);
    }
    // Restores the loaded flag and the earlier current map. When that map no longer exists, as
    // after undoing the first insert into an empty set, only the change notice is sent instead of
    // a select.
    void revert() override {
        m_doc.maps.removeMap(m_index);
        m_doc.setLoaded(DataKind::Maps, m_wasLoaded);
        m_doc.state.currentMap = uint16_t(m_currentBefore);
        if (m_doc.maps.hasMap(m_currentBefore))
            m_doc.selectMap(m_currentBefore);
        else
            m_doc.currentMapChanged.notify(m_currentBefore);
    }
    std::string name() const override { return "Insert map"; }

private:
    Document& m_doc;
    int m_index, m_currentBefore;
    bool m_wasLoaded;
};

// While the map is deleted its planes live here, moved, not copied.
class DeleteMapCommand : public UndoCommand {
public:
    DeleteMapCommand(Document& document, int index) : m_doc(document), m_index(index) {}

    void apply() override {
        // The planes are moved out so revert can put them back at the same index. When the deleted
        // map was the last one, the selection falls back to the new last map: deleting map 4 of
        // maps 0..4 selects 3.
        m_content = m_doc.maps.takeMap(m_index);
        m_doc.selectMap(std::min(m_index, m_doc.maps.highestMapIndex()));
    }
    void revert() override {
        m_doc.maps.insertMap(m_index, std::move(m_content));
        // Resets the moved-from content, so the command holds nothing while the map is back in the
        // set.
        m_content = MapContent();
        m_doc.selectMap(m_index);
    }
    std::string name() const override { return "Delete map"; }

private:
    Document& m_doc;
    int m_index;
    MapContent m_content;
};

// The map's content before and after the import; the third plane may have been switched on for
// the whole set by it.
class ImportMapCommand : public UndoCommand {
public:
    // m_after and m_thirdPlaneAfter are read from the set at construction, so the command has to
    // be built right after importMap succeeds.
    ImportMapCommand(Document& document, int index, MapContent before, bool thirdPlaneBefore)
        : m_doc(document), m_index(index), m_before(std::move(before)),
          m_after(document.maps.content(index)), m_thirdPlaneBefore(thirdPlaneBefore),
          m_thirdPlaneAfter(document.maps.thirdPlaneEnabled()) {}

    void apply() override { put(m_thirdPlaneAfter, m_after); }
    void revert() override { put(m_thirdPlaneBefore, m_before); }
    std::string name() const override { return "Import map"; }

private:
    void put(bool thirdPlane, const MapContent& content) {
        m_doc.maps.setThirdPlaneEnabled(thirdPlane);
        m_doc.state.thirdPlaneEnabled = thirdPlane;
        m_doc.maps.setContent(m_index, content);
        m_doc.selectMap(m_index);
    }

    Document& m_doc;
    int m_index;
    MapContent m_before, m_after;
    bool m_thirdPlaneBefore, m_thirdPlaneAfter;
};

} // namespace

std::unique_ptr<UndoCommand> makeInsertMapCommand(Document& document) {
    const int highest = document.maps.highestMapIndex();
    // With room for 500 maps, the set is full once the highest index is 499, since 499 + 1 >= 500.
    if (highest + 1 >= kMaxMaps) {
        document.prompter().tell(
            "Tessarand", "      WADD IS ???\n  Iwwer fünfhunnert Levels ??\n\nDU BISCHD KRANK !!!");
        return nullptr;
    }
    // In an empty set (highest -1) the new map is map 0; otherwise it goes right after the current
    // map. The current map and the load state are kept for revert.
    const int index = highest < 0 ? 0 : document.currentMap() + 1;
    return std::make_unique<InsertMapCommand>(document, index, document.currentMap(),
                                              document.state.loaded(DataKind::Maps));
}

std::unique_ptr<UndoCommand> makeDeleteMapCommand(Document& document) {
    // Fewer than two maps (highest 0 or -1) refuses, so a set never loses its last map this way.
    if (document.maps.highestMapIndex() < 1) {
        document.prompter().tell("Tessarand", "You can't use a mapeditor without maps ;)");
        return nullptr;
    }
    return std::make_unique<DeleteMapCommand>(document, document.currentMap());
}

std::unique_ptr<UndoCommand> makeImportMapCommand(Document& document,
                                                  const std::filesystem::path& path) {
    const int index = document.currentMap();
    if (!document.maps.hasMap(index))
        return nullptr;
    // The content and the third-plane setting are captured before importMap changes the set in
    // place. An import that does not report Imported returns null and pushes no step.
    MapContent before = document.maps.content(index);
    const bool thirdPlaneBefore = document.maps.thirdPlaneEnabled();
    if (importMap(document.maps, index, path, document.prompter()) != MapImportResult::Imported)
        return nullptr;
    return std::make_unique<ImportMapCommand>(document, index, std::move(before), thirdPlaneBefore);
}

bool insertMap(Document& document) {
    auto command = makeInsertMapCommand(document);
    if (!command)
        return false;
    document.pushMapEdit(std::move(command));
    return true;
}

bool deleteMap(Document& document) {
    auto command = makeDeleteMapCommand(document);
    if (!command)
        return false;
    document.pushMapEdit(std::move(command));
    return true;
}

bool importMapFile(Document& document, const std::filesystem::path& path) {
    auto command = makeImportMapCommand(document, path);
    if (!command)
        return false;
    document.pushMapEdit(std::move(command), /*alreadyApplied*/ true);
    return true;
}
