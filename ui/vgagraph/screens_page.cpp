/*
 * Builds the Screens page: a tool bar made from a table of commands with glyph icons, the screen
 * control, character and colour pickers, the screen scroll bar and status labels, all wired to the
 * ScreenEditor. Each gesture goes to the editor first, and then refresh() redraws the picture from
 * the editor's cells and sets every button, picker and label from the editor's state. Document
 * signals and the screen history also call refresh. Cut, Copy and Paste pass blocks through the
 * system clipboard in a private format.
 */
#include "vgagraph/screens_page.h"

#include "app/app_messages.h"
#include "app/commands.h"
#include "common/file_dialogs.h"
#include "common/undo_bridge.h"
#include "document/document.h"
#include "vgagraph/border_dialog.h"
#include "vgagraph/cp437.h"
#include "vgagraph/font_click_ctrl.h"
#include "vgagraph/glyph_sheet.h"
#include "vgagraph/insert_text_dialog.h"
#include "vgagraph/screen_edit_ctrl.h"
#include "vgagraph/vga_char_ctrl.h"
#include "vgagraph/vga_colors_ctrl.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Each timeout flips the phase, so one shown-and-hidden cycle lasts a second.
constexpr int kBlinkMilliseconds = 500;

// Tool bar images drawn from the text mode's own glyphs.
QIcon glyphIcon(uint8_t glyph, QColor colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(colour);
    // Each glyph row is a byte whose bit 0x80 is the leftmost pixel. The 8-pixel glyph is drawn at
    // x 4..11 so it sits centred in the 16-pixel icon.
    for (int row = 0; row < kGlyphHeight; ++row) {
        const uint8_t bits = glyphRowBits(glyph, row);
        for (int x = 0; x < kGlyphWidth; ++x)
            if (bits & (0x80 >> x))
                painter.drawPoint(4 + x, row);
    }
    return QIcon(pixmap);
}

// One tool bar entry. An id of 0 marks a separator. Checkable entries show a tool or mode whose
// check refreshControls sets.
struct CommandLook {
    int id;
    const char* tooltip;
    uint8_t glyph;
    QColor colour;
    bool checkable;
};

// The order of the entries is the order of the buttons.
const CommandLook kCommands[] = {
    {screen_command::Import, "Import Screen", 0x19, QColor(0, 96, 0), false},
    {screen_command::Export, "Export Screen", 0x18, QColor(0, 96, 0), false},
    {0, nullptr, 0, {}, false},
    {screen_command::Pen, "Pen", '/', QColor(0, 0, 128), true},
    {screen_command::Pipette, "Pipette", 0xAD, QColor(0, 0, 128), true},
    {screen_command::Fill, "Fill", 0xDB, QColor(0, 0, 128), true},
    {screen_command::RectangleSelect, "Rectangle Select", 0xDA, QColor(0, 0, 128), true},
    {screen_command::Text, "Text", 'T', QColor(0, 0, 128), false},
    {screen_command::Colorflow, "Colorflow", 0xB1, QColor(0, 0, 128), false},
    {screen_command::RectBorder, "Rect/Border", 0xC9, QColor(0, 0, 128), false},
    {0, nullptr, 0, {}, false},
    {screen_command::EditColors, "Edit Colors", 0xFE, QColor(192, 0, 0), true},
    {screen_command::EditText, "Edit Text", 'A', QColor(0, 0, 0), true},
    {screen_command::Blink, "Blink", 0x0F, QColor(160, 96, 0), true},
    {screen_command::BrightColors, "Use bright colors", '*', QColor(200, 160, 0), true},
    {0, nullptr, 0, {}, false},
    {screen_command::Cut, "Cut", 'X', QColor(96, 0, 96), false},
    {screen_command::Copy, "Copy", 'C', QColor(96, 0, 96), false},
    {screen_command::Paste, "Paste", 'V', QColor(96, 0, 96), false},
};

