#include "Platform/Containment.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

// The name's components without empty and "." ones; false for a ".." component.
bool normalisedComponents(std::string_view name, std::string& out) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view component = name.substr(start, end - start);
        if (component == "..") return false;
        if (!component.empty() && component != ".") {
            if (!out.empty()) out += '/';
            out += component;
        }
        start = end + 1;
    }
    return true;
}

// True when `path` lies below `root` (both canonical as far as they exist).
bool isBelow(const fs::path& root, const fs::path& path) {
    auto r = root.begin(), p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty()) continue; // a trailing separator of the root
        if (p == path.end() || *r != *p) return false;
    }
    return p != path.end();
}

} // namespace

std::optional<std::string> containedPath(const std::string& root, std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return std::nullopt;
    std::string relative;
    if (!normalisedComponents(name, relative) || relative.empty()) return std::nullopt;

    // An empty root is the working folder: the name stays relative.
    std::string joined = root;
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += relative;

    // Links already on disk may lead elsewhere: compare the resolved forms. Both are made
    // absolute first: a relative path none of whose parts exists stays relative otherwise.
    std::error_code ec;
    const fs::path absoluteRoot = fs::absolute(root.empty() ? fs::path(".") : fs::path(root), ec);
    if (ec) return std::nullopt;
    const fs::path resolvedRoot = fs::weakly_canonical(absoluteRoot, ec);
    if (ec) return std::nullopt;
    const fs::path absolute = fs::absolute(fs::path(joined), ec);
    if (ec) return std::nullopt;
    const fs::path resolved = fs::weakly_canonical(absolute, ec);
    if (ec || !isBelow(resolvedRoot, resolved)) return std::nullopt;
    return joined;
}

} // namespace platform
