#pragma once
// A folder that only the current user can reach, for files other users must neither
// read nor plant (the crash lock, exports in progress, temporary cloud copies).
// Stateless; any thread.

#include <string>

namespace platform {

class PrivateFolder {
public:
    // Creates `path` (and its missing parents) with mode 0700, then checks it: an
    // absolute path, a real folder (a symbolic link is refused), owned by the effective
    // user, and writable by nobody else; read bits for others are taken away. False,
    // with one ERROR line, when the folder cannot be made or trusted.
    static bool ensure(const std::string& path);
};

} // namespace platform
