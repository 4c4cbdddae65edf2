/*
 * Builds the Fonts tab. A CFontDevice edits one character of one font, the CFontListCtrl lists
 * that font's characters for choosing, and a horizontal scroll bar picks the font. The device's
 * current font and character are the shared state. refresh clamps the font to the count, sets the
 * bar without re-entering showFont, lays out the list, and picks a character the font shows, then
 * updates the Width and Height fields and the actions. Edits repaint the list; layout changes from
 * the device lay it out again and refresh the fields.
 */
#include "vgagraph/prop_page_font.h"

#include "app/image_commands.h"
#include "common/draw_editor_ctrl.h"
#include "common/image_page_toolbar.h"
#include "document/document.h"
#include "vgagraph/font.h"
#include "vgagraph/font_device.h"
#include "vgagraph/font_list_ctrl.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

using namespace imagecmd;
const std::vector<int> kCommands = {
    Pen, Fill, Line, Rectangle, RectangleSelection, 0, Cut,    Copy,  Paste,
    0,   Undo, Redo, 0,         DeleteCharacter,    0, Import, Export};
const CImagePage::Kind kFonts = {DataKind::Fonts, "Choose bitmap to import character from...",
                                 "Export character to bitmap as...", false};
constexpr int kListWidth = 400;
constexpr int kRightColumn = 420;

} // namespace

CPropPageFont::CPropPageFont(Document& document, QWidget* parent)
    : CImagePage(document, kFonts, std::make_unique<CFontDevice>(document.graphics.fonts()),
                 kCommands, QSize(kFontEditSquare, kFontEditSquare), parent),
      m_device(static_cast<CFontDevice*>(&device())) {
    setObjectName("Fonts");
    editor()->setObjectName("CFontEditCtrl");
    editor()->move(kRightColumn, 32);

    m_list = new CFontListCtrl(document.graphics.fonts(), document.prompter(),
                               QSize(kListWidth, 380), this);
    m_list->move(5, 32);
    connect(m_list, &CFontListCtrl::characterClicked, this, &CPropPageFont::SetCharacter);

    m_width = addField("Width  :", kRightColumn, 250);
    m_height = addField("Height :", kRightColumn, 276);
    connect(m_width, &QLineEdit::returnPressed, this, [this] { applyField(m_width); });
    connect(m_height, &QLineEdit::returnPressed, this, [this] { applyField(m_height); });

    m_fontBar = new QScrollBar(Qt::Horizontal, this);
    m_fontBar->setObjectName("FontChoice");
    m_fontBar->setGeometry(5, 418, kListWidth, 17);
    m_fontBar->setSingleStep(1);
    // Both steps are 1, so every click on the bar moves exactly one font.
    m_fontBar->setPageStep(1);
    connect(m_fontBar, &QScrollBar::valueChanged, this, &CPropPageFont::showFont);
    auto* caption = new QLabel("Font number:", this);
    caption->setGeometry(5, 438, 90, 18);
    m_fontCount = new QLabel(this);
    m_fontCount->setGeometry(100, 438, 90, 18);

    m_device->imageEdited.connect([this] { m_list->update(); });
    // A width or height change moves cells in the list, so it is laid out again rather than only
    // repainted.
    m_device->layoutChanged.connect([this] {
        m_list->relayout();
        updateTexts();
    });
    applyPalette();
    refresh();
}

CFontDevice& CPropPageFont::fontDevice() const {
    return *m_device;
}

int CPropPageFont::fontCount() const {
    return loaded() ? int(document().graphics.fonts().size()) : 0;
}

Palette CPropPageFont::viewPalette() const {
    return fontViewPalette();
}

void CPropPageFont::refresh() {
    const int count = fontCount();
    // The device's font can be -1, as partReplaced leaves it; clamping turns that into 0 when
    // fonts exist.
    const int font = count == 0 ? 0 : std::clamp(m_device->font(), 0, count - 1);
    {
        // Blocked so that setValue does not emit valueChanged into showFont while refresh is
        // already running.
        const QSignalBlocker block(m_fontBar);
        m_fontBar->setRange(0, std::max(0, count - 1));
        m_fontBar->setValue(font);
        m_fontBar->setEnabled(count > 0);
    }
    m_device->SetFont(count == 0 ? -1 : font);
    if (count > 0) {
        m_list->SetActFont(font);
        // A character the font has, unless the one chosen before is there too.
        const Bytes& bytes = document().graphics.fonts()[size_t(font)];
        int character = m_device->character();
        // Falls back to the first listed character when the kept one is not shown in this font; an
        // empty layout keeps the old character.
        if (!fontCharacterShown(bytes, character) && !m_list->layout().characters.empty())
            character = m_list->layout().characters.front();
        m_device->SetCharacter(character);
        m_list->setSelected(character);
    } else {
        m_list->relayout();
    }
    updateTexts();
    updateActions();
}

void CPropPageFont::showFont(int font) {
    // Choosing the font already shown does nothing, so the list keeps its scroll position, which
    // SetActFont would reset to the top.
    if (font < 0 || font >= fontCount() || font == m_device->font())
        return;
    m_device->SetFont(font);
    refresh();
}

void CPropPageFont::SetCharacter(int character) {
    // A character the device refuses leaves the list selection and the fields as they were.
    if (!m_device->SetCharacter(character))
        return;
    m_list->setSelected(character);
    updateTexts();
    updateActions();
}

void CPropPageFont::updateTexts() {
    const int count = fontCount();
    const Bytes* font = m_device->fontBytes();
    if (count == 0 || !font) {
        m_fontCount->clear();
        m_width->clear();
        m_height->clear();
        return;
    }
    m_fontCount->setText(QString("%1/%2").arg(m_device->font() + 1).arg(count));
    m_width->setText(QString::number(fontCharacterWidth(*font, m_device->character())));
    m_height->setText(QString::number(fontHeight(*font)));
}

void CPropPageFont::applyField(QLineEdit* field) {
    if (fontCount() == 0)
        return;
    bool number = false;
    const int value = field->text().trimmed().toInt(&number);
    // Non-numeric text is passed as 0; the device either applies the value or refuses it.
    if (field == m_width)
        m_device->applyWidthField(number ? value : 0);
    else
        m_device->applyHeightField(number ? value : 0);
    // The value as it is now: the new one, or the old one after a refusal.
    updateTexts();
    updateActions();
}

void CPropPageFont::pageCommand(int id) {
    if (id != DeleteCharacter || fontCount() == 0)
        return;
    // A character is deleted by setting its width to 0.
    m_device->SetCurWidth(0);
    updateTexts();
}

void CPropPageFont::updateActions() {
    CImagePage::updateActions();
    // Delete is enabled only when fonts exist and the device reports an image for the current
    // character.
    toolbar()->action(DeleteCharacter)->setEnabled(fontCount() > 0 && m_device->hasImage());
    m_width->setEnabled(fontCount() > 0);
    m_height->setEnabled(fontCount() > 0);
}

void CPropPageFont::partReplaced() {
    // A load: the fonts are new, and so is the history.
    m_device->SetFont(-1);
    m_device->ResetUndo();
    refresh();
}
