/*
 * Implements each load and save as a FileOperation subclass that pairs a loader or saver (MapLoad,
 * MapSave, PageFileLoad, PageFileSave, the VGAGRAPH job functions, MusicSave) with the Document it
 * updates. Control goes prepare, then run, then finish on one object: prepare asks the questions
 * and, for saves, asks diskFiles before replacing files another program changed; run does the
 * reading or writing; finish hands the result back to the loader or saver and updates stamps,
 * flags and signals only once that reports success. The make functions hand out these classes
 * behind the FileOperation interface, and runFileOperationHere runs the three steps in a row.
 */
#include "document/file_operation.h"

#include "app/map_file_settings.h"
#include "app/vga_document.h"
#include "maps/map_files.h"
#include "music/music_writer.h"
#include "pagefile/page_file_jobs.h"

namespace {

// The files a VGAGRAPH save replaces together.
std::vector<std::filesystem::path> vgaPaths(const VgaFiles& files) {
    // The three files in graph, head, dictionary order; the save asks about this set before
    // writing and stamps the job's set afterwards.
    return {files.graph.fullPath(), files.head.fullPath(), files.dictionary.fullPath()};
}

// All reading is done by m_load, which keeps what prepare found (paths, tag, stamps) for run and
// finish.
class MapLoadOperation : public FileOperation {
public:
    MapLoadOperation(Document& document, const FileQuestions& questions, GameFilePath mapsPath,
                     std::optional<GameFilePath> mapheadPath)
        : m_doc(document), m_questions(questions), m_mapsPath(std::move(mapsPath)),
          m_mapheadPath(std::move(mapheadPath)) {}

    // The map options are taken from the settings as they are when prepare runs; the MAPHEAD
    // question is handed on for the loader to use.
    bool prepare() override {
        return m_load.prepare(m_mapsPath, m_mapheadPath, mapFileOptionsFrom(m_doc.settings),
                              m_doc.prompter(), m_questions.chooseMaphead);
    }
    JobResult run(JobContext& context) override { return m_load.run(context); }
    bool finish(JobResult result) override {
        // The tag in use is shown on the Config page whether the load worked or not.
        m_doc.settings.rlewTag = m_load.rlewTagInUse();
        // Notified before the result is checked, so the Config page shows the tag even after a
        // failed load.
        m_doc.settingsChanged.notify();
        // The maps in memory are replaced only by a complete load; a failed one leaves them.
        if (!m_load.finish(result, m_doc.maps))
            return false;
        // Stamps are remembered only for a load the maps took, so a later save compares against
        // what is now in memory.
        m_doc.diskFiles.remember(m_load.fileStamps());
        m_doc.state.setPartial(DataKind::Maps, !m_load.complete());
        // The undo history is cleared before the flags are reset and map 0 is selected, so no page
        // can undo into the maps that were replaced.
        m_doc.mapsReplaced();
        m_doc.setChanged(DataKind::Maps, false);
        m_doc.setLoaded(DataKind::Maps, true);
        m_doc.selectMap(0);
        return true;
    }
    const char* operationName() const override { return "CTessarandDlg::LoadMaps()"; }
    bool isLoad() const override { return true; }
    // Folder and extension come from the loader's path rather than m_mapsPath, so they name the
    // files actually read.
    std::string folder() const override { return m_load.mapsPath().folder; }
    std::string extensionChosen() const override { return m_load.mapsPath().extension; }

private:
    Document& m_doc;
    FileQuestions m_questions;
    GameFilePath m_mapsPath;
    std::optional<GameFilePath> m_mapheadPath;
    MapLoad m_load;
};

class MapSaveOperation : public FileOperation {
public:
    MapSaveOperation(Document& document, GameFilePath mapsPath,
                     std::optional<GameFilePath> mapheadPath)
        : m_doc(document), m_mapsPath(std::move(mapsPath)), m_mapheadPath(std::move(mapheadPath)) {}

