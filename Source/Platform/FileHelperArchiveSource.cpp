// The libzip source over an archive file that FileHelper opens every archive through
// (see FileHelperZip.h). libzip drives it: it reads the old archive for the central
// directory and for the entries it copies unchanged, writes the new archive from the
// start (seeking back to complete local headers), then commits or rolls back. Writing
// goes to our own temporary file rather than through libzip's file source, so that the
// temporary has a name only this program makes (libzip's "<archive>.XXXXXX" could be a
// user's file, and cleaning up after a crash would then delete it) and so that the new
// archive reaches the disk before it replaces the old one.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/AtomicFileWriter.h"
#include "Platform/FileHelperZip.h"
#include "Platform/InputFileStream.h"

namespace platform::zipio {

namespace {

// The permission bits of a new file under the process's umask (read from the kernel:
// umask() itself cannot be read without being changed).
mode_t newFileMode() {
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    }
    return 0666 & ~mask;
}

class ArchiveFileSource {
public:
    explicit ArchiveFileSource(std::string path) : path_(std::move(path)) {
        zip_error_init(&error_);
        readFd_ = InputFileStream::openRegularFile(path_, info_);
        if (readFd_ < 0) openErrno_ = errno;
    }
    ~ArchiveFileSource() {
        if (readFd_ >= 0) ::close(readFd_);
        zip_error_fini(&error_);
    }
    ArchiveFileSource(const ArchiveFileSource&) = delete;
    ArchiveFileSource& operator=(const ArchiveFileSource&) = delete;

    static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        auto* self = static_cast<ArchiveFileSource*>(state);
        if (command == ZIP_SOURCE_FREE) {
            delete self;
            return 0;
        }
        return self->handle(data, length, command);
    }

private:
    zip_int64_t fail(int zipCode, int systemCode) {
        zip_error_set(&error_, zipCode, systemCode);
        return -1;
    }

    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);

        // Reading the archive as it was.
        case ZIP_SOURCE_STAT: {
            // libzip tells "no archive yet" (created with ZIP_CREATE) by this very error.
            if (readFd_ < 0)
                return openErrno_ == ENOENT ? fail(ZIP_ER_READ, ENOENT) : fail(ZIP_ER_OPEN, openErrno_);
            zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
            if (!stat) return -1;
            zip_stat_init(stat);
            stat->size = static_cast<zip_uint64_t>(info_.st_size);
            stat->mtime = info_.st_mtime;
            stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_OPEN:
            if (readFd_ < 0) return fail(ZIP_ER_OPEN, openErrno_);
            position_ = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return read(static_cast<char*>(data), length);
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t at = zip_source_seek_compute_offset(
                position_, static_cast<zip_uint64_t>(info_.st_size), data, length, &error_);
            if (at < 0) return -1;
            position_ = static_cast<zip_uint64_t>(at);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(position_);

        // Writing the new archive.
        case ZIP_SOURCE_BEGIN_WRITE: {
            const mode_t mode = readFd_ >= 0 ? (info_.st_mode & 07777) : newFileMode();
            return temporary_.create(path_, mode) ? 0 : fail(ZIP_ER_TMPOPEN, errno);
        }
        case ZIP_SOURCE_WRITE:
            if (!temporary_.writeAll(std::string_view(static_cast<const char*>(data), length)))
                return fail(ZIP_ER_WRITE, errno);
            return static_cast<zip_int64_t>(length);
        case ZIP_SOURCE_SEEK_WRITE:
            return seek(temporary_.fd(), data, length);
        case ZIP_SOURCE_TELL_WRITE:
            return tell(temporary_.fd());
        case ZIP_SOURCE_COMMIT_WRITE:
            return temporary_.commit() ? 0 : fail(ZIP_ER_WRITE, errno);
        case ZIP_SOURCE_ROLLBACK_WRITE:
            temporary_.discard();
            return 0;
        // Closing an archive whose every entry was deleted removes the file.
        case ZIP_SOURCE_REMOVE:
            return ::unlink(path_.c_str()) == 0 ? 0 : fail(ZIP_ER_REMOVE, errno);

        default:
            return fail(ZIP_ER_OPNOTSUPP, 0);
        }
    }

    // libzip reads a central directory entry by entry, a few dozen bytes at a time:
    // small reads are served from a buffer rather than one system call each.
    zip_int64_t read(char* out, zip_uint64_t length) {
        zip_uint64_t done = 0;
        while (done < length) {
            const zip_uint64_t at = position_ + done;
            if (at >= bufferStart_ && at < bufferStart_ + bufferLength_) {
                const zip_uint64_t n = std::min(length - done, bufferStart_ + bufferLength_ - at);
                std::memcpy(out + done, buffer_.data() + (at - bufferStart_), n);
                done += n;
                continue;
            }
            const bool direct = length - done >= buffer_.size();
            char* into = direct ? out + done : buffer_.data();
            const size_t wanted = direct ? length - done : buffer_.size();
            ssize_t n;
            do n = ::pread(readFd_, into, wanted, static_cast<off_t>(at));
            while (n < 0 && errno == EINTR);
            if (n < 0) return fail(ZIP_ER_READ, errno);
            if (n == 0) break; // the end of the file
            if (direct) {
                done += static_cast<zip_uint64_t>(n);
            } else {
                bufferStart_ = at;
                bufferLength_ = static_cast<zip_uint64_t>(n);
            }
        }
        position_ += done;
        return static_cast<zip_int64_t>(done);
    }

    // Seeking and telling of the temporary being written.
    zip_int64_t seek(int fd, void* data, zip_uint64_t length) {
        const zip_source_args_seek_t* args =
            ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &error_);
        if (!args) return -1;
        if (::lseek(fd, static_cast<off_t>(args->offset), args->whence) < 0) return fail(ZIP_ER_SEEK, errno);
        return 0;
    }

    zip_int64_t tell(int fd) {
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        return at < 0 ? fail(ZIP_ER_TELL, errno) : static_cast<zip_int64_t>(at);
    }

    std::string path_;
    int readFd_ = -1;
    int openErrno_ = 0;
    zip_uint64_t position_ = 0; // of reading
    std::vector<char> buffer_ = std::vector<char>(64 << 10);
    zip_uint64_t bufferStart_ = 0;
    zip_uint64_t bufferLength_ = 0;
    struct stat info_ {};
    AtomicFileWriter::Temporary temporary_;
    zip_error_t error_;
};

} // namespace

ZipSource makeArchiveFileSource(const std::string& path, zip_error_t* error) {
    auto* state = new ArchiveFileSource(path);
    zip_source_t* source = zip_source_function_create(&ArchiveFileSource::callback, state, error);
    // On failure libzip never calls the callback, so nothing else frees the state.
    if (!source) delete state;
    return ZipSource(source);
}

ZipArchive openArchive(const std::string& path, int flags, zip_error_t* error) {
    ZipSource source = makeArchiveFileSource(path, error);
    if (!source) return nullptr;
    ZipArchive archive(zip_open_from_source(source.get(), flags, error));
    if (archive) source.release(); // the archive owns it now
    return archive;
}

bool closeArchive(ZipArchive& archive) {
    if (zip_close(archive.get()) != 0) return false;
    archive.release(); // closed and freed by libzip
    return true;
}

} // namespace platform::zipio
