/*
 * Decides where the editor reads its shipped files and where it keeps the settings and definitions
 * the user may change. prepareDefinitionFolders takes the shipped folder from isInstalledProgram.
 * A portable copy whose folder accepts new entries keeps its settings right there. Otherwise the
 * user's configuration folder is seeded through seedDefinitions, which hands each file to
 * seedFile. When that fails too, the shipped folder stands in read-only and the user is told once.
 */
#include "app/definition_folders.h"

#include "app/extensions.h"
#include "app/settings.h"
#include "common/file_io.h"
#include "common/safe_write.h"
#include "image/palette_files.h"
#include "level/map_objects.h"

#include <chrono>
#include <optional>

namespace fs = std::filesystem;

namespace {

// The build sets both from the install layout, relative to the folder of the programs.
#if !defined(TESSARAND_SHARED_FILES_FROM_PROGRAM) || !defined(TESSARAND_LIBRARIES_FROM_PROGRAM)
#error "the install layout is not known"
#endif

// Copies only when nothing exists at the destination yet. symlink_status is used so that even a
// dangling link counts as present and is left alone. Parent folders are created before the copy.
bool seedFile(const fs::path& from, const fs::path& to, std::string* error) {
    std::error_code code;
    if (fs::exists(fs::symlink_status(to, code)))
        return true;
    fs::create_directories(to.parent_path(), code);
    if (code) {
        if (error)
            *error = to.parent_path().string() + ": " + code.message();
        return false;
    }
    // The same reason string serves both steps. A read failure is prefixed with the source path; a
    // write failure is passed on as writeFileSafely gave it.
    std::string reason;
    std::optional<Bytes> data = readWholeFile(from, &reason);
    if (!data) {
        if (error)
            *error = from.string() + ": " + reason;
        return false;
    }
    if (!writeFileSafely(to, *data, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

} // namespace

// Only the path text is folded, without touching the disk. For example, "/usr/bin" joined with
// "../share/tessarand" becomes "/usr/share/tessarand".
fs::path installedSharedFolder(const fs::path& programFolder) {
    return (programFolder / TESSARAND_SHARED_FILES_FROM_PROGRAM).lexically_normal();
}

fs::path installedLibraryFolder(const fs::path& programFolder) {
    return (programFolder / TESSARAND_LIBRARIES_FROM_PROGRAM).lexically_normal();
}

// The error_code overload returns false instead of throwing, so any filesystem error counts as a
// portable copy.
bool isInstalledProgram(const fs::path& programFolder) {
    std::error_code error;
    return fs::is_directory(installedSharedFolder(programFolder), error);
}

fs::path shippedFolder(const fs::path& programFolder) {
    return isInstalledProgram(programFolder) ? installedSharedFolder(programFolder) : programFolder;
}

fs::path programLibraryFolder(const fs::path& programFolder) {
    return isInstalledProgram(programFolder) ? installedLibraryFolder(programFolder)
                                             : programFolder;
}

// Creates and then removes a probe folder. Its name carries a steady-clock stamp and the attempt
// number. When create_directory returns false without an error, that name already existed, so up
// to three names are tried. A real error answers no at once.
bool folderAcceptsNewEntries(const fs::path& folder) {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const fs::path probe =
            folder / (".tessarand-probe-" + std::to_string(stamp) + "-" + std::to_string(attempt));
        std::error_code error;
        if (fs::create_directory(probe, error)) {
            fs::remove(probe, error);
            return true;
        }
        if (error)
            return false;
    }
    return false;
}

// The is_directory check catches a plain file at the settings path. Top-level files missing from
// the shipped folder are skipped without a message, and so is a shipped folder that cannot be
// opened.
bool seedDefinitions(const fs::path& shipped, const fs::path& settings, std::string* error) {
    std::error_code code;
    fs::create_directories(settings, code);
    if (code || !fs::is_directory(settings, code)) {
        if (error)
            *error =
                settings.string() + ": " + (code ? code.message() : std::string("not a folder"));
        return false;
    }
    for (const char* name : {kSettingsFileName, kExtensionsFileName}) {
        if (fs::is_regular_file(shipped / name, code) &&
            !seedFile(shipped / name, settings / name, error))
            return false;
    }
    for (const char* folder : {kMapObjectsFolderName, kPaletteFolderName}) {
        fs::recursive_directory_iterator it(shipped / folder, code), end;
        if (code)
            continue;
        for (; it != end; it.increment(code)) {
            if (!it->is_regular_file(code))
                continue;
            // Keeps the subfolder layout, so shipped/MapObjects/a/b.txt is seeded as
            // settings/MapObjects/a/b.txt.
            const fs::path relative = it->path().lexically_relative(shipped);
            if (!seedFile(it->path(), settings / relative, error))
                return false;
        }
        // An error from increment ends the loop and is reported against the shipped folder being
        // walked.
        if (code) {
            if (error)
                *error = (shipped / folder).string() + ": " + code.message();
            return false;
        }
    }
    return true;
}

DefinitionFolders prepareDefinitionFolders(const fs::path& programFolder,
                                           const fs::path& userConfigFolder, Prompter& prompter) {
    DefinitionFolders folders;
    folders.shipped = shippedFolder(programFolder);
    // A writable portable copy is used as it stands, with no seeding.
    if (!isInstalledProgram(programFolder) && folderAcceptsNewEntries(programFolder)) {
        folders.settings = programFolder;
        return folders;
    }
    // This text is only shown when userConfigFolder is empty; a failing seedDefinitions replaces
    // it with its own reason.
    std::string error = "The system names no configuration folder.";
    if (!userConfigFolder.empty() && seedDefinitions(folders.shipped, userConfigFolder, &error)) {
        folders.settings = userConfigFolder;
        return folders;
    }
    folders.settings = folders.shipped;
    folders.writable = false;
    prompter.tell("Tessarand",
                  "Cannot prepare the folder for settings and game definitions:\n" + error +
                      "\n\nTessarand starts with its default settings and the shipped "
                      "definitions, and keeps no changes to them.",
                  PromptIcon::Exclamation);
    return folders;
}
