/*
 * Builds the palette page: a list of stored palettes, a 256-entry colour grid, a colour editor,
 * and buttons to rip, import, export, save and create palettes. Every change to the document's
 * palette goes through editPalette with a step name, so it lands in the document's palette
 * history, which has its own undo and redo buttons and keys on this page. The page redraws from
 * the document's paletteChanged and paletteNamesChanged signals, not from its own edits. m_showing
 * marks changes the page makes itself, so the list and editor handlers do not turn them into new
 * edits. File and new-palette choices go through replaceable function members.
 */
#include "customize/prop07_palette.h"

#include "common/color_click_ctrl.h"
#include "common/color_editor_dialog.h"
#include "common/file_dialogs.h"
#include "common/undo_bridge.h"
#include "customize/new_palette_dialog.h"
#include "document/document.h"
#include "image/palette_edits.h"
#include "image/palette_export.h"
#include "image/palette_files.h"
#include "undo/undo_history.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The pieces of one colour's edit in the colour editor share this id plus the index.
constexpr int kColorEditMergeBase = 0x7000;

QString indexText(int index) {
    return QString("Palette index: %1").arg(index);
}

uint32_t colourOf(const Rgb& c) {
    return makeColour(c.r, c.g, c.b);
}

// The colour table of an indexed picture; empty for any other.
std::vector<Rgb> colorTableOf(const QImage& image) {
    std::vector<Rgb> table;
    // Only these formats carry a colour table. A true-colour picture gives an empty table, which
    // is still passed on to ripPalette.
    if (image.isNull() ||
        (image.format() != QImage::Format_Indexed8 && image.format() != QImage::Format_Mono &&
         image.format() != QImage::Format_MonoLSB))
        return table;
    for (QRgb c : image.colorTable())
        table.push_back({uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))});
    return table;
}

} // namespace

