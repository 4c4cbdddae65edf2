/*
 * Binds the draw device to the archive's picture list by index: shown() resolves m_current to a
 * picture or null, pixel reads and writes go through it, and LoadGraphic, SetGraphicSize and the
 * list notifications keep the view, the scroll bars and the undo history in step with the shown
 * picture.
 */
#include "vgagraph/graph_device.h"

#include <string>

CGraphDevice::CGraphDevice(PicturePart& pictures)
    : CDrawDevice(1, 1, kGraphZoom, 0, 0), m_pictures(&pictures) {
    setResizable(true);
    setViewSize(kGraphView, kGraphView, false);
}

IndexedImage* CGraphDevice::shown() {
    // Null while nothing is shown or m_current has fallen past the end of the list, so every
    // caller checks it.
    return m_current >= 0 && m_current < m_pictures->count()
               ? &m_pictures->pictures[size_t(m_current)]
               : nullptr;
}

const IndexedImage* CGraphDevice::shown() const {
    return const_cast<CGraphDevice*>(this)->shown();
}

uint8_t CGraphDevice::GetPixel(int x, int y) const {
    const IndexedImage* picture = shown();
    return picture && picture->contains(x, y) ? picture->at(x, y) : 0;
}

void CGraphDevice::StorePixel(int x, int y, uint8_t color) {
    if (IndexedImage* picture = shown(); picture && picture->contains(x, y))
        picture->set(x, y, color);
}

void CGraphDevice::LoadGraphic(int index) {
    // Any index below 0 or past the list becomes -1, so this never stores an out-of-range index.
    if (index < 0 || index >= m_pictures->count())
        index = -1;
    if (index != m_current) {
        // Done while m_current still names the old picture, so a floating selection lands there;
        // reloading the same index keeps the selection and scroll position.
        DropSelection();
        setScroll(0, 0);
    }
    m_current = index;
    updateView();
}

void CGraphDevice::updateView() {
    const IndexedImage* picture = shown();
    const int width = picture ? picture->width : 0, height = picture ? picture->height : 0;
    setSize(width, height);
    // Scroll bars appear only when a side exceeds 73 pixels; the view stays 365 x 365 either way.
    setViewSize(kGraphView, kGraphView, width > kGraphViewPixels || height > kGraphViewPixels);
    announceView();
    // The history key is m_current, so whether undo applies may have changed.
    undoStateChanged.notify();
    Redraw();
}

bool CGraphDevice::SetGraphicSize(int width, int height) {
    IndexedImage* picture = shown();
    if (!picture)
        return false;
    auto refuse = [this](const char* title, int most) {
        if (Prompter* asker = prompter())
            asker->tell(title, "Only values between 1 and " + std::to_string(most) + " allowed!",
                        PromptIcon::Exclamation);
        return false;
    };
    // The rounded width is the one checked: 9 becomes 12, which must fit kMaxPictureWidth.
    if (width < 1 || roundUpToFour(width) > kMaxPictureWidth)
        return refuse("Illegal width!", kMaxPictureWidth);
    if (height < 1 || height > kMaxPictureHeight)
        return refuse("Illegal height!", kMaxPictureHeight);
    // A size equal after rounding, such as 10 for a 12-wide picture, succeeds without touching the
    // picture or the history.
    if (roundUpToFour(width) == picture->width && height == picture->height)
        return true;
    // Before the resize, so a floating selection is dropped into the picture at its old size.
    DropSelection();
    resizePicture(*picture, width, height, rightColor());
    updateView();
    resized.notify();
    return true;
}

bool CGraphDevice::Resize(int width, int height) {
    return SetGraphicSize(width, height);
}

void CGraphDevice::pictureInserted(int at) {
    historyImageInserted(at);
}

void CGraphDevice::pictureRemoved(int at) {
    historyImageRemoved(at);
}

void CGraphDevice::picturesReplaced() {
    restartHistory();
}

bool dictionaryForFirstPicture(HuffmanDictionary& dictionary, Prompter& prompter,
                               const FileChooser& chooseFile) {
    if (dictionary.loaded())
        return true;
    if (!chooseFile)
        return false;
    const std::optional<std::filesystem::path> chosen = chooseFile(graphicsDictionaryDialog());
    // False when the user cancels or the chosen file fails to load.
    return chosen && LoadHuffman(dictionary, *chosen, prompter);
}

std::optional<size_t> compressedPictureSize(const IndexedImage& picture,
                                            const HuffmanDictionary& dictionary) {
    const std::optional<Bytes> compressed = HuffmanCompress(pictureToPlanar(picture), dictionary);
    return compressed ? std::optional<size_t>(compressed->size()) : std::nullopt;
}
