/*
 * Loads parts of a graphics archive from VGAHEAD, VGAGRAPH and the Huffman dictionary in three
 * steps. prepareVgaLoad makes sure the dictionary is loaded and builds a job. runVgaLoad reads and
 * cuts the files and decodes the requested part into the job's optional fields. finishVgaLoad then
 * moves whatever was decoded into the archive. runVgaLoad only reads the archive's dictionary
 * through the job, so a failed or cancelled run leaves the archive as it was. loadVgaParts runs
 * all three steps in order on the calling thread.
 */
#include "vgagraph/vga_load.h"

#include "vgagraph/vga_chunks.h"

#include <algorithm>

namespace {

struct OpenTitles {
    const char* head;
    const char* graph;
};

// Each kind of load titles its open failures its own way: the head title goes with a VGAHEAD read
// failure, the graph title with VGAGRAPH.
OpenTitles openTitles(VgaLoadKind kind) {
    switch (kind) {
    case VgaLoadKind::Complete:
    case VgaLoadKind::Pictures:
        return {"Need VGAHEAD! Couldn't open file:", "Need VGAGRAPH! Couldn't open file:"};
    case VgaLoadKind::Fonts:
        return {"CTessarandDlg::LoadFonts: Couldn't open header file:",
                "CTessarandDlg::LoadFonts: Couldn't open file:"};
    case VgaLoadKind::Screens:
        return {"CTessarandDlg::LoadScreens: Couldn't open header file:",
                "CTessarandDlg::LoadScreens(): Couldn't open file:"};
    case VgaLoadKind::Tile8s:
        return {"Couldn't open file:", "CTessarandDlg::LoadTile8s: Couldn't open file:"};
    }
    return {"", ""};
}

// VGAHEAD and VGAGRAPH read, checked and cut into chunks.
std::optional<VgaChunks> readChunks(VgaLoadJob& job, JobContext& context) {
    Prompter& prompter = context.prompter();
    OpenTitles titles = openTitles(job.kind);
    // Only the complete and picture loads report progress; the other kinds set no title or
    // position.
    bool onWorker = vgaLoadRunsOnWorker(job.kind);
    if (onWorker) {
        context.title("Loading graphics header...");
        context.position(0);
    }
    job.stamps = {stampFile(job.files.head.fullPath()), stampFile(job.files.graph.fullPath())};
    std::optional<std::vector<int64_t>> offsets =
        readVgaHeadFile(job.files.head.fullPath(), titles.head, prompter);
    if (!offsets)
        return std::nullopt;
    if (offsets->size() < 2) {
        prompter.tell("Graphics header corrupt!", "Invalid VGAHEAD file!");
        return std::nullopt;
    }
    if (onWorker) {
        context.title("Load graphics table...");
        context.position(1);
    }
    std::optional<Bytes> graph =
        readVgaGraphFile(job.files.graph.fullPath(), titles.graph, prompter);
    if (!graph)
        return std::nullopt;
    const OffsetCheck check = ValidateChunkOffsets(*offsets, graph->size());
    if (!reportOffsetCheck(check, prompter))
        return std::nullopt;
    // Dropped offsets still load, but the job is marked incomplete.
    if (check != OffsetCheck::AllValid)
        job.complete = false;
    return VgaChunks::fromFile(*offsets, *graph);
}

} // namespace

bool vgaLoadRunsOnWorker(VgaLoadKind kind) {
    return kind == VgaLoadKind::Complete || kind == VgaLoadKind::Pictures;
}

std::optional<VgaLoadJob> prepareVgaLoad(GraphicsArchive& archive, VgaLoadKind kind,
                                         const VgaFiles& files, bool rereadDictionary,
                                         Prompter& prompter, const FileChooser& chooseFile) {
    HuffmanDictionary& dictionary = archive.dictionary();
    // Clearing the loaded flag makes the check below treat the dictionary as not loaded.
    if (rereadDictionary)
        dictionary.setLoaded(false);
    if (!ensureHuffmanLoaded(dictionary, files.dictionary.fullPath(), prompter, chooseFile))
        return std::nullopt;
    VgaLoadJob job;
    job.kind = kind;
    job.files = files;
    // The job points at the archive's dictionary, so the archive must outlive the job.
    job.dictionary = &dictionary;
    return job;
}

