#pragma once
// What a file looked like when it was loaded (size and modification time), so that a save can
// tell whether another program changed it since, and ask before overwriting that.

#include "common/prompter.h"

#include <cstdint>
#include <filesystem>
#include <map>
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

// The files the editor has open, as they were when last read or written, so that every save of
// every kind asks the same question before replacing one that another program changed. Keyed
// by the file a path really names (links and ".." resolved), as a save replaces that one.
class FileStampBook {
public:
    void remember(const FileStamp& stamp);
    void remember(const std::vector<FileStamp>& stamps);
    // After a save: the file as it is now, so the editor's own write is not taken for a change.
    void rememberAsWritten(const std::filesystem::path& path);
    // Asks for each of the paths that changed on disk since it was remembered (see
    // confirmOverwriteOfChangedFiles); paths never remembered are not asked about.
    bool confirmOverwrite(const std::vector<std::filesystem::path>& paths,
                          Prompter& prompter) const;
    std::optional<FileStamp> find(const std::filesystem::path& path) const;

private:
    std::map<std::filesystem::path, FileStamp> m_stamps;
};
