#pragma once
// Programs as the user has them: the shipped resources copied beside a program, or a program
// installed under a prefix of its own.

#include "app/definition_folders.h"
#include "support/test_data.h"

#include <filesystem>

namespace testdata {

inline void copyResources(const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    std::filesystem::copy(resourcesDir(), to, std::filesystem::copy_options::recursive);
}

// bin/ and the shipped files where the install rules put them.
struct InstalledProgram {
    TempDir prefix;
    std::filesystem::path bin = prefix / "bin";
    std::filesystem::path shared = installedSharedFolder(bin);
    InstalledProgram() {
        std::filesystem::create_directories(bin);
        copyResources(shared);
    }
};

} // namespace testdata
