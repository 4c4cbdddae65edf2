/*
 * Reads and writes the chunk layer of a VGAHEAD/VGAGRAPH pair. The head is a list of 3-byte
 * offsets into the graph file, and each pair of neighbouring offsets bounds one compressed chunk.
 * Offsets are checked and cleaned before the graph is cut into chunks, and headBytes and
 * graphBytes rebuild both files from the chunk list. A chunk is Huffman-expanded with a 4-byte
 * length in front, except the tile8 chunk. The expanded content is then probed to tell font,
 * screen and picture-table chunks apart.
 */
#include "vgagraph/vga_chunks.h"

#include "common/file_io.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

std::string formatText(const char* format, long a, int b = 0) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

bool validSide(int16_t side) {
    return side >= 1 && side <= kMaxPictureSide;
}

} // namespace

std::vector<int64_t> readVgaHead(ByteView data) {
    // There is one offset per whole 3 bytes, and one or two leftover bytes are ignored.
    std::vector<int64_t> offsets(data.size() / 3);
    ByteReader reader(data);
    for (int64_t& offset : offsets) {
        uint32_t value = reader.u24();
        offset = value == kSparseChunkOffset ? -1 : int64_t(value);
    }
    return offsets;
}

std::optional<std::vector<int64_t>> readVgaHeadFile(const std::filesystem::path& path,
                                                    const std::string& title, Prompter& prompter) {
    std::optional<Bytes> data = readWholeFile(path);
    if (!data) {
        prompter.tell(title, path.string());
        return std::nullopt;
    }
    return readVgaHead(*data);
}

std::optional<Bytes> readVgaGraphFile(const std::filesystem::path& path, const std::string& title,
                                      Prompter& prompter) {
    std::optional<Bytes> data = readWholeFile(path);
    if (!data)
        prompter.tell(title, path.string());
    return data;
}

OffsetCheck ValidateChunkOffsets(std::vector<int64_t>& offsets, uint64_t graphSize) {
    std::vector<int64_t> accepted;
    accepted.reserve(offsets.size());
    int64_t last = 0;
    for (int64_t offset : offsets) {
        // An offset is kept only if it is not below the last kept one and lies within the graph,
        // and -1 always fails the first test. For example, {0, 10, -1, 25} with a 30-byte graph
        // keeps {0, 10, 25}, and every later chunk moves down one index.
        if (offset >= last && uint64_t(offset) <= graphSize) {
            accepted.push_back(offset);
            last = offset;
        }
    }
    bool allValid = accepted.size() == offsets.size();
    offsets = std::move(accepted);
    // Fewer than two offsets bound no chunk, so this counts as nothing valid even when no offset
    // was dropped.
    if (offsets.size() < 2)
        return OffsetCheck::NoneValid;
    return allValid ? OffsetCheck::AllValid : OffsetCheck::SomeInvalid;
}

bool reportOffsetCheck(OffsetCheck check, Prompter& prompter) {
    if (check == OffsetCheck::NoneValid) {
        prompter.tell("Graphics header corrupt!", "All chunks have invalid file offsets!");
        return false;
    }
    if (check == OffsetCheck::SomeInvalid)
        prompter.tell("Graphics header corrupt!",
                      "Some chunks have invalid file offsets!\nYou may have dataloss, which could "
                      "be recoverable...");
    return true;
}

VgaChunks VgaChunks::fromFile(const std::vector<int64_t>& offsets, ByteView graph) {
    VgaChunks result;
    if (offsets.size() < 2)
        return result;
    result.chunks.reserve(offsets.size() - 1);
    for (size_t i = 0; i + 1 < offsets.size(); ++i) {
        // Clamping keeps every chunk inside the graph and never lets an end fall before its begin.
        // n offsets give n - 1 chunks.
        size_t begin = size_t(std::clamp<int64_t>(offsets[i], 0, int64_t(graph.size())));
        size_t end =
            size_t(std::clamp<int64_t>(offsets[i + 1], int64_t(begin), int64_t(graph.size())));
        result.chunks.emplace_back(graph.begin() + begin, graph.begin() + end);
    }
    return result;
}

