/*
 * Implements the editable paletted-image device. SetPixel records the old colour in the undo ring
 * before StorePixel writes the new one, and every change widens a dirty rectangle that flush
 * announces once no BeginDraw is open. Undo reads ring pixels back and writes them with PutPixel
 * while m_replaying keeps them out of the ring, collecting what it overwrote into a RedoStep. Redo
 * replays that step as new records with m_redoing set, so the redo list and the clean count
 * survive. m_depth against m_cleanDepth decides the modified flag, and the floating selection in
 * m_floating is lifted, pasted and dropped back as rectangle records.
 */
#include "image/draw_device.h"

#include "common/file_io.h"
#include "image/bmp.h"
#include "image/png_write.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

// Clean count meaning that no step count matches the file: the lowest int64_t, half the range
// below kLostDepth, so counting down from kLostDepth does not meet it.
constexpr int64_t kNeverClean = std::numeric_limits<int64_t>::min();
// Where the step count goes when a lost history ends an undo: far from any clean count.
constexpr int64_t kLostDepth = std::numeric_limits<int64_t>::min() / 2;

} // namespace

// The view starts as the whole image at the given zoom, e.g. 64 x 64 at zoom 4 gives 256 x 256;
// the clipboard is the shared one until setClipboard replaces it.
CDrawDevice::CDrawDevice(int originX, int originY, int zoom, int width, int height)
    : m_originX(originX), m_originY(originY), m_zoom(zoom), m_width(width), m_height(height),
      m_clipboard(&sharedPixelClipboard()) {
    m_viewWidth = width * zoom;
    m_viewHeight = height * zoom;
}

CDrawDevice::~CDrawDevice() = default;

// ---- pixels ----

void CDrawDevice::SetPixel(int x, int y, uint8_t color) {
    // Points outside the image are dropped before anything is recorded, so the ring holds only
    // in-image pixels.
    if (!IsInside({x, y}))
        return;
    // The old colour goes into the ring before the store; during Undo's replay RecordUndoPixel
    // returns at once, so restored pixels are not recorded again.
    RecordUndoPixel(x, y, GetPixel(x, y));
    StorePixel(x, y, color);
    // Makes the next flush send imageEdited as well as the repaint.
    m_edited = true;
    markArea(x, y, x, y);
}

void CDrawDevice::PreviewPixel(int x, int y, uint8_t color) {
    if (!IsInside({x, y}))
        return;
    // The buffer is sized lazily: setSize clears it, so the first preview after a size change
    // allocates width x height slots, all -1.
    if (m_preview.size() != size_t(m_width) * size_t(m_height))
        m_preview.assign(size_t(m_width) * size_t(m_height), -1);
    int16_t& slot = m_preview[size_t(y) * size_t(m_width) + size_t(x)];
    // m_previewCount counts occupied slots, so a second preview on the same pixel is not counted
    // twice; RedrawPixel and previewPixel rely on a zero count to skip a buffer that may be empty.
    if (slot < 0)
        ++m_previewCount;
    slot = color;
    markArea(x, y, x, y);
}

void CDrawDevice::PutPixel(int x, int y, uint8_t color) {
    // SetPixel marks the pixel and RedrawPixel marks it again; both fall into the same dirty area.
    SetPixel(x, y, color);
    RedrawPixel(x, y);
}

void CDrawDevice::RedrawPixel(int x, int y) {
    if (!IsInside({x, y}))
        return;
    // With no previews the buffer may be unallocated, so it is not indexed.
    if (m_previewCount > 0) {
        int16_t& slot = m_preview[size_t(y) * size_t(m_width) + size_t(x)];
        if (slot >= 0) {
            slot = -1;
            --m_previewCount;
        }
    }
    markArea(x, y, x, y);
}

int CDrawDevice::previewPixel(int x, int y) const {
    // Covers both an unallocated buffer and points outside; inside, an empty slot also yields -1.
    if (m_previewCount == 0 || !IsInside({x, y}))
        return -1;
    return m_preview[size_t(y) * size_t(m_width) + size_t(x)];
}

