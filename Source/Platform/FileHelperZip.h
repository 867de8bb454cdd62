#pragma once
// The libzip pieces shared by the archive code of FileHelper (not for other callers):
// owning handles, so that every early return releases what was opened, and the source
// through which every archive is opened.
//
// ZipArchive discards (never writes) the archive it owns: a write is committed only by
// closeArchive. A source handed to libzip (zip_open_from_source, zip_file_add) belongs
// to libzip once the call succeeds, so the caller releases the handle then, and only
// then.

#include <zip.h>

#include <memory>
#include <string>

namespace platform::zipio {

struct DiscardArchive {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct CloseFile {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct FreeSource {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

using ZipArchive = std::unique_ptr<zip_t, DiscardArchive>;
using ZipFile = std::unique_ptr<zip_file_t, CloseFile>;
using ZipSource = std::unique_ptr<zip_source_t, FreeSource>;

// A libzip error that cleans up after itself.
class ZipError {
public:
    ZipError() { zip_error_init(&error_); }
    ~ZipError() { zip_error_fini(&error_); }
    ZipError(const ZipError&) = delete;
    ZipError& operator=(const ZipError&) = delete;

    zip_error_t* get() { return &error_; }
    const char* text() { return zip_error_strerror(&error_); }

private:
    zip_error_t error_;
};

// A source over the archive file at `path`, for zip_open_from_source. It reads the
// archive as it is when the source is made (a missing file reads as "no archive yet"; a
// path that is not a regular file is refused when libzip asks for its status). It writes
// a new archive into an AtomicFileWriter::Temporary beside the file and renames it over
// the file when libzip commits, so that the archive on disk is always a whole one. A new
// file gets the permissions that the process's umask allows; a replaced one keeps its own.
ZipSource makeArchiveFileSource(const std::string& path, zip_error_t* error);

// Opens the archive at `path` through makeArchiveFileSource with libzip's `flags`.
ZipArchive openArchive(const std::string& path, int flags, zip_error_t* error);

// Writes the archive's changes (one atomic rewrite of the file when there are any) and
// releases it; on failure the handle is kept, with its error, and the caller's handle
// discards it.
bool closeArchive(ZipArchive& archive);

} // namespace platform::zipio
