// Project names of the project manager: the forbidden names, the repair of names that come
// from elsewhere, the first free name in a folder, and the names of the files a save keeps
// beside a package.
#include <string>

#include "Core/Projects/ProjectManager.h"
#include "Platform/FileHelper.h"

namespace core {

namespace {

constexpr size_t kLongName = 200; // bytes; longer names are cut
constexpr size_t kCutName = 150;

constexpr const char* kBackupSuffix = "_old";
constexpr const char* kTemporarySuffix = "_tmp";
constexpr const char* kPackageExtension = ".vmra";

bool isControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool onlyDots(const std::string& name) {
    return !name.empty() && name.find_first_not_of('.') == std::string::npos;
}

// The length of the longest prefix of at most `limit` bytes that ends on a UTF-8
// character boundary (a byte that does not continue a character follows it).
size_t characterBoundary(const std::string& text, size_t limit) {
    size_t end = limit;
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

} // namespace

const std::string& ProjectManager::forbiddenCharacters() {
    // Ten characters, the NUL among them: built with its length, not from a C string.
    static const std::string characters("\\/:*?<>|\"\0", 10);
    return characters;
}

bool ProjectManager::isForbiddenName(const std::string& name) {
    if (name.find_first_of(forbiddenCharacters()) != std::string::npos) return true;
    for (char c : name)
        if (isControlCharacter(c)) return true;
    return onlyDots(name);
}

void ProjectManager::repairName(std::string& name) {
    // A NUL is repaired too: left in place it would cut the path the file system sees,
    // and the package would be written without its extension and never found again.
    const bool dots = onlyDots(name);
    for (char& c : name)
        if (forbiddenCharacters().find(c) != std::string::npos || isControlCharacter(c) || dots) c = '_';
}

ProjectManager::SaveFiles ProjectManager::saveFilesOf(const std::string& packagePath) {
    const size_t slash = packagePath.rfind('/');
    std::string stem = slash == std::string::npos ? packagePath : packagePath.substr(slash + 1);
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos) stem.erase(dot);
    const std::string prefix =
        (slash == std::string::npos ? std::string() : packagePath.substr(0, slash + 1)) + ".";
    return {prefix + stem + kTemporarySuffix, prefix + stem + kBackupSuffix};
}

std::string ProjectManager::packageOfBackup(const std::string& fileName) {
    // Only the hidden name a save gives its backup: a visible "notes_old" is the user's.
    const std::string suffix = kBackupSuffix;
    if (fileName.size() <= 1 + suffix.size() || fileName[0] != '.' ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::string();
    return fileName.substr(1, fileName.size() - 1 - suffix.size()) + kPackageExtension;
}

std::string ProjectManager::packagePath(const std::string& folder, const std::string& name) const {
    return getProjectsPath() + "/" + (folder.empty() ? std::string() : folder + "/") + name + ".vmra";
}

void ProjectManager::makeValidProjectName(const std::string& folder, std::string& name,
                                          std::string& path) const {
    // Cut first: the cut may leave a name made only of dots, which the repair then mends.
    if (name.size() > kLongName) name.resize(characterBoundary(name, kCutName));
    repairName(name);
    makeUniqueProjectPath(folder, name, path);
}

void ProjectManager::makeUniqueProjectPath(const std::string& folder, std::string& name,
                                           std::string& path) const {
    const std::string requested = name;
    path = packagePath(folder, name);
    for (unsigned counter = 1; platform::FileHelper::exists(path); ++counter) {
        name = requested + " ( " + std::to_string(counter) + " )";
        path = packagePath(folder, name);
    }
}

} // namespace core
