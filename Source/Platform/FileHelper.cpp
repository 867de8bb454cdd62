// Files, folders and listings of FileHelper (archives are in FileHelperArchive.cpp).
//
// The std::filesystem calls used here are the throwing forms on purpose: each
// operation catches, logs "<operation> exception : <text>" once and returns its
// failure value, so a caller never sees an exception.

#include "Platform/FileHelper.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "Platform/Logger.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// The folder of a listing without its trailing '/' (the root folder stays "/").
std::string stripTrailingSlashes(const std::string& folder) {
    size_t end = folder.find_last_not_of('/');
    if (end == std::string::npos) return folder.empty() ? folder : "/";
    return folder.substr(0, end + 1);
}

// True when something (even a dangling link) is at the path; throws on an unreadable status.
bool entryExists(const fs::path& path) {
    return fs::exists(fs::symlink_status(path));
}

bool quietExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void createParents(const fs::path& path) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
}

// The recursive copy; throws on the first file-system failure.
bool copyTree(const fs::path& source, const fs::path& target) {
    if (quietExists(target)) VMR_LOG_ERROR("%s already exists", target.c_str());
    if (fs::is_directory(source)) {
        fs::create_directories(target);
        for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
            // A link inside a project would copy whatever it points at (a private key, a
            // whole home folder); the source itself may be a link the caller chose.
            if (entry.is_symlink()) {
                VMR_LOG_WARNING("\"%s\" is a symbolic link: not copied", entry.path().c_str());
                continue;
            }
            if (!copyTree(entry.path(), target / entry.path().filename())) return false;
        }
        return true;
    }
    if (fs::is_regular_file(source)) {
        // copy_options::none: an existing target is an error, never overwritten.
        fs::copy_file(source, target);
        return true;
    }
    VMR_LOG_ERROR("%s not dir or file", target.c_str());
    return false;
}

} // namespace

bool FileHelper::exists(const std::string& path) {
    try {
        return fs::exists(fs::path(path));
    } catch (const std::exception& e) {
        VMR_LOG_ERROR("exists exception : %s", e.what());
        return false;
    }
}

bool FileHelper::isDirectory(const std::string& path) {
    try {
        return fs::is_directory(fs::path(path));
    } catch (const std::exception& e) {
        VMR_LOG_ERROR("isDirectory exception : %s", e.what());
        return false;
    }
}

bool FileHelper::mkPath(const std::string& path) {
    try {
        return fs::create_directories(fs::path(path));
    } catch (const std::exception& e) {
        VMR_LOG_ERROR("mkPath exception : %s", e.what());
        return false;
    }
}

bool FileHelper::moveFile(const std::string& source, const std::string& target) {
    try {
        createParents(target);
        fs::rename(source, target);
        return true;
    } catch (const std::exception& e) {
        VMR_LOG_ERROR("moveFile exception : %s", e.what());
        return false;
    }
}

bool FileHelper::rename(const std::string& source, const std::string& target) {
    // Kept as written (spelling included): tests and log readers match this text.
    if (!quietExists(source)) VMR_LOG_ERROR("Path \"%s\" doesn't exists before rename", source.c_str());
    // Renaming over an existing target would silently destroy it: refuse.
    if (quietExists(target)) {
        VMR_LOG_ERROR("Path \"%s\" exists, can't rename", target.c_str());
        return false;
    }
    try {
        fs::rename(source, target);
        return true;
    } catch (const std::exception& e) {
        VMR_LOG_ERROR("rename exception : %s", e.what());
        return false;
    }
}

bool FileHelper::deleteFile(const std::string& path) {
    try {
        if (!entryExists(path)) return true;
        return fs::remove(path);
    } catch (const std::exception& e) {
        VMR_LOG_ERROR("deleteFile exception : %s", e.what());
        return false;
    }
}

