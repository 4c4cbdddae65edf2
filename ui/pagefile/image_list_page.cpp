#include "pagefile/image_list_page.h"

#include "app/image_commands.h"
#include "common/color_click_ctrl.h"
#include "common/draw_editor_ctrl.h"
#include "common/file_dialogs.h"
#include "common/image_page_toolbar.h"
#include "common/progress_dialog.h"
#include "document/document.h"
#include "image/picture_import.h"
#include "pagefile/hires_dialog.h"
#include "pagefile/tex_device.h"
#include "pagefile/texture_small.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int kEditorTop = 32;
constexpr int kWheelStep = 60;

// Import reads BMP and PNG; export writes what the name ends in.
const char* const kImportFilter =
    "Bitmaps and PNG images|*.BMP;*.PNG|Bitmap|*.BMP|PNG image|*.PNG|All files|*.*||";
const char* const kExportFilter = "Bitmap|*.BMP|PNG image|*.PNG|All files|*.*||";

} // namespace

CImageListPage::CImageListPage(Document& document, const Kind& kind,
                               std::unique_ptr<CTexDevice> device, QWidget* parent)
    : QWidget(parent), m_doc(document), m_kind(kind), m_device(std::move(device)) {
    const DataKind dataKind = m_kind.dataKind;
    m_device->setModifiedHandler(
        [this, dataKind](bool modified) { m_doc.setChanged(dataKind, modified); });
    m_device->setModifiedQuery([this, dataKind] { return m_doc.state.changed(dataKind); });
    m_device->setPrompter(&m_doc.prompter());

    using namespace imagecmd;
    m_toolbar = new CImagePageToolbar({Pen,
                                       Pipette,
                                       Fill,
                                       Line,
                                       Rectangle,
                                       RectangleSelection,
                                       Magnifier,
                                       0,
                                       Cut,
                                       Copy,
                                       Paste,
                                       0,
                                       Undo,
                                       Redo,
                                       0,
                                       m_kind.insertCommand,
                                       m_kind.removeCommand,
                                       0,
                                       Import,
                                       Export},
                                      this);
    m_toolbar->setGeometry(0, 0, 640, 28);
    connect(m_toolbar, &CImagePageToolbar::commandTriggered, this, &CImageListPage::runCommand);

    m_editor = new CDrawEditorCtrl(QSize(kTextureView, kTextureView), this);
    m_editor->setDevice(m_device.get());
    m_editor->move(5, kEditorTop);

    m_colors = new ColorClickCtrl(ColorClickCtrl::Mode::TwoButton, this);
    m_colors->move(400, kEditorTop);
    connect(m_colors, &ColorClickCtrl::colorClicked, this, [this](quint32 button, int index) {
        if (button == 0)
            m_device->SetLeftColor(uint8_t(index));
        else
            m_device->SetRightColor(uint8_t(index));
    });
    connect(m_editor, &CDrawEditorCtrl::colorUnderCursor, this,
            [this](int index) { m_colors->setMarker(ColorClickCtrl::ThirdMarker, index); });
    m_device->colorsChanged.connect([this] {
        m_colors->setMarker(ColorClickCtrl::LeftMarker, m_device->leftColor());
        m_colors->setMarker(ColorClickCtrl::RightMarker, m_device->rightColor());
    });
    m_colors->setMarker(ColorClickCtrl::LeftMarker, m_device->leftColor());
    m_colors->setMarker(ColorClickCtrl::RightMarker, m_device->rightColor());

    m_preview = m_kind.pageKind == PageKind::Sprites ? new CSprSmall(*m_device, this)
                                                     : new CTextureSmall(*m_device, this);
    m_preview->move(kRightColumn, kEditorTop);

    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setGeometry(5, kEditorTop + 392, 386, 17);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(2);
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int n) { showImage(size_t(n)); });
    m_countText = new QLabel(this);
    m_countText->setGeometry(5, kEditorTop + 412, 150, 18);
    m_numberText = new QLabel(this);
    m_numberText->setGeometry(240, kEditorTop + 412, 150, 18);

    m_hiRes = new QPushButton("Toggle HiRes", this);
    m_hiRes->setGeometry(kRightColumn, kEditorTop + 140, 130, 26);
    connect(m_hiRes, &QPushButton::clicked, this, &CImageListPage::toggleHiRes);

    m_device->undoStateChanged.connect([this] { updateActions(); });
    m_device->imageEdited.connect([this] { imagesEdited(); });

    auto setColors = [this] {
        m_editor->setColors(m_doc.palette);
        m_colors->setPalette(m_doc.palette);
        m_preview->setColors(m_doc.palette);
    };
    setColors();
    const size_t palette = m_doc.paletteChanged.connect(setColors);
    const size_t loadedId = m_doc.loadedChanged.connect([this](DataKind changed) {
        if (changed != m_kind.dataKind || m_ownChange)
            return;
        // A load replaced the list: nothing of the old history applies.
        m_device->imagesReplaced();
        refresh(true);
    });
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

