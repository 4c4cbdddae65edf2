#pragma once
// Where the editor reads what it ships and where it keeps what the user changes.
//
// A portable copy (the build folder, an unpacked archive) has the shipped definitions next to the
// program and keeps "Tessarand.ini", "extensions.txt", MapObjects/ and palette/ there, as long as
// it may write there. An installed program finds the shipped files under ../share/tessarand and
// keeps its own copies in the user's configuration folder, seeded from the shipped ones; so does
// a portable copy in a folder it cannot write to. When that folder cannot be made ready, the
// editor reads the shipped copies, starts with the default settings and writes nothing back.

#include "common/prompter.h"

#include <filesystem>
#include <string>

struct DefinitionFolders {
    // The built-in level and text screen and the shipped definitions; only ever read.
    std::filesystem::path shipped;
    // The settings, the extension table, the map-object folders and the palettes.
    std::filesystem::path settings;
    // False when `settings` is the shipped copy standing in for a folder that could not be made.
    bool writable = true;
};

// Where an installed program's shared files and run-time libraries lie, seen from its folder
// (../share/tessarand and ../lib/tessarand in the usual layout).
std::filesystem::path installedSharedFolder(const std::filesystem::path& programFolder);
std::filesystem::path installedLibraryFolder(const std::filesystem::path& programFolder);
// True for a program installed with its shared files there.
bool isInstalledProgram(const std::filesystem::path& programFolder);
// The shipped files: next to the program, or under the install prefix.
std::filesystem::path shippedFolder(const std::filesystem::path& programFolder);
// The libraries loaded at run time (imflib): next to the program, or under the install prefix.
std::filesystem::path programLibraryFolder(const std::filesystem::path& programFolder);

// True when a new entry can be made in the folder. Tried, since permission bits alone do not
// tell (read-only mounts, access lists, the administrator).
bool folderAcceptsNewEntries(const std::filesystem::path& folder);

// Copies each shipped definition file the folder does not hold yet; an existing file is never
// replaced, so the user's edits stay. False with *error set when a folder or file could not be
// made.
bool seedDefinitions(const std::filesystem::path& shipped, const std::filesystem::path& settings,
                     std::string* error = nullptr);

// Chooses the folders for the program in programFolder (see above). userConfigFolder is the
// user's configuration folder (empty: there is none); it is created and seeded when it is used.
// When it cannot be, one message says so and the shipped copy is used read-only.
DefinitionFolders prepareDefinitionFolders(const std::filesystem::path& programFolder,
                                           const std::filesystem::path& userConfigFolder,
                                           Prompter& prompter);
