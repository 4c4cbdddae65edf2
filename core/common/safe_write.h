#pragma once
// Rewriting files without risking them. Every file the program writes goes through here: game
// files, exchange files, exports, settings, palettes, pictures.
//
//   FileSetWriter out;
//   const size_t head = out.add(mapheadPath), maps = out.add(gamemapsPath);
//   if (!out.begin(&error)) ...          // deletes old ".tmp" companions, creates the ".tmp" files
//   out.write(head, bytes); ...          // any number of writes, on any one thread
//   if (!out.commit(&error)) ...         // all or nothing
//
// commit() first flushes every ".tmp" to the disk (each file, then its folder), so nothing is
// renamed before its data is safe. Then, file by file, the previous content becomes "name.bak"
// (a hard link, or a copy where the file system has none) and one atomic rename puts the ".tmp"
// under the name: at every moment the name holds either its whole old or its whole new content.
// Files added together are replaced only once all of them were written; if replacing one of
// them fails, those already replaced get their old content back, so a set (MAPHEAD + GAMEMAPS,
// VGAHEAD + VGAGRAPH + VGADICT, AUDIOHED + AUDIOT) never mixes old and new.
//
// abandon() (a cancel) leaves the old files and the ".tmp" files; the next begin() deletes the
// ".tmp". A write or flush that fails removes its ".tmp" so that a full disk gets its space back.
// A destination that is a symbolic link keeps the link: the file it points to is replaced (its
// ".tmp" and ".bak" lie beside that file). Only one ".bak" generation is kept.
//
// writeFileSafely() does all of it for one file; SafeWriter is the one-file form with the steps
// apart.

#include "common/byte_io.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The steps a test can make fail. Link is the hard link of the ".bak"; when it fails the ".bak" is
// copied instead (Backup), as on file systems without hard links.
enum class SafeWriteStep { Create, Write, Flush, Link, Backup, Rename };

// Test hook, asked before every step with the file it concerns; true makes that step fail as the
// file system would. Process-wide; none in the program. Recovery after a failure is not asked.
using SafeWriteFaultHook = std::function<bool(SafeWriteStep, const std::filesystem::path&)>;
void setSafeWriteFaultHook(SafeWriteFaultHook hook);

// Fails the nth time (from 1) that `step` is reached while it exists, then lets everything pass.
class ScopedSafeWriteFault {
public:
    ScopedSafeWriteFault(SafeWriteStep step, int nth);
    ~ScopedSafeWriteFault();
    ScopedSafeWriteFault(const ScopedSafeWriteFault&) = delete;
    ScopedSafeWriteFault& operator=(const ScopedSafeWriteFault&) = delete;

    bool fired() const;
    // How often `step` was reached so far.
    int reached() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

class FileSetWriter {
public:
    FileSetWriter();
    ~FileSetWriter();
    FileSetWriter(const FileSetWriter&) = delete;
    FileSetWriter& operator=(const FileSetWriter&) = delete;

    // Before begin(); returns the index to write to.
    size_t add(std::filesystem::path destination);
    size_t size() const { return m_files.size(); }

    // Deletes old ".tmp" companions and creates every ".tmp". On failure nothing is left open and
    // *error names the file and the reason.
    bool begin(std::string* error = nullptr);
    bool write(size_t file, ByteView data);
    // Replaces every destination, or none of them (see above).
    bool commit(std::string* error = nullptr);
    // Closes the ".tmp" files and leaves everything on disk as it is.
    void abandon();

    const std::filesystem::path& destination(size_t file) const;
    // Where the data really goes: the destination, or the file its symbolic link points to.
    const std::filesystem::path& target(size_t file) const;
    std::filesystem::path tmpPath(size_t file) const;
    std::filesystem::path bakPath(size_t file) const;
    // The first error of a write since begin(), for a message after the job.
    const std::string& writeError() const { return m_writeError; }
    // The file whose step failed last (begin, write or commit), for messages that name it.
    size_t failedFile() const { return m_failedFile; }

private:
    struct File;
    std::vector<std::unique_ptr<File>> m_files;
    std::string m_writeError;
    size_t m_failedFile = 0;
    bool m_begun = false;
};

// One file: begin, write, commit.
class SafeWriter {
public:
    explicit SafeWriter(std::filesystem::path destination);
    ~SafeWriter();
    SafeWriter(const SafeWriter&) = delete;
    SafeWriter& operator=(const SafeWriter&) = delete;

    bool begin(std::string* error = nullptr);
    bool write(ByteView data);
    bool commit(std::string* error = nullptr);
    void abandon();

    const std::filesystem::path& destination() const { return m_destination; }
    std::filesystem::path tmpPath() const { return m_set.tmpPath(0); }
    std::filesystem::path bakPath() const { return m_set.bakPath(0); }
    const std::string& writeError() const { return m_set.writeError(); }

private:
    std::filesystem::path m_destination;
    FileSetWriter m_set;
};

bool writeFileSafely(const std::filesystem::path& destination, ByteView data,
                     std::string* error = nullptr);