CImageListPage::~CImageListPage() {
    for (auto& disconnect : m_disconnect)
        disconnect();
    // The controls watch the device; they go before it does.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

CProgressDlg& CImageListPage::progress() {
    if (!m_progress)
        m_progress = new CProgressDlg(this);
    return *m_progress;
}

bool CImageListPage::loaded() const {
    return m_doc.state.loaded(m_kind.dataKind);
}

void CImageListPage::setLoadedHere(bool value) {
    m_ownChange = true;
    m_doc.pageFile.loaded[size_t(m_kind.pageKind)] = value;
    m_doc.setLoaded(m_kind.dataKind, value);
    m_ownChange = false;
}

void CImageListPage::refresh(bool resetCurrent) {
    const size_t count = imageCount();
    if (resetCurrent)
        m_current = 0;
    m_current = count == 0 ? 0 : std::min(m_current, count - 1);
    {
        const QSignalBlocker block(m_scroll);
        m_scroll->setRange(0, count == 0 ? 0 : int(count - 1));
        m_scroll->setValue(int(m_current));
        m_scroll->setEnabled(loaded() && count > 0);
    }
    m_device->show(loaded() ? m_current : kNoImage);
    updateTexts();
    updateActions();
    imageShown();
}

void CImageListPage::showImage(size_t n) {
    if (!loaded() || n >= imageCount())
        return;
    if (n == m_current && m_device->shownIndex() == n)
        return;
    m_current = n;
    m_device->show(n);
    {
        const QSignalBlocker block(m_scroll);
        m_scroll->setValue(int(n));
    }
    updateTexts();
    updateActions();
    imageShown();
}

void CImageListPage::updateTexts() {
    if (!loaded()) {
        m_countText->clear();
        m_numberText->clear();
        return;
    }
    m_countText->setText(QString("%1/%2").arg(m_current + 1).arg(imageCount()));
    m_numberText->setText(QString::asprintf(m_kind.numberFormat, unsigned(m_current)));
}

void CImageListPage::updateActions() {
    using namespace imagecmd;
    const bool image = m_device->hasImage();
    m_toolbar->action(Undo)->setEnabled(m_device->canUndo());
    m_toolbar->action(Redo)->setEnabled(m_device->canRedo());
    m_toolbar->action(Paste)->setEnabled(loaded() && m_device->clipboard().hasContent());
    for (int id : {Cut, Copy, Import, Export})
        m_toolbar->action(id)->setEnabled(image);
    m_toolbar->action(m_kind.removeCommand)->setEnabled(loaded() && imageCount() > 0);
    m_hiRes->setEnabled(loaded() && imageCount() > 0);
}

void CImageListPage::setTool(int tool) {
    m_editor->setTool(tool);
    m_toolbar->setToolChecked(tool);
}

void CImageListPage::runCommand(int id) {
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
        if (id == m_kind.insertCommand)
            insertAfterCurrent();
        else if (id == m_kind.removeCommand)
            removeCurrent();
        break;
    }
    updateActions();
}

void CImageListPage::imagesEdited() {
    m_doc.pageImagesChanged.notify(m_kind.pageKind);
}

QString CImageListPage::chooseFile(const QString& title, bool save) {
    if (m_chooseFile)
        return m_chooseFile(title, save);
    FileDialogOptions options;
    options.title = title;
    options.defaultName = "*.BMP";
    options.filter = save ? kExportFilter : kImportFilter;
    options.save = save;
    options.defaultSuffix = save ? "bmp" : "";
    return runFileDialog(this, options);
}

void CImageListPage::importImage() {
    if (!m_device->hasImage())
        return;
    const QString path = chooseFile("Choose bitmap to import...", false);
    if (path.isEmpty())
        return;
    m_device->DropSelection();
    const ImportTargetShape shape{m_device->width(), m_device->height(), m_device->resizable()};
    const Palette palette = m_doc.palette;
    PreparedImport prepared;
    // The job only reads and converts; the image is written here, after the dialog has gone.
    const JobResult result = progress().runJob(
        [&](JobContext& context) {
            return prepareImport(path.toStdString(), shape, palette, m_doc.nearestColors, context,
                                 prepared);
        },
        m_doc.prompter());
    if (result != JobResult::Success)
        return;
    applyImport(prepared, *m_device);
    updateActions();
}

void CImageListPage::exportImage() {
    if (!m_device->hasImage())
        return;
    const QString path = chooseFile(m_kind.exportTitle, true);
    if (path.isEmpty())
        return;
    if (!m_device->exportPicture(path.toStdString(), m_doc.palette))
        m_doc.prompter().tell("Cannot Write", path.toStdString());
}

void CImageListPage::insertAfterCurrent() {
    m_device->DropSelection();
    const bool wasLoaded = loaded();
    const size_t at = wasLoaded ? m_current + 1 : 0;
    if (!insertImage(at, m_device->rightColor())) {
        m_doc.prompter().tell("Memory error!",
                              std::string("Unable to allocate memory for new ") +
                                  (m_kind.pageKind == PageKind::Walls ? "texture!!" : "sprite!!"));
        return;
    }
    m_device->imageInserted(at);
    m_current = at;
    if (!wasLoaded)
        setLoadedHere(true);
    // Undoing edits must not make the list look saved.
    m_doc.setChanged(m_kind.dataKind, true);
    m_doc.setLocked(m_kind.dataKind, true);
    refresh(false);
    m_doc.pageImagesChanged.notify(m_kind.pageKind);
}