// Typed text in code page 437; characters it does not have become '?'.
std::vector<uint8_t> toCp437(const QString& text) {
    std::vector<uint8_t> out;
    // toUcs4 yields whole code points, so a character outside the basic plane becomes one '?'
    // rather than two.
    for (char32_t code : text.toUcs4())
        out.push_back(unicodeToCp437(code).value_or(uint8_t('?')));
    return out;
}

FileDialogOptions screenFileDialog(bool save) {
    FileDialogOptions options;
    options.title = save ? "Export Screen" : "Import Screen";
    // Import opens with a wildcard name, Export with an empty one.
    options.defaultName = save ? QString() : QString("*.SCR");
    options.filter = "Wolfenstein Screen|*.SCR|Alle Dateien|*.*||";
    options.save = save;
    options.defaultSuffix = "SCR";
    return options;
}

} // namespace

CProp11Screens::CProp11Screens(Document& document, QWidget* parent)
    : QWidget(parent), m_doc(document),
      m_editor(document.graphics.screens(), document.screenHistory) {
    setObjectName("Screens");
    m_screen = new ScreenEditCtrl(kScreenColumns, kScreenRows, this);
    buildToolBar();

    m_font = new FontClickCtrl(this);
    // m_chars holds the left brush at 0 and the right brush at 1. m_colours holds the text colour
    // at 0 and the background at 1.
    for (int i = 0; i < 2; ++i) {
        m_chars[i] = new VGACharCtrl(this);
        m_colours[i] = new VGAColorsCtrl(this);
    }
    m_screenBar = new QScrollBar(Qt::Horizontal, this);
    // The bar counts screens from 1. A page step of 1 makes a click in the trough move one screen.
    m_screenBar->setPageStep(1);
    m_count = new QLabel(this);
    m_chunk = new QLabel(this);
    m_cursor = new QLabel(this);
    m_selectionSize = new QLabel(this);
    // The timer only runs while blink is on; refreshControls starts and stops it.
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setInterval(kBlinkMilliseconds);

    auto* side = new QGridLayout;
    side->addWidget(new QLabel("L", this), 0, 0);
    side->addWidget(m_chars[0], 0, 1);
    side->addWidget(new QLabel("R", this), 1, 0);
    side->addWidget(m_chars[1], 1, 1);
    side->addWidget(new QLabel("Text", this), 2, 0, 1, 2);
    side->addWidget(m_colours[0], 3, 0, 1, 2);
    side->addWidget(new QLabel("Back", this), 4, 0, 1, 2);
    side->addWidget(m_colours[1], 5, 0, 1, 2);
    side->setRowStretch(6, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_screen, 0, Qt::AlignTop);
    middle->addLayout(side);
    middle->addStretch(1);

    auto* info = new QVBoxLayout;
    auto* chooser = new QHBoxLayout;
    chooser->addWidget(m_screenBar, 1);
    chooser->addWidget(m_count);
    info->addLayout(chooser);
    info->addWidget(m_chunk);
    info->addWidget(m_cursor);
    info->addWidget(m_selectionSize);
    info->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_font, 0, Qt::AlignTop);
    bottom->addLayout(info, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    layout->addWidget(m_toolBar);
    layout->addLayout(middle);
    layout->addLayout(bottom);
    layout->addStretch(1);

    // Signals are connected before the first refresh, which fills every label and check.
    connectControls();
    showCursor(0, 0);
    checkClipboard();
    refresh();
}

CProp11Screens::~CProp11Screens() {
    // Each index matches the order of the pushes in connectControls. The lambdas capture this, so
    // they must be removed before the page is destroyed.
    m_doc.screensLoaded.disconnect(m_docConnections[0]);
    m_doc.loadedChanged.disconnect(m_docConnections[1]);
    m_doc.screenHistory.changed.disconnect(m_docConnections[2]);
}

