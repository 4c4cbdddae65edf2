/*
 * Builds a VGAGRAPH chunk list in memory around the parts being saved and writes VGADICT, VGAGRAPH
 * and VGAHEAD together as one file set. runVgaSave either builds a new file from the pictures or
 * reads the existing head and graph, checks their offsets and dictionary, then passes the same
 * VgaChunks through one rebuild step per pending part in kVgaSaveOrder. Every chunk it creates
 * goes through compressChunk, which adds the padding byte the game's decoder needs. The ".tmp"
 * files are written through a FileSetWriter held in the job, which finishVgaSave later commits or
 * abandons.
 */
#include "vgagraph/vga_save.h"

#include "vgagraph/tile8.h"
#include "vgagraph/vga_chunks.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <span>

namespace fs = std::filesystem;

namespace {

// The message title for each part; finishVgaSave uses it when a job ends with a result other than
// success or failure. A value outside the enum gives an empty string.
const char* saverTitle(VgaPart part) {
    switch (part) {
    case VgaPart::Pictures:
        return "CTessarandDlg::SaveGraphics()";
    case VgaPart::Fonts:
        return "CTessarandDlg::SaveFonts()";
    case VgaPart::Tile8s:
        return "CTessarandDlg::SaveTile8s()";
    case VgaPart::Screens:
        return "CTessarandDlg::SaveScreens()";
    }
    return "";
}

// Only pictures can start a new VGAGRAPH (buildNewGraphics), so every other part gets a refusal
// text. Pictures gets an empty string; runVgaSave only asks for this text when pictures are not
// among the parts.
const char* cannotCreateText(VgaPart part) {
    switch (part) {
    case VgaPart::Fonts:
        return "Sorry, but it's not possible yet to create\nnew VGAGRAPH files while saving fonts!";
    case VgaPart::Screens:
        return "Sorry, but it's not possible yet to create\nnew VGAGRAPH files while saving "
               "screens!";
    case VgaPart::Tile8s:
        return "Sorry, but it's not possible yet to create\nnew VGAGRAPH files while saving "
               "tile8s!";
    case VgaPart::Pictures:
        break;
    }
    return "";
}

// The byte whose bits, decoded from the head, complete the fewest values: what the game's decoder
// decodes from it (and our symbol count counts) is as little as can be.
uint8_t quietPadByte(const HuffmanDictionary& dictionary) {
    const auto& nodes = dictionary.nodes();
    // No byte can complete more than 8 codes, so 9 makes the first value always win; after that,
    // only a strictly smaller count replaces it, so ties keep the lowest byte value.
    int bestCount = 9;
    uint8_t best = 0;
    // Each byte value is walked from the head, lowest bit first. A child below 256 is a decoded
    // byte and restarts the walk at the head; a larger child is an inner node, indexed at next -
    // 256.
    for (int value = 0; value < 256; ++value) {
        unsigned node = kHuffmanHead;
        int count = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const uint16_t next = (value >> bit) & 1 ? nodes[node].child1 : nodes[node].child0;
            if (next < 256) {
                ++count;
                node = kHuffmanHead;
            } else {
                node = next - 256;
            }
        }
        if (count < bestCount) {
            bestCount = count;
            best = uint8_t(value);
        }
    }
    return best;
}

// The game's decoder fetches the next byte as soon as it has used the 8th bit of the current one,
// before it looks whether the output is complete: data whose codes fill the last byte exactly
// gets one more byte, so that the fetch stays inside the chunk.
void padForTheGame(Bytes& compressed, ByteView content, const HuffmanDictionary& dictionary) {
    // The total code length decides the pad. For example, 12 bytes with 2-bit codes make 24 bits,
    // exactly three bytes, so a quiet byte is appended; 25 bits leave a partly used last byte and
    // nothing is added. Empty content adds nothing.
    uint64_t bits = 0;
    for (uint8_t value : content)
        bits += dictionary.codeTable()[value].length;
    if (bits > 0 && bits % 8 == 0)
        compressed.push_back(quietPadByte(dictionary));
}

