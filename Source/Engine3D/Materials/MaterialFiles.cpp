/*
 * Cuts and checks names as plain text without touching the disk, and reads whole files under a
 * size limit. The cache key builds on the file-name cut, so "a/x.mat" and "b/x.mat" share the key
 * "x".
 */
#include "Engine3D/Materials/MaterialFiles.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine3D {

bool MaterialFiles::isPlainFileName(std::string_view name) {
    // The explicit length 3 keeps the NUL in the searched set, where a bare literal would end
    // before it.
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::string_view MaterialFiles::fileName(std::string_view path) {
    // The result is a view into `path`, and is empty when `path` ends in "/".
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string MaterialFiles::cacheKey(std::string_view path) {
    std::string_view key = fileName(path);
    constexpr std::string_view kExtension = ".mat";
    if (key.size() >= kExtension.size() && key.substr(key.size() - kExtension.size()) == kExtension)
        key.remove_suffix(kExtension.size());
    return std::string(key);
}

MaterialFiles::ReadResult MaterialFiles::readFile(const std::string& path, uint64_t maxSize,
                                                  std::string& out) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return ReadResult::kMissing;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0) return ReadResult::kMissing;
    if (size > maxSize) return ReadResult::kTooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ReadResult::kMissing;
    // At most the size taken above, whatever the file grows to meanwhile.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank since it was measured sets eof and fail but not bad, so its shorter
    // content is still accepted.
    if (in.bad()) return ReadResult::kMissing;
    const std::streamsize count = in.gcount();
    if (count <= 0) return ReadResult::kMissing;
    bytes.resize(static_cast<std::size_t>(count));
    // `out` changes only here, so every other result leaves it as it was.
    out.swap(bytes);
    return ReadResult::kRead;
}

} // namespace engine3D
