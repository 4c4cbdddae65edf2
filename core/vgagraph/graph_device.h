#pragma once
// CGraphDevice: the draw device of the Graphics tab. It edits one picture of the archive at a
// time, in the archive's own copy (the one a save compresses), so every change is in place the
// moment it is made. The view shows at most 73 x 73 picture pixels, each 5 x 5, with scroll bars
// for larger pictures. Its undo ring belongs to the picture it was made on until another picture
// is edited. Width and height changes keep the top-left part and fill new room with the
// right-button colour; the width is rounded up to a multiple of 4, as the planes need it.

#include "common/signal.h"
#include "image/draw_device.h"
#include "vgagraph/huffman.h"
#include "vgagraph/picture.h"

#include <optional>

constexpr int kGraphZoom = 5;
constexpr int kGraphViewPixels = 73;
constexpr int kGraphView = kGraphZoom * kGraphViewPixels;
// Sizes the editor gives a picture: what the picture table accepts, a width rounded down to a
// multiple of 4 since a width is rounded up to one.
constexpr int kMaxPictureWidth = kMaxPictureSide & ~3;
constexpr int kMaxPictureHeight = kMaxPictureSide;

class CGraphDevice : public CDrawDevice {
public:
    explicit CGraphDevice(PicturePart& pictures);

    // Shows picture `index` (nothing for -1 or an index past the list). A floating selection is
    // dropped into the picture shown before.
    void LoadGraphic(int index);
    int current() const { return m_current; }
    int undoIndex() const { return int(historyImageKey()); }

    // The Width and Height fields. A width that is no multiple of 4 is rounded up. Sizes out of
    // range are refused with "Illegal width!" or "Illegal height!" and change nothing.
    bool SetGraphicSize(int width, int height);
    // The same, for an import that makes the picture the bitmap's size.
    bool Resize(int width, int height) override;

    // The list changed under the device; the history follows the picture it belongs to.
    void pictureInserted(int at);
    void pictureRemoved(int at);
    // Every picture was replaced (a load): no step can be undone.
    void picturesReplaced();

    uint8_t GetPixel(int x, int y) const override;

    // The size of the shown picture changed (the page marks the pictures changed for good: the
    // ring cannot undo it).
    Signal<> resized;

protected:
    void StorePixel(int x, int y, uint8_t color) override;
    ImageKey shownImageKey() const override { return m_current; }

private:
    IndexedImage* shown();
    const IndexedImage* shown() const;
    void updateView();

    PicturePart* m_pictures;
    int m_current = -1;
};

// Before the first picture goes into an empty archive: the dictionary, asked for with the "Load
// graphics dictionary..." dialog when none is loaded. False when there is none.
bool dictionaryForFirstPicture(HuffmanDictionary& dictionary, Prompter& prompter,
                               const FileChooser& chooseFile);
// The length of the picture's stored bytes once Huffman-compressed; nothing when the dictionary
// has no code for one of its colours.
std::optional<size_t> compressedPictureSize(const IndexedImage& picture,
                                            const HuffmanDictionary& dictionary);