CProp07Palette::CProp07Palette(Document& document, QWidget* parent)
    : QWidget(parent), m_doc(document) {
    setObjectName("Palette");

    m_list = new QListWidget(this);
    m_list->setObjectName("PaletteList");
    m_list->setGeometry(8, 8, 160, 290);

    // The buttons are stacked 30 pixels apart below the list: row 0 sits at y 306 and row 4 at y
    // 426.
    auto button = [this](const QString& caption, const QString& tooltip, int row) {
        auto* b = new QPushButton(caption, this);
        b->setGeometry(8, 306 + 30 * row, 160, 26);
        if (!tooltip.isEmpty())
            b->setToolTip(tooltip);
        return b;
    };
    m_new = button("Create new palette", {}, 0);
    m_rip = button("Rip Palette", "Rip Palette from a Screenshot in the clipboard", 1);
    m_import = button("Import palette", "Import palette from different file types", 2);
    m_export = button("Export palette", "Export palette to different formats", 3);
    m_save = button("Save Palette", "Save selected Palette in Tessarand-Format", 4);

    m_indexLabel = new QLabel(indexText(0), this);
    m_indexLabel->setGeometry(180, 6, 160, 18);
    m_grid = new ColorClickCtrl(ColorClickCtrl::Mode::Single, this);
    m_grid->move(180, 28);

    m_undo = makeUndoAction(m_doc.paletteHistory, this);
    m_redo = makeRedoAction(m_doc.paletteHistory, this);
    // Short captions; the step's name is in the tooltip.
    for (auto [action, y, text] : {std::tuple{m_undo, 28, "Undo"}, {m_redo, 58, "Redo"}}) {
        auto* b = new QPushButton(text, this);
        b->setGeometry(262, y, 80, 26);
        auto follow = [b, action = action] {
            b->setEnabled(action->isEnabled());
            b->setToolTip(action->toolTip());
        };
        follow();
        connect(action, &QAction::changed, b, follow);
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
    }

    m_editor = new ColorEditDialog(this);
    m_editor->move(352, 24);

    auto* changeBox = new QGroupBox(this);
    changeBox->setGeometry(180, 346, 420, 70);
    m_grey = new QCheckBox("Grey", changeBox);
    m_grey->setGeometry(10, 10, 80, 22);
    const char* labels[4] = {"All :", "R :", "G :", "B :"};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(labels[i], changeBox);
        label->setGeometry(10 + 80 * i, 38, 30, 22);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_offsets[i] = new QLineEdit("0", changeBox);
        m_offsets[i]->setGeometry(42 + 80 * i, 38, 40, 22);
    }
    m_change = new QPushButton("Change Color", changeBox);
    m_change->setGeometry(300, 8, 110, 26);

    // The dialogs are reached through these members so they can be replaced; by default they show
    // real dialogs.
    m_chooseFile = [this](FileDialog dialog, const QString& startPath) {
        return chooseFile(dialog, startPath);
    };
    m_chooseNew = [this] { return chooseNewPalette(); };

    // m_showing is set while the page sets the row itself, so that does not reload the palette.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing && row >= 0)
            choosePalette(row);
    });
    connect(m_grid, &ColorClickCtrl::colorClicked, this,
            [this](quint32, int index) { selectIndex(index); });
    connect(m_editor, &ColorEditDialog::colorChanged, this, &CProp07Palette::takeEditorColor);
    connect(m_change, &QPushButton::clicked, this, &CProp07Palette::changeColor);
    connect(m_new, &QPushButton::clicked, this, &CProp07Palette::createNewPalette);
    connect(m_rip, &QPushButton::clicked, this, [this] { ripPalette(); });
    connect(m_import, &QPushButton::clicked, this, [this] { importPalette(); });
    connect(m_export, &QPushButton::clicked, this, [this] { exportPalette(); });
    connect(m_save, &QPushButton::clicked, this, [this] { savePalette(); });
    // Because the page draws from the document's signals, edits from any source, including undo
    // and redo, show here.
    m_connections.connect(m_doc.paletteChanged, [this] { showPalette(); });
    m_connections.connect(m_doc.paletteNamesChanged, [this] { fillList(); });

    // The chosen name survives list refills, so fillList can select it again.
    m_chosenName = QString::fromStdString(m_doc.paletteName);
    fillList();
    showPalette();
    showInEditor(colourOf(m_doc.palette[0]));
    setFocusPolicy(Qt::StrongFocus);
}

QString CProp07Palette::paletteFolder() const {
    return QString::fromStdString((m_doc.programFolder() / kPaletteFolderName).string());
}

void CProp07Palette::fillList() {
    m_showing = true;
    m_list->clear();
    for (const std::string& name : m_doc.state.paletteNames)
        m_list->addItem(QString::fromStdString(name));
    // If the chosen name is not in the refilled list, no row is selected.
    if (!m_chosenName.isEmpty()) {
        const QList<QListWidgetItem*> found = m_list->findItems(m_chosenName, Qt::MatchExactly);
        if (!found.isEmpty())
            m_list->setCurrentItem(found.front());
    }
    m_showing = false;
}

void CProp07Palette::showPalette() {
    m_grid->setPalette(m_doc.palette);
    // While the editor itself changes the entry it already shows it; setting it again would
    // put its brightness slider back in the middle of a drag.
    const uint32_t colour = colourOf(m_doc.palette[size_t(m_selected)]);
    if (m_editor->color() != colour)
        showInEditor(colour);
}

void CProp07Palette::showInEditor(uint32_t colour) {
    m_showing = true;
    // SetColor fires colorChanged, and m_showing makes takeEditorColor ignore it, so showing a
    // colour is not recorded as an edit.
    m_editor->SetColor(colour, kBrightnessNeutral);
    m_showing = false;
}

void CProp07Palette::selectIndex(int index) {
    if (index < 0 || index > 255)
        return;
    m_selected = index;
    // Picking an entry, even the same one again, ends merging, so the next editor change starts a
    // new undo step.
    m_doc.paletteHistory.closeMerge();
    m_grid->setMarker(ColorClickCtrl::LeftMarker, index);
    m_indexLabel->setText(indexText(index));
    showInEditor(colourOf(m_doc.palette[size_t(index)]));
}

