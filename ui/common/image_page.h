#pragma once
// What every paletted image page shares (Textures, Sprites, Graphics, Fonts, Tile 8s): a draw
// device over one kind of the document in the zoomed editor with its tools, the tool bar, cut,
// copy and paste, undo and redo through the device, import and export, and the keys of an image
// page. Every edit marks the kind changed; a load of it starts a new history; a save makes what
// is shown the saved state.

#include "app/document_state.h"
#include "image/palette.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CDrawDevice;
class CDrawEditorCtrl;
class CImagePageToolbar;
class CProgressDlg;
class ColorClickCtrl;
class Document;
class QLineEdit;
struct FileDialogOptions;

class CImagePage : public QWidget {
    Q_OBJECT
public:
    ~CImagePage() override;

    CDrawDevice& device() const { return *m_device; }
    CDrawEditorCtrl* editor() const { return m_editor; }
    CImagePageToolbar* toolbar() const { return m_toolbar; }
    // Nothing on the Fonts tab.
    ColorClickCtrl* colorGrid() const { return m_colors; }
    CProgressDlg& progress();

    // A tool bar command as if its button was clicked.
    void runCommand(int commandId);

    // Tests answer the file dialogs: the dialog's title and whether it saves give a path, or
    // nothing for Cancel.
    using FileChooser = std::function<QString(const QString& title, bool save)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    struct Kind {
        DataKind dataKind;
        const char* importTitle;
        const char* exportTitle;
        bool colorGrid;
    };

protected:
    // commands: the tool bar from left to right, 0 for a separator. viewArea: the editor's room
    // inside its frame.
    CImagePage(Document& document, const Kind& kind, std::unique_ptr<CDrawDevice> device,
               const std::vector<int>& commands, QSize viewArea, QWidget* parent);

    Document& document() const { return m_doc; }
    bool loaded() const;
    // Commands of the page's own (insert, remove, delete).
    virtual void pageCommand(int commandId) {}
    // Enables the buttons; pages add their own and call this.
    virtual void updateActions();
    // The part was replaced by a load, or is gone.
    virtual void partReplaced() = 0;
    // The editor's colours: the palette, unless the page shows something else.
    virtual Palette viewPalette() const;
    // Home and End.
    virtual void showFirst() {}
    virtual void showLast() {}
    // The palette changed: repaint what shows it.
    virtual void paletteChanged() {}
    // After an import: fields that show the size.
    virtual void imported() {}

    QString chooseFile(const QString& title, bool save);
    // Any other open dialog, answered by the same chooser in tests.
    QString chooseFile(const FileDialogOptions& options);
    void setTool(int tool);
    // A change of the loaded flag by the page itself is no load.
    virtual void setLoadedHere(bool loaded);
    // A change the undo ring cannot take back (an image added or removed, a size): the kind
    // stays changed until it is saved, whatever is undone.
    void markChangedForGood();
    // The last image went: no file can hold an empty list, so there is nothing left to save and
    // the kind is no longer loaded, changed or locked.
    void partEmptied();
    // Colours follow the palette (and viewPalette()).
    void applyPalette();
    // A number field with its caption ("Width  :") to the left, at (x, y).
    QLineEdit* addField(const char* caption, int x, int y);

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void importImage();
    void exportImage();
    bool hasCommand(int commandId) const;

    Document& m_doc;
    Kind m_kind;
    std::unique_ptr<CDrawDevice> m_device;
    CImagePageToolbar* m_toolbar;
    CDrawEditorCtrl* m_editor;
    ColorClickCtrl* m_colors = nullptr;
    CProgressDlg* m_progress = nullptr;
    bool m_ownChange = false;
    FileChooser m_chooseFile;
    // Connections to objects that outlive the page.
    std::vector<std::function<void()>> m_disconnect;
};
