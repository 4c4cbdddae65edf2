/*
 * Turns tool bar commands, Load All requests and dropped paths into FileOperation objects and runs
 * each through one path, run(). Each operation is prepared, then executed on a worker through the
 * progress dialog or on the calling thread, checked and finished. A successful operation then
 * stamps the time, may announce the extension and refreshes the save buttons; a successful load
 * also sets the standard path. File choice goes through chooseFile, which calls m_chooseFile
 * instead of a real dialog when it is set. The Document flag loadAllUsed is cleared by every
 * single-kind load and set by LoadAllFiles, and SaveAll does nothing unless it is set.
 */
#include "app/load_save_controller.h"

#include "app/commands.h"
#include "app/load_all_dialog.h"
#include "app/main_toolbar.h"
#include "app/vga_commands.h"
#include "common/file_dialogs.h"
#include "common/ini_file.h"
#include "common/progress_dialog.h"
#include "document/document.h"
#include "document/file_operation.h"
#include "document/save_plan.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace {

// The page file kinds: one tool bar button and one dialog each way.
struct PageKindCommands {
    PageKind kind;
    int loadCommand;
    int saveCommand;
    GameFileDialog loadDialog;
    GameFileDialog saveDialog;
};

// One row per page kind lets pageCommand handle all six load and save commands with one lookup
// instead of a case each.
constexpr PageKindCommands kPageKinds[] = {
    {PageKind::Walls, command::LoadWalls, command::SaveWalls, GameFileDialog::LoadWalls,
     GameFileDialog::SaveWalls},
    {PageKind::Sprites, command::LoadSprites, command::SaveSprites, GameFileDialog::LoadSprites,
     GameFileDialog::SaveSprites},
    {PageKind::Sounds, command::LoadSounds, command::SaveSounds, GameFileDialog::LoadSounds,
     GameFileDialog::SaveSounds},
};

GameFileDialog loadDialogOf(VgaLoadKind kind) {
    switch (kind) {
    case VgaLoadKind::Complete:
        return GameFileDialog::LoadCompleteVgaGraph;
    case VgaLoadKind::Pictures:
        return GameFileDialog::LoadGraphics;
    case VgaLoadKind::Fonts:
        return GameFileDialog::LoadFonts;
    case VgaLoadKind::Screens:
        return GameFileDialog::LoadScreens;
    case VgaLoadKind::Tile8s:
        return GameFileDialog::LoadTile8s;
    }
    // Reached only for a value outside the enum's named cases.
    return GameFileDialog::LoadCompleteVgaGraph;
}

// Complete and Pictures share the SaveGraphics dialog.
GameFileDialog saveDialogOf(VgaSaveKind kind) {
    switch (kind) {
    case VgaSaveKind::Complete:
        return GameFileDialog::SaveGraphics;
    case VgaSaveKind::Pictures:
        return GameFileDialog::SaveGraphics;
    case VgaSaveKind::Fonts:
        return GameFileDialog::SaveFonts;
    case VgaSaveKind::Screens:
        return GameFileDialog::SaveScreens;
    case VgaSaveKind::Tile8s:
        return GameFileDialog::SaveTile8s;
    }
    return GameFileDialog::SaveGraphics;
}

// Converts through the path's native narrow string.
QString qtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

CLoadSaveController::CLoadSaveController(Document& document, CProgressDlg& progress,
                                         CMainToolbar& toolbar, QWidget* dialogParent,
                                         std::function<void()> beforeSettingsUsed)
    : QObject(dialogParent), m_doc(document), m_progress(progress), m_toolbar(toolbar),
      m_dialogParent(dialogParent), m_beforeSettingsUsed(std::move(beforeSettingsUsed)) {}

CLoadSaveController::~CLoadSaveController() = default;

// An empty result means the user cancelled, and every caller tests for that before acting.
QString CLoadSaveController::chooseFile(int dialogKind, const QString& startPath) {
    if (m_chooseFile)
        return m_chooseFile(dialogKind, startPath);
    return runGameFileDialog(m_dialogParent, GameFileDialog(dialogKind), startPath);
}

