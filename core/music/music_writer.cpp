/*
 * Turns the songs of a loaded MusicArchive back into AUDIOT and AUDIOHED. MusicSave::prepare runs
 * songChunkProblem on each song that differs from its chunk as read, has rebuildAudioFiles build
 * both file images in memory, and opens the FileSetWriter. run then writes the two images as a
 * job, and finish commits them or abandons them. The calls must come in that order on one
 * MusicSave; when prepare fails, m_output stays empty and run and finish both fail.
 */
#include "music/music_writer.h"

#include "music/music_text.h"
#include <limits>

namespace {

const char* const kSaveTitle = "CTessarandDlg::SaveMusic()";

// The title of a message about one of the two files, in the order they are added.
const char* fileTitle(size_t file) {
    // Index 0 is AUDIOT and 1 is AUDIOHED, the order prepare adds them in and the order of run's
    // files array.
    return file == 0 ? "Couldn't create audio file:" : "Couldn't create audio header file:";
}

// The error pointer may be null; the text is then dropped.
void setError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}

} // namespace

std::optional<AudioFileImages> rebuildAudioFiles(ByteView header, ByteView audio,
                                                 const std::map<uint32_t, ByteView>& replaced,
                                                 std::string* error) {
    // Header bytes short of a whole 4-byte offset are not offsets and are copied back at the end.
    // One chunk needs two offsets: its start and the next one.
    const size_t offsetCount = header.size() / 4;
    if (offsetCount < 2) {
        setError(error, "AUDIOHED holds fewer than two offsets.");
        return std::nullopt;
    }
    std::vector<uint32_t> offsets(offsetCount);
    for (size_t i = 0; i < offsetCount; ++i) {
        offsets[i] = readU32At(header, i * 4);
        // Checked while reading, so every span offsets[i + 1] - offsets[i] is non-negative.
        if (i > 0 && offsets[i] < offsets[i - 1]) {
            setError(error, musicText("AUDIOHED offset %zu (%u) is smaller than the one before it "
                                      "(%u).",
                                      i, offsets[i], offsets[i - 1]));
            return std::nullopt;
        }
    }
    // Because the offsets never decrease, a last offset inside AUDIOT puts every chunk range
    // inside it.
    if (offsets.back() > audio.size()) {
        setError(error, musicText("AUDIOHED offset %zu (%u) points past the end of AUDIOT (%zu "
                                  "bytes).",
                                  offsetCount - 1, offsets.back(), audio.size()));
        return std::nullopt;
    }
    const size_t chunkCount = offsetCount - 1;
    for (const auto& [chunk, bytes] : replaced) {
        if (chunk >= chunkCount) {
            setError(error, musicText("Chunk %u is not listed in AUDIOHED.", chunk));
            return std::nullopt;
        }
    }

    AudioFileImages out;
    // total is where the last offset will fall. With offsets {0, 10, 30} and chunk 1 (20 bytes)
    // replaced by 8 bytes, total = 30 - 20 + 8 = 18. It is summed in 64 bits so that it can be
    // tested against the 32-bit limit.
    uint64_t total = offsets.back();
    for (const auto& [chunk, bytes] : replaced)
        total = total - (offsets[chunk + 1] - offsets[chunk]) + bytes.size();
    if (total > std::numeric_limits<uint32_t>::max()) {
        setError(error, "AUDIOT would grow beyond the 4 GB its offsets can address.");
        return std::nullopt;
    }
    // Only bytes up to the last offset must be addressable; the tail after it is copied
    // unaddressed, so it is reserved for but not held to the limit.
    out.audio.reserve(size_t(total) + (audio.size() - offsets.back()));
    out.header.reserve(header.size());
    ByteWriter head(out.header);

    // Whatever lies before the first chunk stays where it was.
    out.audio.insert(out.audio.end(), audio.begin(), audio.begin() + offsets[0]);
    // Each header entry is the position its chunk takes in the new AUDIOT. Chunks after a resized
    // one shift by the size change but keep their bytes.
    for (size_t i = 0; i < chunkCount; ++i) {
        head.u32(uint32_t(out.audio.size()));
        auto it = replaced.find(uint32_t(i));
        ByteView bytes = it != replaced.end()
                             ? it->second
                             : audio.subspan(offsets[i], offsets[i + 1] - offsets[i]);
        out.audio.insert(out.audio.end(), bytes.begin(), bytes.end());
    }
    // The closing offset marks the end of the last chunk, since the header read had one more
    // offset than chunks.
    head.u32(uint32_t(out.audio.size()));
    out.audio.insert(out.audio.end(), audio.begin() + offsets.back(), audio.end());
    out.header.insert(out.header.end(), header.begin() + ptrdiff_t(offsetCount * 4), header.end());
    return out;
}

