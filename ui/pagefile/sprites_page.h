#pragma once
// CProp6Sprites: the Sprites page. Built like the Textures page over the sprites (255 is
// transparent, and the right button paints it), with the compressed size of the current sprite:
// "Update size" computes it, "Auto update" keeps it current as the sprite changes, and without
// it the size reads "N/A".

#include "pagefile/image_list_page.h"

class QCheckBox;

class CProp6Sprites : public CImageListPage {
    Q_OBJECT
public:
    explicit CProp6Sprites(Document& document, QWidget* parent = nullptr);

    QLabel* sizeLabel() const { return m_size; }
    QPushButton* updateSizeButton() const { return m_updateSize; }
    QCheckBox* autoUpdateBox() const { return m_autoUpdate; }
    // "Update size": compresses the current sprite with the SpriteCompression setting.
    void updateSize();

protected:
    size_t imageCount() const override;
    bool highResolution() const override;
    bool insertImage(size_t at, uint8_t fill) override;
    void removeImage(size_t at) override;
    JobResult convert(bool toHigh, UpscaleMethod method, JobContext& context) override;
    void installConverted() override;
    void imageShown() override;

private:
    QLabel* m_size = nullptr;
    QPushButton* m_updateSize = nullptr;
    QCheckBox* m_autoUpdate = nullptr;
    SpriteSet m_converted;
};
