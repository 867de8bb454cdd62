/*
 * Reads, writes and cleans up the files of one record. A save calls `writeAsset`, then
 * `writeRecordFile`, then `removeLeftovers`, in that order: at each moment record.json then names
 * an asset that is complete on the disk. `read` goes the other way, parsing record.json first and
 * then opening the asset it names, and starts over when a save has removed that asset in between.
 * Failures of system calls become an I/O error carrying the errno text, while a record that is not
 * there becomes an unknown item.
 */
#include "Platform/CloudRecordFolder.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/AtomicFileWriter.h"
#include "Platform/CloudRecordLock.h"

namespace platform {

namespace {

// How often a reader starts over when saves keep replacing the asset under it.
constexpr int kReadAttempts = 8;
// Upper bound of a single write, 1 MiB, so that `progress` gets its turn regularly during a large
// asset: 2.5 MiB take at least three writes.
constexpr std::size_t kChunk = 1 << 20;

// Takes the errno as a value, because later calls such as close or unlink may overwrite the global
// one.
CloudStatus ioError(const std::string& what, int error) {
    return CloudStatus::failure(CloudError::IoError, what + ": " + std::strerror(error));
}

// A regular file's whole content, at most `maxSize` bytes, opened without following a
// link. Sets `error` to the errno of a failure (EFBIG when too large, EINVAL when not a
// regular file).
bool readFileAt(int folder, const std::string& path, std::size_t maxSize, std::string& out, int& error) {
    // O_NOFOLLOW guards the last part of the path only. For the asset, `folder` is an open
    // descriptor, so the lookup stays in that folder even if its path is replaced meanwhile.
    const int fd = ::openat(folder, path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    // The checks use the open descriptor, not the path, so they describe the very file that is
    // read below.
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    error = ok ? 0 : errno;
    if (ok && !S_ISREG(info.st_mode)) ok = false, error = EINVAL;
    if (ok && std::size_t(info.st_size) > maxSize) ok = false, error = EFBIG;
    if (ok) {
        // The size is fixed here; bytes appended to the file after this point are not read.
        out.resize(std::size_t(info.st_size));
        std::size_t size = 0;
        while (size < out.size()) {
            const ssize_t n = ::read(fd, out.data() + size, out.size() - size);
            // A signal interrupted the call before any byte arrived; the read is simply repeated.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false, error = errno;
                break;
            }
            if (n == 0) break;
            size += std::size_t(n);
        }
        // A file that shrank while read is cut short; the caller checks the size it expects.
        out.resize(size);
    }
    ::close(fd);
    return ok;
}

bool readFile(const std::string& path, std::size_t maxSize, std::string& out, int& error) {
    return readFileAt(AT_FDCWD, path, maxSize, out, error);
}

// A write may take fewer bytes than asked, so the view is shortened by what was really written
// until it is empty. On false, errno is left for the caller to report. `progress` may be empty;
// otherwise it runs after each write that succeeded.
bool writeAll(int fd, std::string_view bytes, const std::function<void()>& progress) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), std::min(bytes.size(), kChunk));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
        if (progress) progress();
    }
    return true;
}

} // namespace

CloudRecordFolder::CloudRecordFolder(std::string path, std::string recordType, std::string recordName)
    : path_(std::move(path)), recordType_(std::move(recordType)), recordName_(std::move(recordName)) {}

// Best effort: a folder that cannot be opened is skipped, and callers get no report.
void CloudRecordFolder::syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

CloudResult<CloudRecordJson::Parsed> CloudRecordFolder::readRecordFile() const {
    const std::string where = recordType_ + "/" + recordName_;
    std::string content;
    int error = 0;
    if (!readFile(recordFilePath(), CloudRecordJson::kMaxFileSize, content, error)) {
        // ENOTDIR means that a part of the path is not a folder, so no record can be there either.
        if (error == ENOENT || error == ENOTDIR)
            return {CloudStatus::failure(CloudError::UnknownItem, where), {}};
        if (error == EFBIG)
            return {CloudStatus::failure(CloudError::IoError, "damaged record " + where + ": too large"), {}};
        return {ioError("cannot read record " + where, error), {}};
    }
    std::string why;
    std::optional<CloudRecordJson::Parsed> parsed = CloudRecordJson::read(content, why);
    if (!parsed)
        return {CloudStatus::failure(CloudError::IoError, "damaged record " + where + ": " + why), {}};
    // The content must agree with the folder it was found in; a record.json copied over from
    // another record is refused.
    if (parsed->record.recordType() != recordType_ || parsed->record.recordName() != recordName_)
        return {CloudStatus::failure(CloudError::IoError,
                                     "damaged record " + where + ": it names another record"),
                {}};
    return {{}, std::move(*parsed)};
}

// Without a filter the asset is always wanted, so the flag stays false and can be dropped.
CloudResult<CloudRecord> CloudRecordFolder::read() const {
    bool assetLeftOut = false;
    return read(nullptr, assetLeftOut);
}

