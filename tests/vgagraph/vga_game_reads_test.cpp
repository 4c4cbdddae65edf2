#include "vga_fixtures.h"

#include "common/safe_write.h"
#include "support/cli_runner.h"
#include "vgagraph/vga_load.h"
#include "vgagraph/vga_save.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace vgatest;

namespace {

// How many bytes of `data` the game's decoder fetches to produce `length` bytes: it takes the
// first byte at once and the next one as soon as it has used the 8th bit of the current one,
// before it looks whether the output is complete.
size_t bytesTheGameFetches(ByteView data, size_t length, const HuffmanDictionary& dictionary) {
    if (length == 0)
        return 0;
    const auto& nodes = dictionary.nodes();
    size_t fetched = 1, produced = 0;
    uint8_t current = data.empty() ? 0 : data[0];
    unsigned node = kHuffmanHead, bit = 0;
    for (;;) {
        const uint16_t next = (current >> bit) & 1 ? nodes[node].child1 : nodes[node].child0;
        if (++bit == 8) {
            current = fetched < data.size() ? data[fetched] : 0;
            ++fetched;
            bit = 0;
        }
        if (next >= 256) {
            node = next - 256;
            continue;
        }
        if (++produced == length)
            return fetched;
        node = kHuffmanHead;
    }
}

VgaChunks chunksIn(const VgaFiles& files) {
    std::vector<int64_t> offsets = readVgaHead(fileBytes(files.head.fullPath()));
    Bytes graph = fileBytes(files.graph.fullPath());
    EXPECT_EQ(ValidateChunkOffsets(offsets, graph.size()), OffsetCheck::AllValid);
    return VgaChunks::fromFile(offsets, graph);
}

HuffmanDictionary dictionaryOf(const VgaFiles& files) {
    HuffmanDictionary dictionary;
    RecordingPrompter prompter;
    EXPECT_TRUE(LoadHuffman(dictionary, files.dictionary.fullPath(), prompter));
    return dictionary;
}

// The game expands its tile8 chunk into as many tiles as its build has (35 in the shareware
// game): what the game's own file holds.
size_t tile8LengthTheGameReads(const VgaFiles& gameFiles) {
    const HuffmanDictionary dictionary = dictionaryOf(gameFiles);
    const VgaChunks chunks = chunksIn(gameFiles);
    const int tile8Chunk = scanVgaLayout(chunks, dictionary).tile8Chunk();
    return HuffmanCountSymbols(chunks.chunks[size_t(tile8Chunk)], dictionary) / 64 * 64;
}

// The chunks the game's decoder would read past their end.
std::vector<int> chunksReadPastTheirEnd(const VgaFiles& files, size_t tile8Length) {
    const HuffmanDictionary dictionary = dictionaryOf(files);
    const VgaChunks chunks = chunksIn(files);
    const int tile8Chunk = scanVgaLayout(chunks, dictionary).tile8Chunk();
    std::vector<int> past;
    for (int i = 0; i < chunks.count(); ++i) {
        ByteView chunk = chunks.chunks[size_t(i)];
        const bool tile8 = i == tile8Chunk;
        if (!tile8 && chunk.size() < 4)
            continue;
        const size_t length = tile8 ? tile8Length : readU32At(chunk, 0);
        ByteView data = tile8 ? chunk : chunk.subspan(4);
        if (bytesTheGameFetches(data, length, dictionary) > data.size())
            past.push_back(i);
    }
    return past;
}

} // namespace

TEST(VgaGameReads, NoChunkThatCompressAllWritesIsReadPastItsEnd) {
    REQUIRE_GAME_DATA();
    if (!fs::exists(testdata::cliBinary()))
        GTEST_SKIP() << "tessarand-cli is not built";
    const VgaFiles game = sharewareFiles(testdata::gameDataDir());
    const size_t tile8Length = tile8LengthTheGameReads(game);
    EXPECT_EQ(tile8Length, 35u * 64);
    EXPECT_EQ(chunksReadPastTheirEnd(game, tile8Length), std::vector<int>{});
    testdata::TempDir out;
    ASSERT_EQ(testdata::runCli("compress-all " + testdata::quoted(testdata::gameDataDir()) + " " +
                               testdata::quoted(out.path())),
              0);
    const VgaFiles written = sharewareFiles(out.path());
    EXPECT_EQ(chunksIn(written).count(), 156);
    EXPECT_EQ(chunksReadPastTheirEnd(written, tile8Length), std::vector<int>{});
    // All 72 tiles are written, so a game with more tile8s than the file had used still finds
    // them inside the chunk.
    EXPECT_EQ(chunksReadPastTheirEnd(written, kTile8ChunkSize), std::vector<int>{});
}

