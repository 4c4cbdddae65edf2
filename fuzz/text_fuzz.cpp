/*
 * Hands the fuzz input, read as text, to one of five readers chosen by the choice byte modulo 5:
 * extensions, INI settings, the lists file, the sprite info file or the engine limits.
 */
#include "app/extensions.h"
#include "app/settings.h"
#include "fuzz_input.h"
#include "level/engine_limits.h"
#include "level/lists_file.h"
#include "level/sprinfo_file.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzInput input(bytes, size);
    const std::string text(input.data.begin(), input.data.end());
    RecordingPrompter prompter;
    // Built once: its 65536 tile records cost more than any read; each read overwrites what it
    // touches.
    static TileVocabulary vocabulary;
    switch (input.choice % 5) {
    case 0:
        parseExtensions(text, prompter);
        break;
    case 1:
        settingsFromIni(IniFile::parse(text));
        break;
    case 2: {
        std::istringstream in(text);
        readListsFile(in, vocabulary, prompter);
        break;
    }
    case 3: {
        std::istringstream in(text);
        readSprinfoFile(in, vocabulary, prompter);
        break;
    }
    default: {
        std::istringstream in(text);
        // Only the limits of the static vocabulary are read into, and they keep whatever earlier
        // runs wrote there.
        readEngineLimits(in, vocabulary.limits);
        break;
    }
    }
    return 0;
}