int CDrawDevice::floatingPixel(int x, int y) const {
    if (!hasFloating() || !m_selection.contains(x, y))
        return -1;
    // Offsets are taken from the selection's corner with m_floatWidth as the row length, e.g.
    // selection corner (10, 5), width 4: pixel (12, 7) is index 2 * 4 + 2 = 10.
    return m_floating[size_t(y - m_selection.y1) * size_t(m_floatWidth) +
                      size_t(x - m_selection.x1)];
}

void CDrawDevice::DrawSelection(bool) {
    // The whole view repaints; the flag argument is not used here.
    m_redrawAll = true;
    m_dirty = true;
    flush();
}

void CDrawDevice::SetModified(bool modified) {
    // Without a handler the state goes nowhere.
    if (m_modifiedHandler)
        m_modifiedHandler(modified);
}

void CDrawDevice::Redraw() {
    m_redrawAll = true;
    m_dirty = true;
    flush();
}

bool CDrawDevice::BeginDraw() {
    // Nesting only counts; repaints wait until the count returns to zero.
    ++m_drawingDepth;
    return true;
}

void CDrawDevice::EndDraw() {
    // Extra EndDraw calls leave the depth at zero instead of going negative, and flush still runs.
    if (m_drawingDepth > 0)
        --m_drawingDepth;
    flush();
}

void CDrawDevice::markArea(int x1, int y1, int x2, int y2) {
    // The first mark after a flush replaces the old area; later ones grow it to a bounding box,
    // e.g. (3, 4) then (7, 1) gives (3, 1)-(7, 4).
    if (!m_dirty)
        m_dirtyArea = {x1, y1, x2, y2};
    else
        m_dirtyArea = {std::min(m_dirtyArea.x1, x1), std::min(m_dirtyArea.y1, y1),
                       std::max(m_dirtyArea.x2, x2), std::max(m_dirtyArea.y2, y2)};
    m_dirty = true;
    // Outside any draw scope flush announces each mark at once.
    flush();
}

void CDrawDevice::flush() {
    if (m_drawingDepth > 0 || !m_dirty)
        return;
    const bool all = m_redrawAll, edited = m_edited;
    const PixelRect area = m_dirtyArea;
    // State is cleared before any signal fires, so a handler that marks new changes starts a fresh
    // collection.
    m_dirty = m_redrawAll = m_edited = false;
    // A full repaint covers the area, so only one of redrawn and areaChanged is sent.
    if (all)
        redrawn.notify();
    else
        areaChanged.notify(area.x1, area.y1, area.x2, area.y2);
    if (edited)
        imageEdited.notify();
}

PixelPoint CDrawDevice::ScreenToPixel(PixelPoint screen) const {
    auto axis = [&](int p, int origin, int scroll) {
        // Integer division truncates toward zero, so points just left of the origin would land on
        // pixel 0; the decrement makes them negative. E.g. origin 10, zoom 4: screen 9 gives 0
        // then -1, screen 13 gives 0.
        int v = (p - origin) / m_zoom;
        if (p < origin)
            --v;
        return v + scroll;
    };
    return {axis(screen.x, m_originX, m_scrollX), axis(screen.y, m_originY, m_scrollY)};
}

void CDrawDevice::SetLeftColor(uint8_t color) {
    // Both colour setters announce through colorsChanged so palettes and tool displays follow.
    m_leftColor = color;
    colorsChanged.notify();
}

void CDrawDevice::SetRightColor(uint8_t color) {
    m_rightColor = color;
    colorsChanged.notify();
}

void CDrawDevice::setSize(int width, int height) {
    // Negative sizes become 0; previews and floating pixels go because their indices depend on the
    // old width, and the scroll is clamped to the new size.
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_preview.clear();
    m_previewCount = 0;
    discardFloating();
    m_selection = {};
    setScroll(m_scrollX, m_scrollY);
}

