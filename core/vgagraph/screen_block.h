#pragma once
// A rectangle of text-screen cells cut or copied from a screen, carried by the clipboard as
// "SCREENCLIPFORMAT": always 4004 bytes, the block's width in pixels (columns x 8) and height in
// pixels (rows x 16) as little-endian words, then its cells row by row, character then
// attribute; the bytes after the last cell mean nothing.

#include "common/byte_io.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr const char* kScreenClipFormat = "SCREENCLIPFORMAT";
constexpr size_t kScreenClipBytes = 4004;

struct ScreenBlock {
    int columns = 0;
    int rows = 0;
    std::vector<uint8_t> cells; // 2 bytes a cell

    ScreenBlock() = default;
    ScreenBlock(int columns, int rows)
        : columns(columns), rows(rows), cells(2 * size_t(columns) * size_t(rows), 0) {}

    bool empty() const { return columns <= 0 || rows <= 0; }
    size_t offset(int column, int row) const { return 2 * (size_t(row) * columns + column); }
    bool operator==(const ScreenBlock&) const = default;
};

Bytes encodeScreenClip(const ScreenBlock& block);
// The block of a clipboard entry; nothing, with *error saying why, when the entry is not
// 4004 bytes or its size is not a block of 1..80 columns by 1..25 rows.
std::optional<ScreenBlock> decodeScreenClip(ByteView data, std::string* error = nullptr);