    bool prepare() override {
        // Without a MAPHEAD path, the file named "MAPHEAD" beside the maps file is the one checked
        // for outside changes.
        const GameFilePath head = m_mapheadPath ? *m_mapheadPath : m_mapsPath.sibling("MAPHEAD");
        // Asked before the saver prepares anything; declining ends the save with nothing written.
        if (!m_doc.diskFiles.confirmOverwrite({m_mapsPath.fullPath(), head.fullPath()},
                                              m_doc.prompter()))
            return false;
        // Any preparation result other than Ready ends the operation here.
        return m_save.prepare(m_doc.maps, m_mapsPath, m_mapheadPath,
                              mapFileOptionsFrom(m_doc.settings),
                              m_doc.prompter()) == MapSavePreparation::Ready;
    }
    JobResult run(JobContext& context) override { return m_save.run(context); }
    bool finish(JobResult result) override {
        if (!m_save.finish(result, m_doc.maps, m_doc.prompter()))
            return false;
        m_doc.diskFiles.rememberAsWritten(m_mapsPath.fullPath());
        // The saver's own MAPHEAD path is stamped, which need not be the one checked in prepare.
        m_doc.diskFiles.rememberAsWritten(m_save.mapheadPath().fullPath());
        // Only the changed flag is cleared; the loaded and partial flags keep their values.
        m_doc.setChanged(DataKind::Maps, false);
        return true;
    }
    const char* operationName() const override { return "CTessarandDlg::SaveMaps()"; }
    bool isLoad() const override { return false; }
    std::string folder() const override { return m_mapsPath.folder; }

private:
    Document& m_doc;
    GameFilePath m_mapsPath;
    std::optional<GameFilePath> m_mapheadPath;
    MapSave m_save;
};

// One class serves walls, sprites and sounds; the page kind given at construction picks the data
// kind through dataKindOfPage.
class PageLoadOperation : public FileOperation {
public:
    PageLoadOperation(Document& document, PageKind kind, const std::filesystem::path& path)
        : m_doc(document), m_load(kind, path) {}

    bool prepare() override { return m_load.open(m_doc.prompter()); }
    JobResult run(JobContext& context) override { return m_load.run(context); }
    bool finish(JobResult result) override {
        // A failed or cancelled load leaves what was loaded before.
        if (!m_load.finish(result, m_doc.pageFile))
            return false;
        const DataKind kind = dataKindOfPage(m_load.kind());
        m_doc.diskFiles.remember(m_load.fileStamp());
        m_doc.state.setPartial(kind, !m_load.complete());
        // For sounds the sound undo history is cleared before the flags change.
        if (kind == DataKind::Sounds)
            m_doc.soundsReplaced();
        // Read before setLoaded(true): on a second load the flag is already true, and the explicit
        // notify below makes the pages hear the replacement just as they heard the first load.
        const bool reload = m_doc.state.loaded(kind);
        m_doc.setLoaded(kind, true);
        m_doc.setChanged(kind, false);
        // A second load replaces the data too: the pages hear it as they hear the first.
        if (reload)
            m_doc.loadedChanged.notify(kind);
        return true;
    }
    // The same name serves all three page kinds, unlike the save.
    const char* operationName() const override { return "CTessarandDlg::LoadTextures()"; }
    // The wall reader that finds no walls changes nothing and says so itself.
    bool expected(JobResult result) const override { return true; }
    bool isLoad() const override { return true; }
    std::string folder() const override { return m_load.path().parent_path().string(); }

private:
    Document& m_doc;
    PageFileLoad m_load;
};

class PageSaveOperation : public FileOperation {
public:
    // The page file and the sprite compression setting are handed to the saver when the operation
    // is made, not when it runs.
    PageSaveOperation(Document& document, PageKind kind, const std::filesystem::path& path)
        : m_doc(document),
          m_save(kind, path, document.pageFile, document.settings.spriteCompression) {}

