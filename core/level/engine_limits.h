#pragma once
// What the game engine can hold in one level: static objects, actors, doors and player starts.
// The numbers of the original games are the defaults; a game's map-object folder may give its
// own in "limits.txt" (for an engine built with larger tables), one "name = number" a line:
// statics, actors, doors, players; "#" starts a comment.

#include <istream>
#include <string>
#include <vector>

constexpr const char* kLimitsFileName = "limits.txt";

struct EngineLimits {
    int statics = 400;
    int actors = 150;
    int doors = 64;
    int playerStarts = 1; // exactly this many

    bool operator==(const EngineLimits&) const = default;
};

// Reads the lines it understands into limits (the others stay at their values); the numbers
// of the lines that could not be read (unknown name, not a number from 0 to 65535) are
// returned.
std::vector<int> readEngineLimits(std::istream& in, EngineLimits& limits);
