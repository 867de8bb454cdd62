// Zip archives and project packages of FileHelper, on libzip.
//
// Every path below releases the archive handle: a handle whose changes must not be
// written is discarded (zip_discard), and a failed zip_close is followed by a discard,
// because libzip leaves the handle open when closing fails. libzip writes a changed
// archive to "<archive>.XXXXXX" and renames it over the original only when the whole
// archive has been written, which is what keeps a package whole when a write fails or
// the process dies during it.

#include "Platform/FileHelper.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "Platform/Logger.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr size_t kReadChunk = 16384;
constexpr char kMimetypeName[] = "mimetype";
constexpr char kPackageMimetype[] = "application/vmra"; // written without its terminating zero

// Closes (and so writes) an archive; a failure logs the close line and discards.
bool closeArchive(zip_t* archive, const std::string& path) {
    if (zip_close(archive) == 0) return true;
    VMR_LOG_ERROR("Can't close zip archive `%s'/n", path.c_str());
    zip_discard(archive);
    return false;
}

// libzip's temporary names are the archive's file name, '.', and six letters or digits.
bool isTemporaryOf(const std::string& name, const std::string& archiveName) {
    constexpr size_t kRandom = 6;
    if (name.size() != archiveName.size() + 1 + kRandom) return false;
    if (name.compare(0, archiveName.size(), archiveName) != 0 || name[archiveName.size()] != '.')
        return false;
    return std::all_of(name.end() - kRandom, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A file that exists and is empty: it becomes an empty entry (loadFile refuses empty files).
bool isEmptyFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec;
}

} // namespace

int FileHelper::removeStaleArchiveTemporaries(const std::string& archive) {
    const fs::path path(archive);
    const std::string archiveName = path.filename().string();
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (archiveName.empty()) return 0;

    std::vector<fs::path> stale;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (isTemporaryOf(it->path().filename().string(), archiveName) && it->is_regular_file(typeError))
            stale.push_back(it->path());
    }
    int removed = 0;
    for (const fs::path& file : stale) {
        if (!fs::remove(file, ec)) continue;
        ++removed;
        VMR_LOG_INFO("Removed \"%s\", left by an interrupted archive write", file.c_str());
    }
    return removed;
}

bool FileHelper::listFilesInArchive(const std::string& archive, std::vector<std::string>& names) {
    int error = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!za) {
        VMR_LOG_ERROR(" FileHelper::listFilesInArchive - zip_open failed for '%s'", archive.c_str());
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_NAME))
            names.emplace_back(stat.name);
    }
    return closeArchive(za, archive);
}

bool FileHelper::fileExistInArchive(const std::string& archive, const std::string& name) {
    int error = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!za) {
        VMR_LOG_ERROR(" FileHelper::fileExistInArchive - zip_open failed for '%s'", archive.c_str());
        return false;
    }
    // Flags 0: exact, case-sensitive comparison of the whole name.
    const bool found = zip_name_locate(za, name.c_str(), 0) >= 0;
    return closeArchive(za, archive) && found;
}

