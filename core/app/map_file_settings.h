#pragma once
// The editor's settings as the map loader and saver take them.

#include "app/settings.h"
#include "maps/map_file_options.h"

MapFileOptions mapFileOptionsFrom(const Settings& settings);
