/*
 * CImagePage ties one data kind of the document to a draw device, the editor control over it, a
 * toolbar and, when the kind asks for it, a colour grid. The constructor routes the device's
 * modified flag through the document and subscribes to document and clipboard signals, keeping a
 * disconnector for each that the destructor runs. Toolbar clicks and page keys both end in
 * runCommand, which either picks a tool or acts on the device and then refreshes the buttons
 * through updateActions. Subclasses must supply partReplaced and may override the other hooks.
 */
#include "common/image_page.h"

#include "app/image_commands.h"
#include "common/color_click_ctrl.h"
#include "common/draw_editor_ctrl.h"
#include "common/file_dialogs.h"
#include "common/image_exchange.h"
#include "common/image_keys.h"
#include "common/image_page_toolbar.h"
#include "common/progress_dialog.h"
#include "document/document.h"
#include "image/draw_device.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

CImagePage::CImagePage(Document& document, const Kind& kind, std::unique_ptr<CDrawDevice> device,
                       const std::vector<int>& commands, QSize viewArea, QWidget* parent)
    : QWidget(parent), m_doc(document), m_kind(kind), m_device(std::move(device)) {
    const DataKind dataKind = m_kind.dataKind;
    // The modified flag lives in the document: the device writes it through setChanged and reads
    // it back from the document state for this kind.
    m_device->setModifiedHandler(
        [this, dataKind](bool modified) { m_doc.setChanged(dataKind, modified); });
    m_device->setModifiedQuery([this, dataKind] { return m_doc.state.changed(dataKind); });
    m_device->setPrompter(&m_doc.prompter());

    m_toolbar = new CImagePageToolbar(commands, this);
    m_toolbar->setGeometry(0, 0, 640, 28);
    connect(m_toolbar, &CImagePageToolbar::commandTriggered, this, &CImagePage::runCommand);

    m_editor = new CDrawEditorCtrl(viewArea, this);
    m_editor->setDevice(m_device.get());
    m_editor->move(5, 32);

    if (m_kind.colorGrid) {
        m_colors = new ColorClickCtrl(ColorClickCtrl::Mode::TwoButton, this);
        // Button 0 sets the device's left colour; any other button value sets the right one.
        connect(m_colors, &ColorClickCtrl::colorClicked, this, [this](quint32 button, int index) {
            if (button == 0)
                m_device->SetLeftColor(uint8_t(index));
            else
                m_device->SetRightColor(uint8_t(index));
        });
        connect(m_editor, &CDrawEditorCtrl::colorUnderCursor, this,
                [this](int index) { m_colors->setMarker(ColorClickCtrl::ThirdMarker, index); });
        // Called once right away so the grid shows the device's current colours before the first
        // colorsChanged.
        auto markers = [this] {
            m_colors->setMarker(ColorClickCtrl::LeftMarker, m_device->leftColor());
            m_colors->setMarker(ColorClickCtrl::RightMarker, m_device->rightColor());
        };
        m_device->colorsChanged.connect(markers);
        markers();
    }
    // The device is a member of the page, so this connection needs no entry in m_disconnect.
    m_device->undoStateChanged.connect([this] { updateActions(); });

    const size_t palette = m_doc.paletteChanged.connect([this] {
        applyPalette();
        paletteChanged();
    });
    // setLoadedHere raises m_ownChange around its own setLoaded, so only loads made elsewhere
    // reach partReplaced.
    const size_t loadedId = m_doc.loadedChanged.connect([this](DataKind changed) {
        if (changed == m_kind.dataKind && !m_ownChange)
            partReplaced();
    });
    // A changed flag cleared for this kind, as after a save, makes the device's current state its
    // saved one.
    const size_t saved = m_doc.changedFlagChanged.connect([this](DataKind changed) {
        if (changed == m_kind.dataKind && !m_doc.state.changed(changed))
            m_device->markSaved();
    });
    PixelClipboard& clipboard = m_device->clipboard();
    const size_t pasteId = clipboard.changed.connect([this] { updateActions(); });
    m_disconnect = {[this, palette] { m_doc.paletteChanged.disconnect(palette); },
                    [this, loadedId] { m_doc.loadedChanged.disconnect(loadedId); },
                    [this, saved] { m_doc.changedFlagChanged.disconnect(saved); },
                    [&clipboard, pasteId] { clipboard.changed.disconnect(pasteId); }};
    setFocusPolicy(Qt::StrongFocus);
}

