/*
 * Reads a file whole into memory after checking that the path is a regular file and that its size
 * is within a limit, and reports a short reason through an optional string. Writing is handed to
 * writeFileSafely.
 */
#include "common/file_io.h"

#include "common/safe_write.h"

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

std::optional<Bytes> readWholeFile(const fs::path& path, std::string* error, size_t maxSize) {
    auto fail = [&](const std::string& reason) -> std::optional<Bytes> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return fail("not a file: " + path.string());
    uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return fail("cannot read the size of " + path.string());
    if (size > maxSize)
        return fail("file too large: " + path.string());
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot open " + path.string());
    // Only the size measured above is read, so bytes appended after the check are not included.
    Bytes data(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), std::streamsize(size)))
        return fail("cannot read " + path.string());
    return data;
}

bool writeWholeFile(const fs::path& path, ByteView data, std::string* error) {
    return writeFileSafely(path, data, error);
}
