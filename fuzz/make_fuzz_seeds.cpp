// make_fuzz_seeds FOLDER: writes FOLDER/<target>/seedN for every fuzz target.
#include "common/safe_write.h"
#include "fuzz_seeds.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    for (const auto& [target, seeds] : fuzzSeeds()) {
        // Made afresh, so that no ".bak" of an earlier run joins the seeds.
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / target;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (size_t i = 0; i < seeds.size(); ++i) {
            std::string error;
            if (!writeFileSafely(folder / ("seed" + std::to_string(i)), seeds[i], &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
        }
    }
    return 0;
}
