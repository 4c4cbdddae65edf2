#pragma once
// What the Textures and Sprites pages share besides what every image page has (image_page.h):
// one image of a list at a time, the small preview, the scroll bar through the list with its two
// texts, Insert and Remove, and Toggle HiRes. The two pages (textures_page.h, sprites_page.h)
// say which list it is.

#include "common/image_page.h"
#include "common/job.h"
#include "pagefile/page_file.h"
#include "pagefile/page_resolution.h"

#include <functional>
#include <memory>

class CTexDevice;
class CTextureSmall;
class QLabel;
class QPushButton;
class QScrollBar;

class CImageListPage : public CImagePage {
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

    CTexDevice& device() const { return *m_device; }
    CTextureSmall* preview() const { return m_preview; }
    QScrollBar* scrollBar() const { return m_scroll; }
    QLabel* countLabel() const { return m_countText; }
    QLabel* numberLabel() const { return m_numberText; }
    QPushButton* hiResButton() const { return m_hiRes; }

    size_t current() const { return m_current; }
    // The list's image n, as the scroll bar would show it.
    void showImage(size_t n);

    // Tests answer the resolution dialog: the chooser returns CHiResDlg's result.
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

    // Room below the Toggle HiRes button for a page's own controls.
    static constexpr int kExtraTop = 205;
    static constexpr int kRightColumn = 480;

    void pageCommand(int commandId) override;
    void updateActions() override;
    void partReplaced() override;
    void showFirst() override { showImage(0); }
    void showLast() override;
    void paletteChanged() override;
    void setLoadedHere(bool loaded) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh(bool resetCurrent);
    void updateTexts();
    void insertAfterCurrent();
    void removeCurrent();
    void toggleHiRes();

    Kind m_kind;
    CTexDevice* m_device;
    CTextureSmall* m_preview;
    QScrollBar* m_scroll;
    QLabel* m_countText;
    QLabel* m_numberText;
    QPushButton* m_hiRes;
    size_t m_current = 0;
    int m_wheel = 0;
    std::function<int()> m_chooseHiRes;
};