bool FileHelper::readFileFromArchive(const std::string& archive, const std::string& name, std::string& out,
                                     bool log) {
    const char* entry = name.c_str();
    const char* where = archive.c_str();
    // The archive is read whole so that the file is not held open while the entry is read.
    std::string bytes;
    if (!loadFile(archive, bytes)) {
        if (log)
            VMR_LOG_ERROR(" FileHelper::readFileFromArchive - loadFile failed - Cant open file '%s' inside "
                          "archive '%s'",
                          entry, where);
        return false;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_error_fini(&error);
    if (!source) {
        if (log)
            VMR_LOG_ERROR(
                " FileHelper::readFileFromArchive - zip_source_buffer_create failed - Cant open file '%s' "
                "inside archive '%s'",
                entry, where);
        return false;
    }
    zip_error_init(&error);
    zip_t* za = zip_open_from_source(source, 0, &error);
    zip_error_fini(&error);
    if (!za) {
        zip_source_free(source);
        if (log)
            VMR_LOG_ERROR(
                " FileHelper::readFileFromArchive - zip_open_from_source failed - Cant open file '%s' "
                "inside archive '%s'",
                entry, where);
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(za, entry, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        zip_discard(za);
        if (log)
            VMR_LOG_ERROR(" FileHelper::readFileFromArchive - zip_stat failed - Cant open file '%s' inside "
                          "archive '%s'",
                          entry, where);
        return false;
    }
    zip_file_t* file = zip_fopen(za, entry, 0);
    if (!file) {
        zip_discard(za);
        if (log)
            VMR_LOG_ERROR(" FileHelper::readFileFromArchive - zip_fopen failed - Cant open file '%s' inside "
                          "archive '%s'",
                          entry, where);
        return false;
    }

    // The recorded size comes from the file: reserve it only when the archive itself is
    // that large (stored or incompressible entries), never on the archive's word alone.
    const size_t initialSize = out.size();
    if (stat.size <= bytes.size()) out.reserve(initialSize + stat.size);
    char chunk[kReadChunk];
    zip_uint64_t total = 0;
    while (total < stat.size) {
        const zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
        // 0 before the recorded size: the entry is shorter than it claims. A failure too,
        // or the loop would never end.
        if (n <= 0) {
            zip_fclose(file);
            zip_discard(za);
            out.resize(initialSize);
            if (log)
                VMR_LOG_ERROR(
                    " FileHelper::readFileFromArchive - zip_fread failed - '%s' inside archive '%s'", entry,
                    where);
            return false;
        }
        out.append(chunk, static_cast<size_t>(n));
        total += static_cast<zip_uint64_t>(n);
    }
    if (zip_fclose(file) != 0) {
        zip_discard(za);
        out.resize(initialSize);
        if (log)
            VMR_LOG_ERROR(" FileHelper::readFileFromArchive - zip_fclose failed - '%s' inside archive '%s'",
                          entry, where);
        return false;
    }
    if (zip_close(za) != 0) {
        zip_discard(za);
        out.resize(initialSize);
        if (log) VMR_LOG_ERROR("Can't close zip archive `%s'/n", where);
        return false;
    }
    return true;
}

bool FileHelper::writeFileInArchive(const std::string& archive, const std::string& name, const void* data,
                                    size_t size, bool compress, bool log) {
    const char* where = archive.c_str();
    removeStaleArchiveTemporaries(archive);
    int openError = 0;
    zip_t* za = zip_open(where, 0, &openError);
    if (!za) za = zip_open(where, ZIP_CREATE, &openError);
    if (!za) {
        if (log) VMR_LOG_ERROR("zip_open failed for '%s'", where);
        return false;
    }
    // The bytes are not copied: they stay the caller's until zip_close below.
    zip_source_t* source = zip_source_buffer(za, data, size, 0);
    const zip_int64_t index = source ? zip_file_add(za, name.c_str(), source, ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
        if (source) zip_source_free(source);
        if (log) VMR_LOG_ERROR("zip_file_add failed for '%s' error: '%s'", where, zip_strerror(za));
        zip_discard(za);
        return false;
    }
    const zip_uint64_t at = static_cast<zip_uint64_t>(index);
    if (compress) {
        if (zip_set_file_compression(za, at, ZIP_CM_DEFLATE, 3) != 0) {
            // Discarded, not closed: closing would write the archive that just failed.
            if (log) VMR_LOG_ERROR("zip_set_file_compression failed for '%s'", where);
            zip_discard(za);
            return false;
        }
    } else if (zip_set_file_compression(za, at, ZIP_CM_STORE, 0) != 0) {
        if (log)
            VMR_LOG_ERROR("zip_set_file_compression failed for '%s' error: '%s'", where, zip_strerror(za));
        zip_discard(za);
        return false;
    }
    if (zip_close(za) != 0) {
        zip_error_t* error = zip_get_error(za);
        const int zipCode = zip_error_code_zip(error);
        const int systemCode = zip_error_code_system(error);
        if (log)
            VMR_LOG_ERROR("Can't close zip archive '%s' - %d,%d,'%s'", where, zipCode, systemCode,
                          zipCode != ZIP_ER_OK ? zip_error_strerror(error) : "");
        zip_discard(za);
        return false;
    }
    return true;
}

bool FileHelper::writeFileInArchive(const std::string& archive, const std::string& name,
                                    const std::string& bytes, bool compress, bool log) {
    return writeFileInArchive(archive, name, bytes.data(), bytes.size(), compress, log);
}

bool FileHelper::writeFileInArchive(const std::string& archive, const std::string& name,
                                    const std::vector<uint8_t>& bytes, bool compress, bool log) {
    return writeFileInArchive(archive, name, bytes.data(), bytes.size(), compress, log);
}

bool FileHelper::renameFileInArchive(const std::string& archive, const std::string& oldName,
                                     const std::string& newName) {
    const char* where = archive.c_str();
    removeStaleArchiveTemporaries(archive);
    int error = 0;
    zip_t* za = zip_open(where, 0, &error);
    if (!za) {
        VMR_LOG_ERROR("FileHelper::renameFileInArchive - zip_open failed for '%s'", where);
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(za, oldName.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_INDEX)) {
        VMR_LOG_ERROR("FileHelper::renameFileInArchive - zip_stat failed '%s' inside archive '%s'",
                      oldName.c_str(), where);
        zip_discard(za);
        return false;
    }
    if (zip_file_rename(za, stat.index, newName.c_str(), 0) != 0) {
        VMR_LOG_ERROR("FileHelper::renameFileInArchive - zip_file_rename failed '%s' in '%s'/n",
                      newName.c_str(), where);
        zip_discard(za);
        return false;
    }
    return closeArchive(za, archive);
}

bool FileHelper::removeFileFromArchive(const std::string& archive, const std::string& name) {
    const char* where = archive.c_str();
    removeStaleArchiveTemporaries(archive);
    int error = 0;
    zip_t* za = zip_open(where, 0, &error);
    if (!za) {
        VMR_LOG_ERROR(" FileHelper::removeFileFromArchive - zip_open failed for '%s'", where);
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(za, name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_INDEX)) {
        VMR_LOG_ERROR(
            " FileHelper::removeFileFromArchive - zip_stat failed - Cant open file '%s' inside archive '%s'",
            name.c_str(), where);
        zip_discard(za);
        return false;
    }
    if (zip_delete(za, stat.index) != 0) {
        VMR_LOG_ERROR(" FileHelper::removeFileFromArchive - zip_delete failed - Cant delete file '%s' inside "
                      "archive '%s'",
                      name.c_str(), where);
        zip_discard(za);
        return false;
    }
    return closeArchive(za, archive);
}

bool FileHelper::createPackage(const std::string& archive, const std::string& folder) {
    // First and stored, so that the package's type can be read at a fixed offset.
    if (!writeFileInArchive(archive, kMimetypeName, kPackageMimetype, sizeof kPackageMimetype - 1, false,
                            true))
        return false;
    return addFolderToArchive(archive, folder, {kMimetypeName});
}

bool FileHelper::addFolderToArchive(const std::string& archive, const std::string& folder,
                                    const std::vector<std::string>& skip) {
    for (const std::string& relative : entryListRecursive(folder, kEntryFiles)) {
        const std::string lastComponent = relative.substr(relative.rfind('/') + 1);
        if (std::find(skip.begin(), skip.end(), lastComponent) != skip.end()) continue;
        const std::string path = folder + "/" + relative;
        std::string bytes;
        if (!loadFile(path, bytes) && !isEmptyFile(path)) return false;
        if (!writeFileInArchive(archive, relative, bytes, true, true)) return false;
    }
    return true;
}

} // namespace platform
