#pragma once
// The main window: it builds the document, the tool bar, the pages, the status panel and the
// controllers that connect them, and passes the private messages of the controls on. It holds
// no per-kind code: loads and saves go through CLoadSaveController, level navigation through
// CMapNavigator, the status panel through CStatusPresenter.

#include "app/app_messages.h"
#include "app/load_save_controller.h"
#include "document/document.h"

#include <QImage>
#include <QWidget>
#include <memory>

class CMainToolbar;
class CMapNavigation;
class CMapNavigator;
class CPageTable;
class CPropMapEdit;
class CProgressDlg;
class CPropConfig;
class CStatusPanel;
class CStatusPresenter;
class CProp11Screens;
class CWindowFrame;
class QAction;
class QScrollArea;
class QTabWidget;
class QToolBar;

class CTessarandDlg : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString programFolder; // resources and settings; default: the program's folder
        // Where an installed editor keeps its settings; empty: none (tests, benchmarks).
        QString userConfigFolder;
        Prompter* prompter = nullptr;  // default: message boxes
        bool allowAboutOnStart = true; // tests switch the first-run About dialog off
    };

    explicit CTessarandDlg(const Options& options, QWidget* parent = nullptr);
    ~CTessarandDlg() override;

    Document& document() { return *m_doc; }
    CLoadSaveController& files() { return *m_files; }
    CMapNavigator& navigator() { return *m_navigator; }

    // The parts of the document the tests and the pages use most.
    DocumentState& state() { return m_doc->state; }
    Settings& settings() { return m_doc->settings; }
    const Palette& palette() const { return m_doc->palette; }
    MapSet& maps() { return m_doc->maps; }
    PageFile& pageFile() { return m_doc->pageFile; }
    GraphicsArchive& graphics() { return m_doc->graphics; }
    MusicArchive& music() { return m_doc->music; }
    const TileVocabulary& vocabulary() const { return m_doc->vocabulary; }
    const BuiltinLevel& builtinLevel() const { return m_doc->builtinLevel; }
    const std::vector<uint8_t>& builtinTextScreen() const { return m_doc->builtinScreen; }
    Prompter& prompter() { return *m_prompter; }
    CProgressDlg& progress() { return *m_Progress; }
    QString programFolder() const { return m_programFolder; }

    void setChanged(DataKind kind, bool changed) { m_doc->setChanged(kind, changed); }
    void setLocked(DataKind kind, bool locked) { m_doc->setLocked(kind, locked); }

    // The private message protocol of the controls; every handler returns 0.
    int sendAppMessage(AppMessage message, quintptr wParam = 0, const void* lParam = nullptr);
    // Runs one command of the toolbars as if its button was clicked.
    void runCommand(int commandId);
    QAction* commandAction(int commandId) const;
    QString tooltipFor(int commandId) const;
    void setFileChooser(CLoadSaveController::FileDialogOverride chooser);

    QToolBar* mainToolbar() const;
    CStatusPanel* statusPanel() const { return m_status; }
    QTabWidget* sheet() const;
    QTabWidget* nestedSheet(const QString& pageCaption) const;
    // Built when the Customize page first shows it, or when something needs it.
    CPropConfig* configPage();
    CMapNavigation* mapNavigation() const;
    CPropMapEdit* mapEditPage() const;
    // Built when the Screens page is first shown, or when something needs it.
    CProp11Screens* screensPage() const;
    bool wideMode() const;
    QScrollArea* scrollArea() const;
    PenPair pen(bool left) const { return left ? m_doc->leftPen : m_doc->rightPen; }
    MapEditMode editMode() const { return m_doc->editMode; }
    void setEditMode(MapEditMode mode) { m_doc->setEditMode(mode); }

    void showAbout();
    // Load All on a game folder, or on the folder of a game file with that file's extension:
    // `tessarand FOLDER` and a folder or file dropped on the window.
    bool openGamePath(const QString& path) { return m_files->LoadAllFromPath(path); }

signals:
    void currentMapChanged(int index);
    void paletteChanged();
    void symbolsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void takeOverPendingSettings();
    void connectDocument();
    CPropConfig* makeConfigPage();

    QString m_programFolder;
    std::unique_ptr<Prompter> m_ownPrompter;
    Prompter* m_prompter = nullptr;
    std::unique_ptr<Document> m_doc;
    bool m_allowAboutOnStart = true;
    bool m_shownOnce = false;

    CWindowFrame* m_frame = nullptr;
    CMainToolbar* m_toolbar = nullptr;
    CStatusPanel* m_status = nullptr;
    CPropConfig* m_config = nullptr;
    CPageTable* m_pages = nullptr;
    CProgressDlg* m_Progress = nullptr;
    CLoadSaveController* m_files = nullptr;
    CMapNavigator* m_navigator = nullptr;
    std::unique_ptr<CStatusPresenter> m_statusPresenter;
};
