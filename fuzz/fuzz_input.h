#pragma once
// The first input byte picks what to feed, the rest is the data.

#include "common/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

struct FuzzInput {
    uint8_t choice = 0;
    ByteView data;

    FuzzInput(const uint8_t* bytes, size_t size) {
        if (size > 0) {
            choice = bytes[0];
            data = ByteView(bytes + 1, size - 1);
        }
    }
};

// For readers that take a path: a folder of this process's own, in memory where the system has
// one (a disk-backed folder slows the run tenfold).
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path path = [] {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::filesystem::path made = base / ("tessarand-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return path;
}

// Puts the input where a reader will look for it. This is scratch for the fuzzer, never a
// user's file, so it is written plainly rather than through safe writing.
inline std::filesystem::path putScratchFile(const std::string& name, ByteView data) {
    const std::filesystem::path path = scratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return path;
}