// content compressed, behind a 4-byte length field unless it is the tile8 chunk.
std::optional<Bytes> compressChunk(ByteView content, std::optional<uint32_t> lengthField,
                                   const HuffmanDictionary& dictionary, const std::string& what,
                                   Prompter& prompter) {
    // HuffmanCompress reports through missing the byte value the dictionary cannot code. The
    // message names that value and the chunk, and nothing is padded or returned.
    int missing = 0;
    std::optional<Bytes> compressed = HuffmanCompress(content, dictionary, &missing);
    if (!compressed) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "The dictionary has no code for byte value %i, which %s holds.\nNothing was "
                      "saved.",
                      missing, what.c_str());
        prompter.tell("Huffman table incomplete!", text, PromptIcon::Exclamation);
        return std::nullopt;
    }
    padForTheGame(*compressed, content, dictionary);
    if (!lengthField)
        return compressed;
    // The u32 length field comes first, then the padded compressed bytes; the reserve is exactly
    // their size plus the 4 field bytes.
    Bytes chunk;
    chunk.reserve(compressed->size() + 4);
    ByteWriter writer(chunk);
    writer.u32(*lengthField);
    writer.bytes(*compressed);
    return chunk;
}

// For example, numbered("font ", 2) gives "font 2" for the messages.
std::string numbered(const char* what, size_t index) {
    return what + std::to_string(index);
}

// The picture table chunk; its length field holds the table's own length, as in the game's files.
std::optional<Bytes> pictureTableChunk(const PicturePart& pictures,
                                       const HuffmanDictionary& dictionary, Prompter& prompter) {
    // The table is compressed like any other chunk, so a dictionary without a code for one of its
    // bytes fails the whole save.
    Bytes table = pictureTableBytes(pictures.table());
    return compressChunk(table, uint32_t(table.size()), dictionary, "the picture table", prompter);
}

std::optional<Bytes> pictureChunk(const PicturePart& pictures, size_t index,
                                  const HuffmanDictionary& dictionary, Prompter& prompter) {
    // A picture that the archive reports as unchanged under this dictionary is copied as its
    // stored chunk without being compressed again. Any other picture is converted to planar form
    // and compressed, with the planar size in its length field.
    if (const Bytes* kept = pictures.unchangedChunk(index, dictionary))
        return *kept;
    Bytes planar = pictureToPlanar(pictures.pictures[index]);
    return compressChunk(planar, uint32_t(planar.size()), dictionary, numbered("picture ", index),
                         prompter);
}

// The first 1020 bytes of a dictionary file, when it has them.
std::optional<Bytes> dictionaryNodesOnDisk(const fs::path& path) {
    // A file that is not a regular file, or is shorter than kHuffmanDictionarySize, gives nothing;
    // runVgaSave then skips the dictionary comparison, so a missing VGADICT does not stop a save.
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    Bytes nodes(kHuffmanDictionarySize);
    in.read(reinterpret_cast<char*>(nodes.data()), std::streamsize(nodes.size()));
    if (size_t(in.gcount()) != nodes.size())
        return std::nullopt;
    return nodes;
}

} // namespace

namespace {

// The picture table, the font chunks, the pictures and the trailing chunks; the bar stands at
// tableBar for the table, one further for the fonts and at pictureBar(i) for picture i.
bool assemblePictures(VgaChunks& file, const PicturePart& pictures, std::span<const Bytes> fonts,
                      std::span<const Bytes> trailing, int tableBar,
                      const std::function<int(int)>& pictureBar,
                      const HuffmanDictionary& dictionary, JobContext& context) {
    // The result is assembled in a separate VgaChunks and moved into file only at the end, so a
    // failure or cancel leaves file untouched. This order also matters because fonts and trailing
    // may be views into file's own chunks (see rebuildWithPictures); they are copied into built
    // before file is overwritten.
    Prompter& prompter = context.prompter();
    context.progress().setCount("Picture table");
    context.position(tableBar);
    VgaChunks built;
    std::optional<Bytes> table = pictureTableChunk(pictures, dictionary, prompter);
    if (!table)
        return false;
    built.chunks.push_back(std::move(*table));
    context.progress().setCount("Fonts");
    context.position(tableBar + 1);
    // Font chunks are inserted as they are, already compressed.
    built.chunks.insert(built.chunks.end(), fonts.begin(), fonts.end());
    const int count = pictures.count();
    for (int i = 0; i < count; ++i) {
        // Cancel is checked before each picture; returning here leaves file as it was.
        if (context.cancelled())
            return false;
        context.count(i + 1, count);
        context.position(pictureBar(i));
        std::optional<Bytes> chunk = pictureChunk(pictures, size_t(i), dictionary, prompter);
        if (!chunk)
            return false;
        built.chunks.push_back(std::move(*chunk));
    }
    built.chunks.insert(built.chunks.end(), trailing.begin(), trailing.end());
    file = std::move(built);
    return true;
}

} // namespace

