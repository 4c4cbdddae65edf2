/*
 * Edits a copy of a border style one position at a time. The combo box or a click in the preview
 * picks the position, the character grid and the colour control change that position's character
 * and colours, and after each change showPosition refreshes every control and the whole preview
 * from m_style. With Change all Colors checked, a colour goes to every part at once. Paint accepts
 * the dialog and Cancel rejects it.
 */
#include "vgagraph/border_dialog.h"

#include "vgagraph/font_click_ctrl.h"
#include "vgagraph/screen_edit_ctrl.h"
#include "vgagraph/vga_char_ctrl.h"
#include "vgagraph/vga_colors_ctrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CBorderDlg::CBorderDlg(const BorderStyle& style, QWidget* parent)
    : QDialog(parent), m_style(style) {
    setWindowTitle("Border");
    m_positions = new QComboBox(this);
    // The combo index equals the BorderPosition value, which position() and selectPosition rely
    // on.
    for (int p = 0; p < kBorderPositionCount; ++p)
        m_positions->addItem(borderPositionName(BorderPosition(p)));
    m_characters = new FontClickCtrl(this);
    // Only left clicks choose a character; the handler below ignores the click's bool.
    m_characters->setLeftOnly(true);
    m_colours = new VGAColorsCtrl(this);
    m_sample = new VGACharCtrl(this);
    m_changeAll = new QCheckBox("Change all Colors", this);
    m_preview = new ScreenEditCtrl(kBorderPreviewColumns, kBorderPreviewRows, this);
    m_paint = new QPushButton("Paint", this);
    auto* cancel = new QPushButton("Cancel", this);
    m_paint->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(m_positions);
    top->addWidget(m_sample);
    top->addWidget(m_colours);
    top->addWidget(m_changeAll);
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_preview);
    bottom->addStretch(1);
    bottom->addWidget(m_paint);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_characters);
    layout->addLayout(bottom);

    connect(m_positions, &QComboBox::currentIndexChanged, this, [this] { showPosition(); });
    connect(m_characters, &FontClickCtrl::characterChosen, this, [this](uint8_t character, bool) {
        m_style[position()].character = character;
        showPosition();
    });
    connect(m_colours, &VGAColorsCtrl::colourChosen, this,
            [this](int colour, bool left) { setColour(colour, left); });
    connect(m_preview, &ScreenEditCtrl::cellPressed, this, [this](int column, int row, bool) {
        const ScreenRect whole{0, 0, kBorderPreviewColumns, kBorderPreviewRows};
        // Clicks outside the preview grid are ignored; inside it, borderPositionAt maps the cell
        // to a position.
        if (whole.contains(column, row))
            selectPosition(borderPositionAt(whole, column, row));
    });
    connect(m_paint, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    showPosition();
}

BorderPosition CBorderDlg::position() const {
    // currentIndex is -1 when nothing is selected, and that is taken as position 0.
    return BorderPosition(std::max(0, m_positions->currentIndex()));
}

void CBorderDlg::selectPosition(BorderPosition position) {
    m_positions->setCurrentIndex(int(position));
    showPosition();
}

void CBorderDlg::setColour(int colour, bool text) {
    // text true sets the text colour of a part, false its background.
    auto set = [&](ScreenBrush& part) { (text ? part.text : part.back) = uint8_t(colour); };
    if (m_changeAll->isChecked())
        for (ScreenBrush& part : m_style.parts)
            set(part);
    else
        set(m_style[position()]);
    // Refreshed even for a change to all parts, since the preview below is rebuilt from the whole
    // style.
    showPosition();
}

void CBorderDlg::showPosition() {
    const ScreenBrush& part = m_style[position()];
    m_characters->setChosen(part.character, part.character);
    m_colours->setChosen(part.text, part.back);
    m_sample->setGlyph(part.character, part.attribute());
    TextScreenLook look;
    look.brightColours = true;
    // The whole preview is rebuilt from m_style, so a change to one part or to all parts shows at
    // once.
    m_preview->setCells(borderPreviewCells(m_style), look);
}
