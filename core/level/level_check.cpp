/*
 * Compares a level's counts with the engine limits. When the VSWAP's wall slots are known, it also
 * checks that every wall and door code used in plane 0 has its textures. Count problems come
 * first, then wall texture problems by ascending code, then door texture problems by ascending
 * code. The plane overload counts with countLevelStatistics before delegating. LevelProblem::text
 * turns each result into the message shown.
 */
#include "level/level_check.h"

namespace {

constexpr int kLastWallCode = 63;

// Negative texture numbers, and numbers past the end of the slot list, count as missing.
bool hasTexture(const WallTextureSlots& slots, int32_t texture) {
    return texture >= 0 && size_t(texture) < slots.size() && slots[size_t(texture)];
}

std::string cells(int count) {
    return std::to_string(count) + (count == 1 ? " cell" : " cells");
}

} // namespace

// For texture kinds, limit is 0 and count is cells, so only count and code appear. Example: count
// 0, limit 1 for player starts gives "no player start (exactly 1 needed)".
std::string LevelProblem::text() const {
    const std::string number = std::to_string(count);
    const std::string limitText = "(limit " + std::to_string(limit) + ")";
    switch (kind) {
    case LevelProblemKind::Statics:
        return number + " static objects " + limitText;
    case LevelProblemKind::Actors:
        return number + " actors " + limitText;
    case LevelProblemKind::Doors:
        return number + " doors " + limitText;
    case LevelProblemKind::PlayerStarts:
        return (count == 0 ? std::string("no player start")
                           : number + (count == 1 ? " player start" : " player starts")) +
               " (exactly " + std::to_string(limit) + " needed)";
    case LevelProblemKind::WallTexture:
        return "wall code " + std::to_string(code) + " has no texture in VSWAP (" + cells(count) +
               ")";
    case LevelProblemKind::DoorTexture:
        return "door code " + std::to_string(code) + " has no texture in VSWAP (" + cells(count) +
               ")";
    }
    return {};
}

std::vector<LevelProblem> checkLevel(const LevelStatistics& statistics,
                                     std::span<const uint16_t> plane0,
                                     const TileVocabulary& vocabulary,
                                     const std::optional<WallTextureSlots>& wallTextures) {
    const EngineLimits& limits = vocabulary.limits;
    std::vector<LevelProblem> problems;
    if (statistics.statics > limits.statics)
        problems.push_back({LevelProblemKind::Statics, statistics.statics, limits.statics});
    if (statistics.guards > limits.actors)
        problems.push_back({LevelProblemKind::Actors, statistics.guards, limits.actors});
    if (statistics.doors > limits.doors)
        problems.push_back({LevelProblemKind::Doors, statistics.doors, limits.doors});
    // This is an equality check, unlike the others: both zero starts and two starts are reported.
    if (statistics.players != limits.playerStarts)
        problems.push_back(
            {LevelProblemKind::PlayerStarts, statistics.players, limits.playerStarts});
    if (!wallTextures)
        return problems;

    // Cells per code, walls first, then doors: each code is reported once.
    std::vector<int> uses(kTileInfoCount, 0);
    for (uint16_t code : plane0)
        ++uses[code];
    const int32_t wallCount = int32_t(wallTextures->size());
    // Door problems are held here and appended after the loop, so every wall problem precedes
    // them.
    std::vector<LevelProblem> doorProblems;
    // Code 0 is never checked.
    for (size_t c = 1; c < uses.size(); ++c) {
        if (uses[c] == 0)
            continue;
        const uint16_t code = uint16_t(c);
        if (vocabulary.isDoor(code)) {
            // Both the face and the side texture are resolved against the number of wall slots;
            // either one missing reports the code once.
            const DoorKind& door = vocabulary.door(size_t(vocabulary.doorIndex(code)));
            if (!hasTexture(*wallTextures, resolveDoorTexture(door.texture, wallCount)) ||
                !hasTexture(*wallTextures, resolveDoorTexture(door.sideTexture, wallCount)))
                doorProblems.push_back({LevelProblemKind::DoorTexture, uses[c], 0, code});
        } else if (c <= kLastWallCode && !vocabulary.isFloor(code)) {
            // Code 1 needs textures 0 and 1, and code 30 needs 58 and 59. Codes above 63 that are
            // not doors, and floor codes, are never checked.
            const int32_t first = 2 * (int32_t(c) - 1);
            if (!hasTexture(*wallTextures, first) || !hasTexture(*wallTextures, first + 1))
                problems.push_back({LevelProblemKind::WallTexture, uses[c], 0, code});
        }
    }
    problems.insert(problems.end(), doorProblems.begin(), doorProblems.end());
    return problems;
}

std::vector<LevelProblem> checkLevel(std::span<const uint16_t> plane0,
                                     std::span<const uint16_t> plane1,
                                     const TileVocabulary& vocabulary,
                                     const std::optional<WallTextureSlots>& wallTextures) {
    return checkLevel(countLevelStatistics(plane0, plane1, vocabulary), plane0, vocabulary,
                      wallTextures);
}
