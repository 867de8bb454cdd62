#pragma once
// The few file utilities the screens ask of the bridge: make a folder with its parents,
// test a path. The listing is not served: it always answers an empty list. Stateless;
// virtual for the screens' test doubles. Main thread.

#include <string>
#include <vector>

namespace bindings {

class FileHelper {
public:
    FileHelper() = default;
    virtual ~FileHelper() = default;

    // True only when a folder was created (with its missing parents).
    virtual bool mkPath(const std::string& path);
    // True when something is at the path.
    virtual bool exists(const std::string& path);
    // Always empty.
    virtual std::vector<std::string> entryList(const std::string& path, const std::string& extension);
};

} // namespace bindings
