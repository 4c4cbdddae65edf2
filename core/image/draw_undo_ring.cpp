/*
 * Implements the byte ring behind the undo log: writes go in after the head, which always points
 * at the newest byte, and the live bytes are those after the tail up to the head. A record is
 * built by startRecord, any number of recordPixel calls and endRecord, which appends the trailer.
 * readPixel later walks records back from the newest trailer, pulling the head back with takeBack
 * as it consumes bytes. When new bytes overwrite the tail or an open record's start, that position
 * is pushed forward, so lengths and reads never span replaced bytes.
 */
#include "image/draw_undo_ring.h"

namespace {

// Masking with kSize - 1 works as modulo kSize only because kSize is a power of two.
constexpr int kMask = DrawUndoRing::kSize - 1;

// Whether p lies in the circular interval (from, to].
bool inInterval(int p, int from, int to) {
    // Example: from 10 and to 15 give span 5; p 12 has offset 2 and lies inside, while p 10 has
    // offset 0 and does not.
    const int span = (to - from) & kMask;
    const int offset = (p - from) & kMask;
    return offset != 0 && offset <= span;
}

} // namespace

void DrawUndoRing::reset() {
    m_tail = m_head = m_recordStart = 0;
    m_state = 0;
}

void DrawUndoRing::write(const uint8_t* bytes, int count) {
    const int oldHead = m_head;
    for (int i = 0; i < count; ++i)
        m_ring[size_t((oldHead + 1 + i) & kMask)] = bytes[i];
    m_head = (oldHead + count) & kMask;
    // The tail byte was overwritten, so the oldest surviving byte becomes the one after the head.
    if (inInterval(m_tail, oldHead, m_head)) {
        m_tail = (m_head + 1) & kMask;
        m_historyLost = true;
    }
    if (m_state != 0 && inInterval(m_recordStart, oldHead, m_head))
        m_recordStart = (m_head + 1) & kMask;
}

void DrawUndoRing::write16(int value) {
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    write(bytes, 2);
}

void DrawUndoRing::startRecord(uint8_t kind) {
    m_recordStart = m_head;
    m_state = 1;
    m_kind = kind;
}

void DrawUndoRing::recordPixel(int x, int y, uint8_t oldColor) {
    if (m_state == 0) {
        write16(x);
        write16(y);
        write8(oldColor);
        write16(5);
        write8(0);
        return;
    }
    if (m_kind == 0) {
        write16(x);
        write16(y);
    }
    write8(oldColor);
    m_state = 2;
}

bool DrawUndoRing::endRecord(int x, int y, int w, int h) {
    if (m_state != 2) {
        m_state = 0;
        return false;
    }
    // A record that filled the whole ring has had its start pushed past the head: its length is
    // then the most the ring can hold, and reading it stops where the surviving bytes end.
    int length = (m_head - m_recordStart) & kMask;
    if (length < 1)
        length += kSize;
    if (m_kind != 0) {
        write16(x);
        write16(y);
        write16(w);
        write16(h);
    }
    // The length was taken before the rectangle was appended, so it counts pixel bytes only: two
    // kind-0 pixels give 10.
    write16(length);
    write8(m_kind);
    m_state = 0;
    return true;
}

int DrawUndoRing::takeBack(int count) {
    if (count > usedBytes()) {
        m_head = m_tail;
        return -1;
    }
    m_head = (m_head - count) & kMask;
    return (m_head + 1) & kMask;
}

DrawUndoRing::Read DrawUndoRing::readPixel(Cursor& cursor, Pixel& pixel) {
    cursor.startedRecord = false;
    if (cursor.remaining <= 0) {
        const int trailer = takeBack(3);
        if (trailer < 0)
            return Read::Exhausted;
        cursor.remaining = read16(trailer);
        cursor.kind = at(trailer + 2);
        if (cursor.kind != 0) {
            const int rect = takeBack(8);
            if (rect < 0)
                return Read::Exhausted;
            cursor.x = read16(rect);
            cursor.y = read16(rect + 2);
            cursor.w = read16(rect + 4);
            cursor.h = read16(rect + 6);
            // Pixels were written row-major from the top-left, so the backwards read starts at the
            // bottom-right: with x 4 and w 3, cx runs 6, 5, 4 and then wraps to 6 on the row
            // above.
            cursor.cx = cursor.x + cursor.w - 1;
            cursor.cy = cursor.y + cursor.h - 1;
        }
        // Bytes that cannot be a record (a length of 0, a kind that was never written) end
        // the history rather than be replayed.
        if (cursor.remaining <= 0 || cursor.kind > 2 ||
            (cursor.kind != 0 && (cursor.w <= 0 || cursor.h <= 0))) {
            m_head = m_tail;
            return Read::Exhausted;
        }
        cursor.startedRecord = true;
    }
    if (cursor.kind != 0) {
        const int position = takeBack(1);
        if (position < 0)
            return Read::Exhausted;
        pixel = {cursor.cx, cursor.cy, at(position)};
        if (--cursor.cx < cursor.x) {
            cursor.cx = cursor.x + cursor.w - 1;
            --cursor.cy;
        }
        cursor.remaining -= 1;
    } else {
        const int position = cursor.remaining >= 5 ? takeBack(5) : -1;
        if (position < 0) {
            m_head = m_tail;
            return Read::Exhausted;
        }
        pixel = {read16(position), read16(position + 2), at(position + 4)};
        cursor.remaining -= 5;
    }
    // A kind-2 record never ends a step on its own, so the read goes on into the record before it.
    if (cursor.remaining > 0 || cursor.kind == 2)
        return Read::More;
    return Read::Last;
}
