#pragma once
// Which of the MapEdit page's level buttons work for the current map, and the level number typed
// into Goto Level.

#include <string>

struct LevelButtons {
    bool previous = false;
    bool next = false;
    bool gotoLevel = false;
    bool insert = false;
    bool remove = false;
    bool importExport = false;
};

// highest: index of the last map, -1 for an empty set.
LevelButtons levelButtons(int currentMap, int highestMapIndex, bool mapsLoaded);

// The map index of a level number ("1" is map 0; leading digits count, the rest is ignored);
// -1 when there is no such map.
int mapIndexForLevelText(const std::string& text, int highestMapIndex);
