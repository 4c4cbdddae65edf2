#pragma once
// What the Textures and Sprites pages share: one image of a list at a time in the zoomed editor
// with the tools, the colour grid, the small preview, the scroll bar through the list with its
// two texts, Insert and Remove, Import and Export, Toggle HiRes, and the keys of an image page.
// The two pages (textures_page.h, sprites_page.h) say which list it is.

#include "app/document_state.h"
#include "common/job.h"
#include "pagefile/page_file.h"
#include "pagefile/page_resolution.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CDrawEditorCtrl;
class CImagePageToolbar;
class CProgressDlg;
class CTexDevice;
class CTextureSmall;
class ColorClickCtrl;
class Document;
class QLabel;
class QPushButton;
class QScrollBar;

class CImageListPage : public QWidget {
    Q_OBJECT
public:
    struct Kind {
        PageKind pageKind;
        DataKind dataKind;
        const char* numberFormat; // "Wallnum %u"
        int insertCommand, removeCommand;
        const char* exportTitle; // "Export current texture..."
        const char* word;        // "textures"
    };

    ~CImageListPage() override;

    CTexDevice& device() const { return *m_device; }
    CDrawEditorCtrl* editor() const { return m_editor; }
    ColorClickCtrl* colorGrid() const { return m_colors; }
    CTextureSmall* preview() const { return m_preview; }
    QScrollBar* scrollBar() const { return m_scroll; }
    QLabel* countLabel() const { return m_countText; }
    QLabel* numberLabel() const { return m_numberText; }
    QPushButton* hiResButton() const { return m_hiRes; }
    CImagePageToolbar* toolbar() const { return m_toolbar; }
    CProgressDlg& progress();

    size_t current() const { return m_current; }
    // The list's image n, as the scroll bar would show it.
    void showImage(size_t n);
    void runCommand(int commandId);

    // Tests answer the dialogs: the file chooser gets the dialog's title and whether it saves,
    // and returns a path or nothing; the resolution chooser returns CHiResDlg's result.
    using FileChooser = std::function<QString(const QString& title, bool save)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setHiResChooser(std::function<int()> chooser) { m_chooseHiRes = std::move(chooser); }

protected:
    CImageListPage(Document& document, const Kind& kind, std::unique_ptr<CTexDevice> device,
                   QWidget* parent);

    // Shows the list as the document has it; the derived page's constructor calls it last.
    void start() { refresh(true); }

    // The list the page edits.
    virtual size_t imageCount() const = 0;
    virtual bool highResolution() const = 0;
    virtual bool insertImage(size_t at, uint8_t fill) = 0;
    virtual void removeImage(size_t at) = 0;
    // The conversion job (worker) into a set of the page's own, and putting it in place.
    virtual JobResult convert(bool toHigh, UpscaleMethod method, JobContext& context) = 0;
    virtual void installConverted() = 0;
    // After a new image is shown, the page refreshed or shown.
    virtual void imageShown() {}

    bool loaded() const;
    Document& document() const { return m_doc; }
    // Room below the Toggle HiRes button for a page's own controls.
    static constexpr int kExtraTop = 205;
    static constexpr int kRightColumn = 480;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh(bool resetCurrent);
    void updateTexts();
    void updateActions();
    void setTool(int tool);
    void importImage();
    void exportImage();
    void insertAfterCurrent();
    void removeCurrent();
    void toggleHiRes();
    void imagesEdited();
    void setLoadedHere(bool loaded);
    QString chooseFile(const QString& title, bool save);
    // Page keys: true when the key is one the page acts on.
    bool handlesKey(const QKeyEvent* event) const;

    Document& m_doc;
    Kind m_kind;
    std::unique_ptr<CTexDevice> m_device;
    CImagePageToolbar* m_toolbar;
    CDrawEditorCtrl* m_editor;
    ColorClickCtrl* m_colors;
    CTextureSmall* m_preview;
    QScrollBar* m_scroll;
    QLabel* m_countText;
    QLabel* m_numberText;
    QPushButton* m_hiRes;
    CProgressDlg* m_progress = nullptr;
    size_t m_current = 0;
    int m_wheel = 0;
    bool m_ownChange = false;
    bool m_editNoticePending = false;
    FileChooser m_chooseFile;
    std::function<int()> m_chooseHiRes;
    // Connections to objects that outlive the page.
    std::vector<std::function<void()>> m_disconnect;
};
