#pragma once
// CDrawDevice: the base of every paletted image editor (wall textures, sprites, pictures, fonts,
// 8 x 8 tiles). It owns one editable view of an image with its undo ring, floating selection and
// the way to the shared pixel clipboard; derived devices give it pixel access (GetPixel and
// StorePixel, or SetPixel as a whole), the size, the zoom steps and what "modified" means.
//
// Nothing here paints. What the original painted at once is kept as state the window draws
// from (tool previews, the selection) and announced through the signals below; the editor
// control repaints what they name. Changes are collected while BeginDraw nests and announced
// when the outermost EndDraw closes, so one stroke or one undo is one repaint.
//
// Undo follows the ring exactly (draw_undo_ring.h). Redo is ours: an Undo keeps the pixels it
// overwrote, and Redo writes them back as the same records, so an undone step can be redone
// (and undone again) until a new edit is made.

#include "common/prompter.h"
#include "common/signal.h"
#include "image/draw_undo_ring.h"
#include "image/indexed_image.h"
#include "image/palette.h"
#include "image/picture_import.h"
#include "image/pixel_clipboard.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The value of every selection coordinate while there is no selection.
constexpr int kNoSelection = 32768;

struct PixelPoint {
    int x = 0, y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// Inclusive corners.
struct PixelRect {
    int x1 = kNoSelection, y1 = kNoSelection, x2 = kNoSelection, y2 = kNoSelection;
    bool operator==(const PixelRect&) const = default;
    int width() const { return x2 - x1 + 1; }
    int height() const { return y2 - y1 + 1; }
    bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

class CDrawDevice : public PictureImportTarget {
public:
    CDrawDevice(int originX, int originY, int zoom, int width, int height);
    ~CDrawDevice() override;
    CDrawDevice(const CDrawDevice&) = delete;
    CDrawDevice& operator=(const CDrawDevice&) = delete;

    // --- what derived devices provide ---

    // The palette index at (x, y); 0 outside.
    virtual uint8_t GetPixel(int x, int y) const { return 0; }
    // Records the old colour, stores the new one; ignored outside.
    virtual void SetPixel(int x, int y, uint8_t color);
    // A tool's preview of one pixel; the image keeps its colour.
    virtual void PreviewPixel(int x, int y, uint8_t color);
    // SetPixel, and any preview of that pixel goes.
    virtual void PutPixel(int x, int y, uint8_t color);
    // Shows the stored pixel again (erases a preview).
    virtual void RedrawPixel(int x, int y);
    // Only devices whose image size can change (pictures) resize.
    virtual bool Resize(int width, int height) { return false; }
    // The floating pixels or the selection frame changed.
    virtual void DrawSelection(bool flag);
    // The page's unsaved-changes state; by default the handler given with setModifiedHandler.
    virtual void SetModified(bool modified);
    // Resets the ring when the image shown is not the one the ring belongs to.
    void SyncImage();
    virtual void Redraw();
    virtual bool BeginDraw();
    virtual void EndDraw();
    // Client point to image pixel: (p - origin) / zoom per axis (one less left of or above the
    // origin, so that such points are negative), plus the scroll position.
    virtual PixelPoint ScreenToPixel(PixelPoint screen) const;
    virtual void ZoomIn(int x, int y) {}
    virtual void ZoomOut(int x, int y) {}
    virtual void SetLeftColor(uint8_t color);
    virtual void SetRightColor(uint8_t color);

    // --- undo ---