// The dialog kind picked from the title matters only to m_chooseFile; the real dialog is built
// from the request's own options.
QString CLoadSaveController::chooseFileFor(const FileDialogRequest& request) {
    const bool dictionary =
        QString::fromStdString(request.title).contains("dictionary", Qt::CaseInsensitive);
    const auto kind = dictionary ? GameFileDialog::FindVgaDict : GameFileDialog::FindVgaHead;
    if (m_chooseFile)
        return m_chooseFile(int(kind), {});
    return runFileDialog(m_dialogParent, fileDialogOptions(request), {});
}

// Callbacks that operations use when they need the user to locate a file; an empty choice becomes
// nullopt.
FileQuestions CLoadSaveController::questions() {
    FileQuestions asked;
    asked.chooseMaphead = [this]() -> std::optional<GameFilePath> {
        QString chosen = chooseFile(int(GameFileDialog::FindMaphead));
        if (chosen.isEmpty())
            return std::nullopt;
        return GameFilePath::fromPath(chosen.toStdString());
    };
    asked.chooseVgaFile = coreFileChooser(
        [this](const FileDialogRequest& request) { return chooseFileFor(request); });
    return asked;
}

// If prepare fails, nothing runs and false is returned. An unexpected result only shows a message
// and still reaches finish. If finish fails, none of the follow-up steps below happen.
bool CLoadSaveController::run(FileOperation& operation) {
    if (!operation.prepare())
        return false;
    auto routine = [&operation](JobContext& context) { return operation.run(context); };
    JobResult result = operation.runsOnWorker() ? m_progress.runJob(routine, m_doc.prompter())
                                                : runJobHere(routine, m_progress, m_doc.prompter());
    if (!operation.expected(result))
        m_doc.prompter().tell(operation.operationName(), "Unexpected m_Progress response!");
    if (!operation.finish(result))
        return false;
    if (operation.isLoad())
        setStandardPath(QString::fromStdString(operation.folder()));
    m_doc.state.lastFileOperationMs = uint64_t(QDateTime::currentMSecsSinceEpoch());
    if (!operation.extensionChosen().empty())
        emit extensionLoaded(QString::fromStdString(operation.extensionChosen()));
    m_toolbar.updateSaveButtons();
    return true;
}

// The flag is cleared before the operation runs, so even a failed single load stops a later
// SaveAll.
bool CLoadSaveController::runLoad(std::unique_ptr<FileOperation> operation) {
    beginSingleKindLoad();
    return run(*operation);
}

// Refreshes the buttons only when the flag actually changes.
void CLoadSaveController::beginSingleKindLoad() {
    if (!m_doc.state.loadAllUsed)
        return;
    m_doc.state.loadAllUsed = false;
    m_toolbar.updateSaveButtons();
}

void CLoadSaveController::setStandardPath(const QString& folder) {
    // The path is cut to kMaxStdPathLength. Changing the working directory also sets where
    // onLoadAll's folder picker opens.
    m_doc.settings.stdPath = folder.toStdString().substr(0, kMaxStdPathLength);
    QDir::setCurrent(folder);
    // The standard path is kept in the settings file at once, not only at exit.
    if (!m_doc.settingsWritable())
        return;
    const std::string iniPath = m_doc.settingsPath().string();
    // Reads the whole file and changes one key before writing it back, rather than writing a new
    // file.
    IniFile ini = IniFile::read(iniPath);
    ini.set("Global", "StdPath", m_doc.settings.stdPath);
    ini.write(iniPath);
}

// Returns 1 or 0 rather than bool. The hook given at construction runs before the operation is
// built.
int CLoadSaveController::LoadMaps(const GameFilePath& mapsPath,
                                  const std::optional<GameFilePath>& mapheadPath) {
    beginSingleKindLoad();
    m_beforeSettingsUsed();
    return run(*makeMapLoad(m_doc, questions(), mapsPath, mapheadPath)) ? 1 : 0;
}

