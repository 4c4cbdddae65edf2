#pragma once
// Every chunk of a shareware VGAGRAPH set as the game reads it, to show what a save changed.

#include "common/file_io.h"
#include "vgagraph/huffman.h"
#include "vgagraph/vga_chunks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace testdata {

struct DecodedSet {
    std::vector<PictureSize> pictureTable;
    std::vector<std::optional<Bytes>> chunks; // from chunk 1 on; [0] stays empty
    Bytes dictionary;
};

// The WL1 set of a folder.
inline DecodedSet decodeSet(const std::filesystem::path& folder) {
    DecodedSet set;
    RecordingPrompter prompter;
    set.dictionary = readWholeFile(folder / "VGADICT.WL1").value_or(Bytes{});
    std::optional<HuffmanDictionary> dictionary = HuffmanDictionary::fromBytes(set.dictionary);
    std::optional<std::vector<int64_t>> offsets =
        readVgaHeadFile(folder / "VGAHEAD.WL1", "VGAHEAD", prompter);
    std::optional<Bytes> graph = readVgaGraphFile(folder / "VGAGRAPH.WL1", "VGAGRAPH", prompter);
    EXPECT_TRUE(dictionary && offsets && graph);
    if (!dictionary || !offsets || !graph)
        return set;
    EXPECT_EQ(ValidateChunkOffsets(*offsets, graph->size()), OffsetCheck::AllValid);
    VgaChunks chunks = VgaChunks::fromFile(*offsets, *graph);
    VgaLayout layout = scanVgaLayout(chunks, *dictionary);
    // Chunk 0's length field is rewritten by every save; its table is what counts.
    set.pictureTable = layout.pictureTable;
    set.chunks.resize(size_t(chunks.count()));
    for (int chunk = 1; chunk < chunks.count(); ++chunk)
        set.chunks[size_t(chunk)] =
            LoadChunk(chunk, chunks, *dictionary, layout.tile8Chunk(), nullptr);
    return set;
}

// The offsets at which two chunks differ (a size difference counts from the shorter end on).
inline std::vector<size_t> differingBytes(const Bytes& a, const Bytes& b) {
    std::vector<size_t> at;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            at.push_back(i);
    return at;
}

} // namespace testdata
