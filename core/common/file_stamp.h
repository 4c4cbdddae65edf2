#pragma once
// What a file looked like when it was loaded (size and modification time), so that a save can
// tell whether another program changed it since, and ask before overwriting that.

#include "common/prompter.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

struct FileStamp {
    std::filesystem::path path;
    bool exists = false;
    uintmax_t size = 0;
    std::filesystem::file_time_type modified{};

    bool operator==(const FileStamp&) const = default;
};

// The file as it is now (exists false when it is not there).
FileStamp stampFile(const std::filesystem::path& path);
bool changedOnDisk(const FileStamp& loaded);

// The text of the question for one file.
std::string changedOnDiskQuestion(const std::filesystem::path& path);

// Asks, for each of the files that changed on disk since its stamp was taken, "The file ...
// was changed on disk since it was loaded. Overwrite it?" (Yes/No); true when none changed or
// every answer was Yes. A file that was not there when loaded counts as unchanged when it is
// still not there.
bool confirmOverwriteOfChangedFiles(const std::vector<FileStamp>& loaded, Prompter& prompter);
