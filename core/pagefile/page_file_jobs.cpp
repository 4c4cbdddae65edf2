/*
 * Carries out the load or save of one page-file kind in three steps: a user-interface step that
 * opens the files, a worker step that reads or builds the bytes, and a user-interface step that
 * installs the outcome. PageFileLoad keeps the decoded walls, sprites or sounds in its own members
 * until finish() moves the matching one into the PageFile, so a failed or cancelled run leaves the
 * PageFile as it was. PageFileSave reads the existing file, merges the edited kind into it and
 * hands the bytes to a SafeWriter, whose temporary file finish() commits or abandons.
 * loadPageFileKind and savePageFileKind run the three steps in order on the calling thread.
 */
#include "pagefile/page_file_jobs.h"

#include "common/file_io.h"

#include <chrono>

namespace fs = std::filesystem;

namespace {

// The whole of an open stream, or nothing when it is larger than any game file.
std::optional<Bytes> readStream(std::ifstream& in) {
    // Seeking to the end and reading tellg gives the size; a failed seek makes tellg return -1,
    // which the size < 0 test turns into nullopt.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // The cap is checked before the buffer is allocated, so a huge file never causes a huge
    // allocation.
    if (size < 0 || uint64_t(size) > kMaxGameFileSize)
        return std::nullopt;
    in.seekg(0, std::ios::beg);
    Bytes data(static_cast<size_t>(size));
    // An empty file skips the read and yields an empty buffer rather than a failure.
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size))
        return std::nullopt;
    return data;
}

// The caption depends on the kind; the return after the switch covers a value outside the three
// enumerators.
const char* openFailureCaption(PageKind kind) {
    switch (kind) {
    case PageKind::Walls:
        return "Cannot Open";
    case PageKind::Sprites:
        return "CTessarandDlg::LoadSprites(): Cannot open file:";
    case PageKind::Sounds:
        return "Error while loading sounds: Cannot open file:";
    }
    return "Cannot Open";
}

} // namespace

// A steady clock does not jump when the system time is changed, but its epoch is unspecified, so
// only differences between these values mean anything.
uint64_t pageFileClockMs() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

PageFileLoad::PageFileLoad(PageKind kind, fs::path path) : m_kind(kind), m_path(std::move(path)) {}

bool PageFileLoad::open(Prompter& prompter) {
    // The error_code overload keeps is_regular_file from throwing; a missing path or a directory
    // leaves m_in closed, and the next test reports that.
    std::error_code error;
    if (fs::is_regular_file(m_path, error))
        m_in.open(m_path, std::ios::binary);
    if (!m_in.is_open()) {
        prompter.tell(openFailureCaption(m_kind), m_path.string());
        return false;
    }
    return true;
}

JobResult PageFileLoad::run(JobContext& context) {
    m_stamp = stampFile(m_path);
    // If open() failed or was never called, m_in is closed, and run() reports the same failure as
    // for an unreadable or oversized file.
    std::optional<Bytes> file = m_in.is_open() ? readStream(m_in) : std::nullopt;
    // The handle is released as soon as the bytes are in memory, before the slower parsing.
    m_in.close();
    if (!file) {
        context.prompter().tell(openFailureCaption(m_kind), m_path.string());
        return JobResult::Failure;
    }
    JobResult result = JobResult::Failure;
    // Each reader fills only the member of its own kind; the PageFile itself is never touched on
    // the worker.
    switch (m_kind) {
    case PageKind::Walls:
        result = readWalls(*file, m_walls, context);
        break;
    case PageKind::Sprites:
        result = readSprites(*file, m_sprites, context);
        break;
    case PageKind::Sounds:
        result = readSounds(*file, m_sounds, context);
        break;
    }
    // Recorded whatever the result, so complete() can be read even after a failed run.
    m_complete = !context.incomplete();
    return result;
}

