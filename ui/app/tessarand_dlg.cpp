/*
 * Builds and wires the main window: a document on a supplied or self-owned prompter, the scrolling
 * frame whose fixed face carries the toolbar, status panel and pages, and the controllers for
 * files, navigation and status. Toolbar and page commands meet in runCommand, which keeps About
 * and level stepping here and hands the rest to the load/save controller. Control messages meet in
 * sendAppMessage. Document signals are re-emitted as Qt signals or pushed into the Config page
 * once it exists. Closing, dropping and destruction each guard unsaved edits or pending Config
 * settings before the document goes.
 */
#include "app/tessarand_dlg.h"

#include "app/about_dialog.h"
#include "app/commands.h"
#include "app/main_toolbar.h"
#include "app/map_navigator.h"
#include "app/page_table.h"
#include "app/status_panel.h"
#include "app/status_presenter.h"
#include "app/window_frame.h"
#include "common/file_dialogs.h"
#include "common/program_info.h"
#include "common/progress_dialog.h"
#include "common/qt_prompter.h"
#include "customize/config_page.h"
#include "level/map_navigation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

CTessarandDlg::CTessarandDlg(const Options& options, QWidget* parent) : QWidget(parent) {
    setWindowTitle(QString("Tessarand V%1.%2 preRelease").arg(kVersionMajor).arg(kVersionMinor));
    m_allowAboutOnStart = options.allowAboutOnStart;
    // A caller's prompter is borrowed; otherwise one is made and owned by m_ownPrompter.
    // m_prompter points at whichever is in use, and it must be set before the document, which
    // takes it by reference.
    if (options.prompter) {
        m_prompter = options.prompter;
    } else {
        m_ownPrompter = std::make_unique<QtPrompter>(this);
        m_prompter = m_ownPrompter.get();
    }
    m_doc = std::make_unique<Document>(*m_prompter);

    m_frame = new CWindowFrame(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // The window may shrink to 640 x 480 and then scrolls, but it never grows past the 800 x 635
    // face.
    setMinimumSize(CWindowFrame::kMinimumWindowSize);
    setMaximumSize(CWindowFrame::kFaceSize);
    resize(CWindowFrame::kFaceSize);
    QWidget* face = m_frame->face();

    m_toolbar = new CMainToolbar(*m_doc, face);
    m_status = new CStatusPanel(*m_doc, face);
    m_status->setGeometry(CWindowFrame::kStatusPanel);
    // The presenter subscribes to the document at once, so the panel it fills must already exist.
    m_statusPresenter = std::make_unique<CStatusPresenter>(*m_doc, *m_status);
    m_Progress = new CProgressDlg(this);

    // Absolute, since every load makes the game folder the current directory.
    m_programFolder = QDir(options.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                           : options.programFolder)
                          .absolutePath();
    // settings.stdPath is read only after startUp. A path naming an existing folder becomes the
    // current directory, while an empty or missing one leaves it unchanged.
    m_doc->startUp(m_programFolder.toStdString(), options.userConfigFolder.toStdString());
    const QString stdPath = QString::fromStdString(m_doc->settings.stdPath);
    if (!stdPath.isEmpty() && QDir(stdPath).exists())
        QDir::setCurrent(stdPath);

    // The Config page is built lazily through this callback, which also sets m_config. Until then
    // m_config stays null, and every use of it below checks for that.
    m_pages = new CPageTable(*m_doc, face, [this] { return makeConfigPage(); });
    m_files = new CLoadSaveController(*m_doc, *m_Progress, *m_toolbar, this,
                                      [this] { takeOverPendingSettings(); });
    // The navigator borrows the load/save controller's file chooser for map import and export, so
    // m_files must be made first.
    m_navigator =
        new CMapNavigator(*m_doc, *m_pages->mapNavigation(), this, [this](bool importing) {
            return m_files->chooseFile(
                int(importing ? GameFileDialog::ImportMap : GameFileDialog::ExportMap));
        });
    m_navigator->refresh();
    connectDocument();

    m_toolbar->installEventFilter(this);
    // A filter on the whole application lets eventFilter see tooltip events of every widget, not
    // only this one's children.
    qApp->installEventFilter(this);
    setAcceptDrops(true);
}

CTessarandDlg::~CTessarandDlg() {
    // Removed first, so no event reaches the filter while the document and the children are being
    // torn down.
    qApp->removeEventFilter(this);
    // Config edits not yet taken over are applied before shutDown, so they are not lost.
    if (m_config && m_config->hasPendingChanges())
        m_config->takeOverSettings();
    m_doc->shutDown();
    // Pages hiding as they go ask for nothing any more.
    disconnect(m_pages, nullptr, this, nullptr);
    // Pages and controls watch the document; they go before it does.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void CTessarandDlg::connectDocument() {
    connect(m_toolbar, &CMainToolbar::commandTriggered, this, &CTessarandDlg::runCommand);
    connect(m_pages, &CPageTable::appMessage, this, [this](unsigned message, quintptr wParam) {
        sendAppMessage(AppMessage(message), wParam);
    });
    connect(m_pages->mapNavigation(), &CMapNavigation::commandTriggered, this,
            &CTessarandDlg::runCommand);
    connect(m_pages, &CPageTable::levelControlsMade, m_navigator, &CMapNavigator::follow);
    connect(m_files, &CLoadSaveController::extensionLoaded, this,
            [this](const QString& extension) { configPage()->selectExtension(extension); });
    // The RLEW tag is shown as four upper-case hex digits, e.g. 0x1a2b as 1A2B, and only once the
    // Config page exists.
    m_doc->settingsChanged.connect([this] {
        if (m_config)
            m_config->rlewEdit()->setText(
                QString("%1").arg(m_doc->settings.rlewTag, 4, 16, QChar('0')).toUpper());
    });
    m_doc->currentMapChanged.connect([this](int n) { emit currentMapChanged(n); });
    m_doc->paletteChanged.connect([this] { emit paletteChanged(); });
    m_doc->paletteNamesChanged.connect([this] {
        if (m_config)
            m_config->refillPaletteChoices();
    });
    m_doc->symbolsChanged.connect([this] { emit symbolsChanged(); });

    // The map history from anywhere in the window.
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    connect(undo, &QShortcut::activated, m_navigator, &CMapNavigator::undo);
    // Redo answers both Ctrl+Y and Ctrl+Shift+Z, while undo uses the platform's standard keys.
    for (const QKeySequence& keys : {QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}) {
        auto* redo = new QShortcut(keys, this);
        connect(redo, &QShortcut::activated, m_navigator, &CMapNavigator::redo);
    }
}

CPropConfig* CTessarandDlg::makeConfigPage() {
    m_config = new CPropConfig(m_doc->settings, m_doc->state, *m_prompter);
    // The takeover is queued to the next event-loop turn instead of running inside the page's own
    // signal.
    connect(m_config, &CPropConfig::pendingChanged, this,
            [this] { QTimer::singleShot(0, this, &CTessarandDlg::takeOverPendingSettings); });
    connect(m_config, &CPropConfig::mapObjectsChosen, this,
            [this](const QString& folder) { m_doc->loadMapObjects(folder.toStdString()); });
    connect(m_config, &CPropConfig::paletteChosen, this,
            [this](const QString& name) { m_doc->loadPalette(name.toStdString()); });
    return m_config;
}

CPropConfig* CTessarandDlg::configPage() {
    // configContent is called for its effect of building the page through makeConfigPage, which
    // sets m_config.
    m_pages->configContent();
    return m_config;
}

void CTessarandDlg::takeOverPendingSettings() {
    // Returns early when the page was never built or when nothing is pending.
    if (!m_config || !m_config->hasPendingChanges())
        return;
    m_config->takeOverSettings();
    // The RLEW tag typed on the Config page is the one the maps are written with.
    if (m_doc->state.loaded(DataKind::Maps))
        m_doc->maps.setRlewTag(m_doc->settings.rlewTag);
    // The toolbar tooltips are refreshed after every takeover.
    m_toolbar->updateTooltips();
}

void CTessarandDlg::runCommand(int commandId) {
    switch (commandId) {
    case command::ShowAbout:
        showAbout();
        return;
    case command::PrevLevel:
        m_navigator->previous();
        return;
    case command::NextLevel:
        m_navigator->next();
        return;
    case command::GotoLevel:
        m_navigator->askGotoLevel();
        return;
    // Every other id, the loads and saves included, goes to the load/save controller.
    default:
        m_files->runCommand(commandId);
    }
}

int CTessarandDlg::sendAppMessage(AppMessage message, quintptr wParam, const void* lParam) {
    switch (message) {
    case AppMessage::CursorMoved:
        // A message without a CellReport in lParam is dropped. For PenChanged, only a wParam of
        // exactly 1 sets pick's flag, so 2 counts the same as 0.
        if (lParam)
            m_doc->cursorMoved.notify(*static_cast<const CellReport*>(lParam));
        break;
    case AppMessage::PenChanged:
        if (lParam)
            m_doc->pick(*static_cast<const CellReport*>(lParam), wParam == 1);
        break;
    case AppMessage::PaletteChanged:
        m_doc->paletteChanged.notify();
        break;
    case AppMessage::SymbolsChanged:
        m_doc->symbolsChanged.notify();
        break;
    case AppMessage::WideMode:
        // A wParam of 1 turns wide mode on; any other value turns it off.
        m_frame->setWideMode(wParam == 1, m_pages->sheet(), m_status);
        break;
    case AppMessage::RedrawFrame:
        m_frame->redrawWideFrame();
        break;
    case AppMessage::InsertMap:
        m_navigator->insertMap();
        break;
    case AppMessage::DeleteMap:
        m_navigator->deleteMap();
        break;
    case AppMessage::ShowIn3D:
        m_pages->sheet()->setCurrentIndex(CPageTable::k3DEditPage);
        break;
    }
    // Every message returns 0, whatever its handler did.
    return 0;
}

QAction* CTessarandDlg::commandAction(int commandId) const {
    return m_toolbar->action(commandId);
}
QString CTessarandDlg::tooltipFor(int commandId) const {
    return m_toolbar->tooltipFor(commandId);
}
void CTessarandDlg::setFileChooser(CLoadSaveController::FileDialogOverride chooser) {
    m_files->setFileChooser(std::move(chooser));
}
QToolBar* CTessarandDlg::mainToolbar() const {
    return m_toolbar;
}
QTabWidget* CTessarandDlg::sheet() const {
    return m_pages->sheet();
}
QTabWidget* CTessarandDlg::nestedSheet(const QString& caption) const {
    return m_pages->nestedSheet(caption);
}
CMapNavigation* CTessarandDlg::mapNavigation() const {
    return m_pages->mapNavigation();
}
CPropMapEdit* CTessarandDlg::mapEditPage() const {
    return m_pages->mapEditPage();
}
CProp11Screens* CTessarandDlg::screensPage() const {
    return m_pages->screensPage();
}
bool CTessarandDlg::wideMode() const {
    return m_frame->wideMode();
}
QScrollArea* CTessarandDlg::scrollArea() const {
    return m_frame;
}

bool CTessarandDlg::eventFilter(QObject* watched, QEvent* event) {
    // With tooltips switched off, the pages' controls keep theirs to themselves too.
    if (event->type() == QEvent::ToolTip && !m_doc->state.tooltipsEnabled) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only widgets that this window is an ancestor of are silenced; tooltips of widgets
        // outside it pass on.
        if (widget && isAncestorOf(widget)) {
            QToolTip::hideText();
            // Returning true swallows the event, so no tooltip appears.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// The first local file or folder of a drop.
QString droppedPath(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    // Non-local URLs are skipped, so a drop of a web link followed by a file yields the file's
    // path.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace

void CTessarandDlg::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted only when a local path is present, so drops carrying no local file are
    // refused.
    if (!droppedPath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CTessarandDlg::dropEvent(QDropEvent* event) {
    const QString path = droppedPath(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Not inside the drop: the loads show their progress dialogs.
    QTimer::singleShot(0, this, [this, path] {
        // A drop is easily made by mistake; it must not throw edits away unasked.
        if (m_doc->state.anythingUnsaved() &&
            m_prompter->ask({"Changes unsaved!",
                             "The dropped game replaces your unsaved changes. Load it anyway?",
                             PromptIcon::Question, PromptButtons::OkCancel}) != PromptAnswer::Ok)
            return;
        // openGamePath runs the whole Load All on the path, and its result is not used here.
        openGamePath(path);
    });
}

void CTessarandDlg::showAbout() {
    // exec blocks until the About dialog is closed.
    CAboutDlg about(this);
    about.exec();
}

void CTessarandDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show of the window can open the About dialog.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (m_allowAboutOnStart && m_doc->settings.showAbout)
        QTimer::singleShot(0, this, &CTessarandDlg::showAbout);
}

void CTessarandDlg::closeEvent(QCloseEvent* event) {
    // With nothing unsaved the window closes at once, without asking.
    if (!m_doc->state.anythingUnsaved()) {
        event->accept();
        return;
    }
    PromptAnswer answer = m_prompter->ask({"Changes unsaved!", "Do you want to save your changes ?",
                                           PromptIcon::Question, PromptButtons::YesNoCancel});
    if (answer == PromptAnswer::No) {
        event->accept();
        return;
    }
    // Save All runs only when the data came from Load All. Otherwise Yes saves nothing here, and
    // the check below keeps the window open.
    if (answer == PromptAnswer::Yes && m_doc->state.loadAllUsed)
        m_files->SaveAll();
    // Never close while something is still unsaved after Yes or Cancel.
    if (answer == PromptAnswer::Yes && !m_doc->state.anythingUnsaved())
        event->accept();
    else
        event->ignore();
}
