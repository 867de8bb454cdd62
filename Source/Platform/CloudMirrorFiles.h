#pragma once
// The file steps of the cloud mirror: the temporary cloud copy of a project, a cloud
// copy put into the projects tree, and a package read whole for an upload.
//
// Putting a copy in place never damages what was there: the bytes go to a temporary
// file beside the target, are flushed to the disk, and the temporary file is renamed
// over the target (or, for a new project, to a name nothing takes yet), then the folder
// is flushed. Stateless; the main thread (the mirror's).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class CloudMirrorFiles {
public:
    // Called with the temporary file beside the target once it is complete, just before
    // the rename; false makes the copy fail there (tests stop it at the worst moment).
    using BeforeRename = std::function<bool(const std::string& temporaryPath)>;

    // Writes `bytes` as the file `path` inside `folder`, a folder only this user may
    // reach (created when missing). False, logged at ERROR, on failure.
    static bool writeTemporaryCopy(const std::string& folder, const std::string& path,
                                   std::string_view bytes);

    // Copies the file `source` to `target`, creating the target's folders. With
    // `replace`, an existing target is replaced whole; without, an existing target makes
    // the copy fail. False, with the reason in `why`, when the target was not put in
    // place; the target is then as it was and no temporary file is left.
    static bool placeCopy(const std::string& source, const std::string& target, bool replace,
                          const BeforeRename& beforeRename, std::string& why);

    // The whole file, refused when larger than `maxSize` bytes.
    static bool readWhole(const std::string& path, uint64_t maxSize, std::string& out, std::string& why);
};

} // namespace platform
