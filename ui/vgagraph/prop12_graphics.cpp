/*
 * Builds the Graphics tab on CImagePage. A CGraphDevice edits one picture of the archive at a
 * time, chosen by index with a horizontal scroll bar, alongside a preview, size fields, chunk and
 * compressed-size labels, and Insert and Remove commands. m_current is the shared state. refresh
 * clamps it to the picture count, sets the bar without re-entering showPicture, loads that picture
 * into the device, and updates every label and action; most operations end by calling it. Size
 * changes, inserts and removals are marked as changed outside the device's undo.
 */
#include "vgagraph/prop12_graphics.h"

#include "app/image_commands.h"
#include "common/color_click_ctrl.h"
#include "common/draw_editor_ctrl.h"
#include "common/file_dialogs.h"
#include "common/image_page_toolbar.h"
#include "document/document.h"
#include "vgagraph/graph_device.h"
#include "vgagraph/small_graph_ctrl.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

using namespace imagecmd;
const std::vector<int> kCommands = {
    Pen, Pipette, Fill, Line, Rectangle,     RectangleSelection, 0, Cut,    Copy,  Paste,
    0,   Undo,    Redo, 0,    InsertGraphic, RemoveGraphic,      0, Import, Export};
const CImagePage::Kind kGraphics = {DataKind::Graphics, "Choose bitmap to import...",
                                    "Export current graphic...", true};
// The view and room for its scroll bars.
constexpr int kViewArea = kGraphView + 16;
constexpr int kRightColumn = 475;
// Without a picture table of its own the pictures start after the two fonts.
constexpr int kUsualFirstPictureChunk = 3;

} // namespace

CProp12Graphics::CProp12Graphics(Document& document, QWidget* parent)
    : CImagePage(document, kGraphics, std::make_unique<CGraphDevice>(document.graphics.pictures()),
                 kCommands, QSize(kViewArea, kViewArea), parent),
      m_device(static_cast<CGraphDevice*>(&device())) {
    setObjectName("Graphics");
    editor()->setObjectName("GraphicsEditCtrl");
    colorGrid()->move(395, 32);

    m_preview = new SmallGraphCtrl(*m_device, QSize(160, 122), this);
    m_preview->setObjectName("SmallGraphCtrl");
    m_preview->move(kRightColumn, 32);

    m_width = addField("Width  :", kRightColumn, 164);
    m_height = addField("Height :", kRightColumn, 190);
    connect(m_width, &QLineEdit::returnPressed, this, &CProp12Graphics::applySize);
    connect(m_height, &QLineEdit::returnPressed, this, &CProp12Graphics::applySize);
    auto* caption = new QLabel("Compressed size:", this);
    caption->setGeometry(kRightColumn, 222, 160, 18);
    m_compressed = new QLabel(this);
    m_compressed->setGeometry(kRightColumn, 240, 160, 18);
    m_updateSize = new QPushButton(QString::fromStdString(imageCommandTooltip(UpdateSize)), this);
    m_updateSize->setGeometry(kRightColumn, 262, 100, 26);
    connect(m_updateSize, &QPushButton::clicked, this, &CProp12Graphics::updateCompressedSize);

    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setObjectName("PictureChoice");
    m_scroll->setGeometry(5, 420, kViewArea + 2, 17);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(10);
    // Moving the bar shows that picture; refresh blocks this signal while it sets the value
    // itself.
    connect(m_scroll, &QScrollBar::valueChanged, this, &CProp12Graphics::showPicture);
    m_count = new QLabel(this);
    m_count->setGeometry(5, 440, 150, 18);
    m_chunk = new QLabel(this);
    m_chunk->setGeometry(240, 440, 150, 18);

    // Whatever resized the picture, the change is kept as unsaved, and the preview, fields and
    // compressed size are brought up to date.
    m_device->resized.connect([this] {
        markChangedForGood();
        m_preview->pictureChanged();
        updateTexts();
        updateCompressedSize();
    });
    applyPalette();
    paletteChanged();
    refresh();
}

CGraphDevice& CProp12Graphics::graphDevice() const {
    return *m_device;
}

int CProp12Graphics::pictureCount() const {
    return loaded() ? document().graphics.pictures().count() : 0;
}

void CProp12Graphics::refresh() {
    const int count = pictureCount();
    // Keeps m_current a valid index: with 5 pictures, an m_current of 7 becomes 4; with none it
    // becomes 0.
    m_current = count == 0 ? 0 : std::clamp(m_current, 0, count - 1);
    {
        // Without blocking, setValue would emit valueChanged and re-enter showPicture, which would
        // call refresh again.
        const QSignalBlocker block(m_scroll);
        m_scroll->setRange(0, std::max(0, count - 1));
        m_scroll->setValue(m_current);
        m_scroll->setEnabled(count > 0);
    }
    // The device is loaded before updateTexts, which reads the device's width and height.
    m_device->LoadGraphic(count > 0 ? m_current : -1);
    m_preview->pictureChanged();
    updateTexts();
    updateCompressedSize();
    updateActions();
}