void CProp07Palette::takeEditorColor() {
    if (m_showing)
        return;
    const uint32_t colour = m_editor->color();
    Palette palette = m_doc.palette;
    palette[size_t(m_selected)] = {uint8_t(colourRed(colour)), uint8_t(colourGreen(colour)),
                                   uint8_t(colourBlue(colour))};
    // Edits of one entry share the merge id kColorEditMergeBase plus the index; entry 5, for
    // example, uses 0x7005. A drag in the editor therefore becomes one undo step until the merge
    // is closed.
    m_doc.editPalette(palette, "Color", kColorEditMergeBase + m_selected);
}

bool CProp07Palette::choosePalette(int row) {
    if (row < 0 || size_t(row) >= m_doc.state.paletteNames.size())
        return false;
    const std::string name = m_doc.state.paletteNames[size_t(row)];
    const std::optional<Palette> palette =
        loadPaletteByName(m_doc.programFolder() / kPaletteFolderName, name, m_doc.prompter());
    // If loading fails, nothing changes, including the chosen name.
    if (!takePalette(palette, "Palette " + name))
        return false;
    m_chosenName = QString::fromStdString(name);
    m_doc.paletteName = name;
    // The list row is set only when it differs, which happens when the call comes from elsewhere.
    // m_showing keeps currentRowChanged from loading the palette a second time.
    if (m_list->currentRow() != row) {
        m_showing = true;
        m_list->setCurrentRow(row);
        m_showing = false;
    }
    return true;
}

bool CProp07Palette::takePalette(const std::optional<Palette>& palette, const std::string& name) {
    if (!palette)
        return false;
    // A whole-palette replacement never merges into a colour edit made just before it.
    m_doc.paletteHistory.closeMerge();
    m_doc.editPalette(*palette, name);
    return true;
}

void CProp07Palette::changeColor() {
    ColorOffsets offsets;
    offsets.grey = m_grey->isChecked();
    int* values[4] = {&offsets.all, &offsets.red, &offsets.green, &offsets.blue};
    for (int i = 0; i < 4; ++i)
        *values[i] = colorOffsetValue(m_offsets[i]->text().toStdString());
    Palette palette = m_doc.palette;
    Rgb& entry = palette[size_t(m_selected)];
    // ::changeColor is the free function, not this method.
    entry = ::changeColor(entry, offsets);
    // The new colour is shown before the edit, so showPalette then finds the editor already
    // matching and leaves it alone.
    showInEditor(colourOf(entry));
    // Closing the merge before and after makes this change exactly one undo step that nothing else
    // merges into.
    m_doc.paletteHistory.closeMerge();
    m_doc.editPalette(palette, "Change Color");
    m_doc.paletteHistory.closeMerge();
}

bool CProp07Palette::ripPalette() {
    // An empty clipboard or a picture that is not indexed gives an empty table, and ::ripPalette's
    // result then decides what happens.
    const std::vector<Rgb> table = colorTableOf(QApplication::clipboard()->image());
    return takePalette(::ripPalette(table, m_doc.palette, m_doc.prompter()), "Rip palette");
}

bool CProp07Palette::importPalette(const QString& givenPath) {
    // A given path skips the dialog, and an empty path from the dialog counts as cancelled.
    const QString path =
        givenPath.isEmpty() ? m_chooseFile(FileDialog::Import, QDir::currentPath()) : givenPath;
    if (path.isEmpty())
        return false;
    return takePalette(::importPalette(path.toStdString(), m_doc.palette, m_doc.prompter()),
                       "Import palette");
}

bool CProp07Palette::exportPalette(const QString& givenPath) {
    const QString path =
        givenPath.isEmpty() ? m_chooseFile(FileDialog::Export, paletteFolder() + "/") : givenPath;
    if (path.isEmpty())
        return false;
    // Export only writes a file; the document's palette and history stay as they are.
    return ::exportPalette(path.toStdString(), m_doc.palette, m_doc.prompter());
}

