#include "common/file_stamp.h"

#include <system_error>

namespace fs = std::filesystem;

FileStamp stampFile(const fs::path& path) {
    FileStamp stamp;
    stamp.path = path;
    std::error_code error;
    // A symbolic link is judged by the file it points to, which is what a save replaces.
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status))
        return stamp;
    stamp.exists = true;
    if (fs::is_regular_file(status)) {
        stamp.size = fs::file_size(path, error);
        stamp.modified = fs::last_write_time(path, error);
    }
    return stamp;
}

bool changedOnDisk(const FileStamp& loaded) {
    const FileStamp now = stampFile(loaded.path);
    return now.exists != loaded.exists || now.size != loaded.size ||
           now.modified != loaded.modified;
}

std::string changedOnDiskQuestion(const fs::path& path) {
    return "The file " + path.string() + " was changed on disk since it was loaded. Overwrite it?";
}

bool confirmOverwriteOfChangedFiles(const std::vector<FileStamp>& loaded, Prompter& prompter) {
    for (const FileStamp& stamp : loaded) {
        if (!changedOnDisk(stamp))
            continue;
        if (!prompter.askYesNo("Tessarand", changedOnDiskQuestion(stamp.path),
                               PromptIcon::Exclamation))
            return false;
    }
    return true;
}
