// make_fuzz_seeds FOLDER: writes FOLDER/<target>/seedN for every fuzz target.
#include "fuzz_seeds.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    for (const auto& [target, seeds] : fuzzSeeds()) {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / target;
        std::filesystem::create_directories(folder);
        for (size_t i = 0; i < seeds.size(); ++i) {
            std::ofstream out(folder / ("seed" + std::to_string(i)), std::ios::binary);
            out.write(reinterpret_cast<const char*>(seeds[i].data()),
                      std::streamsize(seeds[i].size()));
            if (!out) {
                std::fprintf(stderr, "cannot write %s\n", (folder / target).c_str());
                return 1;
            }
        }
    }
    return 0;
}