void CProp11Screens::buildToolBar() {
    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(16, 16));
    for (const CommandLook& look : kCommands) {
        if (look.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        auto* action = new QAction(glyphIcon(look.glyph, look.colour), look.tooltip, this);
        action->setData(look.id);
        action->setToolTip(look.tooltip);
        action->setCheckable(look.checkable);
        m_toolBar->addAction(action);
        // action() and runCommand look up the command ids here. refreshControls uses action()
        // without a null check, so every id it names must appear in kCommands.
        m_actions[look.id] = action;
        connect(action, &QAction::triggered, this, [this, id = look.id] {
            using namespace screen_command;
            // The action is read inside the handler, after Qt has toggled it, so this is the new
            // state.
            const bool checked = m_actions[id]->isChecked();
            // Cases that return refresh on their own or need no refresh. Tool and mode changes
            // break out to the shared refresh below, which also resets the tool checks from the
            // editor.
            switch (id) {
            case Import:
                importScreen();
                return;
            case Export:
                exportScreen();
                return;
            case Pen:
                m_editor.chooseTool(ScreenTool::Pen);
                break;
            case Pipette:
                m_editor.chooseTool(ScreenTool::Pipette);
                break;
            case Fill:
                m_editor.chooseTool(ScreenTool::Fill);
                break;
            case RectangleSelect:
                m_editor.chooseTool(ScreenTool::RectangleSelect);
                break;
            case Text:
                insertText();
                return;
            // The menu runs modally at the mouse. The chosen entry calls colorflow, which
            // refreshes; a dismissed menu changes nothing.
            case screen_command::Colorflow: {
                QMenu menu(this);
                menu.addAction("Horizontal", [this] { colorflow(Colorflow::Horizontal); });
                menu.addAction("Horizontal Invert",
                               [this] { colorflow(Colorflow::HorizontalInvert); });
                menu.addAction("Vertical", [this] { colorflow(Colorflow::Vertical); });
                menu.addAction("Vertical Invert", [this] { colorflow(Colorflow::VerticalInvert); });
                menu.exec(QCursor::pos());
                return;
            }
            case RectBorder: {
                QMenu menu(this);
                menu.addAction("Filled Rectangle", [this] { filledRectangle(); });
                menu.addAction("Border", [this] { border(); });
                menu.exec(QCursor::pos());
                return;
            }
            case EditColors:
                m_editor.setEditColours(checked);
                break;
            case EditText:
                m_editor.setEditText(checked);
                break;
            case Blink:
                m_editor.setBlink(checked);
                break;
            case BrightColors:
                m_editor.setBrightColours(checked);
                break;
            case Cut:
                cut();
                return;
            case screen_command::Copy:
                copy();
                return;
            case Paste:
                paste();
                return;
            }
            refresh();
        });
        // Keys (Ctrl+Z, Escape) go on to the screen after a button or a menu.
        connect(action, &QAction::triggered, m_screen, [this] { m_screen->setFocus(); });
    }
    m_toolBar->addSeparator();
    // A stroke in progress ends before the history moves.
    const auto endStroke = [this] { m_editor.release(); };
    m_undo = makeUndoAction(m_doc.screenHistory, this, endStroke);
    m_redo = makeRedoAction(m_doc.screenHistory, this, endStroke);
    m_undo->setIcon(glyphIcon(0x1B, QColor(0, 0, 0)));
    m_redo->setIcon(glyphIcon(0x1A, QColor(0, 0, 0)));
    m_toolBar->addAction(m_undo);
    m_toolBar->addAction(m_redo);
    for (QAction* step : {m_undo, m_redo})
        connect(step, &QAction::triggered, m_screen, [this] { m_screen->setFocus(); });
}

QAction* CProp11Screens::action(int commandId) const {
    auto found = m_actions.find(commandId);
    return found == m_actions.end() ? nullptr : found->second;
}

void CProp11Screens::runCommand(int commandId) {
    if (QAction* found = action(commandId))
        found->trigger();
}

