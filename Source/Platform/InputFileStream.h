#pragma once
// A file opened for reading by one loader (CSV tables, the localisation table, the
// skin script, shaders, compressed textures): open, read, close. It owns its stream
// and may be opened again after a close. Used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class InputFileStream {
public:
    InputFileStream();
    ~InputFileStream();
    InputFileStream(const InputFileStream&) = delete;
    InputFileStream& operator=(const InputFileStream&) = delete;

    // Closes the file if one is open, then opens `path` (in binary mode when `binary`
    // is set); true when a file is open. A successful open clears the error state.
    bool open(const std::string& path, bool binary);
    // Closes the file; false (and the stream marked failed) when the close failed.
    bool close();
    // Reads up to `count` bytes; the number actually read.
    size_t read(void* buffer, size_t count);
    // The file's length in bytes; the read position is kept. 0 when it cannot be measured.
    size_t size();
    // The whole file, from its start; true when the stream reports no failure.
    bool readAll(std::string& out);
    bool readAll(std::vector<uint8_t>& out);

    // The same as FileHelper::exists.
    static bool exists(const std::string& path);

private:
    template <typename Buffer> bool readAllInto(Buffer& out);

    std::unique_ptr<std::ifstream> stream_;
};

} // namespace platform
