#pragma once
// The shareware files loaded into a document as Load All would leave it for the 3D view: maps,
// walls, sprites and the Wolfenstein 3D map objects. Shared by the view tests and benchmarks.

#include "app/map_file_settings.h"
#include "level/map_objects.h"
#include "maps/map_files.h"
#include "pagefile/page_file_jobs.h"
#include "view3d/view_document.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace viewtest {

inline std::filesystem::path sharewareFolder() {
    if (const char* env = std::getenv("TESSARAND_GAME_DATA"); env && *env)
        return env;
    return std::filesystem::path(TESSARAND_SOURCE_DIR) / ".." / "shared" / "data" / "wl1";
}

struct SharewareDocument {
    RecordingPrompter prompter;
    Document doc{prompter};
    bool loaded = false;

    SharewareDocument() {
        const std::filesystem::path folder = sharewareFolder();
        const std::string where = folder.string();
        bool complete = true;
        if (!loadMapsHere(doc.maps, GameFilePath{where, "GAMEMAPS", "WL1"},
                          GameFilePath{where, "MAPHEAD", "WL1"}, MapFileOptions{}, prompter,
                          &complete) ||
            !complete)
            return;
        doc.setLoaded(DataKind::Maps, true);
        NullProgress progress;
        for (auto [kind, dataKind] : {std::pair{PageKind::Walls, DataKind::Walls},
                                      std::pair{PageKind::Sprites, DataKind::Sprites}}) {
            if (loadPageFileKind(doc.pageFile, kind, folder / "VSWAP.WL1", prompter, progress) !=
                JobResult::Success)
                return;
            doc.setLoaded(dataKind, true);
        }
        loadMapObjects(std::filesystem::path(TESSARAND_SOURCE_DIR) / "resources" / "MapObjects" /
                           "Wolfenstein 3D",
                       doc.vocabulary, doc.symbols, prompter);
        loaded = true;
    }
};

} // namespace viewtest
