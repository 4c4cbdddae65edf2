/*
 * Sends one fuzz input to a map reader picked by the choice byte modulo 6: Carmack-coded planes
 * with the flag true or false, a map import into map 0, header offset restoring, a map clip, or
 * raw Carmack expansion followed by signature recognition.
 */
#include "fuzz_input.h"
#include "level/map_clip.h"
#include "maps/carmack.h"
#include "maps/header_restore.h"
#include "maps/map_exchange.h"
#include "maps/map_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzInput input(bytes, size);
    RecordingPrompter prompter;
    std::vector<uint16_t> plane(kPlaneCodes);
    switch (input.choice % 6) {
    case 0:
        decodePlane(input.data, plane, 0xABCD, true, CarmackTags{});
        break;
    case 1:
        decodePlane(input.data, plane, 0xABCD, false, CarmackTags{});
        break;
    case 2: {
        MapSet maps;
        maps.insertMap(0);
        importMapBytes(maps, 0, input.data, input.data.size(), prompter);
        break;
    }
    case 3:
        restoreMapOffsets(input.data);
        break;
    case 5:
        decodeMapClip(input.data);
        break;
    // Only choice modulo 6 equal to 4 reaches here, since 5 has its own case. The third argument
    // is choice times 64, so choice 4 passes 256.
    default:
        ExpandCarmack(input.data, plane, input.choice * 64u, CarmackTags{});
        recogniseMapSignature(input.data);
        break;
    }
    return 0;
}
