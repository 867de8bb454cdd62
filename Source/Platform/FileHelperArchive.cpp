// Zip archives and project packages of FileHelper, on libzip: the writes, and the
// static reads (which open an ArchiveReader for one call, FileHelperArchiveReader.cpp).
//
// Every write opens the archive through the source of FileHelperArchiveSource.cpp, makes
// all its changes, and closes it once: libzip then writes the whole new archive into a
// temporary file beside the old one, which is flushed and renamed over it. A write that
// fails, or a process that dies during it, leaves the previous archive whole.

#include <zip.h>

#include <algorithm>
#include <filesystem>

#include "Platform/AtomicFileWriter.h"
#include "Platform/FileHelper.h"
#include "Platform/FileHelperZip.h"
#include "Platform/Logger.h"

namespace fs = std::filesystem;

namespace platform {

using zipio::ZipArchive;
using zipio::ZipError;
using zipio::ZipSource;

namespace {

constexpr char kMimetypeName[] = "mimetype";
constexpr char kPackageMimetype[] = "application/vmra"; // written without its terminating zero
constexpr int kDeflateLevel = 3;

// Opens an archive for changes, creating it when missing.
ZipArchive openForWriting(const std::string& archive) {
    FileHelper::removeStaleArchiveTemporaries(archive);
    ZipError error;
    return zipio::openArchive(archive, ZIP_CREATE, error.get());
}

// Adds (or replaces in place) one entry from `source`, deflated or stored. Logs as
// writeFileInArchive does when `log` is set.
bool addEntry(zip_t* za, const std::string& where, const std::string& name, ZipSource source, bool compress,
              bool log) {
    const zip_int64_t index = source ? zip_file_add(za, name.c_str(), source.get(), ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
        if (log) VMR_LOG_ERROR("zip_file_add failed for '%s' error: '%s'", where.c_str(), zip_strerror(za));
        return false;
    }
    source.release(); // the archive owns it now
    const zip_uint64_t at = static_cast<zip_uint64_t>(index);
    if (compress) {
        if (zip_set_file_compression(za, at, ZIP_CM_DEFLATE, kDeflateLevel) != 0) {
            if (log) VMR_LOG_ERROR("zip_set_file_compression failed for '%s'", where.c_str());
            return false;
        }
    } else if (zip_set_file_compression(za, at, ZIP_CM_STORE, 0) != 0) {
        if (log)
            VMR_LOG_ERROR("zip_set_file_compression failed for '%s' error: '%s'", where.c_str(),
                          zip_strerror(za));
        return false;
    }
    return true;
}

// Writes the archive; a failure is logged with libzip's and the system's codes.
bool commit(ZipArchive& za, const std::string& where, bool log) {
    if (zipio::closeArchive(za)) return true;
    if (log) {
        zip_error_t* error = zip_get_error(za.get());
        const int zipCode = zip_error_code_zip(error);
        const int systemCode = zip_error_code_system(error);
        VMR_LOG_ERROR("Can't close zip archive '%s' - %d,%d,'%s'", where.c_str(), zipCode, systemCode,
                      zipCode != ZIP_ER_OK ? zip_error_strerror(error) : "");
    }
    return false;
}

// The same close, for the operations whose failure line is the short one.
bool commitQuietly(ZipArchive& za, const std::string& where) {
    if (zipio::closeArchive(za)) return true;
    // Kept as written (spelling included): tests and log readers match this text.
    VMR_LOG_ERROR("Can't close zip archive `%s'/n", where.c_str());
    return false;
}

// Adds every regular file below `folder` to the open archive (see addFolderToArchive).
bool addFolder(zip_t* za, const std::string& where, const std::string& folder,
               const std::vector<std::string>& skip) {
    for (const std::string& relative : FileHelper::entryListRecursive(folder, FileHelper::kEntryFiles)) {
        const std::string lastComponent = relative.substr(relative.rfind('/') + 1);
        if (std::find(skip.begin(), skip.end(), lastComponent) != skip.end()) continue;
        const std::string path = folder + "/" + relative;
        // The listing follows links; the package must not. A link in a folder below a
        // linked folder is never reached: the listing does not enter linked folders.
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(path, ec);
        if (ec) return false;
        if (fs::is_symlink(status)) {
            VMR_LOG_WARNING("\"%s\" is a symbolic link: not added to '%s'", path.c_str(), where.c_str());
            continue;
        }
        // The file's bytes are read when the archive is written.
        ZipError error;
        ZipSource source(zip_source_file_create(path.c_str(), 0, -1, error.get()));
        if (!source) return false;
        if (!addEntry(za, where, relative, std::move(source), true, true)) return false;
    }
    return true;
}

} // namespace

int FileHelper::removeStaleArchiveTemporaries(const std::string& archive) {
    return AtomicFileWriter::removeStaleTemporaries(archive);
}

bool FileHelper::writeFileInArchive(const std::string& archive, const std::string& name, const void* data,
                                    size_t size, bool compress, bool log) {
    ZipArchive za = openForWriting(archive);
    if (!za) {
        if (log) VMR_LOG_ERROR("zip_open failed for '%s'", archive.c_str());
        return false;
    }
    // The bytes are not copied: they stay the caller's until the archive is written below.
    ZipError error;
    ZipSource source(zip_source_buffer_create(data, size, 0, error.get()));
    return addEntry(za.get(), archive, name, std::move(source), compress, log) && commit(za, archive, log);
}

bool FileHelper::writeFileInArchive(const std::string& archive, const std::string& name,
                                    const std::string& bytes, bool compress, bool log) {
    return writeFileInArchive(archive, name, bytes.data(), bytes.size(), compress, log);
}

bool FileHelper::writeFileInArchive(const std::string& archive, const std::string& name,
                                    const std::vector<uint8_t>& bytes, bool compress, bool log) {
    return writeFileInArchive(archive, name, bytes.data(), bytes.size(), compress, log);
}

bool FileHelper::writeFilesInArchive(const std::string& archive,
                                     const std::vector<std::pair<std::string, std::string>>& entries,
                                     bool compress, bool log) {
    ZipArchive za = openForWriting(archive);
    if (!za) {
        if (log) VMR_LOG_ERROR("zip_open failed for '%s'", archive.c_str());
        return false;
    }
    for (const auto& entry : entries) {
        // The bytes stay the caller's until the archive is written below.
        ZipError error;
        ZipSource source(zip_source_buffer_create(entry.second.data(), entry.second.size(), 0, error.get()));
        // On failure the handle discards the archive unwritten.
        if (!addEntry(za.get(), archive, entry.first, std::move(source), compress, log)) return false;
    }
    return commit(za, archive, log);
}

bool FileHelper::renameFileInArchive(const std::string& archive, const std::string& oldName,
                                     const std::string& newName) {
    const char* where = archive.c_str();
    removeStaleArchiveTemporaries(archive);
    ZipError error;
    ZipArchive za = zipio::openArchive(archive, 0, error.get());
    if (!za) {
        VMR_LOG_ERROR("FileHelper::renameFileInArchive - zip_open failed for '%s'", where);
        return false;
    }
    const zip_int64_t index = zip_name_locate(za.get(), oldName.c_str(), 0);
    if (index < 0) {
        VMR_LOG_ERROR("FileHelper::renameFileInArchive - zip_stat failed '%s' inside archive '%s'",
                      oldName.c_str(), where);
        return false;
    }
    if (zip_file_rename(za.get(), static_cast<zip_uint64_t>(index), newName.c_str(), 0) != 0) {
        // Kept as written (spelling included): tests and log readers match this text.
        VMR_LOG_ERROR("FileHelper::renameFileInArchive - zip_file_rename failed '%s' in '%s'/n",
                      newName.c_str(), where);
        return false;
    }
    return commitQuietly(za, archive);
}

bool FileHelper::removeFileFromArchive(const std::string& archive, const std::string& name) {
    const char* where = archive.c_str();
    removeStaleArchiveTemporaries(archive);
    ZipError error;
    ZipArchive za = zipio::openArchive(archive, 0, error.get());
    if (!za) {
        VMR_LOG_ERROR(" FileHelper::removeFileFromArchive - zip_open failed for '%s'", where);
        return false;
    }
    const zip_int64_t index = zip_name_locate(za.get(), name.c_str(), 0);
    if (index < 0) {
        // Kept as written (spelling included): tests and log readers match this text.
        VMR_LOG_ERROR(
            " FileHelper::removeFileFromArchive - zip_stat failed - Cant open file '%s' inside archive '%s'",
            name.c_str(), where);
        return false;
    }
    if (zip_delete(za.get(), static_cast<zip_uint64_t>(index)) != 0) {
        // Kept as written (spelling included): tests and log readers match this text.
        VMR_LOG_ERROR(" FileHelper::removeFileFromArchive - zip_delete failed - Cant delete file '%s' inside "
                      "archive '%s'",
                      name.c_str(), where);
        return false;
    }
    return commitQuietly(za, archive);
}

bool FileHelper::createPackage(const std::string& archive, const std::string& folder) {
    ZipArchive za = openForWriting(archive);
    if (!za) {
        VMR_LOG_ERROR("zip_open failed for '%s'", archive.c_str());
        return false;
    }
    // First and stored, so that the package's type can be read at a fixed offset.
    ZipError error;
    ZipSource mimetype(
        zip_source_buffer_create(kPackageMimetype, sizeof kPackageMimetype - 1, 0, error.get()));
    return addEntry(za.get(), archive, kMimetypeName, std::move(mimetype), false, true) &&
           addFolder(za.get(), archive, folder, {kMimetypeName}) && commit(za, archive, true);
}

bool FileHelper::addFolderToArchive(const std::string& archive, const std::string& folder,
                                    const std::vector<std::string>& skip) {
    ZipArchive za = openForWriting(archive);
    if (!za) {
        VMR_LOG_ERROR("zip_open failed for '%s'", archive.c_str());
        return false;
    }
    return addFolder(za.get(), archive, folder, skip) && commit(za, archive, true);
}

// ---- The static reads, each through an ArchiveReader of its own ----

namespace {

// The line of a list or look-up whose archive did not open.
void logOpenFailure(const char* operation, const FileHelper::ArchiveReader& reader) {
    if (reader.failure() == FileHelper::ArchiveReader::Failure::kDuplicateNames)
        VMR_LOG_ERROR(" FileHelper::%s - two entries are named '%s' in '%s'", operation,
                      reader.duplicateName().c_str(), reader.path().c_str());
    else
        VMR_LOG_ERROR(" FileHelper::%s - zip_open failed for '%s'", operation, reader.path().c_str());
}

} // namespace

bool FileHelper::listFilesInArchive(const std::string& archive, std::vector<std::string>& names) {
    ArchiveReader reader;
    if (!reader.open(archive, false)) {
        logOpenFailure("listFilesInArchive", reader);
        return false;
    }
    std::vector<std::string> listed = reader.names();
    names.insert(names.end(), std::make_move_iterator(listed.begin()), std::make_move_iterator(listed.end()));
    return true;
}

bool FileHelper::fileExistInArchive(const std::string& archive, const std::string& name) {
    ArchiveReader reader;
    if (!reader.open(archive, false)) {
        logOpenFailure("fileExistInArchive", reader);
        return false;
    }
    return reader.contains(name);
}

bool FileHelper::readFileFromArchive(const std::string& archive, const std::string& name, std::string& out,
                                     bool log) {
    ArchiveReader reader;
    if (reader.open(archive, false)) return reader.read(name, out, log);
    if (!log) return false;
    const char* entry = name.c_str();
    const char* where = archive.c_str();
    switch (reader.failure()) {
    case ArchiveReader::Failure::kUnreadableFile:
        // Kept as written (spelling included): tests and log readers match this text.
        VMR_LOG_ERROR(" FileHelper::readFileFromArchive - loadFile failed - Cant open file '%s' inside "
                      "archive '%s'",
                      entry, where);
        break;
    case ArchiveReader::Failure::kDuplicateNames:
        VMR_LOG_ERROR(
            " FileHelper::readFileFromArchive - two entries are named '%s' inside archive '%s'; '%s' is "
            "not read",
            reader.duplicateName().c_str(), where, entry);
        break;
    default:
        // Kept as written (spelling included): tests and log readers match this text.
        VMR_LOG_ERROR(" FileHelper::readFileFromArchive - zip_open_from_source failed - Cant open file '%s' "
                      "inside archive '%s'",
                      entry, where);
        break;
    }
    return false;
}

} // namespace platform
