#pragma once
// CTexDevice: the draw device of the Textures page. It edits one wall of the page file at a
// time, writing every pixel into both copies the page file keeps (the column-major slot the
// file and the 3D view use, and the bottom-up edit image), shows it zoomed 6, 8 or 16 times
// (64 x 64) or 3, 4, 8 or 16 times (128 x 128) in a view of 384 pixels, 368 with scroll bars,
// and keeps its undo history for the wall it was made on until another wall is edited.
// CSprDevice (spr_device.h) is the same over the sprites.

#include "image/draw_device.h"
#include "pagefile/page_file.h"

#include <cstddef>

constexpr int kTextureView = 384;
constexpr int kTextureViewWithBars = 368;
// Nothing shown / the ring belongs to no image.
constexpr size_t kNoImage = size_t(-1);

class CTexDevice : public CDrawDevice {
public:
    explicit CTexDevice(WallSet& walls);

    // Shows image n (size 0 x 0 when it has no data or does not exist). A floating selection
    // is dropped into the image shown before. Keeps the zoom while the side stays the same.
    void show(size_t index);
    size_t shownIndex() const { return m_shown; }
    size_t undoIndex() const {
        return historyImageKey() == kNoImageKey ? kNoImage : size_t(historyImageKey());
    }

    // The list changed under the device: an image was put in at `at`, or taken out of `at`.
    // The history follows the image it belongs to.
    void imageInserted(size_t at);
    void imageRemoved(size_t at);
    // Every image was replaced (a load, a change of resolution): no step can be undone.
    void imagesReplaced();

    uint8_t GetPixel(int x, int y) const override;
    void ZoomIn(int x, int y) override;
    void ZoomOut(int x, int y) override;

protected:
    CTexDevice(); // for devices over other images

    virtual size_t imageCount() const { return m_walls->count(); }
    virtual int imageSide() const { return m_walls->side; }
    virtual bool imageExists(size_t index) const { return m_walls->hasImage(index); }
    virtual const Bytes& image(size_t index) const { return m_walls->images[index]; }
    void StorePixel(int x, int y, uint8_t color) override;
    ImageKey shownImageKey() const override {
        return m_shown == kNoImage ? kNoImageKey : ImageKey(m_shown);
    }

private:
    // Scroll bars when the zoomed image is larger than the view.
    void updateScrollBars();
    // ... and the view centred on (x, y).
    void placeView(int x, int y);

    WallSet* m_walls = nullptr;
    size_t m_shown = kNoImage;
    int m_shownSide = 0;
};
