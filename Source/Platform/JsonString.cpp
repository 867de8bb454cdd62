/*
 * Builds JSON string literals byte by byte, with quote as a wrapper that hands an empty string to
 * appendQuoted.
 */
#include "Platform/JsonString.h"

namespace platform {

std::string JsonString::quote(std::string_view text) {
    std::string out;
    // Room for the text and its two quotes; escapes make the string grow beyond this.
    out.reserve(text.size() + 2);
    appendQuoted(out, text);
    return out;
}

void JsonString::appendQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20) {
                out += "\\u00";
                out.push_back(kHex[byte >> 4]);
                out.push_back(kHex[byte & 0xF]);
            } else {
                out.push_back(c);
            }
        }
        }
    }
    out.push_back('"');
}

} // namespace platform