void CDrawDevice::setViewSize(int width, int height, bool scrollBarsShown) {
    m_viewWidth = width;
    m_viewHeight = height;
    m_scrollBarsShown = scrollBarsShown;
    setScroll(m_scrollX, m_scrollY);
}

void CDrawDevice::setScroll(int x, int y) {
    // Visible pixels are view size / zoom; with zoom 0 the whole image counts as visible, pinning
    // the scroll to 0. E.g. width 100, view 160 at zoom 4: 40 visible, scroll x clamped to 0..60.
    const int visibleX = m_zoom > 0 ? m_viewWidth / m_zoom : m_width;
    const int visibleY = m_zoom > 0 ? m_viewHeight / m_zoom : m_height;
    m_scrollX = std::clamp(x, 0, std::max(0, m_width - visibleX));
    m_scrollY = std::clamp(y, 0, std::max(0, m_height - visibleY));
}

// ---- undo ----

void CDrawDevice::StartUndoRecord(uint8_t kind) {
    // A different image shown resets the ring before the new record opens.
    SyncImage();
    // A record left open is closed as a plain pixel record with an empty rectangle and the
    // prompter, if any, is told.
    if (m_ring.recordOpen()) {
        if (m_prompter)
            m_prompter->tell("bla", "StartUndoRecord while recording!");
        EndUndoRecord(0, 0, 0, 0);
    }
    m_ring.startRecord(kind);
}

void CDrawDevice::EndUndoRecord(int x, int y, int w, int h) {
    // When the ring reports no record ended, the step count and listeners stay as they are.
    if (!m_ring.endRecord(x, y, w, h))
        return;
    // A new step after undoing past the saved state: that state cannot come back.
    if (!m_redoing && m_cleanDepth > m_depth)
        m_cleanDepth = kNeverClean;
    // Each closed record counts one step.
    ++m_depth;
    undoStateChanged.notify();
}

void CDrawDevice::RecordUndoPixel(int x, int y, uint8_t oldColor) {
    // Undo writes through PutPixel; those restored pixels must not enter the ring.
    if (m_replaying)
        return;
    // True for the first pixel of an open record, or for any pixel written with no record open.
    const bool newStep = !m_ring.recordHasPixels();
    // A pixel with no open record is a record and a step of its own.
    const bool single = !m_ring.recordOpen();
    if (single)
        SyncImage(); // a pixel on its own is a record too
    // Redo writes through this path with m_redoing set and must keep the rest of the redo list.
    if (newStep && !m_redoing)
        m_redo.clear(); // a new edit: what was undone stays undone
    m_ring.recordPixel(x, y, oldColor);
    if (single) {
        if (!m_redoing && m_cleanDepth > m_depth)
            m_cleanDepth = kNeverClean;
        ++m_depth;
    }
    if (newStep && !m_redoing) {
        // Every new step marks the image changed, not only the first: after a save the ring is
        // not empty, and the next edit must still count.
        SetModified(true);
        undoStateChanged.notify();
    }
}

void CDrawDevice::Undo() {
    // Keeps the step for Redo; CancelSelection calls undoStep(false) so its undone lift cannot be
    // redone.
    undoStep(true);
}