// Connections to the document and clipboard are removed first, so none of their signals reaches a
// page that is being destroyed.
CImagePage::~CImagePage() {
    for (auto& disconnect : m_disconnect)
        disconnect();
    // The controls watch the device; they go before it does.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

CProgressDlg& CImagePage::progress() {
    if (!m_progress)
        m_progress = new CProgressDlg(this);
    return *m_progress;
}

bool CImagePage::loaded() const {
    return m_doc.state.loaded(m_kind.dataKind);
}

Palette CImagePage::viewPalette() const {
    return m_doc.palette;
}

void CImagePage::applyPalette() {
    m_editor->setColors(viewPalette());
    if (m_colors)
        m_colors->setPalette(m_doc.palette);
}

void CImagePage::setLoadedHere(bool value) {
    m_ownChange = true;
    m_doc.setLoaded(m_kind.dataKind, value);
    m_ownChange = false;
}

void CImagePage::markChangedForGood() {
    m_doc.setChanged(m_kind.dataKind, true);
    m_doc.setLocked(m_kind.dataKind, true);
}

void CImagePage::partEmptied() {
    setLoadedHere(false);
    m_doc.setLocked(m_kind.dataKind, false);
    m_doc.setChanged(m_kind.dataKind, false);
}

// Label and edit are each 60 by 22 with a 2-pixel gap: a field at (10, 40) puts the edit at x 72
// to 131.
QLineEdit* CImagePage::addField(const char* caption, int x, int y) {
    auto* label = new QLabel(caption, this);
    label->setGeometry(x, y, 60, 22);
    auto* edit = new QLineEdit(this);
    edit->setGeometry(x + 62, y, 60, 22);
    return edit;
}

// A command counts as present only if the toolbar was built with it, so keys and runCommand ignore
// ids the page never offered.
bool CImagePage::hasCommand(int commandId) const {
    return m_toolbar->action(commandId) != nullptr;
}

void CImagePage::updateActions() {
    using namespace imagecmd;
    // Cut, Copy, Import and Export need a loaded kind with an image; Paste needs only a loaded
    // kind and clipboard content.
    const bool image = loaded() && m_device->hasImage();
    m_toolbar->action(Undo)->setEnabled(m_device->canUndo());
    m_toolbar->action(Redo)->setEnabled(m_device->canRedo());
    m_toolbar->action(Paste)->setEnabled(loaded() && m_device->clipboard().hasContent());
    for (int id : {Cut, Copy, Import, Export})
        m_toolbar->action(id)->setEnabled(image);
}

void CImagePage::setTool(int tool) {
    m_editor->setTool(tool);
    m_toolbar->setToolChecked(tool);
}

void CImagePage::runCommand(int id) {
    if (!hasCommand(id))
        return;
    // A tool command only switches the tool and returns before updateActions.
    if (const int tool = drawToolOfCommand(id); tool >= 0) {
        setTool(tool);
        return;
    }
    switch (id) {
    case imagecmd::Cut:
        m_device->CutSelection();
        break;
    case imagecmd::Copy:
        m_device->CopySelection();
        break;
    case imagecmd::Paste:
        // Paste does nothing while the kind is not loaded; otherwise the tool becomes rectangle
        // selection before the device pastes.
        if (!loaded())
            break;
        setTool(int(DrawToolId::RectangleSelection));
        m_device->PasteSelection();
        break;
    case imagecmd::Undo:
        m_device->Undo();
        break;
    case imagecmd::Redo:
        m_device->Redo();
        break;
    case imagecmd::Import:
        importImage();
        break;
    case imagecmd::Export:
        exportImage();
        break;
    default:
        pageCommand(id);
        break;
    }
    // Runs after every non-tool command, so Undo, Redo and the clipboard buttons follow the
    // device's new state.
    updateActions();
}

QString CImagePage::chooseFile(const QString& title, bool save) {
    // A chooser set by setFileChooser takes precedence over the real dialog.
    return m_chooseFile ? m_chooseFile(title, save) : chooseImageFile(this, title, save);
}

QString CImagePage::chooseFile(const FileDialogOptions& options) {
    return m_chooseFile ? m_chooseFile(options.title, options.save) : runFileDialog(this, options);
}

void CImagePage::importImage() {
    if (!loaded() || !m_device->hasImage())
        return;
    const QString path = chooseFile(m_kind.importTitle, false);
    // An empty path is the user's Cancel; imported() runs only when the import reports success.
    if (path.isEmpty())
        return;
    if (importIntoDevice(*m_device, path, m_doc, progress()))
        imported();
}

void CImagePage::exportImage() {
    if (!loaded() || !m_device->hasImage())
        return;
    const QString path = chooseFile(m_kind.exportTitle, true);
    if (!path.isEmpty())
        exportFromDevice(*m_device, path, m_doc);
}

bool CImagePage::event(QEvent* event) {
    // The window's own Ctrl+Z walks the map history; on this page the keys are the page's.
    if (event->type() == QEvent::ShortcutOverride) {
        // Claiming the override makes Qt deliver the key to keyPressEvent instead of firing a
        // window shortcut; commands the toolbar lacks are not claimed, so those shortcuts still
        // work.
        const ImagePageKey key = imagePageKey(static_cast<QKeyEvent*>(event));
        if (key.action != ImagePageKey::None &&
            (key.action != ImagePageKey::Command || hasCommand(key.command))) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void CImagePage::keyPressEvent(QKeyEvent* event) {
    const ImagePageKey key = imagePageKey(event);
    switch (key.action) {
    case ImagePageKey::None:
        // Keys the page does not handle go on to the base class, as do commands missing from the
        // toolbar below.
        QWidget::keyPressEvent(event);
        return;
    case ImagePageKey::CancelTool:
        m_editor->cancelTool();
        break;
    case ImagePageKey::ClearSelection:
        m_device->ClearSelection();
        break;
    case ImagePageKey::First:
        showFirst();
        break;
    case ImagePageKey::Last:
        showLast();
        break;
    case ImagePageKey::Command:
        if (!hasCommand(key.command)) {
            QWidget::keyPressEvent(event);
            return;
        }
        runCommand(key.command);
        break;
    }
    event->accept();
}

void CImagePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_editor->setFocus();
}