void CProp11Screens::connectControls() {
    // A press or drag may change cells, so it is followed by a full refresh. The status line is
    // updated before the editor acts.
    connect(m_screen, &ScreenEditCtrl::cellPressed, this, [this](int column, int row, bool left) {
        showCursor(column, row);
        m_editor.press(column, row, left);
        refresh();
    });
    connect(m_screen, &ScreenEditCtrl::cellDragged, this, [this](int column, int row, bool left) {
        showCursor(column, row);
        m_editor.drag(column, row, left);
        refresh();
    });
    // Release only ends the stroke. refreshControls updates the buttons and labels without
    // rendering the picture again.
    connect(m_screen, &ScreenEditCtrl::released, this, [this] {
        m_editor.release();
        refreshControls();
    });
    // The hover cell is kept so refreshPicture can place a floating block under the mouse. Only in
    // that case does a move need a new render.
    connect(m_screen, &ScreenEditCtrl::cellHovered, this, [this](int column, int row) {
        m_hoverColumn = column;
        m_hoverRow = row;
        showCursor(column, row);
        if (m_editor.floatingBlock())
            refreshPicture();
    });
    connect(m_font, &FontClickCtrl::characterChosen, this, [this](uint8_t character, bool left) {
        m_editor.setBrushCharacter(left, character);
        refreshControls();
    });
    for (int i = 0; i < 2; ++i)
        connect(m_colours[i], &VGAColorsCtrl::colourChosen, this, [this, i](int colour, bool left) {
            m_editor.setBrushColour(left, uint8_t(colour), i == 1);
            refreshControls();
        });
    // The bar is 1-based and the editor is 0-based, so value 3 selects screen 2. The page
    // refreshes only when selectScreen reports true.
    connect(m_screenBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_editor.selectScreen(value - 1))
            refresh();
    });
    // Only the phase flips. The control already holds both pictures, so nothing is rendered again.
    connect(m_blinkTimer, &QTimer::timeout, this, [this] {
        m_blinkHidden = !m_blinkHidden;
        m_screen->setBlinkHidden(m_blinkHidden);
    });
    // Paste follows the clipboard, including data that other programs place on it.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &CProp11Screens::checkClipboard);
    m_docConnections.push_back(m_doc.screensLoaded.connect([this] { screensLoaded(); }));
    // loadedChanged for any other kind of data is ignored.
    m_docConnections.push_back(m_doc.loadedChanged.connect([this](DataKind kind) {
        if (kind == DataKind::Screens)
            refresh();
    }));
    m_docConnections.push_back(m_doc.screenHistory.changed.connect([this] { refresh(); }));
}

void CProp11Screens::showCursor(int column, int row) {
    // Off-grid positions, such as (-1, -1) when the mouse leaves, keep the last shown position.
    if (onScreen(column, row))
        m_cursor->setText(QString("X: %1 Y: %2").arg(column).arg(row) + QString(10, ' '));
}

void CProp11Screens::screensLoaded() {
    // The editor is told first so that its state matches the new screens before the page reads it.
    m_editor.screensReplaced();
    refresh();
}

void CProp11Screens::refresh() {
    refreshPicture();
    refreshControls();
}

void CProp11Screens::refreshPicture() {
    // With no screen loaded, the document's built-in sample is shown instead of the editor's
    // cells.
    std::span<const uint8_t> base =
        m_editor.hasScreen() ? m_editor.cells() : std::span<const uint8_t>(m_doc.builtinScreen);
    TextScreenLook look;
    look.brightColours = m_editor.brightColours();
    look.blink = m_editor.blink();
    // A floating block is drawn only while the mouse is over the grid. After the mouse leaves
    // (hover -1), the plain cells are shown.
    const bool floating = m_editor.floatingBlock() && m_hoverColumn >= 0;
    if (floating) {
        const ScreenCells shown = m_editor.shownCells(base, m_hoverColumn, m_hoverRow);
        m_screen->setCells(shown, look);
    } else {
        m_screen->setCells(base, look);
    }
    m_screen->setSelection(m_editor.selection());
}