    bool prepare() override {
        // The && means begin is never called when the user declines the overwrite.
        return m_doc.diskFiles.confirmOverwrite({m_save.path()}, m_doc.prompter()) &&
               m_save.begin(m_doc.prompter());
    }
    JobResult run(JobContext& context) override { return m_save.run(context); }
    bool finish(JobResult result) override {
        if (!m_save.finish(result, m_doc.pageFile, m_doc.prompter()))
            return false;
        m_doc.diskFiles.rememberAsWritten(m_save.path());
        const DataKind kind = dataKindOfPage(m_save.kind());
        // The lock is lifted before the changed flag is cleared, since setChanged respects locks.
        m_doc.setLocked(kind, false);
        m_doc.setChanged(kind, false);
        return true;
    }
    const char* operationName() const override {
        switch (m_save.kind()) {
        case PageKind::Walls:
            return "CTessarandDlg::SaveTextures()";
        case PageKind::Sprites:
            return "CTessarandDlg::SaveSprites()";
        case PageKind::Sounds:
            return "CTessarandDlg::SaveSounds()";
        }
        // Reached only for a kind outside the three cases; the report then has an empty name.
        return "";
    }
    bool isLoad() const override { return false; }
    std::string folder() const override { return m_save.path().parent_path().string(); }

private:
    Document& m_doc;
    PageFileSave m_save;
};

// m_job is empty until prepare succeeds; run and finish dereference it, so they may only follow a
// prepare that returned true.
class VgaLoadOperation : public FileOperation {
public:
    VgaLoadOperation(Document& document, const FileQuestions& questions, VgaLoadKind kind,
                     VgaFiles files, bool rereadDictionary)
        : m_doc(document), m_questions(questions), m_kind(kind), m_files(std::move(files)),
          m_reread(rereadDictionary) {}

    bool prepare() override {
        m_job = prepareVgaLoad(m_doc.graphics, m_doc.state, m_kind, m_files, m_reread,
                               m_doc.prompter(), m_questions.chooseVgaFile);
        return m_job.has_value();
    }
    // Whether the load goes to the worker depends on the load kind.
    bool runsOnWorker() const override { return vgaLoadRunsOnWorker(m_kind); }
    JobResult run(JobContext& context) override { return runVgaLoad(*m_job, context); }
    bool finish(JobResult result) override {
        if (!finishVgaLoad(m_doc.graphics, m_doc.state, *m_job, result))
            return false;
        m_doc.diskFiles.remember(m_job->stamps);
        // The dictionary is stamped separately from the job's stamps, at finish time.
        m_doc.diskFiles.remember(stampFile(m_job->files.dictionary.fullPath()));
        m_doc.lastVgaGraph = m_job->files.graph;
        m_doc.lastVgaHead = m_job->files.head;
        // Only a complete load or a screens load replaces the text screens and clears their undo
        // history.
        if (m_kind == VgaLoadKind::Complete || m_kind == VgaLoadKind::Screens)
            m_doc.screensReplaced();
        // All four kinds are announced whatever kind was loaded, so every VGAGRAPH page refreshes.
        for (DataKind kind :
             {DataKind::Graphics, DataKind::Fonts, DataKind::Tile8s, DataKind::Screens})
            m_doc.loadedChanged.notify(kind);
        return true;
    }
    const char* operationName() const override { return "CTessarandDlg::LoadGraphics()"; }
    bool isLoad() const override { return true; }
    std::string folder() const override { return m_files.graph.folder; }

private:
    Document& m_doc;
    FileQuestions m_questions;
    VgaLoadKind m_kind;
    VgaFiles m_files;
    bool m_reread;
    std::optional<VgaLoadJob> m_job;
};

class VgaSaveOperation : public FileOperation {
public:
    VgaSaveOperation(Document& document, const FileQuestions& questions, VgaPartSet parts,
                     VgaFiles files)
        : m_doc(document), m_questions(questions), m_parts(parts), m_files(std::move(files)) {}

