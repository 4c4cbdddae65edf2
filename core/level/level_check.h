#pragma once
// What keeps a level from running in the game engine, as a modder wants to know before trying it:
// too many static objects, actors or doors, not exactly one player start, and wall or door
// codes whose textures the loaded VSWAP does not have.

#include "level/engine_limits.h"
#include "level/level_statistics.h"
#include "level/tile_vocabulary.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class LevelProblemKind { Statics, Actors, Doors, PlayerStarts, WallTexture, DoorTexture };

struct LevelProblem {
    LevelProblemKind kind;
    int count = 0;     // how many objects, doors, starts or cells
    int limit = 0;     // the engine's limit (exact number for player starts)
    uint16_t code = 0; // the wall or door code without a texture

    // "412 static objects (limit 400)", "wall code 30 has no texture in VSWAP (5 cells)", ...
    std::string text() const;
    bool operator==(const LevelProblem&) const = default;
};

// Which wall textures the loaded VSWAP holds (slot i: wall texture i has a picture).
using WallTextureSlots = std::vector<bool>;

// Wall codes are 1..63 (those not defined as doors or floors) and show wall textures 2(c - 1)
// and 2(c - 1) + 1; doors show their texture and side texture. Without wall textures (nothing)
// the textures are not checked. Problems come in the order of LevelProblemKind, textures by
// code.
std::vector<LevelProblem> checkLevel(const LevelStatistics& statistics,
                                     std::span<const uint16_t> plane0,
                                     const TileVocabulary& vocabulary,
                                     const std::optional<WallTextureSlots>& wallTextures);

// Counts the level and checks it.
std::vector<LevelProblem> checkLevel(std::span<const uint16_t> plane0,
                                     std::span<const uint16_t> plane1,
                                     const TileVocabulary& vocabulary,
                                     const std::optional<WallTextureSlots>& wallTextures);
