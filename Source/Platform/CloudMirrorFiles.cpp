/*
 * Writes temporary copies, places a copy under its final name and reads a file into memory within
 * a size limit. Placing works through a temporary file beside the target: the content is copied,
 * flushed and closed before a rename makes it visible, so the target name never shows a
 * half-written copy. Failures of placing and reading come back as false with a reason in `why`,
 * and a failed placing removes its temporary file.
 */
#include "Platform/CloudMirrorFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Platform/AtomicFileWriter.h"
#include "Platform/PrivateFolder.h"

namespace platform {

namespace {

constexpr std::size_t kChunk = 256 * 1024;

std::string systemText(const std::string& step, int error) {
    return step + ": " + std::strerror(error);
}

// write may take fewer bytes than asked, so the loop goes on with the rest: if 100000 of 262144
// bytes are taken, 162144 remain. A signal that interrupts the call only repeats it.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the open `in` into the open `out` to its end.
bool copyStream(int in, int out, std::string& why) {
    std::vector<char> chunk(kChunk);
    while (true) {
        const ssize_t n = ::read(in, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = systemText("read", errno);
            return false;
        }
        if (n == 0) return true;
        if (!writeAll(out, chunk.data(), static_cast<std::size_t>(n))) {
            why = systemText("write", errno);
            return false;
        }
    }
}

// Flushing the folder makes the rename itself last through a power loss. It is best effort: the
// file is already in place, so a failure here is not reported.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Renames without replacing: the target must not exist when the rename happens.
bool renameNoReplace(const std::string& from, const std::string& to, std::string& why) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two codes mean that the file system or the kernel lacks the no-replace rename, and
    // lead to the hard link below. Other errors, an existing target among them, are final.
    if (errno != EINVAL && errno != ENOSYS) {
        why = systemText("rename", errno);
        return false;
    }
    // A file system without the flag: a hard link fails on an existing target too.
    if (::link(from.c_str(), to.c_str()) != 0) {
        why = systemText("link", errno);
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

} // namespace

bool CloudMirrorFiles::writeTemporaryCopy(const std::string& folder, const std::string& path,
                                          std::string_view bytes) {
    // The folder is ensured first, and nothing is written if that fails. Mode 0600 lets only the
    // owner read the copy.
    return PrivateFolder::ensure(folder) && AtomicFileWriter::write(path, bytes, 0600);
}

bool CloudMirrorFiles::placeCopy(const std::string& source, const std::string& target, bool replace,
                                 const BeforeRename& beforeRename, std::string& why) {
    const std::string folder = std::filesystem::path(target).parent_path().string();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        why = "create folder: " + ec.message();
        return false;
    }
    // symlink_status does not follow links, so even a dangling link counts as an existing target.
    // This test only saves a useless copy; a target that appears later is caught by
    // renameNoReplace.
    if (!replace && std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
        why = "the target exists";
        return false;
    }

    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        why = systemText("open " + source, errno);
        return false;
    }
    // The temporary file lies in the target's own folder because a rename cannot cross file
    // systems. mkostemp replaces the six X's in place, so `temporary` then holds the real name.
    std::string temporary = target + ".XXXXXX";
    const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) {
        why = systemText("create", errno);
        ::close(in);
        return false;
    }
    // The comma expression stores the reason and yields false. Each later step runs only while
    // `ok` holds, so `why` keeps the first failure.
    bool ok = ::fchmod(out, 0600) == 0 || (why = systemText("chmod", errno), false);
    ok = ok && copyStream(in, out, why);
    // Flushed before the rename, else a crash could leave the final name on incomplete content.
    ok = ok && (::fsync(out) == 0 || (why = systemText("flush", errno), false));
    ::close(in);
    // Closing comes first so that the descriptor is released after a failed copy too; its own
    // error counts only if nothing failed earlier.
    if (::close(out) != 0 && ok) {
        why = systemText("close", errno);
        ok = false;
    }
    // The hook sees the finished temporary file, and its refusal leaves the target untouched.
    if (ok && beforeRename && !beforeRename(temporary)) {
        why = "stopped before the rename";
        ok = false;
    }
    if (ok) {
        if (replace) {
            if (::rename(temporary.c_str(), target.c_str()) != 0) {
                why = systemText("rename", errno);
                ok = false;
            }
        } else {
            ok = renameNoReplace(temporary, target, why);
        }
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

bool CloudMirrorFiles::readWhole(const std::string& path, uint64_t maxSize, std::string& out,
                                 std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = systemText(path, errno);
        return false;
    }
    struct stat info {};
    // Checks the opened descriptor and not the path, so the file tested is the one read. A folder
    // can be opened read-only too, and is turned away here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = path + ": not a file";
        ::close(fd);
        return false;
    }
    if (static_cast<uint64_t>(info.st_size) > maxSize) {
        why = path + ": larger than " + std::to_string(maxSize) + " bytes";
        ::close(fd);
        return false;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::vector<char> chunk(kChunk);
    while (true) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = systemText(path, errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxSize) { // grew while being read
            why = path + ": larger than " + std::to_string(maxSize) + " bytes";
            ::close(fd);
            return false;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    // `out` changes only on success; every failure above leaves the caller's string as it was.
    out.swap(bytes);
    return true;
}

} // namespace platform