void CDrawDevice::undoStep(bool keepForRedo) {
    // Nothing happens while the ring belongs to another image or a record is still being written.
    if (!historyShown() || m_ring.recordOpen())
        return;
    // One scope makes the whole undo one repaint.
    DrawScope scope(*this);
    RedoStep step;
    DrawUndoRing::Cursor cursor;
    DrawUndoRing::Pixel pixel;
    bool exhausted = false;
    m_replaying = true;
    for (;;) {
        // Last ends the step; Exhausted means the ring has nothing more to give.
        const DrawUndoRing::Read read = m_ring.readPixel(cursor, pixel);
        if (read == DrawUndoRing::Read::Exhausted) {
            exhausted = true;
            break;
        }
        // Each ring record met opens a RedoRecord and takes one step off m_depth; the empty check
        // covers the first pixel read.
        if (cursor.startedRecord || step.records.empty()) {
            step.records.push_back({cursor.kind, cursor.x, cursor.y, cursor.w, cursor.h, true, {}});
            --m_depth;
        }
        // The colour being overwritten is saved first so Redo can write it back.
        step.records.back().pixels.push_back({pixel.x, pixel.y, GetPixel(pixel.x, pixel.y)});
        PutPixel(pixel.x, pixel.y, pixel.color);
        if (read == DrawUndoRing::Read::Last)
            break;
    }
    m_replaying = false;
    if (exhausted) {
        // A record the ring ran out in the middle of is marked incomplete, so Redo replays it as
        // pixels without its rectangle.
        if (!step.records.empty() && cursor.remaining > 0)
            step.records.back().complete = false;
        if (m_ring.historyLost())
            m_depth = kLostDepth;
    }
    const bool changed = !step.records.empty();
    // The floating pixels belong to no record, so they are kept in the step and removed from the
    // view.
    if (hasFloating()) {
        step.floating = {m_floating, m_floatWidth, m_floatHeight, m_selection, m_lifted};
        discardFloating();
        m_selection = {};
        Redraw();
    }
    if (changed && keepForRedo)
        m_redo.push_back(std::move(step));
    // With nothing undone and a non-empty ring the modified state has not changed.
    if (changed || m_ring.empty())
        updateModified();
    undoStateChanged.notify();
}

void CDrawDevice::Redo() {
    if (!canRedo())
        return;
    // The newest undone step is at the back.
    RedoStep step = std::move(m_redo.back());
    m_redo.pop_back();
    DrawScope scope(*this);
    // Floating pixels are discarded, not dropped, so no new record is written.
    if (hasFloating()) {
        discardFloating();
        m_selection = {};
        Redraw();
    }
    // With m_redoing set RecordUndoPixel keeps the redo list and EndUndoRecord keeps the clean
    // count.
    m_redoing = true;
    // Records and their pixels were stored newest first; walking both backwards writes them oldest
    // first, so a pixel overwritten twice in one step ends with its last colour.
    for (auto record = step.records.rbegin(); record != step.records.rend(); ++record) {
        // Only a complete record with a nonzero kind keeps its rectangle; the rest come back as
        // pixel records.
        const bool rectangle = record->complete && record->kind != 0;
        StartUndoRecord(rectangle ? record->kind : 0);
        for (auto p = record->pixels.rbegin(); p != record->pixels.rend(); ++p)
            PutPixel(p->x, p->y, p->color);
        if (rectangle)
            EndUndoRecord(record->x, record->y, record->w, record->h);
        else
            EndUndoRecord(0, 0, 0, 0);
    }
    m_redoing = false;
    // A width above zero means the Undo removed a floating selection, restored here with its
    // lifted flag.
    if (step.floating.width > 0) {
        m_floating = std::move(step.floating.pixels);
        m_floatWidth = step.floating.width;
        m_floatHeight = step.floating.height;
        m_selection = step.floating.rect;
        m_lifted = step.floating.lifted;
        DrawSelection(false);
    }
    updateModified();
    undoStateChanged.notify();
}

void CDrawDevice::updateModified() {
    // E.g. saved at depth 3: a new edit makes 4 and modified, an undo back to 3 makes it
    // unmodified again.
    SetModified(m_depth != m_cleanDepth);
}

void CDrawDevice::SyncImage() {
    if (shownImageKey() != m_historyKey)
        restartHistory();
}

void CDrawDevice::restartHistory() {
    ResetUndo();
    m_historyKey = shownImageKey();
}

void CDrawDevice::historyImageInserted(ImageKey at) {
    // Inserting at or before the ring's image moves its key up one, e.g. ring on image 2, insert
    // at 1 gives 3.
    if (m_historyKey != kNoImageKey && m_historyKey >= at)
        ++m_historyKey;
    undoStateChanged.notify();
}

