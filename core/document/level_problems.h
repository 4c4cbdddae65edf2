#pragma once
// The engine-limit check of one map of a set, with the wall textures of the page file when
// they are loaded: the MapEdit page and `tessarand-cli check` ask the same question here.

#include "level/level_check.h"

#include <optional>
#include <vector>

class MapSet;
struct PageFile;

// Which wall textures hold a picture; nothing while no walls are loaded.
std::optional<WallTextureSlots> loadedWallTextures(const PageFile& pageFile);

// The problems of map `map` (none for a map that is not there).
std::vector<LevelProblem> checkMap(const MapSet& maps, int map, const TileVocabulary& vocabulary,
                                   const PageFile& pageFile);