void CProp11Screens::refreshControls() {
    using namespace screen_command;
    const ScreenTool tool = m_editor.tool();
    const bool editable = m_editor.hasScreen();
    // The checks follow the editor rather than the clicked button, so clicking the active tool
    // again leaves it checked.
    action(Pen)->setChecked(tool == ScreenTool::Pen);
    action(Pipette)->setChecked(tool == ScreenTool::Pipette);
    action(Fill)->setChecked(tool == ScreenTool::Fill);
    action(RectangleSelect)->setChecked(tool == ScreenTool::RectangleSelect);
    action(EditColors)->setChecked(m_editor.aspects().colours);
    action(EditText)->setChecked(m_editor.aspects().text);
    action(Blink)->setChecked(m_editor.blink());
    // While bright colours are on, Blink cannot be switched.
    action(Blink)->setEnabled(!m_editor.brightColours());
    action(BrightColors)->setChecked(m_editor.brightColours());
    action(screen_command::Colorflow)->setEnabled(editable && m_editor.hasSelection());
    action(RectBorder)->setEnabled(editable && m_editor.hasSelection());
    action(Cut)->setEnabled(editable && m_editor.canCopy());
    action(screen_command::Copy)->setEnabled(editable && m_editor.canCopy());

    const ScreenBrush& left = m_editor.brush(true);
    const ScreenBrush& right = m_editor.brush(false);
    m_chars[0]->setGlyph(left.character, left.attribute());
    m_chars[1]->setGlyph(right.character, right.attribute());
    m_font->setChosen(left.character, right.character);
    m_colours[0]->setChosen(left.text, right.text);
    m_colours[1]->setChosen(left.back, right.back);
    // The background picker offers 16 colours with bright colours and 8 without.
    m_colours[1]->setColourCount(m_editor.brightColours() ? 16 : 8);

    const int count = m_editor.screenCount();
    const int current = m_editor.currentScreen();
    {
        // The blocker keeps setRange and setValue from emitting valueChanged, which would call
        // selectScreen again.
        const QSignalBlocker blocker(m_screenBar);
        // With no screens the range stays 1..1 and the bar is disabled.
        m_screenBar->setRange(1, std::max(1, count));
        m_screenBar->setValue(current + 1);
        m_screenBar->setEnabled(count > 0);
    }
    m_count->setText(QString("%1/%2").arg(current + 1).arg(count));
    m_chunk->setText(
        "Chunknum: " +
        (editable ? QString::number(m_doc.graphics.screens()[size_t(current)].chunk) : QString()));
    const ScreenRect& selection = m_editor.selection();
    m_selectionSize->setText(
        selection.empty()
            ? QString()
            : QString("LX: %1 LY: %2").arg(selection.width()).arg(selection.height()) +
                  QString(9, ' '));

    // The timer is started or stopped only when blink changes, so a refresh during blink does not
    // restart the phase. Stopping also returns to the visible phase so blinking cells are not left
    // hidden.
    if (m_editor.blink() && !m_blinkTimer->isActive()) {
        m_blinkTimer->start();
    } else if (!m_editor.blink() && m_blinkTimer->isActive()) {
        m_blinkTimer->stop();
        m_blinkHidden = false;
        m_screen->setBlinkHidden(false);
    }
}

void CProp11Screens::checkClipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may have no data at all.
    action(screen_command::Paste)->setEnabled(data && data->hasFormat(kScreenClipFormat));
}

void CProp11Screens::filledRectangle() {
    m_editor.filledRectangle();
    refresh();
}

void CProp11Screens::border() {
    // Without a screen or a selection, no dialog opens.
    if (!m_editor.hasScreen() || !m_editor.hasSelection())
        return;
    std::optional<BorderStyle> style;
    if (m_askBorder) {
        style = m_askBorder(m_borderStyle);
    } else {
        CBorderDlg dialog(m_borderStyle, this);
        const bool paint = dialog.exec() == QDialog::Accepted;
        // The dialog keeps its choices between uses, painted or not.
        m_borderStyle = dialog.style();
        if (paint)
            style = dialog.style();
    }
    if (!style)
        return;
    // The style is kept as the starting choice for the next dialog or asker.
    m_borderStyle = *style;
    m_editor.paintBorder(*style, m_doc.prompter());
    refresh();
}