bool buildNewGraphics(VgaChunks& file, const PicturePart& pictures,
                      const HuffmanDictionary& dictionary, JobContext& context) {
    // Progress: the table sits at position 1, the fonts at 2, and picture i at i*100/count+3. With
    // 4 pictures that gives 3, 28, 53 and 78. The lambda runs only inside the picture loop, so a
    // count of 0 never divides.
    context.title("Saving graphics...");
    const int count = pictures.count();
    return assemblePictures(
        file, pictures, pictures.rawFontChunks, pictures.rawTrailingChunks, 1,
        [count](int i) { return i * 100 / count + 3; }, dictionary, context);
}

bool rebuildWithPictures(VgaChunks& file, const PicturePart& pictures,
                         const HuffmanDictionary& dictionary, JobContext& context) {
    // fileFirst is the first picture chunk found by the scan and fileEnd is one past the last
    // picture the table lists. A table listing more pictures than the file has chunks is refused
    // before anything changes.
    VgaLayout layout = scanVgaLayout(file, dictionary);
    const int fileFirst = layout.firstPictureChunk();
    const int fileEnd = fileFirst + layout.pictureCount();
    if (fileEnd > file.count()) {
        context.prompter().tell("Graphics pictable or Huffman table corrupt!",
                                "The picture table lists more pictures than the file holds "
                                "chunks!");
        return false;
    }
    context.title("Rebuilding existing file with new graphics...");
    const int count = pictures.count();
    // kept is the number of chunks after the old pictures.
    const int kept = file.count() - fileEnd;
    std::span<const Bytes> chunks = file.chunks;
    // Chunks 1 to fileFirst-1 (the fonts between the table and the pictures) and every chunk from
    // fileEnd on are kept compressed; the old table and the old pictures are replaced. With 10 new
    // pictures and 2 kept chunks, picture i is placed at i*98/12+5, which runs from 5 to 78.
    return assemblePictures(
        file, pictures, chunks.subspan(1, size_t(fileFirst - 1)), chunks.subspan(size_t(fileEnd)),
        3, [count, kept](int i) { return i * 98 / (count + kept) + 5; }, dictionary, context);
}

bool rebuildWithFonts(VgaChunks& file, const std::vector<Bytes>& fonts,
                      const HuffmanDictionary& dictionary, JobContext& context) {
    Prompter& prompter = context.prompter();
    // The file's font chunks directly after chunk 0 are replaced by the archive's fonts. The new
    // list may be longer or shorter, which shifts every later chunk.
    const int fileFonts = countFontChunks(file, dictionary);
    context.title("Rebuilding existing file with new fonts...");
    context.progress().setCount("Picture table");
    context.position(3);
    VgaChunks built;
    // Chunk 0, the picture table, is kept as it is.
    built.chunks.push_back(file.chunks[0]);
    for (size_t i = 0; i < fonts.size(); ++i) {
        std::optional<Bytes> chunk = compressChunk(fonts[i], uint32_t(fonts[i].size()), dictionary,
                                                   numbered("font ", i), prompter);
        if (!chunk)
            return false;
        built.chunks.push_back(std::move(*chunk));
    }
    built.chunks.insert(built.chunks.end(), file.chunks.begin() + 1 + fileFonts, file.chunks.end());
    file = std::move(built);
    return true;
}

