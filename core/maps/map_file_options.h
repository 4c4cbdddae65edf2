#pragma once
// What a map load or save needs beyond the file names: the tags and the Carmack choices. The
// editor fills it from its settings, the command line from its flags.

#include <cstdint>

enum class CarmackExpand { Auto = 0, Enable = 1, Disable = 2 };
enum class CarmackCompress { AsExpanded = 0, Enable = 1, Disable = 2 };
enum class CarmackMode { Compatible = 0, BestResult = 1 };

struct MapFileOptions {
    uint8_t nearTag = 0xA7;
    uint8_t farTag = 0xA8;
    uint16_t rlewTag = 0xABCD;
    bool ignoreMapheadTag = false; // keep rlewTag instead of MAPHEAD's own
    bool checkMaphead = true;      // look for the MAPHEAD sibling before asking
    bool mapsOnly = false;         // only GAMEMAPS/MAPTEMP names are map files
    CarmackExpand carmackExpand = CarmackExpand::Auto;
    CarmackCompress carmackCompress = CarmackCompress::AsExpanded;
    CarmackMode carmackMode = CarmackMode::Compatible;
};
