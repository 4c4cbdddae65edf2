#pragma once
// CFontDevice: the draw device of the Fonts tab. It edits one character of one font at a time,
// in the font chunk the archive keeps (what a save compresses). The character is shown as large
// as fits a square of 205 pixels (200 / the larger of width and height per font pixel), centred.
// A change of a character's width or of the font's height rebuilds the chunk; the undo ring
// cannot take those back, so they start a new history and leave the fonts changed.

#include "common/signal.h"
#include "image/draw_device.h"
#include "vgagraph/font.h"

#include <vector>

constexpr int kFontEditSquare = 205;

class CFontDevice : public CDrawDevice {
public:
    explicit CFontDevice(std::vector<Bytes>& fonts);

    // The font to edit: nothing shown for an index past the list. The character stays.
    void SetFont(int font);
    // CFontEditCtrl::SetCharacter: an index of 256 or more is refused with "sel>=256 !!".
    bool SetCharacter(int character);
    int font() const { return m_font; }
    int character() const { return m_character; }
    // The chunk of the font shown, or nothing.
    const Bytes* fontBytes() const;

    // CFontDevice::SetCurWidth: the selected character's new width, 0 deleting it. Says
    // "neededsize!=fontsize!!" first when the chunk's size disagrees with its tables, and goes on.
    bool SetCurWidth(int width);
    // CFontDevice::SetHeight: the height of every character of the font.
    bool SetHeight(int height);
    // The Width and Height fields: 1 .. 100, else "Illegal width!" or "Illegal height!"; a new
    // height is asked about first ("Change font height?"). False when nothing changed.
    bool applyWidthField(int width);
    bool applyHeightField(int height);

    uint8_t GetPixel(int x, int y) const override;

    // Widths or the height changed: the character list lays itself out again.
    Signal<> layoutChanged;

protected:
    void StorePixel(int x, int y, uint8_t color) override;
    ImageKey shownImageKey() const override {
        return m_font < 0 ? kNoImageKey : ImageKey(m_font) * kFontCharacterCount + m_character;
    }

private:
    Bytes* shownFont();
    // Size, zoom and origin for the character shown.
    void place();
    // After a width or height change.
    void rebuilt();
    void tell(const std::string& title, const std::string& text);

    std::vector<Bytes>* m_fonts;
    int m_font = 0;
    int m_character = 'A';
};