Bytes VgaChunks::graphBytes() const {
    size_t total = 0;
    for (const Bytes& chunk : chunks)
        total += chunk.size();
    Bytes out;
    out.reserve(total);
    for (const Bytes& chunk : chunks)
        out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

std::optional<Bytes> VgaChunks::headBytes() const {
    Bytes out;
    out.reserve((chunks.size() + 1) * 3);
    ByteWriter writer(out);
    uint64_t offset = 0;
    // The first offset is always 0, and each next one is the running total of chunk sizes in
    // graphBytes' order.
    writer.u24(0);
    for (const Bytes& chunk : chunks) {
        offset += chunk.size();
        if (offset > kMaxChunkOffset)
            return std::nullopt;
        writer.u24(uint32_t(offset));
    }
    return out;
}

std::optional<Bytes> LoadChunk(int chunk, const VgaChunks& chunks,
                               const HuffmanDictionary& dictionary, int tile8Chunk,
                               Prompter* prompter) {
    auto fail = [&](const std::string& title, const std::string& text) -> std::optional<Bytes> {
        if (prompter)
            prompter->tell(title, text);
        return std::nullopt;
    };
    if (chunk < 0 || chunk >= chunks.count())
        return fail("LoadChunk()", formatText("Chunk %li does not exist!", chunk));
    const Bytes& raw = chunks.chunks[size_t(chunk)];
    bool isTile8 = chunk == tile8Chunk;
    if (raw.empty() || (!isTile8 && raw.size() < 4))
        return fail("LoadChunk(): Illegal chunk",
                    formatText("Chunk %li has an illegal compressed size!", chunk));
    // The tile8 chunk carries no length field: all of its raw bytes are coded data, and it always
    // expands to the fixed chunk size.
    uint32_t length = isTile8 ? uint32_t(kTile8ChunkSize) : readU32At(raw, 0);
    ByteView data = ByteView(raw).subspan(isTile8 ? 0 : 4);
    // Every value takes at least one bit: more than 8 per byte is a damaged length field, and it
    // is refused before anything is allocated for it.
    if (length > kMaxChunkLength || (!isTile8 && length > 8 * uint64_t(data.size()) + 8))
        return fail("LoadChunk()", formatText("Couldn't allocate memory (%li bytes) for chunk %i",
                                              long(length), chunk));
    // After the check, at most 8 values per coded byte plus 8 are allocated, so 100 coded bytes
    // allow up to 808 bytes.
    Bytes content(length, 0);
    HuffmanExpand(data, content, dictionary);
    return content;
}

bool isFontChunk(ByteView content) {
    if (content.size() < 4)
        return false;
    // Words are read from byte 2 on, and the first nonzero one decides. A chunk whose later words
    // are all zero is not a font.
    for (size_t at = 2; at + 2 <= content.size(); at += 2) {
        uint16_t word = readU16At(content, at);
        if (word != 0)
            return word == kFontFirstPixels;
    }
    return false;
}

bool isScreenChunk(ByteView content) {
    return content.size() == kScreenChunkSize &&
           std::memcmp(content.data(), kScreenHeader, sizeof kScreenHeader) == 0;
}

bool chunkIsScreen(const VgaChunks& chunks, int chunk, const HuffmanDictionary& dictionary,
                   int tile8Chunk) {
    if (chunk < 0 || chunk >= chunks.count() || chunk == tile8Chunk)
        return false;
    const Bytes& raw = chunks.chunks[size_t(chunk)];
    // Only the declared length and the first header-sized bytes are examined, so scanning every
    // chunk avoids decoding each one whole.
    if (raw.size() < 4 || readU32At(raw, 0) != kScreenChunkSize)
        return false;
    uint8_t start[sizeof kScreenHeader] = {};
    HuffmanExpand(ByteView(raw).subspan(4), start, dictionary);
    return std::memcmp(start, kScreenHeader, sizeof kScreenHeader) == 0;
}

std::vector<PictureSize> readPictureTable(ByteView rawChunk0, const HuffmanDictionary& dictionary) {
    if (rawChunk0.size() <= 4)
        return {};
    ByteView data = rawChunk0.subspan(4);
    // The number of symbols the coded data yields sets the table length at four bytes per entry.
    // One to three leftover symbols are dropped.
    size_t count = HuffmanCountSymbols(data, dictionary) / 4;
    Bytes content(count * 4, 0);
    HuffmanExpand(data, content, dictionary);
    std::vector<PictureSize> table(count);
    ByteReader reader(content);
    for (PictureSize& entry : table) {
        entry.width = reader.i16();
        entry.height = reader.i16();
    }
    // Trailing entries whose width or height lies outside 1..kMaxPictureSide are trimmed. Invalid
    // entries that come before a valid one stay.
    while (!table.empty() && !(validSide(table.back().width) && validSide(table.back().height)))
        table.pop_back();
    return table;
}

Bytes pictureTableBytes(const std::vector<PictureSize>& table) {
    Bytes out;
    out.reserve(table.size() * 4);
    ByteWriter writer(out);
    for (const PictureSize& entry : table) {
        writer.i16(entry.width);
        writer.i16(entry.height);
    }
    return out;
}

int countFontChunks(const VgaChunks& chunks, const HuffmanDictionary& dictionary) {
    int count = 0;
    // Fonts are the run of chunks from 1 on that load and look like fonts; the first chunk that
    // does not ends the count.
    for (int chunk = 1; chunk < chunks.count(); ++chunk) {
        std::optional<Bytes> content = LoadChunk(chunk, chunks, dictionary, -1, nullptr);
        if (!content || !isFontChunk(*content))
            break;
        ++count;
    }
    return count;
}

VgaLayout scanVgaLayout(const VgaChunks& chunks, const HuffmanDictionary& dictionary) {
    VgaLayout layout;
    if (chunks.count() == 0)
        return layout;
    layout.fontCount = countFontChunks(chunks, dictionary);
    // Chunk 0 holds the picture table.
    layout.pictureTable = readPictureTable(chunks.chunks[0], dictionary);
    return layout;
}
