/*
 * Encodes text byte by byte for addresses; path segments and query pairs share one test for
 * unreserved bytes and one escape writer.
 */
#include "GUI/CommunityClient/PercentEncoding.h"

namespace community {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void appendEscape(std::string& out, unsigned char c) {
    static const char kHex[] = "0123456789ABCDEF";
    out.push_back('%');
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
}

} // namespace

std::string percentEncoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, a byte above 0x7F would be negative and give a wrong table index.
        // As unsigned, the UTF-8 bytes C3 A9 become "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c))
            out.push_back(ch);
        else
            appendEscape(out, c);
    }
    return out;
}

std::string pathSegment(std::string_view text) {
    // The dot is unreserved, so percentEncoded() would leave ".." as it is; here it becomes
    // "%2E%2E".
    if (!text.empty() && text.find_first_not_of('.') == std::string_view::npos) {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) appendEscape(out, '.');
        return out;
    }
    return percentEncoded(text);
}

std::string queryText(const QueryPairs& pairs) {
    std::string out;
    for (const auto& [key, value] : pairs) {
        // Each pair writes at least "=", so `out` is empty only before the first one.
        if (!out.empty()) out.push_back('&');
        out += percentEncoded(key);
        out.push_back('=');
        out += percentEncoded(value);
    }
    return out;
}

} // namespace community