JobResult LoadGraphics(const VgaChunks& chunks, const HuffmanDictionary& dictionary,
                       PicturePart& pictures, JobContext& context) {
    Prompter& prompter = context.prompter();
    VgaLayout layout = scanVgaLayout(chunks, dictionary);
    const int first = layout.firstPictureChunk();
    const int count = layout.pictureCount();
    // This is checked before any chunk is decoded, so a picture table longer than the chunk list
    // fails at once.
    if (first + count > chunks.count()) {
        prompter.tell("Graphics pictable or Huffman table corrupt!",
                      "The picture table lists more pictures than the file holds chunks!");
        return JobResult::Failure;
    }
    PicturePart loaded;
    loaded.firstPictureChunk = first;
    // Chunks 1 up to the first picture are kept raw as font chunks.
    loaded.rawFontChunks.assign(chunks.chunks.begin() + 1, chunks.chunks.begin() + first);
    loaded.pictures.reserve(size_t(count));
    context.title("Load graphics...");
    for (int i = 0; i < count; ++i) {
        if (context.cancelled())
            return JobResult::Failure;
        context.count(i + 1, count);
        // With a range of 101, positions 0 and 1 mark the two file reads and picture i goes to i x
        // 100 / count + 2. With 50 pictures the last lands at 98 + 2 = 100.
        context.position(i * 100 / count + 2);
        const PictureSize& size = layout.pictureTable[size_t(i)];
        std::optional<Bytes> content = LoadChunk(first + i, chunks, dictionary, -1, &prompter);
        // A chunk that fails to load counts as empty, so unless its table size is 0 the size check
        // below stops the load.
        if (!content)
            content.emplace();
        if (size.width < 0 || size.height < 0 ||
            content->size() != size_t(size.width) * size_t(size.height)) {
            prompter.tell("Graphics pictable or Huffman table corrupt!",
                          "The size of a graphic doesn't correspond\nto the width and height of "
                          "the pictable!");
            return JobResult::Failure;
        }
        loaded.pictures.push_back(pictureFromPlanar(*content, size.width, size.height));
        loaded.stored.push_back({loaded.pictures.back(), chunks.chunks[size_t(first + i)]});
    }
    loaded.storedTree = dictionary.nodes();
    loaded.rawTrailingChunks.assign(chunks.chunks.begin() + first + count, chunks.chunks.end());
    // pictures is assigned only here, so any failure above leaves the caller's part untouched.
    pictures = std::move(loaded);
    return JobResult::Success;
}

std::vector<Bytes> LoadFonts(const VgaChunks& chunks, const HuffmanDictionary& dictionary,
                             Prompter& prompter) {
    std::vector<Bytes> fonts;
    const int count = countFontChunks(chunks, dictionary);
    // Counting first limits the loop to the run of font chunks. A chunk that fails here ends the
    // list early, leaving fewer fonts than were counted.
    for (int chunk = 1; chunk <= count; ++chunk) {
        std::optional<Bytes> content = LoadChunk(chunk, chunks, dictionary, -1, &prompter);
        if (!content || content->size() < kFontFirstPixels)
            break;
        fonts.push_back(std::move(*content));
    }
    return fonts;
}

std::vector<TextScreen> LoadScreens(const VgaChunks& chunks, const HuffmanDictionary& dictionary,
                                    int tile8Chunk, Prompter& prompter) {
    std::vector<TextScreen> screens;
    // Every chunk after 0 is tried. The short header test skips most chunks before a full decode,
    // and a non-screen is skipped rather than ending the scan.
    for (int chunk = 1; chunk < chunks.count(); ++chunk) {
        if (!chunkIsScreen(chunks, chunk, dictionary, tile8Chunk))
            continue;
        std::optional<Bytes> content = LoadChunk(chunk, chunks, dictionary, tile8Chunk, &prompter);
        if (!content || !isScreenChunk(*content))
            continue;
        TextScreen screen;
        std::copy(content->begin(), content->end(), screen.data.begin());
        screen.chunk = chunk;
        screens.push_back(screen);
    }
    return screens;
}

std::optional<Bytes> LoadTile8s(const VgaChunks& chunks, const HuffmanDictionary& dictionary,
                                Prompter& prompter) {
    // The tile8 chunk is found from the scanned layout; an index past the last chunk makes
    // LoadChunk fail.
    const int tile8Chunk = scanVgaLayout(chunks, dictionary).tile8Chunk();
    return LoadChunk(tile8Chunk, chunks, dictionary, tile8Chunk, &prompter);
}

