/*
 * Wraps a raw file descriptor in OutputFile, -1 meaning closed, with one branch on Windows runtime
 * calls and one on POSIX calls; flush() forces the data to the disk through _commit or fsync. On
 * POSIX, open and write are retried on EINTR, and flushFolder() fsyncs the directory itself, while
 * on Windows it does nothing and returns true.
 */
#include "common/platform_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

OutputFile::~OutputFile() {
    close();
}

#ifdef _WIN32

bool OutputFile::create(const std::filesystem::path& path) {
    close();
    m_handle =
        _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
    return m_handle >= 0;
}

bool OutputFile::write(ByteView data) {
    size_t done = 0;
    while (m_handle >= 0 && done < data.size()) {
        // _write takes an unsigned count and returns an int, so the data goes in pieces of at most
        // 1 GiB: 3 GiB takes three calls, and a short write just loops for the rest.
        const unsigned piece = unsigned(std::min<size_t>(data.size() - done, 1u << 30));
        const int written = _write(m_handle, data.data() + done, piece);
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return m_handle >= 0;
}

bool OutputFile::flush() {
    return m_handle >= 0 && _commit(m_handle) == 0;
}

bool OutputFile::close() {
    if (m_handle < 0)
        return true;
    const int result = _close(m_handle);
    // Cleared even when close fails, so the descriptor is never closed twice and a second close()
    // returns true.
    m_handle = -1;
    return result == 0;
}

bool flushFolder(const std::filesystem::path&) {
    return true;
}

#else

bool OutputFile::create(const std::filesystem::path& path) {
    close();
    // An interrupted open is retried; the 0666 mode is narrowed by the process umask.
    do
        m_handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    while (m_handle < 0 && errno == EINTR);
    return m_handle >= 0;
}

bool OutputFile::write(ByteView data) {
    size_t done = 0;
    while (m_handle >= 0 && done < data.size()) {
        const ssize_t written = ::write(m_handle, data.data() + done, data.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return m_handle >= 0;
}

bool OutputFile::flush() {
    return m_handle >= 0 && ::fsync(m_handle) == 0;
}

bool OutputFile::close() {
    if (m_handle < 0)
        return true;
    const int result = ::close(m_handle);
    m_handle = -1;
    return result == 0;
}

bool flushFolder(const std::filesystem::path& folder) {
    // parent_path() of a bare file name is empty, so a file written as "GAMEMAPS.WL6" has its
    // folder flushed as ".".
    const std::filesystem::path name = folder.empty() ? std::filesystem::path(".") : folder;
    const int handle = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    // Some file systems cannot sync a folder (EINVAL); their renames are as durable as they get.
    const bool ok = ::fsync(handle) == 0 || errno == EINVAL;
    ::close(handle);
    return ok;
}

#endif
