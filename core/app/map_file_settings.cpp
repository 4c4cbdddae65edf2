/*
 * Copies the map-related settings into the map loader's options field by field. dontLoadRlew
 * becomes ignoreMapheadTag, and mapsOnly comes from the ChkMaps key.
 */
#include "app/map_file_settings.h"

MapFileOptions mapFileOptionsFrom(const Settings& settings) {
    MapFileOptions options;
    options.nearTag = settings.nearTag;
    options.farTag = settings.farTag;
    options.rlewTag = settings.rlewTag;
    options.ignoreMapheadTag = settings.dontLoadRlew;
    options.checkMaphead = settings.checkMaphead;
    options.mapsOnly = settings.mapsOnly;
    options.carmackExpand = settings.carmackExpand;
    options.carmackCompress = settings.carmackCompress;
    options.carmackMode = settings.carmackMode;
    return options;
}
