/*
 * Turns shared entries into URL strings: links pass through untouched, while paths are made
 * absolute and encoded byte by byte.
 */
#include "Platform/Sharing.h"

#include <filesystem>

namespace platform {

std::string fileUrl(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string absolute = path;
    if (!path.empty() && path.front() != '/') {
        std::error_code ec;
        const std::filesystem::path made = std::filesystem::absolute(path, ec);
        if (!ec) absolute = made.string();
    }
    std::string url = "file://";
    // The byte must be unsigned: 0xC3 becomes "%C3", whereas a negative char would index kHex out
    // of bounds.
    for (unsigned char c : absolute) {
        const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0x0f];
        }
    }
    return url;
}

std::vector<std::string> shareUrls(const std::vector<std::string>& entries, int kind) {
    if (kind == 0) return entries;
    std::vector<std::string> urls;
    urls.reserve(entries.size());
    for (const std::string& entry : entries) urls.push_back(fileUrl(entry));
    return urls;
}

} // namespace platform