    // The user is asked about all three files before any VGAGRAPH preparation or question about
    // VGAHEAD or VGADICT.
    bool prepare() override {
        if (!m_doc.diskFiles.confirmOverwrite(vgaPaths(m_files), m_doc.prompter()))
            return false;
        m_job = prepareVgaSave(m_doc.graphics, m_doc.state, m_parts, m_files, m_doc.prompter(),
                               m_questions.chooseVgaFile);
        return m_job.has_value();
    }
    JobResult run(JobContext& context) override { return runVgaSave(*m_job, context); }
    bool finish(JobResult result) override {
        // No changed flag is cleared here; finishVgaSave is given the document state for that.
        if (!finishVgaSave(*m_job, result, m_doc.state, m_doc.prompter()))
            return false;
        for (const std::filesystem::path& path : vgaPaths(m_job->files))
            m_doc.diskFiles.rememberAsWritten(path);
        return true;
    }
    const char* operationName() const override { return "CTessarandDlg::SaveGraphics()"; }
    // Every result counts as expected, so no save result is reported as unexpected.
    bool expected(JobResult) const override { return true; }
    bool isLoad() const override { return false; }
    std::string folder() const override { return m_files.graph.folder; }

private:
    Document& m_doc;
    FileQuestions m_questions;
    VgaPartSet m_parts;
    VgaFiles m_files;
    std::optional<VgaSaveJob> m_job;
};

// The songs are few and small: read at once, no job to run.
class MusicLoadOperation : public FileOperation {
public:
    MusicLoadOperation(Document& document, GameFilePath audioData)
        : m_doc(document), m_audioData(std::move(audioData)) {}

    // Cleared first, so a read that fails leaves the music marked unloaded.
    bool prepare() override {
        m_doc.setLoaded(DataKind::Music, false);
        // Taken before reading, so that a change during the read counts as one.
        m_stamps = {stampFile(m_audioData.fullPath()),
                    stampFile(m_audioData.sibling("AUDIOHED").fullPath())};
        // The reading happens here in prepare on the user-interface thread; run has nothing left
        // to do.
        m_loaded = LoadMusic(m_doc.music, m_audioData, m_doc.prompter());
        // Called whether or not the read worked, since the old song edits no longer match the
        // archive either way.
        m_doc.musicReplaced();
        return m_loaded;
    }
    bool runsOnWorker() const override { return false; }
    JobResult run(JobContext&) override { return JobResult::Success; }
    bool finish(JobResult result) override {
        // Guards against a finish that is called after a failed read or with a result other than
        // Success.
        if (!m_loaded || result != JobResult::Success)
            return false;
        m_doc.diskFiles.remember(m_stamps);
        // Marked partial when the music archive reports it was not read completely.
        m_doc.state.setPartial(DataKind::Music, !m_doc.music.complete());
        m_doc.setLoaded(DataKind::Music, true);
        return true;
    }
    const char* operationName() const override { return "CTessarandDlg::LoadMusic()"; }
    bool isLoad() const override { return true; }
    std::string folder() const override { return m_audioData.folder; }

private:
    Document& m_doc;
    GameFilePath m_audioData;
    std::vector<FileStamp> m_stamps;
    bool m_loaded = false;
};

// The songs go back into AUDIOT with AUDIOHED, every other chunk as it was read.
class MusicSaveOperation : public FileOperation {
public:
    MusicSaveOperation(Document& document, GameFilePath audioData)
        : m_doc(document), m_audioData(std::move(audioData)) {}