bool rebuildWithTile8s(VgaChunks& file, ByteView tile8s, const HuffmanDictionary& dictionary,
                       JobContext& context) {
    Prompter& prompter = context.prompter();
    // The tile8 chunk index comes from the layout scan; an index at or past the end of the file is
    // refused.
    const int tile8Chunk = scanVgaLayout(file, dictionary).tile8Chunk();
    if (tile8Chunk >= file.count()) {
        prompter.tell("Graphics pictable or Huffman table corrupt!",
                      "The graphics file has no chunk for the tile8s after its pictures!");
        return false;
    }
    context.title("Rebuilding existing file with new tile8s...");
    context.progress().setCount("Picture table");
    context.position(3);
    // All 72 tiles, empty ones too: the game expands the chunk into all of them and would read
    // past its end for the ones left out.
    Bytes tiles(tile8s.begin(),
                tile8s.begin() + ptrdiff_t(std::min(tile8s.size(), kTile8ChunkSize)));
    tiles.resize(kTile8ChunkSize, 0);
    std::optional<Bytes> chunk =
        compressChunk(tiles, std::nullopt, dictionary, "the tile8s", prompter);
    if (!chunk)
        return false;
    // Replaced in place, so the chunk count and every offset index stay the same.
    file.chunks[size_t(tile8Chunk)] = std::move(*chunk);
    return true;
}

bool rebuildWithScreens(VgaChunks& file, const std::vector<TextScreen>& screens,
                        const HuffmanDictionary& dictionary, JobContext& context) {
    Prompter& prompter = context.prompter();
    VgaLayout layout = scanVgaLayout(file, dictionary);
    const int tile8Chunk = layout.tile8Chunk();
    // The first screen chunk after chunk 0 starts the run. Only this first contiguous run is
    // replaced; screens after a gap are kept as they are.
    int runStart = -1;
    for (int chunk = 1; chunk < file.count() && runStart < 0; ++chunk)
        if (chunkIsScreen(file, chunk, dictionary, tile8Chunk))
            runStart = chunk;
    int runEnd = runStart;
    if (runStart < 0) {
        // No screen yet: they go two chunks after the tile8 chunk, or at the end.
        runStart = runEnd = std::min(layout.tile8Chunk() + 2, file.count());
    } else {
        while (runEnd < file.count() && chunkIsScreen(file, runEnd, dictionary, tile8Chunk))
            ++runEnd;
    }
    context.title("Rebuilding existing file with new screens...");
    context.progress().setCount("Picture table");
    context.position(3);
    VgaChunks built;
    // Chunks before the run are kept, then the saved screens, then everything after the run. An
    // empty screens list simply removes the run.
    built.chunks.assign(file.chunks.begin(), file.chunks.begin() + runStart);
    for (size_t i = 0; i < screens.size(); ++i) {
        // Every screen's length field is kScreenChunkSize, whatever the size of its data.
        std::optional<Bytes> chunk = compressChunk(screens[i].data, uint32_t(kScreenChunkSize),
                                                   dictionary, numbered("screen ", i), prompter);
        if (!chunk)
            return false;
        built.chunks.push_back(std::move(*chunk));
    }
    built.chunks.insert(built.chunks.end(), file.chunks.begin() + runEnd, file.chunks.end());
    file = std::move(built);
    return true;
}

std::optional<VgaSaveJob> prepareVgaSave(GraphicsArchive& archive, VgaPartSet parts,
                                         const VgaFiles& files, Prompter& prompter,
                                         const FileChooser& chooseFile) {
    // An empty part set gives nothing.
    if (!parts.any())
        return std::nullopt;
    HuffmanDictionary& dictionary = archive.dictionary();
    // Loads the dictionary from files.dictionary; this may ask for one through chooseFile.
    if (!ensureHuffmanLoaded(dictionary, files.dictionary.fullPath(), prompter, chooseFile))
        return std::nullopt;
    VgaSaveJob job;
    job.parts = parts;
    job.files = files;
    // The job keeps only a pointer, so the archive must outlive the job and stay unchanged until
    // finishVgaSave.
    job.archive = &archive;
    return job;
}

