/*
 * Passes folder creation and path tests to the platform's helper; the listing ignores both
 * arguments and touches no disk.
 */
#include "GUI/Bindings/FileHelper.h"

#include "Platform/FileHelper.h"

namespace bindings {

bool FileHelper::mkPath(const std::string& path) {
    return platform::FileHelper::mkPath(path);
}

bool FileHelper::exists(const std::string& path) {
    return platform::FileHelper::exists(path);
}

std::vector<std::string> FileHelper::entryList(const std::string&, const std::string&) {
    return {};
}

} // namespace bindings
