#include "fuzz_input.h"
#include "vgagraph/screen_editor.h"
#include "vgagraph/text_screen_render.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzInput input(bytes, size);
    if (input.choice % 2 == 0) {
        // A clipboard entry, pasted and dropped at a cell the choice picks.
        std::optional<ScreenBlock> block = decodeScreenClip(input.data);
        if (!block)
            return 0;
        std::vector<TextScreen> screens(1, TextScreen::blank());
        UndoHistory history;
        ScreenEditor editor(screens, history);
        editor.paste(*block);
        editor.press(input.choice % kScreenColumns, input.choice / 2 % kScreenRows, true);
        editor.undo();
        return 0;
    }
    // Cells of any length drawn in a shape the choice picks.
    renderTextCells(input.data, input.choice % 81, input.choice / 8 % 26,
                    {bool(input.choice & 2), bool(input.choice & 4), true});
    return 0;
}
