#pragma once
// Reading PNG files with libpng for an import: every colour type and bit depth. Palette images
// keep their indices and their PLTE as colour table; every other type is read as 8-bit RGB
// (16-bit samples cut to their high byte, grey widened, gamma left out). An alpha channel or a
// tRNS chunk (transparent palette entries or colour) is kept as each pixel's opacity.

#include "common/byte_io.h"
#include "common/prompter.h"
#include "image/picture_source.h"

#include <array>
#include <optional>
#include <string>

enum class PngProblem {
    None,
    NotPng,   // no PNG signature
    Damaged,  // libpng refused the header or its chunks
    TooLarge, // a side of 32768 or more, or more pixels than an import handles
};

// The message the user sees; `detail` (libpng's words) goes with a damaged file.
Prompt pngProblemPrompt(PngProblem problem, const std::string& detail = {});

bool hasPngSignature(ByteView data);

class PngPicture : public PictureSource {
public:
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    bool readable() const override { return true; }
    bool indexed() const override { return m_indexed; }
    const std::vector<Rgb>& colorTable() const override { return m_table; }
    bool truncated() const override { return m_truncated; }
    uint8_t indexAt(int x, int y) const override;
    void rowColors(int y, Rgb* out) const override;
    bool hasAlpha() const override { return m_hasAlpha; }
    void rowAlpha(int y, uint8_t* out) const override;

    friend std::optional<PngPicture> decodePng(ByteView data, PngProblem* problem,
                                               std::string* detail);

private:
    int m_width = 0, m_height = 0;
    bool m_indexed = false, m_truncated = false, m_hasAlpha = false;
    std::vector<Rgb> m_table;
    std::array<uint8_t, 256> m_indexAlpha{}; // opacity of each index (tRNS), when indexed
    int m_channels = 3;                      // 1 (index), 3 (R, G, B) or 4 (R, G, B, opacity)
    Bytes m_pixels;                          // top row first, m_channels bytes per pixel
};

// The whole picture, or nothing with the reason (and libpng's words in *detail). Pixel rows
// that a short or damaged file does not hold read as zero, and truncated() is set.
std::optional<PngPicture> decodePng(ByteView data, PngProblem* problem = nullptr,
                                    std::string* detail = nullptr);