bool CProp07Palette::savePalette(const QString& givenPath) {
    // The dialog starts in the palette folder at the chosen name plus ".pal", such as "Blue.pal";
    // with no chosen name it starts at the folder alone.
    const QString start =
        paletteFolder() + "/" + m_chosenName + (m_chosenName.isEmpty() ? "" : ".pal");
    const QString path = givenPath.isEmpty() ? m_chooseFile(FileDialog::Save, start) : givenPath;
    if (path.isEmpty())
        return false;
    return savePaletteFile(path.toStdString(), m_doc.palette, m_doc.prompter());
}

void CProp07Palette::createNewPalette() {
    if (paletteListFull(m_doc.state.paletteNames, m_doc.prompter()))
        return;
    const auto [result, name] = m_chooseNew();
    // Rip and Import must succeed before the file is written, so a failed one aborts creation,
    // while CopyCurrent uses the palette as it is. Cancel and any other code stop at the range
    // check.
    if (result == CNewPaletteDlg::RipFromClipboard && !ripPalette())
        return;
    if (result == CNewPaletteDlg::ImportFile && !importPalette())
        return;
    if (result < CNewPaletteDlg::CopyCurrent || result > CNewPaletteDlg::ImportFile)
        return;
    const std::filesystem::path folder = m_doc.programFolder() / kPaletteFolderName;
    if (!m_doc.settingsWritable()) {
        // The shipped palettes stand in for a folder of the user's own; they are never written.
        m_doc.prompter().tell("Unable to create palette file:",
                              (folder / (name.toStdString() + ".pal")).string() +
                                  "\nThe palette folder cannot be written.",
                              PromptIcon::Exclamation);
        return;
    }
    // The file is written from the document's palette, which a rip or import has just replaced.
    const NewPaletteFile written = writeNewPalette(
        folder, m_doc.state.paletteNames, name.toStdString(), m_doc.palette, m_doc.prompter());
    // Only a newly added file becomes the chosen palette; any other outcome leaves the name and
    // the list unchanged.
    if (written == NewPaletteFile::Added) {
        m_chosenName = name;
        m_doc.paletteName = name.toStdString();
        m_doc.addPaletteName(name.toStdString());
    }
}

std::pair<int, QString> CProp07Palette::chooseNewPalette() {
    CNewPaletteDlg dialog(this);
    const int result = dialog.exec();
    // The name is read after exec() returns, while the dialog still exists.
    return {result, dialog.name()};
}

QString CProp07Palette::chooseFile(FileDialog dialog, const QString& startPath) {
    FileDialogOptions options;
    switch (dialog) {
    case FileDialog::Import:
        options.title = "Select file to import palette from...";
        options.filter = "Bitmaps (*.BMP)|*.BMP|Tessarand Palette (*.PAL)|*.PAL||";
        break;
    case FileDialog::Export:
        options.title = "Export palette";
        options.filter = "Wolfenstein 3D palette (*.c)|*.c|Wolf4SDL palette (*.inc)|*.inc|All "
                         "files|*.*||";
        options.defaultSuffix = "c";
        options.save = true;
        break;
    case FileDialog::Save:
        options.title = "Save Palette";
        options.filter = "Palette|*.PAL|Alle Dateien|*.*||";
        options.defaultSuffix = "pal";
        options.save = true;
        break;
    }
    return runFileDialog(this, options, startPath);
}

// Ctrl+Z and Ctrl+Y on this page walk the palette history, not the maps'.
bool CProp07Palette::event(QEvent* event) {
    // Keys that takeHistoryKey takes never reach QWidget::event.
    return takeHistoryKey(event, m_undo, m_redo) || QWidget::event(event);
}

// Coming back to the page begins a new step, even on the same colour.
void CProp07Palette::hideEvent(QHideEvent* event) {
    m_doc.paletteHistory.closeMerge();
    QWidget::hideEvent(event);
}