void CProp12Graphics::showPicture(int index) {
    // Out-of-range indexes are ignored, which also covers showLast on an empty archive, where the
    // index is -1.
    if (index < 0 || index >= pictureCount())
        return;
    m_current = index;
    refresh();
}

void CProp12Graphics::showLast() {
    showPicture(pictureCount() - 1);
}

void CProp12Graphics::updateTexts() {
    const int count = pictureCount();
    if (count == 0) {
        for (QLabel* label : {m_count, m_chunk})
            label->clear();
        for (QLineEdit* edit : {m_width, m_height})
            edit->clear();
        return;
    }
    const int first = document().graphics.pictures().firstPictureChunk;
    m_count->setText(QString("%1/%2").arg(m_current + 1).arg(count));
    // Chunk numbers count from the archive's first picture chunk, or from 3 when that is not
    // positive: picture index 2 without a table is chunk 5.
    m_chunk->setText(
        QString("Chunk %1").arg((first > 0 ? first : kUsualFirstPictureChunk) + m_current));
    m_width->setText(QString::number(m_device->width()));
    m_height->setText(QString::number(m_device->height()));
}

void CProp12Graphics::updateCompressedSize() {
    const GraphicsArchive& graphics = document().graphics;
    if (pictureCount() == 0 || !graphics.dictionary().loaded()) {
        m_compressed->clear();
        return;
    }
    // When the result is empty, the dictionary has no code for a colour the picture uses, and that
    // text replaces the size.
    const std::optional<size_t> size = compressedPictureSize(
        graphics.pictures().pictures[size_t(m_current)], graphics.dictionary());
    m_compressed->setText(size ? QString("%1 bytes").arg(*size) : QString("no code for a colour"));
}

void CProp12Graphics::applySize() {
    if (pictureCount() == 0)
        return;
    // Both fields call this slot; sender() tells which one was edited, and the other dimension is
    // kept as it is.
    const bool widthField = sender() == m_width;
    QLineEdit* edit = widthField ? m_width : m_height;
    bool number = false;
    const int value = edit->text().trimmed().toInt(&number);
    // Text that is not a number is passed on as 0 rather than skipped; the device accepts or
    // refuses the size.
    const int newValue = number ? value : 0;
    m_device->SetGraphicSize(widthField ? newValue : m_device->width(),
                             widthField ? m_device->height() : newValue);
    // The size as it is now: rounded, or the old one after a refusal.
    updateTexts();
}

void CProp12Graphics::updateActions() {
    CImagePage::updateActions();
    toolbar()->action(RemoveGraphic)->setEnabled(pictureCount() > 0);
    m_updateSize->setEnabled(pictureCount() > 0);
    m_width->setEnabled(pictureCount() > 0);
    m_height->setEnabled(pictureCount() > 0);
}

void CProp12Graphics::pageCommand(int id) {
    if (id == InsertGraphic)
        insertAfterCurrent();
    else if (id == RemoveGraphic)
        removeCurrent();
}

void CProp12Graphics::insertAfterCurrent() {
    Document& doc = document();
    PicturePart& part = doc.graphics.pictures();
    // An empty archive needs a dictionary before its first picture; if none is chosen, nothing is
    // inserted. A part that was not loaded is reset to an empty PicturePart first.
    if (pictureCount() == 0) {
        const ::FileChooser chooseDictionary =
            coreFileChooser([this](const FileDialogRequest& request) {
                return chooseFile(fileDialogOptions(request));
            });
        if (!dictionaryForFirstPicture(doc.graphics.dictionary(), doc.prompter(), chooseDictionary))
            return;
        if (!loaded())
            part = PicturePart{};
    }
    // The floating selection is dropped before the picture indexes shift under it.
    m_device->DropSelection();
    // insertPicture returns where the new picture went, given the device's right colour; the
    // device is told so its state follows the shifted indexes.
    const size_t at = insertPicture(part, size_t(m_current), m_device->rightColor());
    m_device->pictureInserted(int(at));
    m_current = int(at);
    // The first insert marks the part as loaded here, so pictureCount counts it from now on.
    if (!loaded())
        setLoadedHere(true);
    markChangedForGood();
    refresh();
}

void CProp12Graphics::removeCurrent() {
    if (pictureCount() == 0)
        return;
    Document& doc = document();
    m_device->DropSelection();
    // removePicture returns the index to show next, or a negative value when the last picture was
    // removed; then the part is emptied instead of marked changed.
    const int next = removePicture(doc.graphics.pictures(), size_t(m_current));
    m_device->pictureRemoved(m_current);
    if (next < 0) {
        partEmptied();
        m_current = 0;
    } else {
        m_current = next;
        markChangedForGood();
    }
    refresh();
}

void CProp12Graphics::partReplaced() {
    // A new set of pictures always starts at the first one.
    m_device->picturesReplaced();
    m_current = 0;
    refresh();
}

void CProp12Graphics::paletteChanged() {
    m_preview->setColors(document().palette);
}

void CProp12Graphics::imported() {
    updateTexts();
    updateCompressedSize();
}