    void StartUndoRecord(uint8_t kind);
    void EndUndoRecord(int x, int y, int w, int h);
    void RecordUndoPixel(int x, int y, uint8_t oldColor);
    // Reverts one step: a stroke or operation, or a moved selection's drop with its lift. Does
    // nothing while the ring belongs to another image or a record is open.
    void Undo();
    // Writes back what the last Undo reverted.
    void Redo();
    void ResetUndo();
    // Which of its images a device shows, for devices that show one of many (a wall, a
    // picture, a character of a font): the ring belongs to the image it was recorded on until
    // another one is drawn on. kNoImageKey: nothing shown (and the key of single-image devices).
    using ImageKey = int64_t;
    static constexpr ImageKey kNoImageKey = -1;
    ImageKey historyImageKey() const { return m_historyKey; }
    bool canUndo() const { return !m_ring.empty() && historyShown() && !m_ring.recordOpen(); }
    bool canRedo() const { return !m_redo.empty() && historyShown() && !m_ring.recordOpen(); }
    // The file now holds the image as it is: undoing away from here makes it modified, coming
    // back makes it unmodified.
    void markSaved();
    const DrawUndoRing& undoRing() const { return m_ring; }

    // --- selection and clipboard ---

    void LiftSelection();
    void DropSelection();
    void CancelSelection();
    void ClearSelection();
    void MoveSelection(int dx, int dy);
    void CopySelection();
    void CutSelection();
    void PasteSelection();
    void SetSelection(int x1, int y1, int x2, int y2);
    bool IsInside(PixelPoint point) const {
        return point.x >= 0 && point.x < m_width && point.y >= 0 && point.y < m_height;
    }
    bool hasSelection() const { return m_selection.x1 != kNoSelection; }
    const PixelRect& selection() const { return m_selection; }
    bool hasFloating() const { return m_floatWidth > 0 && m_floatHeight > 0; }
    bool lifted() const { return m_lifted; }
    // The floating pixel at image position (x, y); -1 where there is none.
    int floatingPixel(int x, int y) const;
    void setClipboard(PixelClipboard& clipboard) { m_clipboard = &clipboard; }
    PixelClipboard& clipboard() const { return *m_clipboard; }

    // --- the image as a whole ---

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    bool resizable() const override { return m_resizable; }
    bool hasImage() const { return m_width > 0 && m_height > 0; }
    // The image read through GetPixel.
    IndexedImage picture() const;
    // An 8-bit BMP, or a PNG when the name ends in ".png", with the palette as colour table.
    // False with *error set when it cannot be written.
    bool exportPicture(const std::filesystem::path& path, const Palette& palette,
                       std::string* error = nullptr) const;

    // --- colours, view ---

    uint8_t leftColor() const { return m_leftColor; }
    uint8_t rightColor() const { return m_rightColor; }
    int originX() const { return m_originX; }
    int originY() const { return m_originY; }
    int zoom() const { return m_zoom; }
    int scrollX() const { return m_scrollX; }
    int scrollY() const { return m_scrollY; }
    // The screen area the image is shown in, in client pixels.
    int viewWidth() const { return m_viewWidth; }
    int viewHeight() const { return m_viewHeight; }
    bool scrollBarsShown() const { return m_scrollBarsShown; }
    // Scrolls so that the view stays inside the image.
    void setScroll(int x, int y);
    // A tool preview over the image at (x, y): its colour, or -1.
    int previewPixel(int x, int y) const;

    // Who is told about unsaved changes and asked whether there are any (the document's
    // changed flag of the kind being edited); and who shows the device's own error messages.
    void setModifiedHandler(std::function<void(bool)> handler) {
        m_modifiedHandler = std::move(handler);
    }
    void setModifiedQuery(std::function<bool()> query) { m_modifiedQuery = std::move(query); }
    void setPrompter(Prompter* prompter) { m_prompter = prompter; }

    // --- what the windows hear ---

    // Pixels in this image rectangle (inclusive) need repainting.
    Signal<int, int, int, int> areaChanged;
    // Everything needs repainting (also after a change of selection).
    Signal<> redrawn;
    // Stored pixels changed (once per outermost EndDraw): other views of the image follow.
    Signal<> imageEdited;
    Signal<> colorsChanged;
    // Undo or Redo became possible or impossible.
    Signal<> undoStateChanged;
    // Zoom, scroll position, scroll bars or size changed.
    Signal<> viewChanged;

    // --- PictureImportTarget: an import is one rectangle record ---

