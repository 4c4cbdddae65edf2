#pragma once
// The Palette page: the palettes of the palette folder, the 256 colours of the current palette
// with the colour editor for the selected one, "Change Color" with its offsets, and the palette
// taken from a new file, the clipboard, a bitmap or palette file, exported as source text or
// saved. Every change of the current palette is a step of the document's palette history and
// reaches every view at once.

#include "common/signal.h"
#include "image/palette.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class ColorClickCtrl;
class ColorEditDialog;
class Document;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CProp07Palette : public QWidget {
    Q_OBJECT
public:
    explicit CProp07Palette(Document& document, QWidget* parent = nullptr);

    int selectedIndex() const { return m_selected; }
    // Selects a palette entry: the label and the colour editor show it.
    void selectIndex(int index);
    // Loads the list's palette n into the current palette.
    bool choosePalette(int row);
    void changeColor();
    void createNewPalette();
    bool ripPalette();
    // With an empty path the file dialog asks.
    bool importPalette(const QString& path = {});
    bool exportPalette(const QString& path = {});
    bool savePalette(const QString& path = {});

    // What the file dialogs answer (empty: cancelled); tests replace it.
    enum class FileDialog { Import, Export, Save };
    using FileChooser = std::function<QString(FileDialog dialog, const QString& startPath)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // The New palette dialog's result (0: cancelled) and name; tests replace it.
    using NewPaletteChooser = std::function<std::pair<int, QString>()>;
    void setNewPaletteChooser(NewPaletteChooser chooser) { m_chooseNew = std::move(chooser); }

    QListWidget* paletteList() const { return m_list; }
    ColorClickCtrl* colorGrid() const { return m_grid; }
    QLabel* indexLabel() const { return m_indexLabel; }
    ColorEditDialog* colorEditor() const { return m_editor; }
    QCheckBox* greyCheck() const { return m_grey; }
    // 0 "All :", 1 "R :", 2 "G :", 3 "B :".
    QLineEdit* offsetEdit(int n) const { return m_offsets[n]; }
    QPushButton* changeColorButton() const { return m_change; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* ripButton() const { return m_rip; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* saveButton() const { return m_save; }
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fillList();
    void showPalette();
    void takeEditorColor();
    // A whole new palette (a file, the clipboard) as a step of its own; false when there is none.
    bool takePalette(const std::optional<Palette>& palette, const std::string& name);
    // Shows a colour in the editor without taking it as an edit of the entry.
    void showInEditor(uint32_t colour);
    QString chooseFile(FileDialog dialog, const QString& startPath);
    std::pair<int, QString> chooseNewPalette();
    QString paletteFolder() const;

    Document& m_doc;
    int m_selected = 0;
    QString m_chosenName; // the list entry loaded last: the Save dialog's name
    bool m_showing = false;
    QListWidget* m_list;
    ColorClickCtrl* m_grid;
    QLabel* m_indexLabel;
    ColorEditDialog* m_editor;
    QCheckBox* m_grey;
    QLineEdit* m_offsets[4];
    QPushButton* m_change;
    QPushButton* m_new;
    QPushButton* m_rip;
    QPushButton* m_import;
    QPushButton* m_export;
    QPushButton* m_save;
    QAction* m_undo;
    QAction* m_redo;
    FileChooser m_chooseFile;
    NewPaletteChooser m_chooseNew;
    SignalConnections m_connections;
};