bool PageFileLoad::finish(JobResult result, PageFile& pageFile) {
    // The stream is closed here too, for the case where run() never executed.
    m_in.close();
    if (result != JobResult::Success)
        return false;
    switch (m_kind) {
    case PageKind::Walls:
        pageFile.walls = std::move(m_walls);
        break;
    case PageKind::Sprites:
        pageFile.sprites = std::move(m_sprites);
        break;
    case PageKind::Sounds:
        pageFile.sounds = std::move(m_sounds);
        break;
    }
    // loaded and lastPath are indexed by the kind's underlying value.
    pageFile.loaded[size_t(m_kind)] = true;
    pageFile.lastPath[size_t(m_kind)] = m_path;
    pageFile.lastAccessMs = pageFileClockMs();
    return true;
}

// m_source is held by reference, so the PageFile must outlive this object; the compressor is
// chosen once, here.
PageFileSave::PageFileSave(PageKind kind, fs::path path, const PageFile& source,
                           SpriteCompression compression)
    : m_kind(kind), m_path(std::move(path)), m_source(source),
      m_compressor(shapeCompressorFor(compression)), m_writer(m_path) {}

bool PageFileSave::begin(Prompter& prompter) {
    // If the writer cannot start, nothing is open yet and there is no job to run.
    if (!m_writer.begin()) {
        prompter.tell("Cannot Open", m_writer.tmpPath().string());
        return false;
    }
    std::error_code error;
    // A missing existing file is not an error: run() then builds from an empty buffer.
    if (fs::is_regular_file(m_path, error))
        m_existing.open(m_path, std::ios::binary);
    return true;
}

JobResult PageFileSave::run(JobContext& context) {
    Bytes existing;
    if (m_existing.is_open()) {
        std::optional<Bytes> read = readStream(m_existing);
        m_existing.close();
        if (!read) {
            context.prompter().tell("Cannot Open", m_path.string());
            return JobResult::Failure;
        }
        existing = std::move(*read);
    }
    Bytes out;
    JobResult result = JobResult::Failure;
    switch (m_kind) {
    case PageKind::Walls:
        result = writeWalls(existing, m_source.walls, out, context);
        break;
    case PageKind::Sprites:
        result = writeSprites(existing, m_source.sprites, m_compressor, out, context);
        break;
    case PageKind::Sounds:
        result = writeSounds(existing, m_source.sounds, out, context);
        break;
    }
    if (result != JobResult::Success)
        return JobResult::Failure;
    // A cancel that arrives after the bytes are built still skips the write, and finish() then
    // abandons the temporary file.
    if (context.cancelled())
        return JobResult::Failure;
    if (!m_writer.write(out)) {
        context.prompter().tell("Cannot Write", m_writer.writeError(), PromptIcon::Exclamation);
        return JobResult::Failure;
    }
    return JobResult::Success;
}

bool PageFileSave::finish(JobResult result, PageFile& pageFile, Prompter& prompter) {
    m_existing.close();
    if (result != JobResult::Success) {
        // On any failure the temporary file is dropped and the file at m_path stays as it was.
        m_writer.abandon();
        return false;
    }
    std::string error;
    if (!m_writer.commit(&error)) {
        prompter.tell("Cannot Write", error, PromptIcon::Exclamation);
        return false;
    }
    // Only the access time changes; loaded and lastPath are left as they were.
    pageFile.lastAccessMs = pageFileClockMs();
    return true;
}

JobResult loadPageFileKind(PageFile& pageFile, PageKind kind, const fs::path& path,
                           Prompter& prompter, ProgressSink& progress, bool* complete) {
    PageFileLoad load(kind, path);
    if (!load.open(prompter))
        return JobResult::Failure;
    JobResult result =
        runJobHere([&](JobContext& context) { return load.run(context); }, progress, prompter);
    // Read before finish(), which moves the sets out but does not change m_complete.
    if (complete)
        *complete = load.complete();
    // finish's own bool is ignored; the job's result is what the caller gets.
    load.finish(result, pageFile);
    return result;
}

JobResult savePageFileKind(PageFile& pageFile, PageKind kind, const fs::path& path,
                           SpriteCompression compression, Prompter& prompter,
                           ProgressSink& progress) {
    PageFileSave save(kind, path, pageFile, compression);
    if (!save.begin(prompter))
        return JobResult::Failure;
    JobResult result =
        runJobHere([&](JobContext& context) { return save.run(context); }, progress, prompter);
    // A failed commit turns a successful job into Failure.
    if (!save.finish(result, pageFile, prompter))
        return JobResult::Failure;
    return result;
}
