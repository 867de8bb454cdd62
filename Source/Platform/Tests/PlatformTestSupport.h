#pragma once
// Shared pieces of the platform tests: a temporary folder, an environment that points
// every storage root into it (so no test touches the real home folder), a facade that
// keeps its console lines, and whole-file reads and writes. The JSON-lines reader is in
// JsonLines.h.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/Tests/TempFolder.h"

namespace velmora_test {

// Sets or clears variables and puts the previous values back at the end.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment() {
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const std::string& name, const std::string& value) {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void clear(const std::string& name) {
        remember(name);
        ::unsetenv(name.c_str());
    }

private:
    void remember(const std::string& name) {
        if (saved_.count(name)) return;
        const char* value = std::getenv(name.c_str());
        saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }

    std::map<std::string, std::optional<std::string>> saved_;
};

// Every storage root, the home folder and the locale pointed at (or cleared for) a
// temporary folder.
class IsolatedEnvironment {
public:
    IsolatedEnvironment() {
        env.set("HOME", root / "home");
        env.set("XDG_DATA_HOME", root / "data");
        env.set("XDG_CACHE_HOME", root / "cache");
        env.set("XDG_RUNTIME_DIR", root / "runtime");
        std::filesystem::create_directories(root / "runtime");
        std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
        for (const char* name :
             {"VELMORA_BACKUP_PATH", "VELMORA_INTERNAL_STORAGE_PATH", "VELMORA_DOCUMENTS_PATH",
              "VELMORA_CACHES_PATH", "VELMORA_TEMP_PATH", "VELMORA_DEVICE_MODEL", "VELMORA_SCREEN_SIZE",
              "VELMORA_SCREEN_SCALE", "LC_ALL", "LC_MESSAGES", "LC_MEASUREMENT", "LANG"})
            env.clear(name);
    }

    TempFolder root;
    ScopedEnvironment env;
};

// The Linux facade with its console lines kept instead of written to stderr.
class RecordingFacade : public platform::PlatformSpecificationsLinux {
public:
    void log(int level, const std::string& text) override { consoleLines.push_back(text); }

    std::vector<std::string> consoleLines;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// The process's peak resident size so far, in kilobytes: a test bounding what reading
// something costs compares it before and after.
inline long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace velmora_test
