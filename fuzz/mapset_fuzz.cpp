// The whole map load: MAPHEAD and GAMEMAPS as files, read by the loader the editor runs. The first
// byte is the length of MAPHEAD; the rest of the input is GAMEMAPS.
#include "fuzz_input.h"
#include "maps/map_files.h"

#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path path = [] {
        std::filesystem::path made = std::filesystem::temp_directory_path() /
                                     ("tessarand-mapset-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return path;
}

void put(const std::filesystem::path& path, ByteView data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzInput input(bytes, size);
    const size_t split = std::min<size_t>(input.choice, input.data.size());
    put(folder() / "MAPHEAD.WL1", input.data.first(split));
    put(folder() / "GAMEMAPS.WL1", input.data.subspan(split));
    MapSet maps;
    RecordingPrompter prompter;
    MapFileOptions options;
    options.carmackExpand = input.choice & 1 ? CarmackExpand::Disable : CarmackExpand::Auto;
    bool complete = true;
    loadMapsHere(maps, GameFilePath{folder().string(), "GAMEMAPS", "WL1"}, std::nullopt, options,
                 prompter, &complete);
    return 0;
}