void CProp11Screens::colorflow(Colorflow direction) {
    m_editor.colorflow(direction);
    refresh();
}

void CProp11Screens::insertText() {
    if (!m_editor.hasScreen())
        return;
    std::optional<QString> text;
    if (m_askText) {
        text = m_askText();
    } else {
        CInsertTextDlg dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            text = dialog.text();
    }
    // Only as many characters as a screen row has columns are taken. The refresh runs after Cancel
    // too.
    if (text)
        m_editor.startText(toCp437(text->left(kScreenColumns)));
    refresh();
}

bool CProp11Screens::toBlock(std::optional<ScreenBlock> block) {
    // When the editor gave no block, the clipboard is left as it was and false is returned.
    if (!block)
        return false;
    const Bytes bytes = encodeScreenClip(*block);
    auto* data = new QMimeData;
    data->setData(kScreenClipFormat,
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    // The clipboard takes ownership of the mime data.
    QGuiApplication::clipboard()->setMimeData(data);
    // Paste is enabled at once rather than waiting for the clipboard's dataChanged.
    checkClipboard();
    return true;
}

void CProp11Screens::cut() {
    toBlock(m_editor.cut());
    // Cut may change cells, so it refreshes. Copy changes no cells and needs no refresh.
    refresh();
}

void CProp11Screens::copy() {
    toBlock(m_editor.copy());
}

void CProp11Screens::paste() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!m_editor.hasScreen() || !data || !data->hasFormat(kScreenClipFormat))
        return;
    const QByteArray bytes = data->data(kScreenClipFormat);
    std::string error;
    // A clip that does not decode is reported with the decoder's message, and the screen is left
    // unchanged.
    std::optional<ScreenBlock> block = decodeScreenClip(
        ByteView(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())),
        &error);
    if (!block) {
        m_doc.prompter().tell("Paste", error, PromptIcon::Exclamation);
        return;
    }
    m_editor.paste(*block);
    refresh();
}

QString CProp11Screens::chooseScreenFile(bool save) {
    // Without a screen no dialog opens; the empty path makes Import and Export do nothing.
    if (!m_editor.hasScreen())
        return {};
    // A chooser set by the tests replaces the file dialog.
    return m_chooseFile ? m_chooseFile(save) : runFileDialog(this, screenFileDialog(save));
}

void CProp11Screens::importScreen() {
    const QString path = chooseScreenFile(false);
    if (path.isEmpty())
        return;
    m_editor.importFile(path.toStdString(), m_doc.prompter());
    refresh();
}

void CProp11Screens::exportScreen() {
    const QString path = chooseScreenFile(true);
    if (!path.isEmpty())
        m_editor.exportFile(path.toStdString(), m_doc.prompter());
}

bool CProp11Screens::event(QEvent* event) {
    // The main window's Ctrl+Z walks the map history; on this page it walks the screens'.
    return takeHistoryKey(event, m_undo, m_redo) || QWidget::event(event);
}

void CProp11Screens::keyPressEvent(QKeyEvent* event) {
    // Escape drops a floating block. Any other key, or Escape without a block, goes on to QWidget.
    if (event->key() == Qt::Key_Escape && m_editor.floatingBlock()) {
        m_editor.cancelFloating();
        refresh();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void CProp11Screens::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Wide mode stays on while the page is shown; hideEvent turns it off.
    emit appMessage(unsigned(AppMessage::WideMode), 1);
    // Once when shown, not at every repaint: the frame lies under this page, and redrawing it
    // from a paint would ask for the next paint.
    emit appMessage(unsigned(AppMessage::RedrawFrame), 0);
    checkClipboard();
    // Focus goes to the screen so that Escape and the history keys reach the page.
    m_screen->setFocus();
}

void CProp11Screens::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit appMessage(unsigned(AppMessage::WideMode), 0);
}