// Unlike the loads, saving maps leaves loadAllUsed as it is.
int CLoadSaveController::SaveMaps(const GameFilePath& mapsPath,
                                  const std::optional<GameFilePath>& mapheadPath) {
    m_beforeSettingsUsed();
    return run(*makeMapSave(m_doc, mapsPath, mapheadPath)) ? 1 : 0;
}

bool CLoadSaveController::LoadTextures(const QString& path) {
    return runLoad(makePageLoad(m_doc, PageKind::Walls, path.toStdString()));
}
bool CLoadSaveController::LoadSprites(const QString& path) {
    return runLoad(makePageLoad(m_doc, PageKind::Sprites, path.toStdString()));
}
bool CLoadSaveController::LoadSounds(const QString& path) {
    return runLoad(makePageLoad(m_doc, PageKind::Sounds, path.toStdString()));
}
bool CLoadSaveController::SaveTextures(const QString& path) {
    return run(*makePageSave(m_doc, PageKind::Walls, path.toStdString()));
}
bool CLoadSaveController::SaveSprites(const QString& path) {
    return run(*makePageSave(m_doc, PageKind::Sprites, path.toStdString()));
}
bool CLoadSaveController::SaveSounds(const QString& path) {
    return run(*makePageSave(m_doc, PageKind::Sounds, path.toStdString()));
}

bool CLoadSaveController::LoadMusicFile(const QString& audioDataPath) {
    return runLoad(makeMusicLoad(m_doc, GameFilePath::fromPath(audioDataPath.toStdString())));
}

bool CLoadSaveController::SaveMusicFile(const QString& audioDataPath) {
    return run(*makeMusicSave(m_doc, GameFilePath::fromPath(audioDataPath.toStdString())));
}

bool CLoadSaveController::LoadVgaParts(VgaLoadKind kind, const QString& graphPath) {
    return runLoad(makeVgaLoad(m_doc, questions(), kind,
                               VgaFiles::forGraph(GameFilePath::fromPath(graphPath.toStdString())),
                               /*rereadDictionary*/ true));
}

// Takes a command id and returns false for one that names no VGA save kind. onlyChanged is false,
// so every part of the kind is saved.
bool CLoadSaveController::SaveVgaParts(int saveCommand, const QString& graphPath) {
    std::optional<VgaSaveKind> kind = vgaSaveKindOfCommand(saveCommand);
    if (!kind)
        return false;
    return run(*makeVgaSave(m_doc, questions(),
                            vgaPartsOfSave(*kind, m_doc.state, /*onlyChanged*/ false),
                            VgaFiles::forGraph(GameFilePath::fromPath(graphPath.toStdString()))));
}

// The same entries showVgaSaveMenu builds, as command and enabled pairs.
QList<QPair<int, bool>> CLoadSaveController::vgaSaveMenuState() const {
    QList<QPair<int, bool>> entries;
    for (const VgaMenuEntry& entry : vgaSaveMenu(m_doc.state))
        entries << qMakePair(entry.command, entry.enabled);
    return entries;
}

void CLoadSaveController::LoadAllFiles(const LoadAllSelection& selection, bool compressAll) {
    // Kinds without a file are passed over quietly; each load reports its own failures.
    m_beforeSettingsUsed();
    for (auto& load : planLoads(m_doc, questions(), selection))
        runLoad(std::move(load));
    // Set only after the loop, because every runLoad above clears it. It is set even when some
    // loads failed.
    m_doc.state.loadAllUsed = true;
    m_toolbar.updateSaveButtons();
    if (compressAll)
        runSavePlan(SavePlanKind::CompressAll);
}

