#include "GUI/CommunityClient/Address.h"

#include <cctype>
#include <cstring>

namespace community {

namespace {

bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The characters of RFC 3986 outside "%": unreserved, general and sub-delimiters.
bool isUriCharacter(char c) {
    if (isAsciiLetter(c) || (c >= '0' && c <= '9')) return true;
    return c != '\0' && std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr;
}

// The position of the ":" that ends the scheme: the first ":" when no "/", "?" or "#"
// comes before it. None for a relative reference.
std::optional<size_t> schemeEnd(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const size_t firstDelimiter = text.find_first_of("/?#");
    if (firstDelimiter != std::string_view::npos && firstDelimiter < colon) return std::nullopt;
    return colon;
}

} // namespace

std::optional<Address> Address::fromText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))
                return std::nullopt;
            i += 2;
        } else if (!isUriCharacter(text[i])) {
            return std::nullopt;
        }
    }
    // A ":" before any "/", "?" or "#" is read as the end of a scheme: ALPHA *(ALPHA /
    // DIGIT / "+" / "-" / "."). A relative reference cannot have one in its first segment.
    if (const std::optional<size_t> length = schemeEnd(text)) {
        if (*length == 0 || !isAsciiLetter(text[0])) return std::nullopt;
        for (size_t i = 1; i < *length; ++i) {
            const char c = text[i];
            if (!isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
                return std::nullopt;
        }
    }
    return Address(std::string(text));
}

std::string Address::scheme() const {
    std::string scheme(text_.substr(0, schemeEnd(text_).value_or(0)));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

} // namespace community