void CDrawDevice::historyImageRemoved(ImageKey at) {
    // Removing the ring's own image empties the ring; removing an earlier one moves the key down.
    if (m_historyKey == at) {
        ResetUndo();
        m_historyKey = kNoImageKey;
    } else if (m_historyKey != kNoImageKey && m_historyKey > at) {
        --m_historyKey;
    }
    undoStateChanged.notify();
}

void CDrawDevice::ResetUndo() {
    m_ring.reset();
    // The lift record is gone with the ring, so CancelSelection must not try to undo it.
    m_lifted = false;
    m_redo.clear();
    m_depth = 0;
    // Changes made before the reset (to another image, say) are not undone by this ring.
    m_cleanDepth = m_modifiedQuery && m_modifiedQuery() ? kNeverClean : 0;
    undoStateChanged.notify();
}

void CDrawDevice::markSaved() {
    // The current count becomes the one that matches the file.
    m_cleanDepth = m_depth;
}

// ---- selection ----

void CDrawDevice::discardFloating() {
    // The buffer is kept for reuse; zero size alone marks the floating pixels gone, and callers
    // clear the selection themselves.
    m_floatWidth = m_floatHeight = 0;
    m_lifted = false;
}

void CDrawDevice::SetSelection(int x1, int y1, int x2, int y2) {
    m_selection = {x1, y1, x2, y2};
}

void CDrawDevice::LiftSelection() {
    if (!hasSelection())
        return;
    const PixelRect r = m_selection;
    const int w = r.width(), h = r.height();
    // An inverted or empty frame lifts nothing.
    if (w <= 0 || h <= 0)
        return;
    DrawScope scope(*this);
    // The buffer only grows, so it may hold more than w x h pixels.
    if (m_floating.size() < size_t(w) * size_t(h))
        m_floating.resize(size_t(w) * size_t(h));
    m_floatWidth = w;
    m_floatHeight = h;
    // The lift is one rectangle record of kind 1, so one Undo restores the whole area.
    StartUndoRecord(1);
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x) {
            m_floating[size_t(y - r.y1) * size_t(w) + size_t(x - r.x1)] = GetPixel(x, y);
            // The lifted area is filled with the right colour.
            SetPixel(x, y, m_rightColor);
        }
    EndUndoRecord(r.x1, r.y1, w, h);
    // Tells DropSelection and CancelSelection that a lift record precedes the floating pixels.
    m_lifted = true;
}

