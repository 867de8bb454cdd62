/*
 * Works out the folders for resources, backups, documents, caches and temporary files. A root's
 * own override variable is asked first; failing that, the path comes from an XDG variable, the
 * home folder, the executable's place or another root, so moving the backup root also moves
 * internal storage and documents that have no override. No folder is created and no result is
 * kept: the environment is read again on each call. An empty string or list means that no location
 * was found.
 */
#include "Platform/Linux/LinuxStorageRoots.h"

#include "Platform/BuildTree.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

// With XDG_DATA_HOME unset and the home folder /home/u, "/.local/share" gives
// "/home/u/.local/share/velmora". `homeRelative` must begin with a slash, because it is appended
// as it stands.
std::string xdgFolder(const char* variable, const char* homeRelative) {
    std::string base = LinuxStorageRoots::absoluteFromEnvironment(variable);
    if (base.empty()) {
        const std::string home = LinuxStorageRoots::homePath();
        if (home.empty()) return {};
        base = home + homeRelative;
    }
    return base + "/velmora";
}

// The error_code overload reports a failed lookup instead of throwing, and the path then counts as
// no folder.
bool isFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

} // namespace

// Unset, empty and relative values all give "". Trailing slashes are cut so that callers can
// append "/name"; a lone "/" stays.
std::string LinuxStorageRoots::absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    std::string path(value);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string LinuxStorageRoots::homePath() {
    std::string home = absoluteFromEnvironment("HOME");
    if (!home.empty()) return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    // A user without an entry gives 0 with `found` null, hence the separate test. pw_dir points
    // into `buffer`, so it must be copied into the returned string before the buffer goes.
    if (getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::string LinuxStorageRoots::resourcePath() {
    std::string path = absoluteFromEnvironment("VELMORA_DATA_PATH");
    if (!path.empty()) return path;
    std::error_code ec;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the empty name skips the installed locations and leaves only the
    // build tree's folder.
    return resourcePathFor(ec ? std::string() : executable.string(), BuildTree::dataFolder());
}

std::string LinuxStorageRoots::resourcePathFor(const std::string& executable,
                                               const std::string& buildDataFolder) {
    if (!executable.empty()) {
        const std::filesystem::path folder = std::filesystem::path(executable).parent_path();
        for (const std::filesystem::path& candidate :
             {folder.parent_path() / "share" / "velmora" / "Data", folder / "Data"})
            if (isFolder(candidate)) return candidate.lexically_normal().string();
    }
    if (!buildDataFolder.empty() && isFolder(buildDataFolder)) return buildDataFolder;
    return {};
}

std::string LinuxStorageRoots::backupPath() {
    std::string path = absoluteFromEnvironment("VELMORA_BACKUP_PATH");
    return path.empty() ? xdgFolder("XDG_DATA_HOME", "/.local/share") : path;
}

std::string LinuxStorageRoots::internalStoragePath() {
    std::string path = absoluteFromEnvironment("VELMORA_INTERNAL_STORAGE_PATH");
    return path.empty() ? backupPath() : path;
}

std::string LinuxStorageRoots::documentsPath() {
    std::string path = absoluteFromEnvironment("VELMORA_DOCUMENTS_PATH");
    if (!path.empty()) return path;
    const std::string backup = backupPath();
    return backup.empty() ? std::string() : backup + "/Documents";
}

std::string LinuxStorageRoots::cachesPath() {
    std::string path = absoluteFromEnvironment("VELMORA_CACHES_PATH");
    return path.empty() ? xdgFolder("XDG_CACHE_HOME", "/.cache") : path;
}

std::vector<std::string> LinuxStorageRoots::temporaryPathCandidates() {
    std::string path = absoluteFromEnvironment("VELMORA_TEMP_PATH");
    if (!path.empty()) return {path};
    std::vector<std::string> candidates;
    const std::string runtime = absoluteFromEnvironment("XDG_RUNTIME_DIR");
    if (!runtime.empty()) candidates.push_back(runtime + "/velmora");
    const std::string caches = cachesPath();
    if (!caches.empty()) candidates.push_back(caches + "/tmp");
    return candidates;
}

} // namespace platform
