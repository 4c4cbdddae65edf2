/*
 * Moves 80 x 25 text screens between a TextScreen and ".SCR" files on disk. readScreenFile decides
 * from the file's size which bytes may be laid over the cells, and tells the user through the
 * Prompter whenever it refuses or shortens an import. importScreenFile copies that result over the
 * leading cells. exportScreenFile writes the 4000 cell bytes with no header, so an exported file
 * imports again unchanged.
 */
#include "vgagraph/text_screen.h"

#include "common/file_io.h"
#include "vgagraph/vga_chunks.h"

#include <algorithm>
#include <fstream>

TextScreen TextScreen::blank() {
    TextScreen screen;
    // data starts zero-filled, so only the header is written and every cell byte stays 0.
    std::copy(std::begin(kScreenHeader), std::end(kScreenHeader), screen.data.begin());
    return screen;
}

const std::array<Rgb, 16>& textModeColours() {
    // Built on the first call and then shared. Entry i is the colour shown for colour number i of
    // an attribute: the text colour from bits 0..3, the back colour from bits 4..6 or 4..7.
    static const std::array<Rgb, 16> colours = {{
        {0x00, 0x00, 0x00},
        {0x00, 0x00, 0x70},
        {0x00, 0x70, 0x00},
        {0x00, 0x70, 0x70},
        {0x70, 0x00, 0x00},
        {0x70, 0x00, 0x70},
        {0x70, 0x70, 0x00},
        {0xC8, 0xC8, 0xC8},
        {0x80, 0x80, 0x80},
        {0x00, 0x00, 0xFC},
        {0x00, 0xFC, 0x00},
        {0x00, 0xFC, 0xFC},
        {0xFC, 0x00, 0x00},
        {0xFC, 0x00, 0xFC},
        {0xFC, 0xFC, 0x00},
        {0xFC, 0xFC, 0xFC},
    }};
    return colours;
}

std::optional<Bytes> readScreenFile(const std::filesystem::path& path, Prompter& prompter) {
    constexpr const char* kTitle = "Import Screen";
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(path, error);
    const uintmax_t size = regular ? std::filesystem::file_size(path, error) : 0;
    std::ifstream in(path, std::ios::binary);
    // A directory, a missing file, a failed size query and a stream that will not open all end
    // here with the same message.
    if (!regular || error || !in) {
        prompter.tell("Cannot Open", path.string());
        return std::nullopt;
    }
    const std::string sizeText = std::to_string(size);
    if (size == 0) {
        prompter.tell(kTitle, path.string() + "\nThe file is empty: nothing was imported.",
                      PromptIcon::Exclamation);
        return std::nullopt;
    }
    // Sizes 1..4000 go on to be read. Above 4000 only the exact size of a screen chunk passes, so
    // a 4001-byte file is refused here.
    if (size > kScreenCellBytes && size != kScreenChunkSize) {
        prompter.tell(kTitle,
                      path.string() + "\nThe file holds " + sizeText +
                          " bytes; a screen file holds the 4000 bytes of 80 x 25 cells. "
                          "Nothing was imported.",
                      PromptIcon::Exclamation);
        return std::nullopt;
    }
    Bytes data(size_t(size), 0);
    in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()));
    // Getting fewer bytes than the reported size counts as a failed open.
    if (size_t(in.gcount()) != data.size()) {
        prompter.tell("Cannot Open", path.string());
        return std::nullopt;
    }
    if (size == kScreenChunkSize) {
        // A screen as VGAGRAPH holds it: the memory-image header, the cells, one more byte.
        if (!std::equal(std::begin(kScreenHeader), std::end(kScreenHeader), data.begin())) {
            prompter.tell(kTitle,
                          path.string() + "\nThe file holds " + sizeText +
                              " bytes but does not start with a text screen's memory-image "
                              "header. Nothing was imported.",
                          PromptIcon::Exclamation);
            return std::nullopt;
        }
        // Only the 4000 cell bytes after the header are returned; the header and the trailing byte
        // are dropped.
        return Bytes(data.begin() + kScreenCellsAt,
                     data.begin() + std::ptrdiff_t(kScreenCellsAt + kScreenCellBytes));
    }
    if (size < kScreenCellBytes)
        prompter.tell(kTitle,
                      path.string() + "\nThe file holds only " + sizeText +
                          " of a screen's 4000 bytes: only the first " + sizeText +
                          " bytes of the screen are replaced.",
                      PromptIcon::Information);
    return data;
}

std::optional<size_t> importScreenFile(TextScreen& screen, const std::filesystem::path& path,
                                       Prompter& prompter) {
    std::optional<Bytes> data = readScreenFile(path, prompter);
    if (!data)
        return std::nullopt;
    // readScreenFile never returns more than 4000 bytes, so this stays inside the cells. A
    // 1200-byte file replaces cell bytes 0..1199, and the rest keep their values.
    std::copy(data->begin(), data->end(), screen.cells().begin());
    return data->size();
}

bool exportScreenFile(const TextScreen& screen, const std::filesystem::path& path,
                      Prompter& prompter) {
    if (!writeWholeFile(path, ByteView(screen.cells().data(), kScreenCellBytes))) {
        prompter.tell("Cannot Write", path.string());
        return false;
    }
    return true;
}
