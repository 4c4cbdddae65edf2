#pragma once
// One load or save of one kind of game data, split the way the shell runs every one of them:
// prepare() on the user-interface thread (questions, file lookup, temporary files), run() as a
// job (on the worker under the progress dialog, or here when it is quick), finish() back on the
// user-interface thread with the job's result. finish() updates the document: the archive, the
// loaded and changed flags, the last paths. What is the same for every kind (the standard
// path, the file-operation time, the toolbar) is left to the one controller that runs them.

#include "common/job.h"
#include "document/document.h"
#include "vgagraph/huffman.h"
#include "vgagraph/vga_load.h"
#include "vgagraph/vga_save.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class FileOperation {
public:
    virtual ~FileOperation() = default;

    // False: there is nothing to run (any message was shown).
    virtual bool prepare() = 0;
    virtual bool runsOnWorker() const { return true; }
    virtual JobResult run(JobContext& context) = 0;
    // True when the document took the result.
    virtual bool finish(JobResult result) = 0;

    // Names the operation in "Unexpected m_Progress response!" reports.
    virtual const char* operationName() const = 0;
    // A load makes its folder the standard path of the file dialogs.
    virtual bool isLoad() const = 0;
    virtual std::string folder() const = 0;
    // A load of the maps makes its extension the Config page's choice.
    virtual std::string extensionChosen() const { return {}; }
    // Results that need no "Unexpected m_Progress response!" report.
    virtual bool expected(JobResult result) const {
        return result == JobResult::Success || result == JobResult::Failure;
    }
};

// What an operation asks the user interface for: the MAPHEAD dialog, and the VGAHEAD/VGADICT
// dialogs of the VGAGRAPH loaders.
struct FileQuestions {
    std::function<std::optional<GameFilePath>()> chooseMaphead;
    FileChooser chooseVgaFile;
};

std::unique_ptr<FileOperation> makeMapLoad(Document& document, const FileQuestions& questions,
                                           const GameFilePath& mapsPath,
                                           const std::optional<GameFilePath>& mapheadPath);
std::unique_ptr<FileOperation> makeMapSave(Document& document, const GameFilePath& mapsPath,
                                           const std::optional<GameFilePath>& mapheadPath);
std::unique_ptr<FileOperation> makePageLoad(Document& document, PageKind kind,
                                            const std::filesystem::path& path);
std::unique_ptr<FileOperation> makePageSave(Document& document, PageKind kind,
                                            const std::filesystem::path& path);
std::unique_ptr<FileOperation> makeVgaLoad(Document& document, const FileQuestions& questions,
                                           VgaLoadKind kind, const VgaFiles& files,
                                           bool rereadDictionary);
std::unique_ptr<FileOperation> makeVgaSave(Document& document, const FileQuestions& questions,
                                           VgaPartSet parts, const VgaFiles& files);
std::unique_ptr<FileOperation> makeMusicLoad(Document& document, const GameFilePath& audioData);
// Writes the songs as edited into audioData and its AUDIOHED.
std::unique_ptr<FileOperation> makeMusicSave(Document& document, const GameFilePath& audioData);

DataKind dataKindOfPage(PageKind kind);

// Runs an operation on the calling thread (CLI, tests): prepare, run, finish.
bool runFileOperationHere(FileOperation& operation, ProgressSink& progress, Prompter& prompter);
