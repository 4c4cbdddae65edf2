/*
 * Edits one character of one font chunk in the shared font list. m_font and m_character pick which
 * bytes the pixel reads and writes reach. place() recomputes zoom, size, view and origin after
 * every change of font, character or layout. Width and height changes rewrite the chunk and go
 * through rebuilt(). rebuilt() marks the fonts modified, restarts the undo history and notifies
 * listeners. Errors and questions go through the prompter, if there is one.
 */
#include "vgagraph/font_device.h"

#include "vgagraph/font.h"

#include <algorithm>

namespace {

constexpr int kFontZoomArea = 200;
constexpr int kEmptyZoom = 5;

} // namespace

CFontDevice::CFontDevice(std::vector<Bytes>& fonts)
    : CDrawDevice(1, 1, kEmptyZoom, 0, 0), m_fonts(&fonts) {
    leftColorRef() = 15;
    rightColorRef() = 0;
}

Bytes* CFontDevice::shownFont() {
    // A negative index or one past the list gives no font. Pixel reads then return 0 and writes
    // are ignored.
    return m_font >= 0 && m_font < int(m_fonts->size()) ? &(*m_fonts)[size_t(m_font)] : nullptr;
}

const Bytes* CFontDevice::fontBytes() const {
    return const_cast<CFontDevice*>(this)->shownFont();
}

uint8_t CFontDevice::GetPixel(int x, int y) const {
    const Bytes* font = fontBytes();
    return font && IsInside({x, y}) ? fontPixel(*font, m_character, x, y) : 0;
}

void CFontDevice::StorePixel(int x, int y, uint8_t color) {
    if (Bytes* font = shownFont())
        setFontPixel(*font, m_character, x, y, color);
}

void CFontDevice::SetFont(int font) {
    // The floating selection is dropped into the old font before the index changes. The same
    // happens when the character changes.
    if (font != m_font)
        DropSelection();
    m_font = font;
    place();
}

bool CFontDevice::SetCharacter(int character) {
    // A refused index leaves the current character and its selection untouched.
    if (character < 0 || character >= kFontCharacterCount) {
        tell("CFontEditCtrl::SetCharacter()", "sel>=256 !!");
        return false;
    }
    if (character != m_character)
        DropSelection();
    m_character = character;
    place();
    return true;
}

void CFontDevice::place() {
    const Bytes* font = fontBytes();
    const int width = font ? fontCharacterWidth(*font, m_character) : 0;
    const int height = font ? fontHeight(*font) : 0;
    // The zoom is 200 / max(width, height), at least 1. For an 8 x 10 character that is 20, giving
    // a view of 160 x 200 at origin (23, 3). An empty character gets zoom 5 and size 0.
    const int zoom =
        width > 0 && height > 0 ? std::max(1, kFontZoomArea / std::max(width, height)) : kEmptyZoom;
    setZoom(zoom);
    setSize(width, height);
    setViewSize(width * zoom, height * zoom, false);
    // The 1 + half of the leftover space centres the view in the 205-pixel square.
    setOrigin(1 + std::max(0, (kFontEditSquare - width * zoom) / 2),
              1 + std::max(0, (kFontEditSquare - height * zoom) / 2));
    announceView();
    undoStateChanged.notify();
    Redraw();
}

void CFontDevice::tell(const std::string& title, const std::string& text) {
    if (Prompter* asker = prompter())
        asker->tell(title, text, PromptIcon::Exclamation);
}

bool CFontDevice::SetCurWidth(int width) {
    Bytes* font = shownFont();
    if (!font)
        return false;
    // A size mismatch is only reported, and the width change still goes ahead.
    if (fontNeededSize(*font) != font->size())
        tell("CFontDevice::SetCurWidth()", "neededsize!=fontsize!!");
    DropSelection();
    // When the new layout cannot be built, the font is left alone: there is no rebuild and no
    // modified flag.
    if (!setFontCharacterWidth(*font, m_character, width)) {
        tell("CFontDevice::SetCurWidth(): Memory error",
             "Couldn't allocate buffer!\nThe font would not fit into 65535 bytes.");
        return false;
    }
    rebuilt();
    return true;
}

bool CFontDevice::SetHeight(int height) {
    Bytes* font = shownFont();
    if (!font)
        return false;
    DropSelection();
    if (!setFontHeight(*font, height)) {
        tell("CFontDevice::SetHeight(): Memory error",
             "Couldn't allocate new font array!\nThe font would not fit into 65535 bytes.");
        return false;
    }
    rebuilt();
    return true;
}

void CFontDevice::rebuilt() {
    SetModified(true);
    // The ring's steps belong to the old layout; the reset keeps the fonts changed.
    restartHistory();
    place();
    imageEdited.notify();
    layoutChanged.notify();
}

bool CFontDevice::applyWidthField(int width) {
    if (width < kMinFontValue || width > kMaxFontValue) {
        tell("Illegal width!", "Only values between 1 and 100 allowed!");
        return false;
    }
    const Bytes* font = fontBytes();
    // Setting the same width again counts as no change, so the history is not restarted.
    if (!font || width == fontCharacterWidth(*font, m_character))
        return false;
    return SetCurWidth(width);
}

bool CFontDevice::applyHeightField(int height) {
    if (height < kMinFontValue || height > kMaxFontValue) {
        tell("Illegal height!", "Only values between 1 and 100 allowed!");
        return false;
    }
    const Bytes* font = fontBytes();
    if (!font || height == fontHeight(*font))
        return false;
    // Only the text for a smaller height carries the warning about losing the lower rows.
    const std::string question =
        height > fontHeight(*font)
            ? "Do you really want to change\nthe height of ALL characters of this font?\n"
            : "Do you really want to change the height of ALL characters of this font?\n\n"
              "WARNING: As the height shrinks you may loose the \"feet\" of your characters!";
    // Without a prompter there is no one to confirm, so the height stays as it is.
    if (!prompter() || !prompter()->askYesNo("Change font height?", question))
        return false;
    return SetHeight(height);
}
