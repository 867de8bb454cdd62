// velmora_model_baker <output folder> <source file or folder>...
// Bakes each source file (every ".obj" file of a source folder, by name) into
// <output folder>/<stem>.mod and <stem>.matl. Stops at the first failure, with exit
// status 1.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ModelBaker/ModelBaker.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output folder> <source file or folder>...\n", argv[0]);
        return 2;
    }
    const std::string output = argv[1];
    std::vector<std::string> sources;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (!std::filesystem::is_directory(path)) {
            sources.push_back(path.string());
            continue;
        }
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.is_regular_file() && entry.path().extension() == ".obj")
                found.push_back(entry.path().string());
        std::sort(found.begin(), found.end());
        sources.insert(sources.end(), found.begin(), found.end());
    }
    for (const std::string& source : sources) {
        std::string error;
        if (!tools::ModelBaker::bakeFile(source, output, &error)) {
            std::fprintf(stderr, "velmora_model_baker: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("velmora_model_baker: %zu models baked into %s\n", sources.size(), output.c_str());
    return 0;
}