// A given extension is matched against the folder's own spelling. For example, a dropped
// "maphead.wl6" in a folder scanned as "WL6" chooses "WL6". When several spellings match, the last
// one wins.
bool CLoadSaveController::LoadAllFromFolder(const QString& folder, const QString& extension) {
    const std::filesystem::path path = folder.toStdString();
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        m_doc.prompter().tell("Tessarand", "The game folder does not exist:\n" + path.string(),
                              PromptIcon::Exclamation);
        return false;
    }
    std::optional<FolderScan> scan = scanFolder(path);
    std::optional<std::string> chosen;
    if (scan && extension.isEmpty()) {
        chosen = chooseDefaultExtension(*scan, m_doc.settings.lastExtension);
    } else if (scan) {
        // The folder's own spelling of the dropped file's extension.
        for (const std::string& found : scan->extensions)
            if (equalsIgnoringCase(found, extension.toStdString()))
                chosen = found;
    }
    // Also reached when the scan itself failed, since chosen then stays empty.
    if (!chosen) {
        m_doc.prompter().tell("Unable to find files in directory!",
                              "There are no game files in\n" + path.string(),
                              PromptIcon::Exclamation);
        return false;
    }
    // The dialog appears only without a given extension and with more than one extension in the
    // folder. A dropped file always loads directly.
    if (extension.isEmpty() && scan->extensions.size() > 1) {
        CLoadAllDlg dialog(*scan, folder, QString::fromStdString(m_doc.settings.lastExtension),
                           m_dialogParent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        LoadAllFiles(dialog.selection(), dialog.compressAll());
        return true;
    }
    LoadAllFiles(selectFilesForExtension(*scan, path.string(), *chosen), false);
    return true;
}

// Anything that is not a file, including a path that does not exist, goes to LoadAllFromFolder,
// which reports a missing folder.
bool CLoadSaveController::LoadAllFromPath(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return LoadAllFromFolder(info.absoluteFilePath());
    const std::string name = info.fileName().toStdString();
    if (!fileGroupOf(name)) {
        m_doc.prompter().tell("Tessarand", "This is not a game file:\n" + path.toStdString(),
                              PromptIcon::Exclamation);
        return false;
    }
    return LoadAllFromFolder(info.absolutePath(),
                             QString::fromStdString(extensionOfScannedName(name)));
}

// Does nothing unless the last load was a Load All.
void CLoadSaveController::SaveAll() {
    if (!m_doc.state.loadAllUsed)
        return;
    m_beforeSettingsUsed();
    runSavePlan(SavePlanKind::SaveAll);
}

// Each save reports its own failures. Kinds that planSaves left out are gathered into a single
// message.
void CLoadSaveController::runSavePlan(SavePlanKind plan) {
    std::vector<DataKind> skipped;
    for (auto& save : planSaves(m_doc, questions(), plan, &skipped))
        run(*save);
    if (!skipped.empty())
        m_doc.prompter().tell("Tessarand", partialKindsSkippedText(skipped),
                              PromptIcon::Exclamation);
}

// Returns true for any page command, even when the user cancels, so runCommand reports it as
// handled. Saves start in the last path used for that kind.
bool CLoadSaveController::pageCommand(int commandId) {
    for (const PageKindCommands& commands : kPageKinds) {
        if (commandId == commands.loadCommand) {
            QString path = chooseFile(int(commands.loadDialog));
            if (!path.isEmpty())
                runLoad(makePageLoad(m_doc, commands.kind, path.toStdString()));
            return true;
        }
        if (commandId == commands.saveCommand) {
            QString last = qtPath(m_doc.pageFile.lastPath[size_t(commands.kind)]);
            QString path = chooseFile(int(commands.saveDialog), last);
            if (!path.isEmpty())
                run(*makePageSave(m_doc, commands.kind, path.toStdString()));
            return true;
        }
    }
    return false;
}

