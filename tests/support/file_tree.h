#pragma once
// Every file below a folder with its bytes, to compare whole folders.

#include "common/file_io.h"

#include <filesystem>
#include <map>
#include <string>

namespace testdata {

// Keyed by the path relative to `root`; empty when `root` is not a folder.
inline std::map<std::string, Bytes> filesBelow(const std::filesystem::path& root) {
    std::map<std::string, Bytes> files;
    if (!std::filesystem::is_directory(root))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(root).string()] =
                readWholeFile(entry.path()).value_or(Bytes{});
    return files;
}

} // namespace testdata
