#pragma once
// The few file operations std::filesystem and iostreams do not offer: writing with a real flush
// to the disk (fsync) and flushing a folder's entries. The one place with per-system code.

#include "common/byte_io.h"

#include <filesystem>

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or truncates the file for writing.
    bool create(const std::filesystem::path& path);
    bool write(ByteView data);
    // Puts the data on the disk, not just into the system's cache.
    bool flush();
    bool close();
    bool isOpen() const { return m_handle >= 0; }

private:
    int m_handle = -1;
};

// Makes the creation and renaming of the folder's entries durable; true where the system has
// nothing to do for it.
bool flushFolder(const std::filesystem::path& folder);
