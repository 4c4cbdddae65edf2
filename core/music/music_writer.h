#pragma once
// Writing songs back into AUDIOT. AUDIOHED and AUDIOT are rebuilt from the files as they were
// read: every chunk that is not a song keeps its bytes, each song chunk gets its new bytes, and
// the offsets follow. Both files are replaced together through the safe-writing protocol.
//
//   MusicSave save;
//   save.prepare(archive, chunks, destination, prompter);   // checks, builds, ".tmp" files
//   save.run(context);                                       // the job: writes the ".tmp" files
//   save.finish(result, prompter);                           // ".bak" and rename, or nothing
//
// Every check comes before the first file is touched, so a refused save changes nothing on disk.

#include "common/game_file_path.h"
#include "common/job.h"
#include "common/safe_write.h"
#include "music/music_archive.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct AudioFileImages {
    Bytes header;
    Bytes audio;
};

// The files with the chunks named in `replaced` (by AUDIOHED chunk number) given new bytes.
// Bytes before the first offset, after the last one, and a header that does not end on a whole
// offset are kept. Nothing, with *error, when the offsets decrease or point past AUDIOT, a
// replaced chunk is not listed, or AUDIOT would outgrow 32-bit offsets.
std::optional<AudioFileImages> rebuildAudioFiles(ByteView header, ByteView audio,
                                                 const std::map<uint32_t, ByteView>& replaced,
                                                 std::string* error);

// Empty when the chunk can stand in AUDIOT as a song: a length word with whole events behind
// it, and found as a song again when the file is read; otherwise why not. songNumber counts
// from 1 for the message.
std::string songChunkProblem(ByteView chunk, size_t songNumber);

class MusicSave {
public:
    MusicSave();
    ~MusicSave();

    // songChunks: the new bytes of every song of the archive, in its order. False after a
    // message; nothing was written then.
    bool prepare(const MusicArchive& archive, const std::vector<Bytes>& songChunks,
                 const GameFilePath& audioData, Prompter& prompter);
    JobResult run(JobContext& context);
    // True when both files were put in place.
    bool finish(JobResult result, Prompter& prompter);

    const GameFilePath& audioData() const { return m_audioData; }
    const GameFilePath& audioHeader() const { return m_audioHeader; }
    const AudioFileImages& images() const { return m_images; }

private:
    GameFilePath m_audioData;
    GameFilePath m_audioHeader;
    AudioFileImages m_images;
    std::unique_ptr<FileSetWriter> m_output;
};

// The three steps on the calling thread (command line, tests).
bool saveMusicHere(const MusicArchive& archive, const std::vector<Bytes>& songChunks,
                   const GameFilePath& audioData, Prompter& prompter);