// Every point where the file system can fail the save of the three VGAGRAPH files: all three stay
// byte for byte, the parts keep their changed flags, the user is told, the next save works.
TEST(VgaGameReads, EveryFailurePointOfASaveKeepsTheOldSetAndTheNextSaveWorks) {
    const std::string names[] = {"VGADICT.TST", "VGAGRAPH.TST", "VGAHEAD.TST"};
    for (SafeWriteStep step : {SafeWriteStep::Create, SafeWriteStep::Write, SafeWriteStep::Flush,
                               SafeWriteStep::Rename}) {
        int fired = 0;
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE("step " + std::to_string(int(step)) + " #" + std::to_string(nth));
            SmallSetFolder set;
            std::vector<Bytes> old;
            for (const std::string& name : names)
                old.push_back(fileBytes(set.dir / name));
            set.archive.screens()[0].data[100] ^= 0x55;
            const GraphicsArchive before = set.archive;
            RecordingPrompter prompter;
            JobResult result = JobResult::Failure;
            bool reached = false;
            {
                ScopedSafeWriteFault fault(step, nth);
                result = set.save(VgaPartSet{true, true, true, true}, set.files, prompter);
                reached = fault.fired();
            }
            if (!reached) {
                EXPECT_EQ(result, JobResult::Success);
                break;
            }
            ++fired;
            EXPECT_EQ(result, JobResult::Failure);
            EXPECT_FALSE(prompter.empty());
            for (size_t i = 0; i < std::size(names); ++i)
                EXPECT_EQ(fileBytes(set.dir / names[i]), old[i]) << names[i];
            EXPECT_EQ(set.archive.screens()[0].data, before.screens()[0].data);
            EXPECT_EQ(set.archive.fonts(), before.fonts());
            for (DataKind kind :
                 {DataKind::Graphics, DataKind::Fonts, DataKind::Tile8s, DataKind::Screens})
                EXPECT_TRUE(set.state.changed(kind));

            ASSERT_EQ(set.save(VgaPartSet{true, true, true, true}, set.files, prompter),
                      JobResult::Success);
            EXPECT_FALSE(set.state.changed(DataKind::Screens));
            GraphicsArchive again;
            DocumentState againState;
            NullProgress progress;
            ASSERT_EQ(loadVgaParts(again, againState, VgaLoadKind::Complete, set.files, true,
                                   prompter, progress),
                      JobResult::Success);
            EXPECT_EQ(again.screens()[0].data, before.screens()[0].data);
        }
        EXPECT_GE(fired, 3) << int(step);
    }
}

// A length field that the chunk's bytes cannot fill (every value takes at least one bit) is
// refused before anything is allocated for it; one the bytes can fill is expanded.
TEST(VgaGameReads, LengthsTheDataCannotHoldAreRefusedBeforeAllocating) {
    const HuffmanDictionary dictionary = dictionaryFrom(balancedDictionaryBytes());
    struct Case {
        uint32_t length;
        size_t dataBytes;
        bool read;
    } const cases[] = {
        {8 * 36 + 8, 36, true}, {8 * 36 + 9, 36, false}, {16u << 20, 36, false}, {0, 0, true}};
    for (const Case& c : cases) {
        VgaChunks chunks;
        Bytes chunk;
        ByteWriter(chunk).u32(c.length);
        chunk.resize(4 + c.dataBytes, 0x5A);
        chunks.chunks = {chunk, chunk};
        RecordingPrompter prompter;
        std::optional<Bytes> content = LoadChunk(1, chunks, dictionary, -1, &prompter);
        EXPECT_EQ(content.has_value(), c.read) << c.length;
        EXPECT_EQ(prompter.empty(), c.read) << c.length;
        if (content) {
            EXPECT_EQ(content->size(), c.length);
        }
    }
}