    bool resize(int width, int height) override { return Resize(width, height); }
    void beginImport() override;
    void setPixel(int x, int y, uint8_t index) override { SetPixel(x, y, index); }
    void endImport(int widthWritten, int heightWritten) override;

protected:
    // Stores a colour that SetPixel has checked and recorded.
    virtual void StorePixel(int x, int y, uint8_t color) {}
    virtual ImageKey shownImageKey() const { return kNoImageKey; }
    // Whether the image shown is the one the ring belongs to (Undo and Redo act only then).
    bool historyShown() const { return shownImageKey() == m_historyKey; }
    // The device's list of images changed: an image was put in at `at` or taken out of it, and
    // the ring follows the image it belongs to (it is emptied when that one goes).
    void historyImageInserted(ImageKey at);
    void historyImageRemoved(ImageKey at);
    // The images were replaced or rebuilt: a new ring, belonging to the image shown.
    void restartHistory();

    // A new image size: previews and the selection go.
    void setSize(int width, int height);
    void setZoom(int zoom) { m_zoom = zoom; }
    void setOrigin(int x, int y) {
        m_originX = x;
        m_originY = y;
    }
    void setViewSize(int width, int height, bool scrollBarsShown);
    void setResizable(bool resizable) { m_resizable = resizable; }
    void markArea(int x1, int y1, int x2, int y2);
    void markEdited() { m_edited = true; }
    void announceView() { viewChanged.notify(); }
    Prompter* prompter() const { return m_prompter; }
    uint8_t& leftColorRef() { return m_leftColor; }
    uint8_t& rightColorRef() { return m_rightColor; }

private:
    struct RedoPixel {
        int x, y;
        uint8_t color;
    };
    // One record as Undo found it: Redo writes its pixels again in their first order.
    struct RedoRecord {
        uint8_t kind = 0;
        int x = 0, y = 0, w = 0, h = 0;
        bool complete = true; // a record cut short by a lost history is replayed as a pixel list
        std::vector<RedoPixel> pixels; // in the order Undo read them (newest first)
    };
    struct FloatingState {
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        PixelRect rect;
        bool lifted = false;
    };
    struct RedoStep {
        std::vector<RedoRecord> records; // newest first
        FloatingState floating;          // the selection the Undo discarded, if any
    };

    void undoStep(bool keepForRedo);
    void discardFloating();
    void flush();
    void updateModified();

    int m_originX, m_originY, m_zoom;
    int m_width, m_height;
    bool m_resizable = false;
    PixelRect m_selection;
    std::vector<uint8_t> m_floating;
    int m_floatWidth = 0, m_floatHeight = 0;
    uint8_t m_leftColor = 0, m_rightColor = 0;
    DrawUndoRing m_ring;
    bool m_replaying = false;
    bool m_redoing = false;
    bool m_lifted = false;
    int m_drawingDepth = 0;
    PixelClipboard* m_clipboard;

    int m_scrollX = 0, m_scrollY = 0;
    int m_viewWidth = 0, m_viewHeight = 0;
    bool m_scrollBarsShown = false;
    std::vector<int16_t> m_preview; // width x height, -1 where no preview lies
    int m_previewCount = 0;

    std::vector<RedoStep> m_redo;
    // Steps applied since the ring was reset, and the count at which the image equals the file
    // (kNeverClean when no count does).
    int64_t m_depth = 0, m_cleanDepth = 0;
    ImageKey m_historyKey = kNoImageKey;

    // Changes waiting for the outermost EndDraw.
    bool m_dirty = false, m_edited = false, m_redrawAll = false;
    PixelRect m_dirtyArea;

    std::function<void(bool)> m_modifiedHandler;
    std::function<bool()> m_modifiedQuery;
    Prompter* m_prompter = nullptr;
};

// BeginDraw/EndDraw for a scope.
class DrawScope {
public:
    explicit DrawScope(CDrawDevice& device) : m_device(device) { m_device.BeginDraw(); }
    ~DrawScope() { m_device.EndDraw(); }
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

private:
    CDrawDevice& m_device;
};
