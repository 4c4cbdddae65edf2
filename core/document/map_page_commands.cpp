/*
 * Undoable level settings on the map history: the rename of one map, plane 2 switched on or off
 * for the whole set, and single-word edits of the flags cell and the floor/ceiling cell of plane
 * 0. Renames and the third-plane switch have command types of their own, while the cell edits
 * reuse MapCellsCommand through pushCell. The third-plane switch changes the set before its
 * command is pushed as already applied; renames and cell edits are pushed without that flag.
 */
#include "document/map_page_commands.h"

#include "document/document.h"
#include "document/map_cells_command.h"

#include <vector>

namespace {

constexpr int kRenameMergeId = 9001;

class RenameMapCommand : public UndoCommand {
public:
    RenameMapCommand(Document& document, int map, std::string before, std::string after)
        : m_doc(document), m_map(map), m_before(std::move(before)), m_after(std::move(after)) {}

    void apply() override { put(m_after); }
    void revert() override { put(m_before); }
    std::string name() const override { return "Map name"; }
    int mergeId() const override { return kRenameMergeId; }
    // A later rename of the same map keeps the first before and takes the newest after, so typing
    // a name is one step. empty() then drops a step whose name was typed back to where it started.
    bool mergeWith(const UndoCommand& next) override {
        const auto* other = dynamic_cast<const RenameMapCommand*>(&next);
        if (!other || other->m_map != m_map)
            return false;
        m_after = other->m_after;
        return true;
    }
    bool empty() const override { return m_before == m_after; }

private:
    void put(const std::string& text) {
        // A map that is no longer in the set is skipped rather than written.
        if (m_doc.maps.hasMap(m_map))
            m_doc.maps.header(m_map).setName(text);
    }

    Document& m_doc;
    int m_map;
    std::string m_before, m_after;
};

class ThirdPlaneCommand : public UndoCommand {
public:
    // planes: plane 2 of every map as it was before switching off.
    ThirdPlaneCommand(Document& document, bool enable, std::vector<std::vector<uint16_t>> planes)
        : m_doc(document), m_enable(enable), m_planes(std::move(planes)) {}

    void apply() override { put(m_enable); }
    // Undoing a switch-on turns plane 2 off again. Undoing a switch-off turns it back on with
    // zero-filled planes, then copies back each saved plane whose size still matches.
    void revert() override {
        put(!m_enable);
        if (m_enable)
            return;
        for (size_t map = 0; map < m_planes.size(); ++map) {
            std::span<uint16_t> plane = m_doc.maps.plane(int(map), 2);
            if (plane.size() == m_planes[map].size())
                std::copy(m_planes[map].begin(), m_planes[map].end(), plane.begin());
        }
    }
    std::string name() const override { return m_enable ? "3rd plane on" : "3rd plane off"; }

    // Every view takes the planes of the current map again.
    void reselect() {
        // The document state takes the set's own flag before the current map is selected again, so
        // the views see the new plane layout.
        m_doc.state.thirdPlaneEnabled = m_doc.maps.thirdPlaneEnabled();
        if (m_doc.maps.hasMap(m_doc.currentMap()))
            m_doc.selectMap(m_doc.currentMap());
    }

private:
    void put(bool enabled) {
        if (enabled)
            enableThirdPlane(m_doc.maps);
        else
            m_doc.maps.setThirdPlaneEnabled(false);
        reselect();
    }

    Document& m_doc;
    bool m_enable;
    std::vector<std::vector<uint16_t>> m_planes;
};

// Always edits plane 0. A missing plane, or a word equal to the cell's current code, makes no step
// and gives false.
bool pushCell(Document& document, int map, int x, int y, uint16_t word, const char* name,
              int mergeId = -1) {
    if (document.maps.plane(map, 0).empty())
        return false;
    auto command = std::make_unique<MapCellsCommand>(document, map, 0, name, mergeId);
    command->set(x, y, word);
    if (command->empty())
        return false;
    document.pushMapEdit(std::move(command));
    return true;
}

} // namespace

bool renameMap(Document& document, int map, const std::string& name) {
    if (!document.maps.hasMap(map))
        return false;
    // The name passes through a scratch MapHeader so that both sides are compared as the header
    // stores them. A name that the header cuts down to the stored name makes no step.
    MapHeader cut;
    cut.setName(name);
    std::string after = cut.nameText();
    std::string before = document.maps.header(map).nameText();
    if (after == before)
        return false;
    document.pushMapEdit(std::make_unique<RenameMapCommand>(document, map, before, after));
    return true;
}

bool setThirdPlane(Document& document, bool enabled) {
    MapSet& maps = document.maps;
    if (maps.thirdPlaneEnabled() == enabled)
        return false;
    std::vector<std::vector<uint16_t>> planes;
    if (enabled) {
        // Switching on changes the set right here, which is why the command is pushed with
        // alreadyApplied set to true.
        enableThirdPlane(maps);
    } else {
        // Plane 2 of every map is copied before disableThirdPlane asks its question. On Cancel the
        // copies are dropped and false is returned.
        for (int map = 0; map <= maps.highestMapIndex(); ++map) {
            std::span<const uint16_t> plane = maps.plane(map, 2);
            planes.emplace_back(plane.begin(), plane.end());
        }
        if (!disableThirdPlane(maps, document.prompter()))
            return false;
    }
    auto command = std::make_unique<ThirdPlaneCommand>(document, enabled, std::move(planes));
    ThirdPlaneCommand& step = *command;
    document.pushMapEdit(std::move(command), true);
    // reselect is called here because the switch happened above rather than through apply().
    step.reselect();
    return true;
}

bool setFeatureFlagOf(Document& document, int map, FeatureFlag flag, bool on) {
    std::span<const uint16_t> plane0 = document.maps.plane(map, 0);
    if (plane0.empty())
        return false;
    const uint16_t old = plane0[kFeatureFlagsCell];
    // Only the flag's bits change; for example, clearing 0x0004 from 0x0105 gives 0x0101.
    const uint16_t word = on ? uint16_t(old | flag) : uint16_t(old & ~flag);
    return pushCell(document, map, 63, 0, word, "Feature flag");
}

bool setFloorCeilingByte(Document& document, int map, bool ceiling, uint8_t value, int mergeId) {
    std::span<const uint16_t> plane0 = document.maps.plane(map, 0);
    if (plane0.empty())
        return false;
    const uint16_t old = plane0[kFloorCeilingCell];
    // Ceiling replaces the high byte and floor the low byte. With old 0x1234 and value 0xAB,
    // ceiling gives 0xAB34 and floor gives 0x12AB.
    const uint16_t word =
        ceiling ? uint16_t((old & 0x00FF) | (value << 8)) : uint16_t((old & 0xFF00) | value);
    return pushCell(document, map, 0, 0, word, ceiling ? "Ceiling" : "Floor", mergeId);
}