// Returns false only when pageCommand does not recognise the id either.
bool CLoadSaveController::runCommand(int commandId) {
    switch (commandId) {
    case command::LoadMaps: {
        QString path = chooseFile(int(GameFileDialog::LoadMaps));
        if (!path.isEmpty())
            LoadMaps(GameFilePath::fromPath(path.toStdString()), std::nullopt);
        return true;
    }
    case command::SaveMaps: {
        QString path =
            chooseFile(int(GameFileDialog::SaveMaps), qtPath(m_doc.maps.lastMapsPath().fullPath()));
        if (!path.isEmpty())
            SaveMaps(GameFilePath::fromPath(path.toStdString()), std::nullopt);
        return true;
    }
    case command::LoadAll:
        onLoadAll();
        return true;
    case command::SaveAll:
        SaveAll();
        return true;
    case command::LoadMusic: {
        QString path = chooseFile(int(GameFileDialog::LoadMusic));
        if (!path.isEmpty())
            LoadMusicFile(path);
        return true;
    }
    case command::SaveMusic: {
        QString path =
            chooseFile(int(GameFileDialog::SaveMusic), qtPath(m_doc.music.audioData().fullPath()));
        if (!path.isEmpty())
            SaveMusicFile(path);
        return true;
    }
    case command::LoadVgaGraph:
        showVgaLoadMenu();
        return true;
    case command::SaveVgaGraph:
        showVgaSaveMenu();
        return true;
    default:
        return pageCommand(commandId);
    }
}

// Unlike LoadAllFromFolder, this always shows the dialog, even when the folder has a single
// extension.
void CLoadSaveController::onLoadAll() {
    const QString folder = QFileDialog::getExistingDirectory(
        m_dialogParent, "Select a Wolf3D folder...", QDir::currentPath());
    if (folder.isEmpty())
        return;
    std::optional<FolderScan> scan = scanFolder(folder.toStdString());
    if (!scan) {
        m_doc.prompter().tell("Unable to find files in directory!",
                              "Please select another directory!");
        return;
    }
    CLoadAllDlg dialog(*scan, folder, QString::fromStdString(m_doc.settings.lastExtension),
                       m_dialogParent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    LoadAllFiles(dialog.selection(), dialog.compressAll());
}

void CLoadSaveController::showVgaLoadMenu() {
    QMenu menu(m_dialogParent);
    for (const VgaMenuEntry& entry : vgaLoadMenu()) {
        QAction* action = menu.addAction(QString::fromStdString(entry.text));
        action->setEnabled(entry.enabled);
        int id = entry.command;
        connect(action, &QAction::triggered, this, [this, id] { runVgaLoadCommand(id); });
    }
    // A fixed point in the tool bar parent's coordinates. The save menu opens 22 pixels lower.
    menu.exec(m_toolbar.parentWidget()->mapToGlobal(QPoint(31, 236)));
}

void CLoadSaveController::showVgaSaveMenu() {
    QMenu menu(m_dialogParent);
    for (const VgaMenuEntry& entry : vgaSaveMenu(m_doc.state)) {
        QAction* action = menu.addAction(QString::fromStdString(entry.text));
        action->setEnabled(entry.enabled);
        int id = entry.command;
        connect(action, &QAction::triggered, this, [this, id] { runVgaSaveCommand(id); });
    }
    menu.exec(m_toolbar.parentWidget()->mapToGlobal(QPoint(31, 258)));
}

// The confirmation comes before the file dialog, so declining stops before any file is chosen.
void CLoadSaveController::runVgaLoadCommand(int entryCommand) {
    std::optional<VgaLoadKind> kind = vgaLoadKindOfCommand(entryCommand);
    if (!kind || !confirmVgaLoad(*kind, m_doc.state, m_doc.prompter()))
        return;
    QString path = chooseFile(int(loadDialogOf(*kind)));
    if (!path.isEmpty())
        LoadVgaParts(*kind, path);
}

// Enabled state is checked again before the dialog. The command id, not the kind, is passed on,
// and SaveVgaParts derives the kind again.
void CLoadSaveController::runVgaSaveCommand(int entryCommand) {
    std::optional<VgaSaveKind> kind = vgaSaveKindOfCommand(entryCommand);
    if (!kind || !vgaSaveEnabled(*kind, m_doc.state))
        return;
    QString last = m_doc.lastVgaGraph.empty() ? QString() : qtPath(m_doc.lastVgaGraph.fullPath());
    QString path = chooseFile(int(saveDialogOf(*kind)), last);
    if (!path.isEmpty())
        SaveVgaParts(entryCommand, path);
}
