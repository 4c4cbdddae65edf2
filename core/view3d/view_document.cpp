/*
 * Builds what the 3D view needs from the editor's document and turns clicks in the view into edits
 * on the current map's history. viewPlanes and viewScene gather the current map's planes with
 * whatever wall and sprite pages are loaded. makeViewEdit chooses the cells to write from the edit
 * mode and the hit target, and collects them in a ViewEditCommand that holds one MapCellsCommand
 * per plane. applyViewPen hands that command to the document. Commands that share a merge id fold
 * into one history step through mergeWith, and ViewPaintDrag decides when a held button paints
 * again.
 */
#include "view3d/view_document.h"

#include "document/map_cells_command.h"

#include <cstdlib>
#include <vector>

ViewPlanes viewPlanes(const Document& doc) {
    // Both cases give the same empty planes, an unloaded map set or a current index with no map,
    // so callers test complete() rather than the loaded state.
    if (!doc.state.loaded(DataKind::Maps) || !doc.maps.hasMap(doc.currentMap()))
        return {};
    const int map = doc.currentMap();
    // The brace order fills ViewPlanes' fields, so planes 0, 1 and 2 become walls, objects and
    // textures.
    return {doc.maps.plane(map, 0), doc.maps.plane(map, 1), doc.maps.plane(map, 2)};
}

ViewScene viewScene(const Document& doc, const SymbolColours* symbolColours) {
    ViewScene scene;
    scene.planes = viewPlanes(doc);
    // Pages that are not loaded leave walls and sprites null. The renderer's wallTextures turns a
    // null set into zero textures, and render skips drawObjects without sprites.
    if (doc.pageFile.isLoaded(PageKind::Walls))
        scene.walls = &doc.pageFile.walls;
    if (doc.pageFile.isLoaded(PageKind::Sprites))
        scene.sprites = &doc.pageFile.sprites;
    scene.symbols = &doc.symbols;
    // Only a pointer is kept, so the caller's colour table must outlive every use of the scene.
    scene.symbolColours = symbolColours;
    return scene;
}

PenPair viewPen(const Document& doc, ViewButton button) {
    switch (button) {
    case ViewButton::Left:
        return doc.leftPen;
    case ViewButton::Right:
        return doc.rightPen;
    case ViewButton::Middle:
        break;
    }
    // Middle leaves the switch instead of returning inside it, so it gets the default-constructed
    // pen, and so would any value outside the three buttons.
    return {};
}

namespace {

// Cells written into one or more planes by one click or drag; the pieces of a drag merge plane
// by plane.
class ViewEditCommand : public UndoCommand {
public:
    // The document is held by reference, so it must outlive the command. Plane parts are made
    // lazily the first time set() names that plane.
    ViewEditCommand(Document& doc, int map, int mergeId)
        : m_doc(doc), m_map(map), m_mergeId(mergeId) {}

    // One call per cell: a walls-mode click that also clears a pushwall marker ends with two
    // parts, one for plane 0 and one for plane 1.
    void set(int plane, int x, int y, uint16_t code) { part(plane).set(x, y, code); }

    void apply() override {
        for (auto& part : m_parts)
            part->apply();
    }
    // Parts are reverted in the opposite order to apply(), so undo unwinds the changes in reverse.
    void revert() override {
        for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it)
            (*it)->revert();
    }
    std::string name() const override { return "3D edit"; }
    int mergeId() const override { return m_mergeId; }
    // Only another 3D edit of the same map is absorbed. Each of its plane pieces merges into this
    // command's piece of that plane, or is copied in as a new part. For example, a press that
    // wrote planes 0 and 1 followed by a drag step that wrote only plane 0 leaves one plane-0 part
    // holding both writes, plus the plane-1 part.
    bool mergeWith(const UndoCommand& next) override {
        const auto* other = dynamic_cast<const ViewEditCommand*>(&next);
        if (!other || other->m_map != m_map)
            return false;
        for (const auto& piece : other->m_parts) {
            MapCellsCommand* mine = find(piece->plane());
            if (mine)
                mine->mergeWith(*piece);
            else
                m_parts.push_back(std::make_unique<MapCellsCommand>(*piece));
        }
        return true;
    }
    // A command with no parts at all also counts as empty. makeViewEdit uses this to drop a click
    // that wrote nothing.
    bool empty() const override {
        for (const auto& part : m_parts)
            if (!part->empty())
                return false;
        return true;
    }

private:
    // A linear search is enough because makeViewEdit writes only planes 0 to 2.
    MapCellsCommand* find(int plane) {
        for (auto& part : m_parts)
            if (part->plane() == plane)
                return part.get();
        return nullptr;
    }
    MapCellsCommand& part(int plane) {
        if (MapCellsCommand* found = find(plane))
            return *found;
        // A new part takes the command's name and merge id, so its own merges agree with the
        // command's.
        m_parts.push_back(
            std::make_unique<MapCellsCommand>(m_doc, m_map, plane, name(), m_mergeId));
        return *m_parts.back();
    }

    Document& m_doc;
    int m_map;
    int m_mergeId;
    std::vector<std::unique_ptr<MapCellsCommand>> m_parts;
};

} // namespace

