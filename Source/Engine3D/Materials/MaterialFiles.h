#pragma once
// The name rules shared by the material file, the material manager and the materials
// library: which names may become part of a path, the key under which a material file is
// cached, and a bounded whole-file read for the stored materials, which come from outside
// (an imported folder, a project package from another machine). Stateless; any thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine3D {

class MaterialFiles {
public:
    // The largest ".mat" file read: a material is a few hundred bytes.
    static constexpr uint64_t kMaxMaterialFileSize = 1u << 20;
    // The largest ".matl" file read: one material per part of a model.
    static constexpr uint64_t kMaxLibraryFileSize = 16u << 20;

    enum class ReadResult { kRead, kMissing, kTooLarge };

    // A material name that may be joined to a folder as one file name: not empty, without
    // "/", "\", ".." or NUL.
    static bool isPlainFileName(std::string_view name);
    // The text after the last "/".
    static std::string_view fileName(std::string_view path);
    // The key of a material file or name in the manager's cache: the file name with one
    // trailing ".mat" removed, nothing else cut ("Materials/a.b.mat" gives "a.b").
    static std::string cacheKey(std::string_view path);

    // Replaces `out` with the file's bytes when the file is a regular file of at most
    // `maxSize` bytes. kMissing for a missing, unreadable or empty file; kTooLarge,
    // reading nothing, for a larger one. Logs nothing.
    static ReadResult readFile(const std::string& path, uint64_t maxSize, std::string& out);
};

} // namespace engine3D