// The checks run in this order, so the message names the first one that fails. A 0 length word is
// refused here, though songEventSpan reads it as events to the chunk's end. A 10-byte chunk with
// length word 8 passes the length checks: 8 <= 10 - 2 and 8 % 4 == 0.
std::string songChunkProblem(ByteView chunk, size_t songNumber) {
    if (chunk.size() < 2)
        return musicText("Song %zu is empty.", songNumber);
    const size_t length = readU16At(chunk, 0);
    if (length == 0)
        return musicText("Song %zu has no length word in front of its events.", songNumber);
    if (length > chunk.size() - 2)
        return musicText("The length word of song %zu promises %zu bytes of events, but only %zu "
                         "follow it.",
                         songNumber, length, chunk.size() - 2);
    if (length % 4 != 0)
        return musicText("The length word of song %zu (%zu bytes) is not a whole number of 4-byte "
                         "events.",
                         songNumber, length);
    // This is the same content test that picks songs when AUDIOT is read.
    if (!isSongChunk(chunk))
        return musicText("Song %zu would not be found again when AUDIOT is read: a song needs at "
                         "least 30 events at its start, no more than 14 of them empty or with a "
                         "wait.",
                         songNumber);
    return {};
}

MusicSave::MusicSave() = default;
MusicSave::~MusicSave() = default;

bool MusicSave::prepare(const MusicArchive& archive, const std::vector<Bytes>& songChunks,
                        const GameFilePath& audioData, Prompter& prompter) {
    if (!archive.loaded()) {
        prompter.tell("No music loaded!", "You need to load a song first!",
                      PromptIcon::Exclamation);
        return false;
    }
    if (!archive.complete()) {
        prompter.tell(kSaveTitle,
                      "AUDIOHED lists chunks that AUDIOT does not hold, so the music was not read "
                      "whole and cannot be written back.",
                      PromptIcon::Exclamation);
        return false;
    }
    if (songChunks.size() != archive.songCount()) {
        prompter.tell(kSaveTitle, "Error 61:Song count does not match the music archive!");
        return false;
    }

    const std::vector<ByteView> asRead = audioChunks(archive.headerBytes(), archive.audioBytes());
    std::map<uint32_t, ByteView> replaced;
    for (size_t song = 0; song < songChunks.size(); ++song) {
        const uint32_t chunk = archive.songChunk(song);
        const ByteView bytes = songChunks[song];
        // A song equal to its chunk as read stays out of replaced and skips songChunkProblem, so
        // it is copied over as it was.
        if (chunk < asRead.size() &&
            std::equal(bytes.begin(), bytes.end(), asRead[chunk].begin(), asRead[chunk].end()))
            continue;
        if (std::string problem = songChunkProblem(bytes, song + 1); !problem.empty()) {
            prompter.tell(kSaveTitle, problem, PromptIcon::Exclamation);
            return false;
        }
        replaced[chunk] = bytes;
    }
    std::string error;
    std::optional<AudioFileImages> images =
        rebuildAudioFiles(archive.headerBytes(), archive.audioBytes(), replaced, &error);
    if (!images) {
        prompter.tell(kSaveTitle, error, PromptIcon::Exclamation);
        return false;
    }

    // The images are kept because run writes them after prepare has returned.
    m_images = std::move(*images);
    m_audioData = audioData;
    m_audioHeader = audioData.sibling("AUDIOHED");
    m_output = std::make_unique<FileSetWriter>();
    m_output->add(m_audioData.fullPath());
    m_output->add(m_audioHeader.fullPath());
    // begin creates the ".tmp" files. On failure m_output is dropped, so run and finish refuse to
    // go on.
    if (!m_output->begin(&error)) {
        prompter.tell(fileTitle(m_output->failedFile()), error, PromptIcon::Exclamation);
        m_output.reset();
        return false;
    }
    return true;
}

JobResult MusicSave::run(JobContext& context) {
    if (!m_output)
        return JobResult::Failure;
    context.title("Saving music...");
    context.range(2);
    const ByteView files[] = {m_images.audio, m_images.header};
    for (size_t i = 0; i < 2; ++i) {
        // Cancellation is checked before each file. A cancel between the two leaves the header
        // unwritten, and finish then abandons both.
        if (context.cancelled())
            return JobResult::Failure;
        context.count(int(i) + 1, 2);
        if (!m_output->write(i, files[i])) {
            context.prompter().tell(fileTitle(i), m_output->writeError(), PromptIcon::Exclamation);
            return JobResult::Failure;
        }
        context.position(int(i) + 1);
    }
    return JobResult::Success;
}

bool MusicSave::finish(JobResult result, Prompter& prompter) {
    if (!m_output)
        return false;
    // A failed or cancelled run abandons the temporary files, so neither real file changes.
    if (result != JobResult::Success) {
        m_output->abandon();
        return false;
    }
    std::string error;
    if (!m_output->commit(&error)) {
        prompter.tell(fileTitle(m_output->failedFile()), error, PromptIcon::Exclamation);
        return false;
    }
    return true;
}

bool saveMusicHere(const MusicArchive& archive, const std::vector<Bytes>& songChunks,
                   const GameFilePath& audioData, Prompter& prompter) {
    MusicSave save;
    if (!save.prepare(archive, songChunks, audioData, prompter))
        return false;
    // NullProgress shows nothing. The job runs to its end on this thread, and finish still decides
    // whether anything is committed.
    NullProgress progress;
    JobResult result =
        runJobHere([&](JobContext& context) { return save.run(context); }, progress, prompter);
    return save.finish(result, prompter);
}