JobResult runVgaLoad(VgaLoadJob& job, JobContext& context) {
    if (vgaLoadRunsOnWorker(job.kind))
        context.range(101);
    // A job not built by prepareVgaLoad, or whose dictionary has been unloaded since, fails here.
    if (!job.dictionary || !job.dictionary->loaded())
        return JobResult::Failure;
    const HuffmanDictionary& dictionary = *job.dictionary;
    Prompter& prompter = context.prompter();
    std::optional<VgaChunks> chunks = readChunks(job, context);
    if (!chunks)
        return JobResult::Failure;

    switch (job.kind) {
    case VgaLoadKind::Complete: {
        PicturePart pictures;
        if (LoadGraphics(*chunks, dictionary, pictures, context) != JobResult::Success)
            return JobResult::Failure;
        // The tile8 chunk is the one right after the last picture.
        const int tile8Chunk = pictures.firstPictureChunk + pictures.count();
        // A set without text screens or a readable tile8 chunk still loads its other parts.
        std::vector<TextScreen> screens = LoadScreens(*chunks, dictionary, tile8Chunk, prompter);
        // With no screens found, job.screens stays unset and finishVgaLoad sets no screens.
        if (!screens.empty())
            job.screens = std::move(screens);
        job.fonts = LoadFonts(*chunks, dictionary, prompter);
        job.tile8s = LoadChunk(tile8Chunk, *chunks, dictionary, tile8Chunk, &prompter);
        // The load is incomplete when fewer fonts decode than the font run holds, or when the
        // tile8 chunk exists but fails. A set whose tile8 index is past the last chunk still
        // counts as complete.
        if (int(job.fonts->size()) < countFontChunks(*chunks, dictionary) ||
            (!job.tile8s && tile8Chunk < chunks->count()))
            job.complete = false;
        job.pictures = std::move(pictures);
        break;
    }
    case VgaLoadKind::Pictures: {
        PicturePart pictures;
        if (LoadGraphics(*chunks, dictionary, pictures, context) != JobResult::Success)
            return JobResult::Failure;
        job.pictures = std::move(pictures);
        break;
    }
    case VgaLoadKind::Fonts:
        job.fonts = LoadFonts(*chunks, dictionary, prompter);
        if (int(job.fonts->size()) < countFontChunks(*chunks, dictionary))
            job.complete = false;
        break;
    case VgaLoadKind::Screens: {
        const int tile8Chunk = scanVgaLayout(*chunks, dictionary).tile8Chunk();
        std::vector<TextScreen> screens = LoadScreens(*chunks, dictionary, tile8Chunk, prompter);
        // A screens-only load that finds no screens fails, unlike the complete load.
        if (screens.empty())
            return JobResult::Failure;
        job.screens = std::move(screens);
        break;
    }
    case VgaLoadKind::Tile8s:
        job.tile8s = LoadTile8s(*chunks, dictionary, prompter);
        if (!job.tile8s)
            return JobResult::Failure;
        break;
    }
    // A run cancelled after its part was decoded still fails, so nothing reaches the archive.
    return context.cancelled() ? JobResult::Failure : JobResult::Success;
}

std::optional<VgaLoaded> finishVgaLoad(GraphicsArchive& archive, VgaLoadJob& job,
                                       JobResult result) {
    if (result != JobResult::Success)
        return std::nullopt;
    VgaLoaded loaded;
    loaded.complete = job.complete;
    if (job.kind == VgaLoadKind::Complete) {
        // A complete load clears the archive first, so any part this job did not fill stays as
        // clearAll left it.
        archive.clearAll();
        loaded.replacedAll = true;
    }
    // Each part present in the job replaces the archive's part and is flagged in parts; absent
    // parts leave the archive's part as it was.
    if (job.pictures) {
        archive.pictures() = std::move(*job.pictures);
        loaded.parts.pictures = true;
    }
    if (job.fonts) {
        archive.fonts() = std::move(*job.fonts);
        loaded.parts.fonts = true;
    }
    if (job.tile8s) {
        archive.tile8s() = std::move(*job.tile8s);
        loaded.parts.tile8s = true;
    }
    if (job.screens) {
        archive.screens() = std::move(*job.screens);
        loaded.parts.screens = true;
    }
    return loaded;
}

JobResult loadVgaParts(GraphicsArchive& archive, VgaLoadKind kind, const VgaFiles& files,
                       bool rereadDictionary, Prompter& prompter, ProgressSink& progress,
                       const FileChooser& chooseFile, std::optional<VgaLoaded>* loaded) {
    std::optional<VgaLoadJob> job =
        prepareVgaLoad(archive, kind, files, rereadDictionary, prompter, chooseFile);
    if (!job)
        return JobResult::Failure;
    JobResult result = runJobHere([&](JobContext& context) { return runVgaLoad(*job, context); },
                                  progress, prompter);
    std::optional<VgaLoaded> done = finishVgaLoad(archive, *job, result);
    // loaded may be null. When it is given, it gets nullopt on failure.
    if (loaded)
        *loaded = done;
    return result;
}