JobResult runVgaSave(VgaSaveJob& job, JobContext& context) {
    Prompter& prompter = context.prompter();
    // Checked again here because the job may run apart from prepareVgaSave.
    if (!job.archive || !job.archive->dictionary().loaded())
        return JobResult::Failure;
    const GraphicsArchive& archive = *job.archive;
    const HuffmanDictionary& dictionary = archive.dictionary();
    context.range(101);

    // Everything is built in memory first; the ".tmp" files are written at the end, so a save
    // refused on the way leaves nothing behind.
    context.title("Saving dictionary...");
    context.position(0);
    // Serialised once, because these bytes are both written as VGADICT and compared with the
    // dictionary already on disk.
    const Bytes dictionaryBytes = dictionary.toBytes();

    context.title("Checking for existing graphics file...");
    context.position(1);
    const fs::path graphPath = job.files.graph.fullPath();
    // The existing set is only read and the job's own files are only written; without job.existing
    // they are the same files.
    const VgaFiles& existing = job.existing ? *job.existing : job.files;
    std::error_code error;
    const bool graphExists = fs::exists(existing.graph.fullPath(), error);
    VgaChunks file;
    VgaPartSet pending = job.parts;
    // Without a graph file, only pictures can start a file. The refusal message names the first
    // requested part in save order.
    if (!graphExists) {
        if (!job.parts.pictures) {
            for (VgaPart part : kVgaSaveOrder) {
                if (job.parts.has(part)) {
                    prompter.tell("Graphics file doesn't exist!", cannotCreateText(part),
                                  PromptIcon::Information);
                    break;
                }
            }
            return JobResult::Failure;
        }
        if (!buildNewGraphics(file, archive.pictures(), dictionary, context))
            return JobResult::Failure;
        // The pictures were already built whole, so the loop below does not rebuild them again.
        pending.pictures = false;
    } else {
        context.title("Scanning existing graphics file...");
        context.position(2);
        // The head offsets and the graph are both read and checked against the graph's size before
        // the graph is split into chunks.
        std::optional<std::vector<int64_t>> offsets = readVgaHeadFile(
            existing.head.fullPath(), "Couldn't open graphics header file:", prompter);
        if (!offsets)
            return JobResult::Failure;
        std::optional<Bytes> graph =
            readVgaGraphFile(existing.graph.fullPath(), "Couldn't open graphics file:", prompter);
        if (!graph)
            return JobResult::Failure;
        if (!reportOffsetCheck(ValidateChunkOffsets(*offsets, graph->size()), prompter))
            return JobResult::Failure;
        // Kept chunks stay compressed as they are: with another dictionary beside them they
        // would no longer decode.
        std::optional<Bytes> theirs = dictionaryNodesOnDisk(existing.dictionary.fullPath());
        if (theirs && !std::equal(theirs->begin(), theirs->end(), dictionaryBytes.begin())) {
            prompter.tell("Graphics file doesn't match the dictionary!",
                          graphPath.string() +
                              "\nwas compressed with another dictionary than the one loaded.\n"
                              "Saving into it would make its other chunks unreadable.",
                          PromptIcon::Exclamation);
            return JobResult::Failure;
        }
        file = VgaChunks::fromFile(*offsets, *graph);
    }

    // Right after the scan the first part does not show the scanning title again; every later part
    // shows it.
    bool justScanned = graphExists;
    for (VgaPart part : kVgaSaveOrder) {
        if (!pending.has(part))
            continue;
        if (context.cancelled())
            return JobResult::Failure;
        if (!justScanned) {
            context.title("Scanning existing graphics file...");
            context.position(2);
        }
        justScanned = false;
        bool rebuilt = false;
        // Each step shows its own message when it refuses. Changes from earlier steps live only in
        // memory, so nothing is written.
        switch (part) {
        case VgaPart::Pictures:
            rebuilt = rebuildWithPictures(file, archive.pictures(), dictionary, context);
            break;
        case VgaPart::Screens:
            rebuilt = rebuildWithScreens(file, archive.screens(), dictionary, context);
            break;
        case VgaPart::Fonts:
            rebuilt = rebuildWithFonts(file, archive.fonts(), dictionary, context);
            break;
        case VgaPart::Tile8s:
            rebuilt = rebuildWithTile8s(file, archive.tile8s(), dictionary, context);
            break;
        }
        if (!rebuilt)
            return JobResult::Failure;
    }
    if (context.cancelled())
        return JobResult::Failure;

    // headBytes gives nothing when the offsets go beyond what VGAHEAD can hold.
    std::optional<Bytes> head = file.headBytes();
    if (!head) {
        prompter.tell("Couldn't create graphics header file:",
                      "The graphics would grow beyond the 16 MB that VGAHEAD can address.",
                      PromptIcon::Exclamation);
        return JobResult::Failure;
    }
    // The writer is kept in the job so that finishVgaSave can commit or abandon its ".tmp" files.
    job.output = std::make_unique<FileSetWriter>();
    FileSetWriter& output = *job.output;
    const Bytes graphBytes = file.graphBytes();
    const std::pair<fs::path, ByteView> files[] = {
        {job.files.dictionary.fullPath(), dictionaryBytes},
        {graphPath, graphBytes},
        {job.files.head.fullPath(), *head}};
    // All three paths are registered before begin; if begin fails, the message names the ".tmp"
    // path of the file that failed.
    for (const auto& [path, bytes] : files)
        output.add(path);
    bool written = output.begin();
    std::string problem = written ? "" : output.tmpPath(output.failedFile()).string();
    // Files are written in the order dictionary, graph, head, and writing stops at the first
    // failure.
    for (size_t i = 0; written && i < std::size(files); ++i) {
        written = output.write(i, files[i].second);
        if (!written)
            problem = output.writeError();
    }
    if (!written) {
        const char* titles[] = {"Couldn't create dictionary file:",
                                graphExists ? "Couldn't create new graphics file:"
                                            : "Couldn't create graphics file:",
                                "Couldn't create graphics header file:"};
        output.abandon();
        // failedFile is clamped to 2 so that it always picks one of the three titles.
        prompter.tell(titles[std::min<size_t>(output.failedFile(), 2)], problem,
                      PromptIcon::Exclamation);
        return JobResult::Failure;
    }
    return JobResult::Success;
}

