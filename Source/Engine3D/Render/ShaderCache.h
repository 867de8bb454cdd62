#pragma once
// The record of the program binaries that the driver produced, with the exact sources
// they came from and the identity of the driver, kept in "shader.cache" in the
// temporary folder. It is loaded once at start-up and rewritten whole after every
// successful link, each link appending one entry; the file stays valid for one driver
// only: a different vendor, renderer or version string empties it, and so does a size
// of kSizeLimit bytes or more. Programs are always built from their sources: the
// entries are never read back to create programs.
//
// Process-wide, created on first use and kept to the end. Inactive (nothing loaded or
// written) until RenderDriver::initialize has run and load() has been given a path.
// Main thread, with the GL context current.

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace proto::engine3D {
class ShaderProgramCache;
}

namespace engine3D {

class ShaderCache {
public:
    static constexpr std::size_t kSizeLimit = 16000000;

    // Where a program's binary comes from: true with the format and bytes, false when the
    // driver has none for it.
    using BinarySource = bool (*)(GLuint program, int32_t& format, std::string& binary);

    static ShaderCache& getInstance();

    // Remembers the path and empties the entries; then keeps the file's entries when the
    // file exists, is below the size limit, parses, and was written by this driver. An
    // empty path turns the cache off until the next load.
    void load(const std::string& path);
    // Appends the program's binary with the two sources (as compiled) and rewrites the
    // file; nothing when the program has no binary. A failed write is logged and the entry
    // kept for the next save.
    void save(GLuint program, const std::string& vertexSource, const std::string& fragmentSource);

    const std::string& getPath() const { return mPath; }
    int getEntryCount() const;
    // The in-memory message (for inspection).
    const proto::engine3D::ShaderProgramCache& getMessage() const { return *mMessage; }

    // Replaces the source of binaries (tests, drivers without binary formats); null
    // returns to the driver's glGetProgramBinary.
    static void setBinarySource(BinarySource source);
    // The driver's binary of a linked program.
    static bool readDriverBinary(GLuint program, int32_t& format, std::string& binary);

private:
    ShaderCache();
    ~ShaderCache();

    std::unique_ptr<proto::engine3D::ShaderProgramCache> mMessage;
    std::string mPath;
};

} // namespace engine3D
