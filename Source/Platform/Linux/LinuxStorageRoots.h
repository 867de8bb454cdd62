#pragma once
// Where Velmora keeps its files on Linux, from the environment (XDG base directories)
// and the executable's location. Each root has its own override for tests and
// relocated installs; an override or XDG variable that is not an absolute path is
// ignored, as the XDG rules ask. Pure functions of the environment; any thread.
//
//   resource (Data/)   VELMORA_DATA_PATH, else <exe>/../share/velmora/Data, <exe>/Data,
//                      then the source tree's Data/ of a build tree
//   backup, internal   VELMORA_BACKUP_PATH / VELMORA_INTERNAL_STORAGE_PATH, else
//                      $XDG_DATA_HOME/velmora (default ~/.local/share/velmora)
//   documents          VELMORA_DOCUMENTS_PATH, else <backup>/Documents
//   caches             VELMORA_CACHES_PATH, else $XDG_CACHE_HOME/velmora (~/.cache/velmora)
//   temporary          VELMORA_TEMP_PATH, else $XDG_RUNTIME_DIR/velmora, else <caches>/tmp

#include <string>
#include <vector>

namespace platform {

class LinuxStorageRoots {
public:
    // The first Data/ folder found, or "" when there is none.
    static std::string resourcePath();
    // The same search without the override: beside an installed `executable`
    // (<prefix>/bin/x finds <prefix>/share/velmora/Data, then <folder>/Data), then the
    // build tree's folder.
    static std::string resourcePathFor(const std::string& executable, const std::string& buildDataFolder);
    static std::string backupPath();
    static std::string internalStoragePath();
    static std::string documentsPath();
    static std::string cachesPath();
    // The temporary folders to try in order; the first that PrivateFolder accepts wins.
    static std::vector<std::string> temporaryPathCandidates();
    // The user's home folder ($HOME, else the password database), or "".
    static std::string homePath();

    // The named variable when it holds an absolute path, else "".
    static std::string absoluteFromEnvironment(const char* name);
};

} // namespace platform