    bool prepare() override {
        std::string error;
        // The songs are encoded before the overwrite question, so songs that cannot be saved end
        // the save with the error shown and no question asked.
        std::optional<std::vector<Bytes>> chunks = m_doc.songs.chunksToSave(&error);
        if (!chunks) {
            // The error from chunksToSave is shown under the operation's name.
            m_doc.prompter().tell(operationName(), error, PromptIcon::Exclamation);
            return false;
        }
        if (!m_doc.diskFiles.confirmOverwrite(
                {m_audioData.fullPath(), m_audioData.sibling("AUDIOHED").fullPath()},
                m_doc.prompter()))
            return false;
        // The saver gets the encoded chunks together with the archive read earlier.
        return m_save.prepare(m_doc.music, *chunks, m_audioData, m_doc.prompter());
    }
    JobResult run(JobContext& context) override { return m_save.run(context); }
    bool finish(JobResult result) override {
        if (!m_save.finish(result, m_doc.prompter()))
            return false;
        // The paths the saver wrote are stamped, so the next save does not mistake this write for
        // another program's change.
        m_doc.diskFiles.rememberAsWritten(m_save.audioData().fullPath());
        m_doc.diskFiles.rememberAsWritten(m_save.audioHeader().fullPath());
        m_doc.setChanged(DataKind::Music, false);
        return true;
    }
    const char* operationName() const override { return "CTessarandDlg::SaveMusic()"; }
    bool isLoad() const override { return false; }
    std::string folder() const override { return m_audioData.folder; }

private:
    Document& m_doc;
    GameFilePath m_audioData;
    MusicSave m_save;
};

} // namespace

// Maps each page kind to the data kind whose flags its loads and saves set.
DataKind dataKindOfPage(PageKind kind) {
    switch (kind) {
    case PageKind::Walls:
        return DataKind::Walls;
    case PageKind::Sprites:
        return DataKind::Sprites;
    case PageKind::Sounds:
        return DataKind::Sounds;
    }
    // A value outside the three cases falls back to Walls.
    return DataKind::Walls;
}

std::unique_ptr<FileOperation> makeMapLoad(Document& document, const FileQuestions& questions,
                                           const GameFilePath& mapsPath,
                                           const std::optional<GameFilePath>& mapheadPath) {
    return std::make_unique<MapLoadOperation>(document, questions, mapsPath, mapheadPath);
}

std::unique_ptr<FileOperation> makeMapSave(Document& document, const GameFilePath& mapsPath,
                                           const std::optional<GameFilePath>& mapheadPath) {
    return std::make_unique<MapSaveOperation>(document, mapsPath, mapheadPath);
}

std::unique_ptr<FileOperation> makePageLoad(Document& document, PageKind kind,
                                            const std::filesystem::path& path) {
    return std::make_unique<PageLoadOperation>(document, kind, path);
}

std::unique_ptr<FileOperation> makePageSave(Document& document, PageKind kind,
                                            const std::filesystem::path& path) {
    return std::make_unique<PageSaveOperation>(document, kind, path);
}

std::unique_ptr<FileOperation> makeVgaLoad(Document& document, const FileQuestions& questions,
                                           VgaLoadKind kind, const VgaFiles& files,
                                           bool rereadDictionary) {
    return std::make_unique<VgaLoadOperation>(document, questions, kind, files, rereadDictionary);
}

std::unique_ptr<FileOperation> makeVgaSave(Document& document, const FileQuestions& questions,
                                           VgaPartSet parts, const VgaFiles& files) {
    return std::make_unique<VgaSaveOperation>(document, questions, parts, files);
}

std::unique_ptr<FileOperation> makeMusicLoad(Document& document, const GameFilePath& audioData) {
    return std::make_unique<MusicLoadOperation>(document, audioData);
}

std::unique_ptr<FileOperation> makeMusicSave(Document& document, const GameFilePath& audioData) {
    return std::make_unique<MusicSaveOperation>(document, audioData);
}

// Runs the three steps in order on this thread, for a caller with no worker.
bool runFileOperationHere(FileOperation& operation, ProgressSink& progress, Prompter& prompter) {
    // When prepare declines there is no run and no finish, and false is returned.
    if (!operation.prepare())
        return false;
    // runJobHere runs the job on this thread with the given progress sink and prompter.
    JobResult result =
        runJobHere([&](JobContext& context) { return operation.run(context); }, progress, prompter);
    // finish gets whatever run returned, a failure included, and its answer is the result of the
    // whole operation.
    return operation.finish(result);
}
