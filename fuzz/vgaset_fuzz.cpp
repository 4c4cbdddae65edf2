// The loaders of every VGAGRAPH part on a whole set in memory, with a fixed dictionary whose
// codes are all 8 bits (so the fuzzer controls the decoded bytes). The first byte is the number
// of VGAHEAD entries; VGAHEAD follows, then VGAGRAPH.
#include "fuzz_input.h"
#include "fuzz_seeds.h"
#include "vgagraph/vga_chunks.h"
#include "vgagraph/vga_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const HuffmanDictionary dictionary = [] {
        std::optional<HuffmanDictionary> read =
            HuffmanDictionary::fromBytes(balancedDictionaryFile());
        BuildCodeTable(*read);
        return *read;
    }();
    FuzzInput input(bytes, size);
    const size_t headSize = std::min<size_t>(size_t(input.choice) * 3, input.data.size());
    std::vector<int64_t> offsets = readVgaHead(input.data.first(headSize));
    const ByteView graph = input.data.subspan(headSize);
    if (ValidateChunkOffsets(offsets, graph.size()) == OffsetCheck::NoneValid)
        return 0;
    const VgaChunks chunks = VgaChunks::fromFile(offsets, graph);
    RecordingPrompter prompter;
    NullProgress progress;
    JobContext context(progress, prompter);
    PicturePart pictures;
    LoadGraphics(chunks, dictionary, pictures, context);
    LoadFonts(chunks, dictionary, prompter);
    const int tile8Chunk = scanVgaLayout(chunks, dictionary).tile8Chunk();
    LoadScreens(chunks, dictionary, tile8Chunk, prompter);
    LoadTile8s(chunks, dictionary, prompter);
    return 0;
}
