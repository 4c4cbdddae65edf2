/*
 * Turns the current map planes into the byte cell map that the ray caster walks and into the
 * object lists drawn as sprites and arrows. rebuild works in passes: wall codes, then door bytes
 * written over them, then jamb bits beside doors, then the plane-1 objects, which add pushwall
 * bits or fill the static, actor and turning-point lists. The cell map is indexed x * 64 + y while
 * the planes are row-major, so every pass transposes. A pending player start also moves the shared
 * ViewState onto its cell.
 */
#include "view3d/view_level.h"

#include "view3d/view_state.h"

#include <algorithm>

void ViewLevel::clear() {
    m_cells.fill(0);
    m_doors.clear();
    m_statics.clear();
    m_turningPoints.clear();
    m_actors.clear();
}

void ViewLevel::rebuild(const ViewPlanes& planes, const TileVocabulary& vocabulary,
                        ViewState& state) {
    clear();
    if (!planes.complete())
        return;
    // The door index has to fit in the six code bits under kCellDoorBit, so only the first 64
    // doors are taken. A door whose index is 64 or more keeps the byte written by the first pass.
    const size_t doorCount = std::min(vocabulary.doors.size(), kMaxViewDoors);
    m_doors.assign(vocabulary.doors.doors().begin(),
                   vocabulary.doors.doors().begin() + long(doorCount));

    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint16_t code = planes.walls[size_t(y) * 64 + size_t(x)];
            // Floor codes become 0 (open). Any other code keeps only its low eight bits.
            m_cells[size_t(x) * 64 + size_t(y)] = vocabulary.isFloor(code) ? 0 : uint8_t(code);
        }

    auto doorAt = [&](int x, int y) -> int32_t {
        const int32_t door = vocabulary.doorIndex(planes.walls[size_t(y) * 64 + size_t(x)]);
        // Door indices that are negative or beyond the capped table give -1, so they are treated
        // as non-doors in both door passes.
        return door >= 0 && size_t(door) < doorCount ? door : -1;
    };
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (const int32_t door = doorAt(x, y); door >= 0)
                m_cells[size_t(x) * 64 + size_t(y)] = uint8_t(kCellDoorBit | door);
    // Only real walls become jambs: an open neighbour stays open and a door stays a door.
    auto markJamb = [&](int x, int y) {
        if (x < 0 || y < 0 || x > 63 || y > 63)
            return;
        uint8_t& cell = m_cells[size_t(x) * 64 + size_t(y)];
        // For example, wall byte 0x05 beside a door becomes 0x45.
        if (cell != 0 && !(cell & kCellDoorBit))
            cell |= kCellJambBit;
    };
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int32_t door = doorAt(x, y);
            if (door < 0)
                continue;
            // A vertical door has its jambs in the cells above and below it, any other door in the
            // cells left and right. markJamb ignores cells off the map.
            if (m_doors[size_t(door)].vertical) {
                markJamb(x, y - 1);
                markJamb(x, y + 1);
            } else {
                markJamb(x - 1, y);
                markJamb(x + 1, y);
            }
        }

    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint16_t code = planes.objects[size_t(y) * 64 + size_t(x)];
            if (code == 0)
                continue;
            const TileInfo& info = vocabulary.info(code);
            if (vocabulary.isPushwall(code) || info.is(ObjectType::Pushwall)) {
                // The pushwall bits are OR-ed onto whatever the cell holds, so an open cell
                // becomes 0xC0. The continue keeps a pushwall out of the sprite lists.
                m_cells[size_t(x) * 64 + size_t(y)] |= kCellPushwallBits;
                continue;
            }
            switch (ObjectType(info.type)) {
            case ObjectType::Static:
                m_statics.push_back({x, y, info.value});
                break;
            case ObjectType::PlayerStart:
                // Only the first player start seen while waiting moves the view. It lands at the
                // cell centre, facing flag * 90 degrees; cell (10, 3) gives x = 10 * kCellUnit +
                // kCellUnit / 2. Every player start is still drawn as a marker.
                if (state.waitingForStart) {
                    state.x = clampPosition(int64_t(x) * kCellUnit + kCellUnit / 2);
                    state.y = clampPosition(int64_t(y) * kCellUnit + kCellUnit / 2);
                    state.angle = wrapDegrees(info.flag * 90);
                    state.waitingForStart = false;
                }
                m_actors.push_back({x, y, kPlayerMarkerSprite, false, 0});
                break;
            case ObjectType::Boss:
                m_actors.push_back({x, y, info.value, false, 0});
                break;
            case ObjectType::Enemy:
                // Enemies above the chosen difficulty are left out. flag & 3 times 2 gives facings
                // 0, 2, 4 or 6.
                if (info.category <= state.difficulty)
                    m_actors.push_back({x, y, info.value, true, (info.flag & 3) * 2});
                break;
            case ObjectType::TurningPoint:
                // Code 90 gives 0, 97 gives 7 and 98 gives 0 again. The double modulo keeps the
                // result in 0..7 for codes below 90 too: 89 gives 7.
                m_turningPoints.push_back({x, y, ((int(code) - 90) % 8 + 8) % 8});
                break;
            default:
                break;
            }
        }
}
