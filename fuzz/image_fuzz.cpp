/*
 * Feeds one fuzz input to a single picture or sound reader, picked by the choice byte modulo 5:
 * BMP pixels, a BMP colour table, a symbols BMP, WAV or PNG.
 */
#include "fuzz_input.h"
#include "image/bmp.h"
#include "image/png_read.h"
#include "level/symbol_image.h"
#include "pagefile/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzInput input(bytes, size);
    switch (input.choice % 5) {
    case 0:
        decodeBmpRgb(input.data);
        break;
    case 1:
        readBmpColorTable(input.data);
        break;
    case 2:
        decodeSymbolsBmp(input.data);
        break;
    case 3:
        parseWav(input.data);
        break;
    default:
        decodePng(input.data);
        break;
    }
    return 0;
}
