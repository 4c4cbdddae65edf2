/*
 * Converts a ScreenBlock to and from its fixed-size clipboard entry. Encoding writes the block's
 * width and height in pixels, then its cell bytes, then zeros up to kScreenClipBytes. Decoding
 * checks the length and the dimensions before it rebuilds the block from the cell bytes that
 * follow the header.
 */
#include "vgagraph/screen_block.h"

#include "vgagraph/glyph_sheet.h"
#include "vgagraph/text_screen.h"

Bytes encodeScreenClip(const ScreenBlock& block) {
    Bytes out;
    out.reserve(kScreenClipBytes);
    ByteWriter writer(out);
    // Sizes are stored in pixels, not cells: a 10 x 3 block writes 80 and 48.
    writer.u16(uint16_t(block.columns * kGlyphWidth));
    writer.u16(uint16_t(block.rows * kGlyphHeight));
    out.insert(out.end(), block.cells.begin(), block.cells.end());
    // The zero padding gives every entry the exact length that decodeScreenClip demands. A full 80
    // x 25 block's 4000 cell bytes plus the 4-byte header fill it with nothing left over.
    out.resize(kScreenClipBytes, 0);
    return out;
}

std::optional<ScreenBlock> decodeScreenClip(ByteView data, std::string* error) {
    auto refuse = [&](std::string why) -> std::optional<ScreenBlock> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    if (data.size() != kScreenClipBytes)
        return refuse("The clipboard's screen block has " + std::to_string(data.size()) +
                      " bytes instead of " + std::to_string(kScreenClipBytes) +
                      ": nothing was pasted.");
    ByteReader reader(data);
    const int width = reader.u16();
    const int height = reader.u16();
    // Only blocks of whole cells pass. For example, 81 pixels wide is not a multiple of 8 and is
    // refused, and so is 648 pixels, which is 81 columns. The sizes are read as unsigned words, so
    // a size of zero is the only way to fail the first two tests.
    if (width <= 0 || height <= 0 || width % kGlyphWidth || height % kGlyphHeight ||
        width / kGlyphWidth > kScreenColumns || height / kGlyphHeight > kScreenRows)
        return refuse("The clipboard's screen block claims " + std::to_string(width) + " x " +
                      std::to_string(height) +
                      " pixels, which is no block of whole cells within 80 x 25: nothing was "
                      "pasted.");
    ScreenBlock block(width / kGlyphWidth, height / kGlyphHeight);
    // At most 80 x 25 x 2 = 4000 bytes are asked for, and they fit after the 4-byte header in the
    // 4004 bytes checked above.
    ByteView cells = reader.bytes(block.cells.size());
    block.cells.assign(cells.begin(), cells.end());
    return block;
}