void CImageListPage::removeCurrent() {
    if (!loaded() || imageCount() == 0)
        return;
    m_device->DropSelection();
    removeImage(m_current);
    m_device->imageRemoved(m_current);
    if (imageCount() == 0) {
        // No file can hold an empty list, so there is nothing left to save: the mark goes
        // rather than stay locked for good.
        setLoadedHere(false);
        m_doc.setLocked(m_kind.dataKind, false);
        m_doc.setChanged(m_kind.dataKind, false);
    } else {
        m_doc.setChanged(m_kind.dataKind, true);
        m_doc.setLocked(m_kind.dataKind, true);
    }
    refresh(false);
    m_doc.pageImagesChanged.notify(m_kind.pageKind);
}

void CImageListPage::toggleHiRes() {
    if (!loaded() || imageCount() == 0)
        return;
    m_device->DropSelection();
    const bool toHigh = !highResolution();
    UpscaleMethod method = UpscaleMethod::Blend;
    if (toHigh) {
        int choice = 0;
        if (m_chooseHiRes) {
            choice = m_chooseHiRes();
        } else {
            CHiResDlg dialog(m_kind.word, this);
            choice = dialog.exec();
        }
        if (choice != CHiResDlg::kBlend && choice != CHiResDlg::kStretch)
            return;
        method = choice == CHiResDlg::kBlend ? UpscaleMethod::Blend : UpscaleMethod::Stretch;
    } else if (!m_doc.prompter().askYesNo("Switch to low resolution?",
                                          std::string("Do you really want to blend\nall your ") +
                                              m_kind.word + " to 64x64?")) {
        return;
    }
    const JobResult result = progress().runJob(
        [&](JobContext& context) { return convert(toHigh, method, context); }, m_doc.prompter());
    if (result != JobResult::Success)
        return;
    installConverted();
    m_device->imagesReplaced();
    m_doc.setChanged(m_kind.dataKind, true);
    refresh(false);
    m_doc.pageImagesChanged.notify(m_kind.pageKind);
}

// ---- keys and wheel ----

bool CImageListPage::handlesKey(const QKeyEvent* event) const {
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
        return mods == Qt::NoModifier;
    case Qt::Key_Z:
        return mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier);
    case Qt::Key_Y:
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
        return mods == Qt::ControlModifier;
    case Qt::Key_P:
    case Qt::Key_I:
    case Qt::Key_F:
    case Qt::Key_L:
    case Qt::Key_R:
    case Qt::Key_S:
    case Qt::Key_M:
        return mods == Qt::NoModifier;
    default:
        return false;
    }
}

bool CImageListPage::event(QEvent* event) {
    // The window's own Ctrl+Z walks the map history; on this page the keys are the page's.
    if (event->type() == QEvent::ShortcutOverride && handlesKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void CImageListPage::keyPressEvent(QKeyEvent* event) {
    if (!handlesKey(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        m_editor->cancelTool();
        break;
    case Qt::Key_Delete:
        m_device->ClearSelection();
        break;
    case Qt::Key_Home:
        showImage(0);
        break;
    case Qt::Key_End:
        if (imageCount() > 0)
            showImage(imageCount() - 1);
        break;
    case Qt::Key_Z:
        runCommand(shift ? imagecmd::Redo : imagecmd::Undo);
        break;
    case Qt::Key_Y:
        runCommand(imagecmd::Redo);
        break;
    case Qt::Key_C:
        runCommand(imagecmd::Copy);
        break;
    case Qt::Key_X:
        runCommand(imagecmd::Cut);
        break;
    case Qt::Key_V:
        runCommand(imagecmd::Paste);
        break;
    default:
        for (int tool = 0; tool < kDrawToolCount; ++tool) {
            const std::string key = imageCommandKey(commandOfDrawTool(tool));
            if (key.size() == 1 && event->key() == Qt::Key_A + (key[0] - 'A'))
                setTool(tool);
        }
        break;
    }
    event->accept();
}

void CImageListPage::wheelEvent(QWheelEvent* event) {
    if (!loaded() || imageCount() == 0)
        return;
    m_wheel += event->angleDelta().y();
    long target = long(m_current);
    // Every 60 units one image; up goes to lower numbers. The rest is kept for the next turn.
    while (m_wheel >= kWheelStep) {
        m_wheel -= kWheelStep;
        --target;
    }
    while (m_wheel <= -kWheelStep) {
        m_wheel += kWheelStep;
        ++target;
    }
    showImage(size_t(std::clamp(target, 0L, long(imageCount()) - 1)));
    event->accept();
}

void CImageListPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_editor->setFocus();
    imageShown();
}
