#pragma once
// Saving VGAGRAPH parts. A save rebuilds the existing VGAGRAPH around the parts being saved
// (or, for pictures, writes a new one from the chunks kept at the last load) and writes VGADICT,
// VGAGRAPH and VGAHEAD through the safe-writing protocol:
//   prepareVgaSave - user-interface thread: makes sure a dictionary is loaded; the caller passes
//                    only parts that are loaded;
//   runVgaSave     - the job: builds all three files in memory and writes their ".tmp" files;
//   finishVgaSave  - user-interface thread, after the worker has ended: on success renames the
//                    old files to ".bak" and the ".tmp" files into place; the caller then clears
//                    the changed flags of job.parts. A failed or cancelled save leaves the old
//                    files.
// Several parts (the complete save) are rebuilt one after the other in memory in the order
// pictures, screens, fonts, tile8s and written once.

#include "common/job.h"
#include "common/safe_write.h"
#include "vgagraph/graphics_archive.h"

#include <memory>
#include <optional>

struct VgaSaveJob {
    VgaPartSet parts;
    VgaFiles files;
    const GraphicsArchive* archive = nullptr;
    // The set to rebuild around the saved parts, when it is not the destination (a copy made
    // elsewhere, as the command line makes it); its files are only read.
    std::optional<VgaFiles> existing;
    // VGADICT, VGAGRAPH and VGAHEAD, replaced together.
    std::unique_ptr<FileSetWriter> output;
};

// Nothing when no requested part is loaded or no dictionary can be loaded.
std::optional<VgaSaveJob> prepareVgaSave(GraphicsArchive& archive, VgaPartSet parts,
                                         const VgaFiles& files, Prompter& prompter,
                                         const FileChooser& chooseFile = {});
JobResult runVgaSave(VgaSaveJob& job, JobContext& context);
// True when the files were put in place.
bool finishVgaSave(VgaSaveJob& job, JobResult result, Prompter& prompter);

// All three steps on the calling thread (CLI, tests).
JobResult saveVgaParts(GraphicsArchive& archive, VgaPartSet parts, const VgaFiles& files,
                       Prompter& prompter, ProgressSink& progress,
                       const FileChooser& chooseFile = {});

// The rebuilding steps on a file's chunks, one per saver (open for tests). Each shows its
// message and returns false when the file does not allow it.
bool rebuildWithPictures(VgaChunks& file, const PicturePart& pictures,
                         const HuffmanDictionary& dictionary, JobContext& context);
bool rebuildWithFonts(VgaChunks& file, const std::vector<Bytes>& fonts,
                      const HuffmanDictionary& dictionary, JobContext& context);
bool rebuildWithTile8s(VgaChunks& file, ByteView tile8s, const HuffmanDictionary& dictionary,
                       JobContext& context);
bool rebuildWithScreens(VgaChunks& file, const std::vector<TextScreen>& screens,
                        const HuffmanDictionary& dictionary, JobContext& context);
// A VGAGRAPH that does not exist yet: picture table, the kept font chunks, the pictures and the
// kept trailing chunks.
bool buildNewGraphics(VgaChunks& file, const PicturePart& pictures,
                      const HuffmanDictionary& dictionary, JobContext& context);
