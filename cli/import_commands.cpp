// `tessarand-cli import`: replaces one wall or sprite of the page file from a BMP or PNG the
// way the Textures and Sprites pages import, and writes the page file into OUTDIR. The other
// kinds of the file are copied byte for byte; a sprite import writes every sprite again.

#include "cli_registry.h"
#include "common/file_io.h"
#include "image/picture_import.h"
#include "pagefile/page_file_jobs.h"
#include "pagefile/spr_device.h"
#include "pagefile/tex_device.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace {

// The page's question about a picture of another size is answered as the flags say; every
// other message goes to stderr as usual.
class ImportAnswers : public Prompter {
public:
    // Keeps the prompter that answers every question other than the resample one; it is held by
    // reference, so it must outlive this object, as it does in runImport where both live on the
    // same stack.
    ImportAnswers(Prompter& messages, bool resample) : m_messages(messages), m_resample(resample) {}
    PromptAnswer ask(const Prompt& prompt) override {
        // The match is on the exact title text. Only that prompt is answered from --resample (Yes
        // with the flag, No without); every other prompt, errors included, is passed to the
        // wrapped prompter.
        if (prompt.title == "Resample picture?")
            return m_resample ? PromptAnswer::Yes : PromptAnswer::No;
        return m_messages.ask(prompt);
    }

private:
    Prompter& m_messages;
    bool m_resample;
};

// All argument checks come before any file is read, so a usage mistake returns kExitUsage at once.
// The folder was already scanned by main because folderArgument is 0, so context.selection is
// filled by now.
int runImport(CliContext& context, const std::vector<std::string>& positional) {
    if (positional.size() != 3) {
        std::fprintf(stderr, "tessarand-cli: import takes FOLDER, OUTDIR and IMAGE\n");
        return kExitUsage;
    }
    const std::string kindName = context.option("kind");
    if (kindName != "walls" && kindName != "sprites") {
        std::fprintf(stderr, "tessarand-cli: import needs --kind walls or --kind sprites\n");
        return kExitUsage;
    }
    // parseIndex gives nothing for an empty string, so a missing --index also ends here.
    const std::optional<size_t> index = parseIndex(context.option("index"));
    if (!index) {
        std::fprintf(stderr, "tessarand-cli: import needs --index N, a number from 0\n");
        return kExitUsage;
    }
    const PageKind kind = kindName == "walls" ? PageKind::Walls : PageKind::Sprites;
    const fs::path outDir = positional[1], image = positional[2];

    const std::optional<GameFilePath>& file =
        kind == PageKind::Walls ? context.selection.walls : context.selection.sprites;
    if (!file) {
        std::fprintf(stderr, "tessarand-cli: no VSWAP file in %s\n", positional[0].c_str());
        return kExitDataError;
    }
    const fs::path source = file->fullPath();
    // The untouched bytes are kept because writeWalls and writeSprites take them as the base,
    // which is how the file's other kinds come out unchanged.
    std::optional<Bytes> existing = readWholeFile(source);
    if (!existing) {
        context.prompter.tell("Cannot Open", source.string());
        return kExitDataError;
    }
    PageFile pageFile;
    NullProgress progress;
    // A load that returns Success but reports a partial read is still refused, so a file read only
    // in part is never written back out.
    bool complete = true;
    if (loadPageFileKind(pageFile, kind, source, context.prompter, progress, &complete) !=
            JobResult::Success ||
        !complete)
        return kExitDataError;

    std::unique_ptr<CTexDevice> device;
    size_t count = 0;
    if (kind == PageKind::Walls) {
        device = std::make_unique<CTexDevice>(pageFile.walls);
        count = pageFile.walls.count();
    } else {
        // The sprite device is held through the CTexDevice pointer, so show, hasImage and
        // importPicture below serve both kinds alike.
        device = std::make_unique<CSprDevice>(pageFile.sprites);
        count = pageFile.sprites.count();
    }
    // The index counts from 0: a file with 40 walls accepts 0 to 39, and --index 40 ends here.
    if (*index >= count) {
        std::fprintf(stderr, "tessarand-cli: there is no %s %zu (the file has %zu)\n",
                     kind == PageKind::Walls ? "wall" : "sprite", *index, count);
        return kExitDataError;
    }
    // show selects the page that hasImage and importPicture then act on, so it must come before
    // both.
    device->show(*index);
    if (!device->hasImage()) {
        std::fprintf(stderr, "tessarand-cli: %s %zu has no picture to replace\n",
                     kind == PageKind::Walls ? "wall" : "sprite", *index);
        return kExitDataError;
    }

    ImportAnswers answers(context.prompter, context.flag("resample"));
    JobContext job(progress, answers);
    NearestColorCache cache;
    if (importPicture(image, *device, context.palette, cache, job) != JobResult::Success)
        return kExitDataError;

    Bytes out;
    // The write step uses the plain prompter; only the import step has its resample question
    // answered from the flag.
    JobContext writeJob(progress, context.prompter);
    const JobResult written =
        kind == PageKind::Walls
            ? writeWalls(*existing, pageFile.walls, out, writeJob)
            : writeSprites(*existing, pageFile.sprites,
                           shapeCompressorFor(context.settings.spriteCompression), out, writeJob);
    if (written != JobResult::Success)
        return kExitDataError;
    // OUTDIR is made only after the import and write have succeeded, so a failed import leaves no
    // empty folder; the output keeps the source file's name.
    if (!makeOutputFolder(context, outDir) ||
        !writeOutputFile(context, outDir / source.filename(), out))
        return kExitDataError;
    return kExitOk;
}

CliRegistration importCommand(CliCommand{
    "import",
    "tessarand-cli import FOLDER OUTDIR --kind walls|sprites --index N IMAGE.(bmp|png) "
    "[--resample] [--ext EXT]",
    runImport,
    0,
    {"kind", "index", "resample!"}});

} // namespace
