// The multipart/form-data POST of NetworkManager: the form is built in memory as one
// byte string and handed to the manager's own post(), so it works with every transport.
//
// The body is written exactly as the upload service expects it: the fixed boundary, the
// part's name in quotes, each parameter as ` key=value;` without quotes, then the raw
// data. Nothing is quoted, escaped or encoded, which is why names and parameters that
// could end a header line (CR, LF) or the quoted name (a double quote) are refused
// instead of written, and so is data that holds the boundary: written raw, it would end
// its part there and start parts of its own.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Logger.h"
#include "Platform/NetworkManager.h"

namespace platform {

namespace {

// The same for every request; the service's parser relies on nothing else.
constexpr std::string_view kBoundary = "733AAD2A-11D5-4C42-B96C-90F9B8ED8F71";

bool holdsLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// Why the part cannot be written without changing the form's structure; null when it can.
const char* unsafePart(const NetworkManager::FormPart& part) {
    if (holdsLineBreak(part.name) || part.name.find('"') != std::string::npos)
        return "a line break or a quote in its name";
    for (const auto& attribute : part.attributes)
        if (holdsLineBreak(attribute.first) || holdsLineBreak(attribute.second))
            return "a line break in its parameters";
    // Any occurrence, not only one at a line start: a lenient parser may take a bare LF
    // for a line end.
    if (part.data.find(kBoundary) != std::string::npos) return "the form's boundary in its data";
    return nullptr;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

std::string buildBody(const std::vector<NetworkManager::FormPart>& parts) {
    std::string body;
    if (parts.empty()) return body;
    size_t size = 0;
    for (const NetworkManager::FormPart& part : parts) size += part.data.size() + part.name.size() + 128;
    body.reserve(size);
    for (const NetworkManager::FormPart& part : parts) {
        body.append("\r\n--").append(kBoundary).append("\r\n");
        body.append("Content-Disposition: form-data; name=\"").append(part.name).append("\";");
        for (const auto& attribute : part.attributes)
            body.append(" ").append(attribute.first).append("=").append(attribute.second).append(";");
        body.append("\r\n\r\n");
        body.append(part.data);
    }
    body.append("\r\n--").append(kBoundary).append("--\r\n");
    return body;
}

} // namespace

bool NetworkManager::postMultipart(const std::string& url, const NetworkHeaders& headers,
                                   const std::vector<FormPart>& parts, NetworkCallback callback) {
    for (size_t i = 0; i < parts.size(); ++i) {
        if (const char* why = unsafePart(parts[i])) {
            VMR_LOG_ERROR("postMultipart: form part %zu holds %s; nothing sent", i, why);
            return false;
        }
    }

    // Header names are case-insensitive: any spelling of the caller's content type goes.
    NetworkHeaders copy;
    for (const auto& header : headers)
        if (!equalsIgnoringAsciiCase(header.first, "Content-Type")) copy.insert(header);
    copy["Content-Type"] = "multipart/form-data; boundary=" + std::string(kBoundary);

    return post(url, copy, buildBody(parts), std::move(callback));
}

} // namespace platform
