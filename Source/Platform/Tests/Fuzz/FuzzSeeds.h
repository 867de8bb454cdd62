#pragma once
// Seeds that a fuzz target makes at its start, most of them from the shipped data, so that
// a run starts from well-formed files rather than from nothing. They are written to a
// scratch folder that is handed to libFuzzer as one more corpus folder (after the
// caller's, so that what the run finds still goes to the caller's first folder), and
// removed when the process ends. A run given files to replay is left as it is.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace velmora_fuzz {

using Seeds = std::vector<std::pair<std::string, std::string>>; // file name, bytes

// The folder of the shipped data: VELMORA_DATA_PATH, else the repository's Data folder
// found from `sourceFile` (__FILE__ of a target `levelsUp` folders below Source/).
inline std::string dataFolder(const char* sourceFile, int levelsUp) {
    if (const char* set = std::getenv("VELMORA_DATA_PATH")) return set;
    std::filesystem::path at = std::filesystem::path(sourceFile).parent_path();
    for (int i = 0; i < levelsUp + 1; ++i) at = at.parent_path();
    return std::filesystem::weakly_canonical(at / "Data").string();
}

// A fresh scratch folder "<prefix>-XXXXXX", in memory (/dev/shm) where the system has one:
// the readers under test flush what they write, which on a disk costs more than the rest
// of a run. Removed when the process ends; empty when none could be made.
inline std::string scratchFolder(const std::string& prefix) {
    static std::vector<std::string> made;
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(memory, error) && ::access(memory.c_str(), W_OK) == 0
            ? memory
            : std::filesystem::temp_directory_path();
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    if (made.empty())
        std::atexit([] {
            for (const std::string& folder : made) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        });
    made.push_back(pattern);
    return pattern;
}

inline std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Adds the seeds to the corpus folders named on the command line when every input
// argument is a folder (a fuzzing run, not a replay of files).
inline void addSeeds(int* argc, char*** argv, const std::string& target, const Seeds& seeds) {
    for (int i = 1; i < *argc; ++i) {
        const std::string argument = (*argv)[i];
        if (!argument.empty() && argument[0] != '-' && !std::filesystem::is_directory(argument)) return;
    }
    static std::string folder;
    folder = (std::filesystem::temp_directory_path() /
              ("velmora-seeds-" + target + "-" + std::to_string(::getpid())))
                 .string();
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : seeds) std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.push_back(folder.data());
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
}

} // namespace velmora_fuzz
