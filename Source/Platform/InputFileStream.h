#pragma once
// A file opened for reading by one loader (CSV tables, the localisation table, the
// skin script, shaders, compressed textures): open, read, close. It owns its file
// descriptor and may be opened again after a close. Used by one thread at a time.
//
// Only regular files of at most kMaxFileSize bytes open: a folder, a FIFO or a device
// where a file is expected is refused at once (opening never blocks, and a size is never
// taken from a stream that has none), and so is a file too large to be one of ours.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class InputFileStream {
public:
    static constexpr uint64_t kMaxFileSize = 256u * 1024u * 1024u;

    InputFileStream();
    ~InputFileStream();
    InputFileStream(const InputFileStream&) = delete;
    InputFileStream& operator=(const InputFileStream&) = delete;

    // Closes the file if one is open, then opens `path`; true when a file is open. A
    // successful open clears the error state. Missing files are refused quietly; a path
    // that is not a regular file, or a file larger than kMaxFileSize, with an ERROR line.
    // `binary` is kept for the callers: Linux reads text and binary files alike.
    bool open(const std::string& path, bool binary);
    // Closes the file; false (and the stream marked failed) when the close failed or no
    // file was open.
    bool close();
    // Reads up to `count` bytes; the number actually read.
    size_t read(void* buffer, size_t count);
    // The file's length in bytes; the read position is kept. 0 when nothing is open.
    size_t size();
    // The whole file, from its start; true when every byte of it was read.
    bool readAll(std::string& out);
    bool readAll(std::vector<uint8_t>& out);

    // The same as FileHelper::exists.
    static bool exists(const std::string& path);

    // Opens `path` read-only (close-on-exec) when it is a regular file and fills `info`;
    // -1 with errno otherwise (EISDIR for a folder, EINVAL for any other kind). A FIFO
    // is refused without waiting for a writer.
    static int openRegularFile(const std::string& path, struct stat& info);

private:
    template <typename Buffer> bool readAllInto(Buffer& out);

    int fd_ = -1;
    bool failed_ = false;
};

} // namespace platform