std::unique_ptr<UndoCommand> makeViewEdit(Document& doc, const ViewState& view, const ViewHit& hit,
                                          const PenPair& pen, int mergeId) {
    const ViewPlanes planes = viewPlanes(doc);
    // Indexing walls[at] and objects[at] below needs both full planes. A hit of None means nothing
    // is under the pointer.
    if (!planes.complete() || hit.target == ViewTarget::None)
        return nullptr;
    const int map = doc.currentMap();
    const int x = hit.cell.x, y = hit.cell.y;
    // Planes are row-major: cell (5, 2) is word 2 * 64 + 5 = 133.
    const size_t at = size_t(y) * 64 + size_t(x);
    auto edit = std::make_unique<ViewEditCommand>(doc, map, mergeId);

    switch (view.editMode) {
    case ViewEditMode::Walls: {
        // In walls mode, a wall hit and a floor hit both write the pen's wall code into that cell,
        // so a floor click places a wall there. A ceiling click does nothing.
        if (hit.target == ViewTarget::Ceiling)
            return nullptr;
        if (view.lockDoors && doc.vocabulary.isDoor(planes.walls[at]))
            return nullptr;
        edit->set(0, x, y, pen.wall);
        const uint16_t object = planes.objects[at];
        // A cell counts as a pushwall either by its vocabulary code or by its tile info type, the
        // same test ViewLevel::rebuild uses.
        const bool pushwall = doc.vocabulary.isPushwall(object) ||
                              doc.vocabulary.info(object).is(ObjectType::Pushwall);
        // Unless pushwalls are locked, the plane-1 marker is cleared along with the wall it moved,
        // so the new wall does not become a pushwall.
        if (pushwall && !view.lockPushwalls)
            edit->set(1, x, y, 0);
        break;
    }
    case ViewEditMode::Objects:
        if (hit.target != ViewTarget::Floor)
            return nullptr;
        edit->set(1, x, y, pen.object);
        break;
    case ViewEditMode::Floors:
        return nullptr;
    case ViewEditMode::FloorCeilingTextures: {
        if (hit.target == ViewTarget::Wall)
            return nullptr;
        const bool ceiling = hit.target == ViewTarget::Ceiling;
        // Only the low byte of the pen's wall code is used, as a texture or colour number.
        const uint8_t value = uint8_t(pen.wall & 0xFF);
        // For example, with word 0x1203 and value 0x07, a ceiling hit gives 0x0703 and a floor hit
        // gives 0x1207. The other byte is always kept.
        auto withByte = [&](uint16_t word) {
            return ceiling ? uint16_t((word & 0x00FF) | (value << 8))
                           : uint16_t((word & 0xFF00) | value);
        };
        // Colours and single textures keep one floor/ceiling word for the whole map in plane 0,
        // which the renderer reads as walls[0], so any floor or ceiling hit edits that one word.
        // Plane textures without a plane 2 match neither branch and make no edit.
        if (view.floorCeiling == FloorCeilingMode::PlaneTextures && planes.hasTextures())
            edit->set(2, x, y, withByte(planes.textures[at]));
        else if (view.floorCeiling == FloorCeilingMode::Colours ||
                 view.floorCeiling == FloorCeilingMode::SingleTextures)
            edit->set(0, 0, 0, withByte(planes.walls[kFloorCeilingCell]));
        else
            return nullptr;
        break;
    }
    }
    // Dropping an edit that changed nothing keeps empty steps out of the history.
    if (edit->empty())
        return nullptr;
    return edit;
}

bool applyViewPen(Document& doc, const ViewState& view, const ViewHit& hit, ViewButton button,
                  uint64_t nowMs) {
    // The time comes from the caller's clock. A time equal to clicksIgnoredUntil is already
    // accepted.
    if (!doc.state.loaded(DataKind::Maps) || nowMs < view.clicksIgnoredUntil)
        return false;
    // The default merge id is kViewPaintMergeId, so the press and every drag step fold into one
    // history step.
    std::unique_ptr<UndoCommand> edit = makeViewEdit(doc, view, hit, viewPen(doc, button));
    if (!edit)
        return false;
    // Ownership of the command passes to the document's map history.
    doc.pushMapEdit(std::move(edit));
    return true;
}

// With no button held the result is nullopt, and the caller paints nothing.
std::optional<ViewButton> ViewPaintDrag::painting(bool left, bool right, bool middle) {
    if (left)
        return ViewButton::Left;
    if (right)
        return ViewButton::Right;
    if (middle)
        return ViewButton::Middle;
    return std::nullopt;
}

// Stores the point and hit that paintsAgain measures the next move against.
void ViewPaintDrag::painted(int x, int y, const ViewHit& hit) {
    m_x = x;
    m_y = y;
    m_hit = hit;
}

bool ViewPaintDrag::paintsAgain(int x, int y, const ViewHit& hit, bool planeTextures) const {
    // If the last paint was at (100, 50), a pointer at (105, 50) does not paint, since 5 is not
    // more than 5, but one at (106, 50) does. With plane textures, any different hit also paints,
    // meaning another cell or the same cell as another target, so a slow drag still covers every
    // cell it crosses.
    return std::abs(x - m_x) > 5 || std::abs(y - m_y) > 5 || (planeTextures && !(hit == m_hit));
}
