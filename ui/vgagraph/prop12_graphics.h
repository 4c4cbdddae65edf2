#pragma once
// CProp12Graphics: the Graphics tab of the VGAGraph page. The pictures of VGAGRAPH one at a time
// in GraphicsEditCtrl (5 x 5 per pixel, scroll bars past 73 pixels) with the tools, the colour
// grid, the preview, the picture chooser with "n/m" and "Chunk n", the Width and Height fields
// (Enter resizes), the compressed size, Insert and Remove, Import (which may resize the picture)
// and Export. Size changes, inserts and removals cannot be undone by the device: they leave the
// pictures changed until they are saved.

#include "common/image_page.h"

class CGraphDevice;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class SmallGraphCtrl;

class CProp12Graphics : public CImagePage {
    Q_OBJECT
public:
    explicit CProp12Graphics(Document& document, QWidget* parent = nullptr);

    CGraphDevice& graphDevice() const;
    SmallGraphCtrl* preview() const { return m_preview; }
    QScrollBar* scrollBar() const { return m_scroll; }
    QLabel* countLabel() const { return m_count; }
    QLabel* chunkLabel() const { return m_chunk; }
    QLabel* compressedLabel() const { return m_compressed; }
    QLineEdit* widthField() const { return m_width; }
    QLineEdit* heightField() const { return m_height; }
    QPushButton* updateSizeButton() const { return m_updateSize; }

    int current() const { return m_current; }
    void showPicture(int index);

protected:
    void pageCommand(int commandId) override;
    void updateActions() override;
    void partReplaced() override;
    void showFirst() override { showPicture(0); }
    void showLast() override;
    void paletteChanged() override;
    void imported() override;

private:
    int pictureCount() const;
    void refresh();
    void updateTexts();
    void updateCompressedSize();
    void applySize();
    void insertAfterCurrent();
    void removeCurrent();

    CGraphDevice* m_device;
    SmallGraphCtrl* m_preview;
    QScrollBar* m_scroll;
    QLabel* m_count;
    QLabel* m_chunk;
    QLineEdit* m_width;
    QLineEdit* m_height;
    QLabel* m_compressed;
    QPushButton* m_updateSize;
    int m_current = 0;
};