void CDrawDevice::DropSelection() {
    // With no floating pixels only the frame goes.
    if (!hasFloating()) {
        if (hasSelection()) {
            m_selection = {};
            Redraw();
        }
        return;
    }
    DrawScope scope(*this);
    const PixelRect r = m_selection;
    // The written area is clipped to the image while floating indices use the unclipped corner,
    // e.g. x1 = -2 clipped to 0 reads floating column 2.
    const int x1 = std::max(r.x1, 0), y1 = std::max(r.y1, 0);
    const int x2 = std::min(r.x2, m_width - 1), y2 = std::min(r.y2, m_height - 1);
    if (x1 <= x2 && y1 <= y2) {
        // Kind 2 for a drop that follows a lift, kind 1 for pasted pixels.
        StartUndoRecord(m_lifted ? 2 : 1);
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                SetPixel(x, y,
                         m_floating[size_t(y - r.y1) * size_t(m_floatWidth) + size_t(x - r.x1)]);
        EndUndoRecord(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    }
    discardFloating();
    m_selection = {};
    Redraw();
}

void CDrawDevice::CancelSelection() {
    DrawScope scope(*this);
    // The lift is the newest record: undoing it puts the lifted area back.
    if (hasFloating() && m_lifted)
        undoStep(false);
    discardFloating();
    m_selection = {};
    Redraw();
}

void CDrawDevice::ClearSelection() {
    // Floating pixels are thrown away without being written and without a record.
    if (!hasFloating() && !hasSelection())
        return;
    discardFloating();
    m_selection = {};
    Redraw();
}

void CDrawDevice::MoveSelection(int dx, int dy) {
    if ((dx == 0 && dy == 0) || !hasSelection())
        return;
    DrawScope scope(*this);
    // Only the frame moves; floatingPixel indexes from its corner, so the pixels follow.
    m_selection = {m_selection.x1 + dx, m_selection.y1 + dy, m_selection.x2 + dx,
                   m_selection.y2 + dy};
    DrawSelection(false);
}

void CDrawDevice::CopySelection() {
    if (hasFloating()) {
        // Only the first w x h entries are copied, since the buffer may be larger from an earlier
        // lift.
        const size_t count = size_t(m_floatWidth) * size_t(m_floatHeight);
        m_clipboard->set(std::vector<uint8_t>(m_floating.begin(), m_floating.begin() + long(count)),
                         m_floatWidth, m_floatHeight, m_selection.x1, m_selection.y1);
        return;
    }
    if (!hasImage())
        return;
    std::vector<uint8_t> pixels(size_t(m_width) * size_t(m_height));
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            pixels[size_t(y) * size_t(m_width) + size_t(x)] = GetPixel(x, y);
    // With no floating pixels the whole image is copied, placed at (0, 0).
    m_clipboard->set(std::move(pixels), m_width, m_height, 0, 0);
}

void CDrawDevice::CutSelection() {
    DrawScope scope(*this);
    if (!hasFloating()) {
        // Without floating pixels the whole image is lifted, recorded and filled with the right
        // colour, then cut.
        if (!hasImage())
            return;
        SetSelection(0, 0, m_width - 1, m_height - 1);
        LiftSelection();
    }
    const size_t count = size_t(m_floatWidth) * size_t(m_floatHeight);
    // Trimmed to w x h before it moves into the clipboard.
    m_floating.resize(count);
    m_clipboard->set(std::move(m_floating), m_floatWidth, m_floatHeight, m_selection.x1,
                     m_selection.y1);
    // Puts the moved-from vector in a known empty state.
    m_floating.clear();
    discardFloating();
    m_selection = {};
    Redraw();
}

void CDrawDevice::PasteSelection() {
    if (!m_clipboard->hasContent() || !hasImage())
        return;
    DrawScope scope(*this);
    // Any floating selection is written back first.
    DropSelection();
    m_floating = m_clipboard->pixels();
    m_floatWidth = m_clipboard->width();
    m_floatHeight = m_clipboard->height();
    // The corner stays inside the image; the rest may reach past it.
    const int x1 = std::min(m_clipboard->x(), m_width - 1);
    const int y1 = std::min(m_clipboard->y(), m_height - 1);
    m_selection = {x1, y1, x1 + m_floatWidth - 1, y1 + m_floatHeight - 1};
    // Pasted pixels have no lift record: a drop records kind 1 and a cancel undoes nothing.
    m_lifted = false;
    DrawSelection(false);
}

// ---- import and export ----

void CDrawDevice::beginImport() {
    // The whole import is one kind 1 record, and BeginDraw holds repaints until endImport.
    DropSelection();
    StartUndoRecord(1);
    BeginDraw();
}

void CDrawDevice::endImport(int widthWritten, int heightWritten) {
    // The record's rectangle starts at the origin and covers the written size.
    EndUndoRecord(0, 0, widthWritten, heightWritten);
    EndDraw();
    Redraw();
}

IndexedImage CDrawDevice::picture() const {
    IndexedImage image(m_width, m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            image.set(x, y, GetPixel(x, y));
    return image;
}

bool CDrawDevice::exportPicture(const std::filesystem::path& path, const Palette& palette,
                                std::string* error) const {
    // Lowercased so ".PNG" also picks the PNG encoder.
    std::string extension = path.extension().string();
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const IndexedImage image = picture();
    // Any other extension, or none, gives a BMP.
    const Bytes data = extension == ".png" ? encodePng8(image, palette, transparentIndex())
                                           : encodeBmp8(image, palette);
    return writeWholeFile(path, data, error);
}
