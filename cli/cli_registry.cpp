/*
 * Shared machinery for the command line's commands: process-wide lists of commands and kind
 * handlers filled by registration, and the one road by which every command writes output. A write
 * goes through refusedAsInput, then inputsUnchanged, then writeFileSafely, so nothing lands inside
 * the input game folder or over a file read as input. Nothing is written either when an input
 * changed on disk since it was read, unless the "force" flag is set. exportNumbered makes its
 * output folder only once the first item actually encodes, and image exports pick BMP or PNG from
 * the "image-format" option.
 */
#include "cli_registry.h"

#include "common/safe_write.h"
#include "image/bmp.h"
#include "image/png_write.h"

#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The path with every part that exists resolved (links, "..").
fs::path resolved(const fs::path& path) {
    // weakly_canonical resolves the part that exists; on any error the plain absolute path is
    // used, so the comparison still takes place.
    std::error_code error;
    fs::path full = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::absolute(path) : full;
}

// For folder /g, path /g/x gives "x" (inside) and /h/x gives "../h/x" (outside); the folder itself
// gives "." and counts as inside.
bool isInside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = resolved(path).lexically_relative(resolved(folder));
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

std::vector<KindHandler>& kindHandlers() {
    // Function-local statics, so registrations made by global objects in other files work whatever
    // order the files are initialised in.
    static std::vector<KindHandler> handlers;
    return handlers;
}

std::vector<CliCommand>& cliCommands() {
    static std::vector<CliCommand> commands;
    return commands;
}

void registerKindHandler(KindHandler handler) {
    kindHandlers().push_back(std::move(handler));
}
void registerCliCommand(CliCommand command) {
    cliCommands().push_back(std::move(command));
}

bool refusedAsInput(const CliContext& context, const fs::path& path) {
    std::error_code error;
    // Refused when an input folder is set and holds the path, or when the path is the same file as
    // any input; existence is checked before equivalent, and error codes keep both calls from
    // throwing.
    bool refused = !context.inputFolder.empty() && isInside(path, context.inputFolder);
    for (const FileStamp& input : context.inputStamps)
        refused = refused || (fs::exists(path, error) && fs::equivalent(path, input.path, error));
    if (refused)
        std::fprintf(stderr,
                     "tessarand-cli: %s lies in the game folder or is a file it reads; the game "
                     "folder is never written into\n",
                     path.string().c_str());
    return refused;
}

bool makeOutputFolder(CliContext& context, const fs::path& folder) {
    // Checked before anything is created, so no folder is ever made inside the game folder.
    if (refusedAsInput(context, folder))
        return false;
    std::error_code error;
    fs::create_directories(folder, error);
    // The is_directory check also rejects a path that exists but is not a folder.
    if (error || !fs::is_directory(folder, error)) {
        context.prompter.tell("Cannot Open", folder.string());
        return false;
    }
    return true;
}

bool inputsUnchanged(CliContext& context) {
    // The first input changed on disk stops the write with a message; the "force" flag skips the
    // check.
    if (context.flag("force"))
        return true;
    for (const FileStamp& input : context.inputStamps) {
        if (changedOnDisk(input)) {
            std::fprintf(stderr, "Tessarand: %s (not overwritten; use --force to write anyway)\n",
                         changedOnDiskQuestion(input.path).c_str());
            return false;
        }
    }
    return true;
}

bool writeOutputFile(CliContext& context, const fs::path& path, ByteView data) {
    // Both checks run for every file, so an input that changes partway through an export stops the
    // files still to come.
    if (refusedAsInput(context, path) || !inputsUnchanged(context))
        return false;
    std::string error;
    if (!writeFileSafely(path, data, &error)) {
        context.prompter.tell("Cannot Open", error);
        return false;
    }
    return true;
}

std::string numberedName(const std::string& prefix, size_t number, int digits,
                         const std::string& suffix) {
    char text[32];
    // Zero-padded to the given width: ("pic", 7, 3, ".bmp") gives "pic007.bmp"; a wider number
    // keeps all its digits, and 32 bytes hold any size_t.
    std::snprintf(text, sizeof text, "%0*zu", digits, number);
    return prefix + text + suffix;
}

bool exportNumbered(CliContext& context, const fs::path& folder, size_t count,
                    const std::function<std::string(size_t)>& name,
                    const std::function<std::optional<Bytes>(size_t)>& encode) {
    bool madeFolder = false;
    for (size_t i = 0; i < count; ++i) {
        std::optional<Bytes> data = encode(i);
        // An item whose encoder gives nothing is skipped; the folder is made only for the first
        // item that encodes, so an export with nothing to write makes no folder.
        if (!data)
            continue;
        if (!madeFolder && !makeOutputFolder(context, folder))
            return false;
        madeFolder = true;
        // The first failed write stops the export and returns false.
        if (!writeOutputFile(context, folder / name(i), *data))
            return false;
    }
    return true;
}

std::string imageExtension(const CliContext& context) {
    // Any value other than "png", or none, gives "bmp".
    return context.option("image-format", "bmp") == "png" ? "png" : "bmp";
}

std::optional<Bytes> encodeExportImage(const CliContext& context, const IndexedImage& image,
                                       int transparentIndex) {
    // An empty image gives nothing, which exportNumbered treats as an item to skip.
    if (image.empty())
        return std::nullopt;
    // transparentIndex reaches only the PNG encoder; the BMP encoder is not given it.
    return imageExtension(context) == "png" ? encodePng8(image, context.palette, transparentIndex)
                                            : encodeBmp8(image, context.palette);
}

bool writeExportImage(CliContext& context, const fs::path& pathWithoutExtension,
                      const IndexedImage& image) {
    std::optional<Bytes> data = encodeExportImage(context, image);
    // The extension is appended as text, so "out/a.b" becomes "out/a.b.bmp" and no existing
    // extension is replaced.
    return data &&
           writeOutputFile(context, pathWithoutExtension.string() + "." + imageExtension(context),
                           *data);
}

std::optional<size_t> parseIndex(const std::string& text) {
    // Only decimal digits, at most nine of them, so stoul never overflows: the largest accepted is
    // 999,999,999; empty text, signs and spaces are rejected.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 9)
        return std::nullopt;
    return size_t(std::stoul(text));
}
