// The whole map load: MAPHEAD and GAMEMAPS as files, read by the loader the editor runs. The first
// byte is the length of MAPHEAD; the rest of the input is GAMEMAPS.
#include "fuzz_input.h"
#include "maps/map_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzInput input(bytes, size);
    const size_t split = std::min<size_t>(input.choice, input.data.size());
    putScratchFile("MAPHEAD.WL1", input.data.first(split));
    putScratchFile("GAMEMAPS.WL1", input.data.subspan(split));
    MapSet maps;
    RecordingPrompter prompter;
    MapFileOptions options;
    options.carmackExpand = input.choice & 1 ? CarmackExpand::Disable : CarmackExpand::Auto;
    bool complete = true;
    loadMapsHere(maps, GameFilePath{scratchFolder().string(), "GAMEMAPS", "WL1"}, std::nullopt,
                 options, prompter, &complete);
    return 0;
}