CloudResult<CloudRecord> CloudRecordFolder::read(const std::function<bool(const CloudRecord&)>* wantsAsset,
                                                 bool& assetLeftOut) const {
    assetLeftOut = false;
    const std::string where = recordType_ + "/" + recordName_;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        // record.json is read anew on each attempt, since only its newer version knows the name of
        // the asset that replaced the missing one.
        CloudResult<CloudRecordJson::Parsed> file = readRecordFile();
        if (!file.ok()) return {file.status, {}};
        CloudRecordJson::Parsed& parsed = file.value;
        if (parsed.assetKey.empty()) return {{}, std::move(parsed.record)};
        // At this point the asset field exists but is empty. When the asset is refused the field
        // is removed, so the caller cannot mistake it for an asset of zero bytes.
        if (wantsAsset != nullptr && !(*wantsAsset)(parsed.record)) {
            assetLeftOut = true;
            parsed.record.removeField(parsed.assetKey);
            return {{}, std::move(parsed.record)};
        }

        // The asset is read inside the record's folder as it is now, never through a link
        // put in its place since record.json was read.
        const int folder = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0) {
            // The folder vanished, or a link or a file took its place after record.json was read:
            // the record counts as gone.
            if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR)
                return {CloudStatus::failure(CloudError::UnknownItem, where), {}};
            return {ioError("cannot read the asset of record " + where, errno), {}};
        }
        std::string bytes;
        int error = 0;
        const bool read = readFileAt(folder, parsed.assetFile, CloudRecord::kMaxAssetSize, bytes, error);
        ::close(folder);
        if (!read) {
            if (error == ENOENT) continue; // replaced by a save that ended meanwhile
            return {ioError("cannot read the asset of record " + where, error), {}};
        }
        // Also catches a file that shrank during the read, which `readFileAt` returns short
        // without an error.
        if (bytes.size() != parsed.assetSize)
            return {
                CloudStatus::failure(CloudError::IoError, "damaged record " + where + ": asset size differs"),
                {}};
        parsed.record.setAsset(parsed.assetKey, std::move(bytes));
        return {{}, std::move(parsed.record)};
    }
    return {CloudStatus::failure(CloudError::IoError, "record " + where + ": its asset keeps changing"), {}};
}

// The caller must use the same `tag` as the record's change tag, because record.json derives the
// asset's name from it.
CloudStatus CloudRecordFolder::writeAsset(const std::string& tag, std::string_view bytes,
                                          const std::function<void()>& progress) const {
    const std::string path = path_ + "/" + CloudRecordJson::assetFileName(tag);
    // O_EXCL makes an existing file of that name an error instead of overwriting it. That failure
    // returns before the unlink below, so a file this call did not create is never removed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return ioError("cannot create the asset", errno);
    bool ok = writeAll(fd, bytes, progress) && ::fsync(fd) == 0;
    // Saved before close, which may change errno. A failing close counts as a failed write too,
    // but does not hide an earlier error.
    int error = errno;
    if (::close(fd) != 0 && ok) ok = false, error = errno;
    if (!ok) {
        ::unlink(path.c_str());
        return ioError("cannot write the asset", error);
    }
    // The asset's entry is on the disk before any record.json names it.
    syncFolder(path_);
    return {};
}

// The record must still hold its asset's bytes: the announced size is taken from them, and `read`
// refuses an asset whose size differs.
CloudStatus CloudRecordFolder::writeRecordFile(const CloudRecord& record) const {
    if (!AtomicFileWriter::write(recordFilePath(), CloudRecordJson::write(record), 0600))
        return CloudStatus::failure(CloudError::IoError,
                                    "cannot write record " + recordType_ + "/" + recordName_);
    return {};
}

// Leaves the asset file in place; without record.json nothing names it any more, and
// `removeLeftovers` with an empty `keepAsset` clears it.
CloudStatus CloudRecordFolder::removeRecordFile() const {
    if (::unlink(recordFilePath().c_str()) != 0) {
        if (errno == ENOENT)
            return CloudStatus::failure(CloudError::UnknownItem, recordType_ + "/" + recordName_);
        return ioError("cannot delete record " + recordType_ + "/" + recordName_, errno);
    }
    syncFolder(path_);
    return {};
}

void CloudRecordFolder::removeFile(const std::string& name) const {
    ::unlink((path_ + "/" + name).c_str());
}

// Run it only after the new record.json is in place, as the asset named by the old one is among
// the files removed. `keepAsset` is a bare file name, not a path.
void CloudRecordFolder::removeLeftovers(const std::string& keepAsset) const {
    DIR* dir = ::opendir(path_.c_str());
    if (!dir) return;
    // Names are gathered first and removed after the listing is closed, because deleting entries
    // while readdir walks the folder may affect what it returns.
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == CloudRecordJson::kFileName ||
            name == CloudRecordLock::kFileName || (!keepAsset.empty() && name == keepAsset))
            continue;
        leftovers.push_back(name);
    }
    ::closedir(dir);
    // Files only: the store never makes folders here, and an unknown one is left alone.
    for (const std::string& name : leftovers) ::unlinkat(AT_FDCWD, (path_ + "/" + name).c_str(), 0);
}

} // namespace platform
