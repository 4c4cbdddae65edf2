/*
 * Records a file's existence, size and modification time, compares a saved record with the disk,
 * and asks once per changed file whether to overwrite it. FileStampBook keeps the latest stamp for
 * each file, keyed by a resolved path, so different spellings of one file share an entry. Calling
 * remember after a load and rememberAsWritten after a save keeps the entries current for the next
 * confirmOverwrite.
 */
#include "common/file_stamp.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path bookKey(const fs::path& path) {
    std::error_code error;
    // Resolves links and ".." as far as the path exists; on any filesystem error it falls back to
    // lexical normalization, so "a/./b/../c" still keys as "a/c".
    fs::path key = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? path.lexically_normal() : key;
}

} // namespace

FileStamp stampFile(const fs::path& path) {
    FileStamp stamp;
    stamp.path = path;
    std::error_code error;
    // A symbolic link is judged by the file it points to, which is what a save replaces.
    const fs::file_status status = fs::status(path, error);
    // A missing file or a status error gives exists false with zero size and time, so two such
    // stamps compare equal.
    if (error || !fs::exists(status))
        return stamp;
    stamp.exists = true;
    // For a non-regular file, such as a directory, size and time stay zero.
    if (fs::is_regular_file(status)) {
        stamp.size = fs::file_size(path, error);
        stamp.modified = fs::last_write_time(path, error);
    }
    return stamp;
}

bool changedOnDisk(const FileStamp& loaded) {
    const FileStamp now = stampFile(loaded.path);
    // Any change of time counts, including an older one.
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
        // The first No stops the loop and returns false, and the remaining files are not checked.
        if (!prompter.askYesNo("Tessarand", changedOnDiskQuestion(stamp.path),
                               PromptIcon::Exclamation))
            return false;
    }
    return true;
}

void FileStampBook::remember(const FileStamp& stamp) {
    // A later stamp for the same resolved file replaces the earlier one.
    m_stamps[bookKey(stamp.path)] = stamp;
}

void FileStampBook::remember(const std::vector<FileStamp>& stamps) {
    for (const FileStamp& stamp : stamps)
        remember(stamp);
}

void FileStampBook::rememberAsWritten(const fs::path& path) {
    remember(stampFile(path));
}

std::optional<FileStamp> FileStampBook::find(const fs::path& path) const {
    auto it = m_stamps.find(bookKey(path));
    if (it == m_stamps.end())
        return std::nullopt;
    return it->second;
}

bool FileStampBook::confirmOverwrite(const std::vector<fs::path>& paths, Prompter& prompter) const {
    std::vector<FileStamp> known;
    for (const fs::path& path : paths) {
        std::optional<FileStamp> stamp = find(path);
        // The same file named twice is asked about once.
        if (stamp && std::find(known.begin(), known.end(), *stamp) == known.end())
            known.push_back(*stamp);
    }
    return confirmOverwriteOfChangedFiles(known, prompter);
}
