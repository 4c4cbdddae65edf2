#pragma once
// The undo log of a draw device: a fixed ring of 32768 bytes holding variable-length records
// that are read backwards from the newest. Long strokes cost 5 bytes per pixel, rectangles one;
// nothing is allocated per edit. When the ring is full the oldest bytes are overwritten and
// the history counts as lost from then on.
//
// Records, in the order their bytes are written (16-bit values little-endian):
//   pixel list (kind 0):  per pixel x, y (16-bit), old colour (8-bit); length; kind 0
//   rectangle (kind 1, 2): per pixel, row-major from the top-left, old colour; x, y, w, h;
//                          length; kind
// The length counts the pixel bytes. A kind-2 rectangle belongs to the record before it: one
// undo reverts both (a moved selection's drop together with its lift).

#include <array>
#include <cstddef>
#include <cstdint>

class DrawUndoRing {
public:
    static constexpr int kSize = 32768;

    bool empty() const { return m_head == m_tail; }
    bool historyLost() const { return m_historyLost; }
    // Forgets every record; a lost history stays lost.
    void reset();

    bool recordOpen() const { return m_state != 0; }
    // Whether the open record holds a pixel yet.
    bool recordHasPixels() const { return m_state == 2; }
    uint8_t recordKind() const { return m_kind; }
    void startRecord(uint8_t kind);
    // Without an open record a single-pixel record of its own; inside a rectangle record only the
    // colour is kept.
    void recordPixel(int x, int y, uint8_t oldColor);
    // Closes the open record; one without pixels leaves no trace. True when a record was written.
    bool endRecord(int x, int y, int w, int h);

    struct Pixel {
        int x = 0, y = 0;
        uint8_t color = 0;
    };
    enum class Read {
        More,      // a pixel; the step goes on
        Last,      // the step's last pixel
        Exhausted, // nothing (more) to read: the ring is empty now
    };
    // Where a backwards read stands inside the record it is in.
    struct Cursor {
        int remaining = 0; // pixel bytes of the current record not read yet
        uint8_t kind = 0;
        int x = 0, y = 0, w = 0, h = 0; // rectangle of a kind 1 or 2 record
        int cx = 0, cy = 0;             // next rectangle pixel
        bool startedRecord = false;     // this read began a record (its trailer was read)
    };
    // Takes the newest pixel off the ring. A read that would reach past the oldest byte ends the
    // history: the ring becomes empty.
    Read readPixel(Cursor& cursor, Pixel& pixel);

    // For tests: the positions as the ring counts them.
    int head() const { return m_head; }
    int tail() const { return m_tail; }
    int usedBytes() const { return (m_head - m_tail + kSize) % kSize; }

private:
    void write(const uint8_t* bytes, int count);
    void write8(uint8_t value) { write(&value, 1); }
    void write16(int value);
    // Steps the head back over `count` bytes and returns the position of the first of them;
    // -1 (and the ring emptied) when fewer bytes are left.
    int takeBack(int count);
    uint8_t at(int position) const { return m_ring[size_t(position % kSize)]; }
    int read16(int position) const { return at(position) | at(position + 1) << 8; }

    std::array<uint8_t, kSize> m_ring{};
    int m_tail = 0, m_head = 0, m_recordStart = 0;
    int m_state = 0; // 0 no record, 1 open without pixels, 2 open with pixels
    uint8_t m_kind = 0;
    bool m_historyLost = false;
};
