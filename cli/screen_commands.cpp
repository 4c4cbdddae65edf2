// Text screens in tessarand-cli: `render-screen` writes the 640 x 400 picture of one screen as
// the Screens page shows it (blink off), and `export --kinds screens-png` writes those pictures
// beside the ".SCR" files.

#include "cli_registry.h"
#include "vgagraph_set.h"

#include "image/png_write.h"
#include "vgagraph/text_screen_render.h"

#include <cstdio>

namespace fs = std::filesystem;

namespace {

Bytes screenPng(const TextScreen& screen) {
    // Renders the screen's cells into a picture and encodes it as an 8-bit PNG with the text-mode
    // palette.
    return encodePng8(renderTextScreen(screen.cells()), textModePalette());
}

bool exportScreenPictures(CliContext& context, const fs::path& outDir,
                          const std::set<std::string>& kinds) {
    // Succeeds without loading when screens-png was not asked for or there is no VGAGRAPH. Fails
    // only when the set cannot be read whole.
    if (!kinds.count("screens-png") || !selectedVgaFiles(context))
        return true;
    std::unique_ptr<LoadedVgaSet> set = loadVgaSet(context);
    if (!set)
        return false;
    const std::vector<TextScreen>& screens = set->archive.screens();
    // Pictures go to a "screens" folder named with width 2 as in screenNN.png, so they line up
    // with the screens export of the .SCR files.
    return exportNumbered(
        context, outDir / "screens", screens.size(),
        [](size_t s) { return numberedName("screen", s, 2, ".png"); },
        [&](size_t s) { return screenPng(screens[s]); });
}

int renderScreen(CliContext& context, const std::vector<std::string>& positional) {
    if (positional.size() != 3) {
        std::fprintf(stderr, "tessarand-cli: render-screen takes FOLDER, INDEX and OUT.png\n");
        return kExitUsage;
    }
    const std::string& indexText = positional[1];
    // Only digits are accepted, and at most 9 of them. The largest value, 999999999, fits in
    // unsigned long, so stoul can neither throw nor overflow.
    if (indexText.empty() || indexText.size() > 9 ||
        indexText.find_first_not_of("0123456789") != std::string::npos) {
        std::fprintf(stderr, "tessarand-cli: INDEX must be a screen number from 0\n");
        return kExitUsage;
    }
    const size_t index = std::stoul(indexText);
    // This is checked apart from loadVgaSet, so the message can name the input folder.
    if (!selectedVgaFiles(context)) {
        std::fprintf(stderr, "tessarand-cli: no VGAGRAPH in %s\n",
                     context.inputFolder.string().c_str());
        return kExitDataError;
    }
    std::unique_ptr<LoadedVgaSet> set = loadVgaSet(context);
    if (!set)
        return kExitDataError;
    const std::vector<TextScreen>& screens = set->archive.screens();
    if (index >= screens.size()) {
        // An empty list gets its own message because there is no range to show.
        if (screens.empty())
            std::fprintf(stderr, "tessarand-cli: the VGAGRAPH holds no text screens\n");
        else
            std::fprintf(stderr, "tessarand-cli: there is no screen %zu (screens 0 to %zu)\n",
                         index, screens.size() - 1);
        return kExitUsage;
    }
    const fs::path out = positional[2];
    // The output is checked against the inputs before the picture is rendered and written.
    if (refusedAsInput(context, out))
        return kExitDataError;
    if (!writeOutputFile(context, out, screenPng(screens[index])))
        return kExitDataError;
    return kExitOk;
}

// The screens kind only exports. It adds no info counts and no compress-all step.
CliRegistration screensKind(KindHandler{"screens", nullptr, exportScreenPictures, nullptr});
CliRegistration renderScreenCommand(CliCommand{
    "render-screen",
    "tessarand-cli render-screen FOLDER INDEX OUT.png [--ext EXT]",
    renderScreen,
    0,
    // Nothing beyond the common options; naming one of them makes any other a usage error.
    {"ext"}});

} // namespace
