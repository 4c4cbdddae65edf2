/*
 * Builds a per-slot flag list of which wall textures hold an image, then runs checkLevel on planes
 * 0 and 1 of one map with that list. A map that is not in the set gives no problems, and when
 * walls are not loaded checkLevel gets no list.
 */
#include "document/level_problems.h"

#include "maps/map_set.h"
#include "pagefile/page_file.h"

std::optional<WallTextureSlots> loadedWallTextures(const PageFile& pageFile) {
    if (!pageFile.isLoaded(PageKind::Walls))
        return std::nullopt;
    const WallSet& walls = pageFile.walls;
    // One flag per wall slot, sized to the wall count.
    WallTextureSlots slots(walls.count());
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i] = walls.hasImage(i);
    return slots;
}

std::vector<LevelProblem> checkMap(const MapSet& maps, int map, const TileVocabulary& vocabulary,
                                   const PageFile& pageFile) {
    if (!maps.hasMap(map))
        return {};
    return checkLevel(maps.plane(map, 0), maps.plane(map, 1), vocabulary,
                      loadedWallTextures(pageFile));
}
