#pragma once
// Replaces a file's whole content so that a reader, or the next run after a crash,
// finds either the old content or the new one, never a mix: the bytes go to a
// temporary file beside the target, are flushed to the disk, and the temporary file is
// renamed over the target. Missing folders are created. Stateless; any thread.

#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

class AtomicFileWriter {
public:
    // False, with one ERROR line, when the content could not be put in place; the
    // previous file is then untouched. `mode` is the new file's permission bits.
    static bool write(const std::string& path, std::string_view bytes, mode_t mode = 0600);

    // Called with the temporary file's path once it is on the disk, just before the
    // rename; lets tests stop the process at the worst moment. Null by default.
    using BeforeRenameHook = void (*)(const char* temporaryPath);
    static void setBeforeRenameHook(BeforeRenameHook hook);
};

} // namespace platform
