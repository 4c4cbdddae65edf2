#pragma once
// The one road every load and save of the editor takes: the file dialog, then the kind's
// operation (prepare here, the job under the progress dialog, finish here), then what is the
// same for every kind: the standard path, the file-operation time, the tool bar. Load All, Save
// All and Compress all run the plans the document computes.

#include "app/load_all_scan.h"
#include "common/game_file_path.h"
#include "vgagraph/vga_load.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

class CMainToolbar;
class CProgressDlg;
class Document;
class FileOperation;
enum class SavePlanKind;
struct FileQuestions;
struct FileDialogRequest;

class CLoadSaveController : public QObject {
    Q_OBJECT
public:
    // dialogParent: the window the dialogs and popups belong to; beforeSettingsUsed takes over
    // what the Config page holds before maps are read or written.
    CLoadSaveController(Document& document, CProgressDlg& progress, CMainToolbar& toolbar,
                        QWidget* dialogParent, std::function<void()> beforeSettingsUsed);
    ~CLoadSaveController() override;

    // Runs a load or save command of the tool bar; false for other commands.
    bool runCommand(int commandId);

    // Map files. LoadMaps and SaveMaps: 1 when done, 0 when nothing was loaded or saved.
    int LoadMaps(const GameFilePath& mapsPath, const std::optional<GameFilePath>& mapheadPath);
    int SaveMaps(const GameFilePath& mapsPath, const std::optional<GameFilePath>& mapheadPath);

    // Page file kinds; true on success.
    bool LoadTextures(const QString& path);
    bool LoadSprites(const QString& path);
    bool LoadSounds(const QString& path);
    bool SaveTextures(const QString& path);
    bool SaveSprites(const QString& path);
    bool SaveSounds(const QString& path);

    // VGAGRAPH parts: the popup entries of "Load VGAGRAPH parts" and "Save VGAGRAPH parts".
    bool LoadVgaParts(VgaLoadKind kind, const QString& graphPath);
    bool SaveVgaParts(int saveCommand, const QString& graphPath);
    // Entries of the save popup with their greying, as the menu shows them now.
    QList<QPair<int, bool>> vgaSaveMenuState() const;

    bool LoadMusicFile(const QString& audioDataPath);
    bool SaveMusicFile(const QString& audioDataPath);

    // Load All with the files chosen in its dialog; Compress all saves them all again at once.
    void LoadAllFiles(const LoadAllSelection& selection, bool compressAll);
    // Writes every changed kind back to the files Load All read.
    void SaveAll();
    // Load All without the folder browser, for a folder named on the command line or dropped
    // on the window: the extension `extension` when given (a dropped game file's), else Load
    // All's choice, with the Load All dialog only when the folder holds files of several
    // extensions. A folder that does not exist or holds no game file gets a message and
    // nothing is loaded. True when the loads ran.
    bool LoadAllFromFolder(const QString& folder, const QString& extension = {});
    // The same for a folder or a game file (then its folder, with the file's extension).
    bool LoadAllFromPath(const QString& path);

    // What a file dialog answers; tests replace the dialogs.
    using FileDialogOverride = std::function<QString(int dialogKind, const QString& startPath)>;
    void setFileChooser(FileDialogOverride chooser) { m_chooseFile = std::move(chooser); }
    QString chooseFile(int dialogKind, const QString& startPath = {});

signals:
    // A load chose the extension of its files.
    void extensionLoaded(const QString& extension);

private:
    // The operation's whole road; true when the document took its result.
    bool run(FileOperation& operation);
    bool runLoad(std::unique_ptr<FileOperation> operation);
    // Save All or Compress all; kinds whose load was partial are named, not written.
    void runSavePlan(SavePlanKind plan);
    // Every load of a single kind ends the Load All session.
    void beginSingleKindLoad();
    void setStandardPath(const QString& folder);
    FileQuestions questions();
    QString chooseFileFor(const FileDialogRequest& request);
    bool pageCommand(int commandId);
    void showVgaLoadMenu();
    void showVgaSaveMenu();
    void runVgaLoadCommand(int entryCommand);
    void runVgaSaveCommand(int entryCommand);
    void onLoadAll();

    Document& m_doc;
    CProgressDlg& m_progress;
    CMainToolbar& m_toolbar;
    QWidget* m_dialogParent;
    std::function<void()> m_beforeSettingsUsed;
    FileDialogOverride m_chooseFile;
};
