#pragma once
// Loading VGAGRAPH parts. Every load runs in three steps:
//   prepareVgaLoad  - user-interface thread: makes sure a dictionary is loaded (it may ask for
//                     VGADICT through the file chooser);
//   runVgaLoad      - the job: reads the files into the job, never into the archive;
//   finishVgaLoad   - user-interface thread, after the worker has ended: on success replaces the
//                     part(s) in the archive and says which; the caller keeps the flags.
// A load that fails or is cancelled leaves the archive as it was.

#include "common/file_stamp.h"
#include "common/job.h"
#include "vgagraph/graphics_archive.h"

#include <optional>
#include <vector>

enum class VgaLoadKind { Complete, Pictures, Fonts, Screens, Tile8s };

struct VgaLoadJob {
    VgaLoadKind kind = VgaLoadKind::Complete;
    VgaFiles files;
    const HuffmanDictionary* dictionary = nullptr;
    // What the job read (a complete load may leave screens and tile8s out when the file has
    // none it can read).
    std::optional<PicturePart> pictures;
    std::optional<std::vector<Bytes>> fonts;
    std::optional<Bytes> tile8s;
    std::optional<std::vector<TextScreen>> screens;
    // False when the file's tables promised more than could be read (offsets beyond the file,
    // chunks that do not expand); the parts read are still there.
    bool complete = true;
    // VGAHEAD and VGAGRAPH as they were read, for the changed-on-disk question of a save.
    std::vector<FileStamp> stamps;
};

// What a finished load put into the archive.
struct VgaLoaded {
    bool replacedAll = false; // a complete load: every part was cleared first
    VgaPartSet parts;         // the parts now holding the file's data
    bool complete = true;     // see VgaLoadJob::complete
};

// Pictures and the complete set load on the worker under the progress dialog; fonts, screens
// and tile8s are quick and run their job directly on the user-interface thread.
bool vgaLoadRunsOnWorker(VgaLoadKind kind);

// rereadDictionary: true for the menu commands (VGADICT is read again from the chosen folder),
// false for Load All, which has just read it.
std::optional<VgaLoadJob> prepareVgaLoad(GraphicsArchive& archive, VgaLoadKind kind,
                                         const VgaFiles& files, bool rereadDictionary,
                                         Prompter& prompter, const FileChooser& chooseFile = {});
JobResult runVgaLoad(VgaLoadJob& job, JobContext& context);
// Nothing when the archive took nothing (failure or cancel).
std::optional<VgaLoaded> finishVgaLoad(GraphicsArchive& archive, VgaLoadJob& job, JobResult result);

// All three steps on the calling thread (CLI, tests, and the quick loads of the shell).
// loaded (when given) receives what finishVgaLoad reported.
JobResult loadVgaParts(GraphicsArchive& archive, VgaLoadKind kind, const VgaFiles& files,
                       bool rereadDictionary, Prompter& prompter, ProgressSink& progress,
                       const FileChooser& chooseFile = {},
                       std::optional<VgaLoaded>* loaded = nullptr);

// The single loaders on chunks already read (used by the jobs, open for tests).
// Pictures with their raw font and trailing chunks; fails after a message when a picture does
// not match its table entry.
JobResult LoadGraphics(const VgaChunks& chunks, const HuffmanDictionary& dictionary,
                       PicturePart& pictures, JobContext& context);
// Fonts from chunk 1 on, stopping at a chunk that fails or is shorter than 770 bytes.
std::vector<Bytes> LoadFonts(const VgaChunks& chunks, const HuffmanDictionary& dictionary,
                             Prompter& prompter);
// Every screen chunk of the file, with its chunk number; tile8Chunk is never one.
std::vector<TextScreen> LoadScreens(const VgaChunks& chunks, const HuffmanDictionary& dictionary,
                                    int tile8Chunk, Prompter& prompter);
// The 4608 bytes of the file's tile8 chunk, or nothing after LoadChunk's message.
std::optional<Bytes> LoadTile8s(const VgaChunks& chunks, const HuffmanDictionary& dictionary,
                                Prompter& prompter);