bool finishVgaSave(VgaSaveJob& job, JobResult result, Prompter& prompter) {
    // Any result other than success abandons the ".tmp" files. A result that is neither success
    // nor failure also gets a message titled after the first part in save order.
    if (result != JobResult::Success) {
        if (job.output)
            job.output->abandon();
        if (result != JobResult::Failure) {
            for (VgaPart part : kVgaSaveOrder) {
                if (job.parts.has(part)) {
                    prompter.tell(saverTitle(part), "Unexpected m_Progress response!");
                    break;
                }
            }
        }
        return false;
    }
    // A success that never produced a writer still reports that nothing was put in place.
    if (!job.output)
        return false;
    std::string error;
    // commit moves the files into place; on failure it fills error, which is shown under the title
    // of the failed file.
    if (!job.output->commit(&error)) {
        const char* titles[] = {
            "Couldn't create dictionary file:", "Couldn't create new graphics file:",
            "Couldn't create graphics header file:"};
        prompter.tell(titles[std::min<size_t>(job.output->failedFile(), 2)], error,
                      PromptIcon::Exclamation);
        return false;
    }
    return true;
}

// Runs all three steps on the calling thread. A successful run still returns Failure when the
// commit fails.
JobResult saveVgaParts(GraphicsArchive& archive, VgaPartSet parts, const VgaFiles& files,
                       Prompter& prompter, ProgressSink& progress, const FileChooser& chooseFile) {
    std::optional<VgaSaveJob> job = prepareVgaSave(archive, parts, files, prompter, chooseFile);
    if (!job)
        return JobResult::Failure;
    JobResult result = runJobHere([&](JobContext& context) { return runVgaSave(*job, context); },
                                  progress, prompter);
    if (!finishVgaSave(*job, result, prompter))
        return JobResult::Failure;
    return result;
}
