/*
 * One list of images on a page file page, walls or sprites as Kind says, on top of CImagePage. A
 * scroll bar picks the current image, the CTexDevice edits it, and a small preview shows it.
 * Insert, remove and the resolution toggle change the list, then call refresh and notify the
 * document's pageImagesChanged. refresh is the one place that clamps m_current and brings the
 * scroll bar, device, labels and actions in line.
 */
#include "pagefile/image_list_page.h"

#include "app/image_commands.h"
#include "common/color_click_ctrl.h"
#include "common/image_page_toolbar.h"
#include "common/progress_dialog.h"
#include "document/document.h"
#include "pagefile/hires_dialog.h"
#include "pagefile/tex_device.h"
#include "pagefile/texture_small.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int kEditorTop = 32;
constexpr int kWheelStep = 60;

// The shared drawing and clipboard tools, with the kind's own insert and remove commands placed
// among them.
std::vector<int> toolbarOf(const CImageListPage::Kind& kind) {
    using namespace imagecmd;
    return {Pen,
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
            kind.insertCommand,
            kind.removeCommand,
            0,
            Import,
            Export};
}

} // namespace

// m_device is a typed pointer to the device the base class now holds; the cast holds because a
// CTexDevice was passed in. Each edit on it notifies the document for this page kind.
CImageListPage::CImageListPage(Document& document, const Kind& kind,
                               std::unique_ptr<CTexDevice> device, QWidget* parent)
    : CImagePage(document, {kind.dataKind, "Choose bitmap to import...", kind.exportTitle, true},
                 std::move(device), toolbarOf(kind), QSize(kTextureView, kTextureView), parent),
      m_kind(kind), m_device(static_cast<CTexDevice*>(&CImagePage::device())) {
    colorGrid()->move(400, kEditorTop);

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

    m_device->imageEdited.connect(
        [this] { CImagePage::document().pageImagesChanged.notify(m_kind.pageKind); });
    applyPalette();
    paletteChanged();
}

void CImageListPage::paletteChanged() {
    m_preview->setColors(document().palette);
}

void CImageListPage::partReplaced() {
    // A load replaced the list: nothing of the old history applies.
    m_device->imagesReplaced();
    refresh(true);
}

void CImageListPage::setLoadedHere(bool value) {
    document().pageFile.loaded[size_t(m_kind.pageKind)] = value;
    CImagePage::setLoadedHere(value);
}

// resetCurrent starts over at 0; otherwise m_current is clamped, so 7 with 5 images becomes 4, and
// an empty list gives 0 with the bar disabled. The device shows kNoImage when nothing is loaded.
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

// Out-of-range requests are ignored, as is the image already on the device.
void CImageListPage::showImage(size_t n) {
    if (!loaded() || n >= imageCount())
        return;
    if (n == m_current && m_device->shownIndex() == n)
        return;
    m_current = n;
    refresh(false);
}

void CImageListPage::updateTexts() {
    if (!loaded()) {
        m_countText->clear();
        m_numberText->clear();
        return;
    }
    m_countText->setText(QString("%1/%2").arg(m_current + 1).arg(imageCount()));
    // The count text is 1-based, while the number text formats the 0-based index with the kind's
    // format.
    m_numberText->setText(QString::asprintf(m_kind.numberFormat, unsigned(m_current)));
}

void CImageListPage::updateActions() {
    CImagePage::updateActions();
    const bool any = loaded() && imageCount() > 0;
    toolbar()->action(m_kind.removeCommand)->setEnabled(any);
    m_hiRes->setEnabled(any);
}

void CImageListPage::pageCommand(int id) {
    if (id == m_kind.insertCommand)
        insertAfterCurrent();
    else if (id == m_kind.removeCommand)
        removeCurrent();
}

void CImageListPage::showLast() {
    if (imageCount() > 0)
        showImage(imageCount() - 1);
}

// Inserts after the current image, or at 0 when nothing was loaded, filled with the device's right
// color; the first insert marks the page loaded.
void CImageListPage::insertAfterCurrent() {
    m_device->DropSelection();
    const bool wasLoaded = loaded();
    const size_t at = wasLoaded ? m_current + 1 : 0;
    if (!insertImage(at, m_device->rightColor())) {
        document().prompter().tell(
            "Memory error!", std::string("Unable to allocate memory for new ") +
                                 (m_kind.pageKind == PageKind::Walls ? "texture!!" : "sprite!!"));
        return;
    }
    m_device->imageInserted(at);
    m_current = at;
    if (!wasLoaded)
        setLoadedHere(true);
    markChangedForGood();
    refresh(false);
    document().pageImagesChanged.notify(m_kind.pageKind);
}

// Removing the last image empties the part instead of only marking it changed.
void CImageListPage::removeCurrent() {
    if (!loaded() || imageCount() == 0)
        return;
    m_device->DropSelection();
    removeImage(m_current);
    m_device->imageRemoved(m_current);
    if (imageCount() == 0)
        partEmptied();
    else
        markChangedForGood();
    refresh(false);
    document().pageImagesChanged.notify(m_kind.pageKind);
}

// Going high asks how: m_chooseHiRes, when set, answers instead of the dialog. Going low asks yes
// or no and always blends. The conversion runs as a progress job, and only a successful one is
// installed.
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
    } else if (!document().prompter().askYesNo(
                   "Switch to low resolution?",
                   std::string("Do you really want to blend\nall your ") + m_kind.word +
                       " to 64x64?")) {
        return;
    }
    const JobResult result =
        progress().runJob([&](JobContext& context) { return convert(toHigh, method, context); },
                          document().prompter());
    if (result != JobResult::Success)
        return;
    installConverted();
    m_device->imagesReplaced();
    document().setChanged(m_kind.dataKind, true);
    refresh(false);
    document().pageImagesChanged.notify(m_kind.pageKind);
}

// ---- keys and wheel ----

void CImageListPage::wheelEvent(QWheelEvent* event) {
    // Example: 30 units kept from before plus one 120-unit turn up gives 150, so two images down
    // in number and 30 kept; the target is then clamped to the list.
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

// The base class handles showing first, then imageShown runs for the image on display.
void CImageListPage::showEvent(QShowEvent* event) {
    CImagePage::showEvent(event);
    imageShown();
}
