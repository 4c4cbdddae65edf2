/*
 * Works out which level buttons are enabled from the current map, the highest index and whether
 * maps are loaded, and turns a typed level number into a map index. Both read only these arguments
 * and kMaxMaps, never the map set itself.
 */
#include "document/map_navigation_rules.h"

#include "maps/map_set.h"

#include <cctype>

LevelButtons levelButtons(int currentMap, int highestMapIndex, bool mapsLoaded) {
    const int count = highestMapIndex + 1;
    LevelButtons buttons;
    buttons.previous = highestMapIndex >= 0 && currentMap >= 1;
    buttons.next = currentMap < highestMapIndex;
    buttons.gotoLevel = highestMapIndex > 0;
    buttons.insert = count < kMaxMaps;
    buttons.remove = count > 1;
    buttons.importExport = mapsLoaded;
    return buttons;
}

int mapIndexForLevelText(const std::string& text, int highestMapIndex) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    long number = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        number = number * 10 + (text[at] - '0');
        // Returns as soon as the value passes kMaxMaps, which also keeps long digit runs from
        // overflowing. "0" or text with no leading digits gives index -1 and so -1; with highest
        // 9, "10abc" gives 9.
        if (number > kMaxMaps)
            return -1;
    }
    const long index = number - 1;
    if (index < 0 || index > highestMapIndex)
        return -1;
    return int(index);
}
