#pragma once
// The Screens page: the text screens of VGAGRAPH in a ScreenEditCtrl with the character and
// colour pickers, the tool bar of tools and commands, the screen chooser and the status lines.
// The editing itself is the core ScreenEditor; every change is a step of the document's screen
// history (Undo/Redo on the tool bar, Ctrl+Z and Ctrl+Y), which marks the screens changed. While
// no screens are loaded the page shows the built-in sample screen and edits nothing.

#include "vgagraph/screen_editor.h"

#include <QWidget>
#include <functional>
#include <map>
#include <optional>

class Document;
class FontClickCtrl;
class QAction;
class QLabel;
class QScrollBar;
class QTimer;
class QToolBar;
class ScreenEditCtrl;
class VGACharCtrl;
class VGAColorsCtrl;

namespace screen_command {
constexpr int Import = 32862;
constexpr int Export = 32861;
constexpr int Pen = 32847;
constexpr int Pipette = 32848;
constexpr int Fill = 32849;
constexpr int RectangleSelect = 32850;
constexpr int Text = 32851;
constexpr int Colorflow = 32852;
constexpr int RectBorder = 32871;
constexpr int EditColors = 32854;
constexpr int EditText = 32855;
constexpr int Blink = 32856;
constexpr int BrightColors = 32857;
constexpr int Cut = 32858;
constexpr int Copy = 32859;
constexpr int Paste = 32860;
} // namespace screen_command

class CProp11Screens : public QWidget {
    Q_OBJECT
public:
    explicit CProp11Screens(Document& document, QWidget* parent = nullptr);
    ~CProp11Screens() override;

    ScreenEditor& editor() { return m_editor; }
    ScreenEditCtrl* screenCtrl() const { return m_screen; }
    FontClickCtrl* fontCtrl() const { return m_font; }
    VGACharCtrl* charCtrl(bool left) const { return m_chars[left ? 0 : 1]; }
    VGAColorsCtrl* colorsCtrl(bool back) const { return m_colours[back ? 1 : 0]; }
    QScrollBar* screenBar() const { return m_screenBar; }
    QLabel* countLabel() const { return m_count; }
    QLabel* chunkLabel() const { return m_chunk; }
    QLabel* cursorLabel() const { return m_cursor; }
    QLabel* selectionLabel() const { return m_selectionSize; }
    QToolBar* toolBar() const { return m_toolBar; }
    QAction* action(int commandId) const;
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }
    QTimer* blinkTimer() const { return m_blinkTimer; }

    // A tool bar command as if its button was clicked (the pop-up menus of Colorflow and
    // Rect/Border open at the mouse).
    void runCommand(int commandId);
    // The entries of the pop-up menus.
    void filledRectangle();
    void border();
    void colorflow(Colorflow direction);

    // Dialogs the tests answer instead of a user: the file for Import (save false) or Export
    // (save true), empty when cancelled; the border to paint, nothing for Cancel; the text to
    // insert, nothing for Cancel.
    using FileChooser = std::function<QString(bool save)>;
    using BorderAsker = std::function<std::optional<BorderStyle>(const BorderStyle&)>;
    using TextAsker = std::function<std::optional<QString>()>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setBorderAsker(BorderAsker asker) { m_askBorder = std::move(asker); }
    void setTextAsker(TextAsker asker) { m_askText = std::move(asker); }
    const BorderStyle& borderStyle() const { return m_borderStyle; }

signals:
    // A private message for the main dialog (wide mode, frame redraw), as AppMessage numbers.
    void appMessage(unsigned message, quintptr wParam);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildToolBar();
    QAction* addCommand(int commandId, bool checkable = false);
    void connectControls();
    // Everything the page shows from the editor's state.
    void refresh();
    void refreshPicture();
    void refreshControls();
    void checkClipboard();
    void showCursor(int column, int row);
    void screensLoaded();
    void insertText();
    void cut();
    void copy();
    void paste();
    // Empty when there is no screen or the user cancelled.
    QString chooseScreenFile(bool save);
    void importScreen();
    void exportScreen();
    bool toBlock(std::optional<ScreenBlock> block);

    Document& m_doc;
    ScreenEditor m_editor;
    std::vector<size_t> m_docConnections;
    QToolBar* m_toolBar = nullptr;
    std::map<int, QAction*> m_actions;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    ScreenEditCtrl* m_screen = nullptr;
    FontClickCtrl* m_font = nullptr;
    VGACharCtrl* m_chars[2] = {};
    VGAColorsCtrl* m_colours[2] = {}; // text, back
    QScrollBar* m_screenBar = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_chunk = nullptr;
    QLabel* m_cursor = nullptr;
    QLabel* m_selectionSize = nullptr;
    QTimer* m_blinkTimer = nullptr;
    bool m_blinkHidden = false;
    int m_hoverColumn = -1;
    int m_hoverRow = -1;
    BorderStyle m_borderStyle = BorderStyle::standard();
    FileChooser m_chooseFile;
    BorderAsker m_askBorder;
    TextAsker m_askText;
};