bool FileHelper::deletePath(const std::string& path) {
    // A path ending in "." or ".." names another folder than its last name says (the
    // folder itself, its parent), and "/" names everything: such a path is a name joined
    // unchecked, and removing it would take whatever lies beside the caller's own files.
    const fs::path named(stripTrailingSlashes(path));
    if (named.filename() == "." || named.filename() == ".." ||
        (!named.empty() && named == named.root_path())) {
        VMR_LOG_ERROR("deletePath refused : \"%s\" does not name a file or folder of its own", path.c_str());
        return false;
    }
    try {
        if (!entryExists(path)) return true;
        return fs::remove_all(path) > 0;
    } catch (const std::exception& e) {
        VMR_LOG_ERROR("deletePath exception : %s", e.what());
        return false;
    }
}

bool FileHelper::copyFile(const std::string& source, const std::string& target) {
    try {
        createParents(target);
        return fs::copy_file(source, target);
    } catch (const std::exception& e) {
        VMR_LOG_ERROR("copyFile exception : %s", e.what());
        return false;
    }
}

bool FileHelper::copyDirectory(const std::string& source, const std::string& target) {
    return copy(source, target);
}

bool FileHelper::copy(const std::string& source, const std::string& target) {
    try {
        return copyTree(source, target);
    } catch (const std::exception& e) {
        VMR_LOG_ERROR("%s", e.what());
        return false;
    }
}

std::string FileHelper::relativeToAbsolutePath(const std::string& path) {
    try {
        return fs::absolute(path).string();
    } catch (const std::exception& e) {
        VMR_LOG_ERROR("relativeToAbsolutePath exception : %s", e.what());
        return "";
    }
}

bool FileHelper::loadFile(const std::string& path, std::string& out) {
    // The size comes from the file's status, so a folder or a special file is refused
    // before anything is allocated.
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size == 0) return false;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::string bytes(size, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        if (in.gcount() <= 0 || in.fail() || in.bad()) return false;
        bytes.resize(static_cast<size_t>(in.gcount()));
        out.swap(bytes);
        return true;
    } catch (const std::exception&) {
        return false; // out of memory for a huge file
    }
}

bool FileHelper::saveFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    try {
        createParents(path);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            out.close();
        }
        if (!out.fail() && !out.bad()) return true;
        // Streams report no reason; errno still holds the one of the failed call.
        throw std::system_error(errno ? errno : EIO, std::generic_category(), path);
    } catch (const std::exception& e) {
        VMR_LOG_ERROR("saveFile exception : %s", e.what());
        return false;
    }
}

bool FileHelper::saveFile(const std::string& path, const std::string& bytes) {
    return saveFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::list<std::string> FileHelper::entryList(const std::string& folder, int flags) {
    std::list<std::string> names;
    const std::string root = stripTrailingSlashes(folder);
    if (!quietExists(root)) return names;
    try {
        for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
            if ((flags & kEntryFolders) && entry.is_directory())
                names.push_back(entry.path().filename().string());
            else if ((flags & kEntryFiles) && entry.is_regular_file())
                names.push_back(entry.path().filename().string());
        }
    } catch (const std::exception& e) {
        VMR_LOG_ERROR("entryList exception : %s", e.what());
    }
    return names;
}

std::list<std::string> FileHelper::entryList(const std::string& folder,
                                             const std::vector<std::string>& suffixes) {
    std::list<std::string> names;
    const std::string root = stripTrailingSlashes(folder);
    if (!quietExists(root)) return names;
    try {
        for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
            const std::string name = entry.path().filename().string();
            for (const std::string& suffix : suffixes)
                if (name.ends_with(suffix)) names.push_back(name);
        }
    } catch (const std::exception& e) {
        VMR_LOG_ERROR("entryList exception : %s", e.what());
    }
    names.sort();
    return names;
}

std::list<std::string> FileHelper::entryListRecursive(const std::string& folder, int flags) {
    std::list<std::string> names;
    const std::string root = stripTrailingSlashes(folder);
    if (!quietExists(root)) return names;
    const size_t prefix = root.size() + (root.back() == '/' ? 0 : 1);
    try {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            if ((flags & kEntryFolders) && entry.is_directory())
                names.push_back(entry.path().string().substr(prefix));
            else if ((flags & kEntryFiles) && entry.is_regular_file())
                names.push_back(entry.path().string().substr(prefix));
        }
    } catch (const std::exception& e) {
        VMR_LOG_ERROR("entryListRecursive exception : %s", e.what());
    }
    return names;
}

} // namespace platform
