/*
 * Writes debug lines and turns a body into text fit for them. textForLog first refuses text that
 * it could not mask, then parses the rest; a JSON value is walked twice, once to gather the
 * identifiers it holds and once to replace them along with the values of the secret keys, and is
 * then serialized again. Text that does not parse skips both walks and is only cut to length.
 * logLine does no masking, so a caller passes a body through textForLog first.
 */
#include "GUI/CommunityClient/CommunityLog.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

#include "GUI/CommunityClient/JsonObjectReader.h"
#include "Platform/Logger.h"

namespace community {

namespace {

// Matched exactly and by key alone: whatever stands under one of these keys, be it an object, a
// number or null, is replaced whole.
constexpr std::array<std::string_view, 4> kSecretKeys = {"token", "pass", "passcrypte", "access_token"};

// The keys that hold a member's identifier at an outside sign-in provider. The service
// also builds other values from it (a login "apple-<id>", a placeholder e-mail), so the
// identifier is masked wherever it shows in the record, not only under its key.
constexpr std::array<std::string_view, 2> kIdentifierKeys = {"appleSigninSubject", "facebookId"};
// Shorter values are not searched for elsewhere: they would mask ordinary words and numbers.
constexpr size_t kShortestSearchedIdentifier = 4;

template <size_t N> bool isOneOf(const std::string& key, const std::array<std::string_view, N>& keys) {
    for (const std::string_view listed : keys)
        if (key == listed) return true;
    return false;
}

// Has to finish before mask starts: a login may stand ahead of the identifier it contains, and
// mask overwrites the identifier's own value. The strings are copied out because the tree changes
// afterwards.
void collectIdentifiers(const nlohmann::ordered_json& value, std::vector<std::string>& identifiers) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (isOneOf(it.key(), kIdentifierKeys) && it.value().is_string()) {
                const std::string& identifier = it.value().get_ref<const std::string&>();
                // The size is in bytes: "abc" is not gathered, yet mask still hides it under its
                // own key.
                if (identifier.size() >= kShortestSearchedIdentifier) identifiers.push_back(identifier);
            } else {
                collectIdentifiers(it.value(), identifiers);
            }
        }
    } else if (value.is_array()) {
        for (const nlohmann::ordered_json& element : value) collectIdentifiers(element, identifiers);
    }
}

void maskIdentifiersIn(std::string& text, const std::vector<std::string>& identifiers) {
    for (const std::string& identifier : identifiers)
        for (size_t at = text.find(identifier); at != std::string::npos; at = text.find(identifier, at))
            text.replace(at, identifier.size(), kLogMask);
}

void mask(nlohmann::ordered_json& value, const std::vector<std::string>& identifiers) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // A null identifier stays null, so the log still tells an absent one from a masked
            // one. A replaced value is not descended into.
            if (isOneOf(it.key(), kSecretKeys) ||
                (isOneOf(it.key(), kIdentifierKeys) && !it.value().is_null()))
                it.value() = std::string(kLogMask);
            else
                mask(it.value(), identifiers);
        }
    } else if (value.is_array()) {
        for (nlohmann::ordered_json& element : value) mask(element, identifiers);
    } else if (value.is_string() && !identifiers.empty()) {
        // With "12345" gathered, the login "apple-12345" becomes "apple-<masked>".
        maskIdentifiersIn(value.get_ref<std::string&>(), identifiers);
    }
}

bool isUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t point = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            point = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            point = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            point = c & 0x07;
        } else {
            return false;
        }
        // Keeps the reads of text[i + k] below within the text when its last character is
        // incomplete.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Indexed by sequence length, here 2 to 4. A smaller value was written with more bytes
        // than it needs: C0 80 gives 0, below 0x80, and is refused. The upper limit also stops the
        // lead bytes F5 to F7, which pass the bit test above.
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// The first `limit` bytes, not cutting a character in two.
std::string_view cutAt(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text;
    // If a three-byte character starts at byte 1023 and the limit is 1024, byte 1024 is a
    // continuation byte, so the end moves back to 1023 and the whole character is dropped.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

} // namespace

void logLine(std::string_view line) {
    // The view need not end in a zero byte, hence the explicit length; passing it as an argument
    // also keeps a "%" in a body from being read as a format.
    VMR_LOG_INFO("%.*s", static_cast<int>(line.size()), line.data());
}

std::string textForLog(std::string_view body) {
    if (!isUtf8(body)) return "nil";
    // Too deep to be read, and so to be masked: left out whole.
    if (!jsonNestingWithin(body)) return "nil";
    {
        // With exceptions turned off, text that is not JSON comes back as a discarded value and
        // falls through to the plain cut below.
        nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(body, nullptr, false);
        if (!parsed.is_discarded()) {
            std::vector<std::string> identifiers;
            collectIdentifiers(parsed, identifiers);
            mask(parsed, identifiers);
            return parsed.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        }
    }
    return std::string(cutAt(body, kLogTextLimit));
}

} // namespace community
