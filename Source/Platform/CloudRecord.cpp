/*
 * Decides which records may be stored. The table of known fields is the single source:
 * `knownFieldType` and `isKnownType` search it, and `whyNotStorable` applies it to a whole record
 * together with the name, size and UTF-8 checks. The JSON reader calls the same static checks, so
 * a record is held to the same rules when it comes back. Nothing here changes a record or keeps
 * state.
 */
#include "Platform/CloudRecord.h"

#include <cstdint>

namespace platform {

namespace {

struct KnownField {
    std::string_view recordType;
    std::string_view key;
    CloudFieldType type;
};

// Every field the store writes or accepts. A record read from the cloud folder with any
// other field is refused as a whole.
constexpr KnownField kKnownFields[] = {
    {"Projects", "ProjectUUID", CloudFieldType::Text},
    {"Projects", "ProjectAsset", CloudFieldType::Asset},
    {"Projects", "ProjectRelativePath", CloudFieldType::Text},
    {"Projects", "ProjectDeviceName", CloudFieldType::Text},
    {"Projects", "ProjectData", CloudFieldType::Bytes},
};

// The ranges are spelled out in ASCII, so the locale has no say. With '.' and '/' left out, a
// valid name can never be ".." or hold a path separator.
bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

} // namespace

bool CloudRecord::isValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (char c : name)
        if (!isNameCharacter(c)) return false;
    return true;
}

// None covers both an unknown record type and a field that the type does not have; callers that
// must tell them apart ask `isKnownType` first.
std::optional<CloudFieldType> CloudRecord::knownFieldType(std::string_view recordType, std::string_view key) {
    for (const KnownField& field : kKnownFields)
        if (field.recordType == recordType && field.key == key) return field.type;
    return std::nullopt;
}

bool CloudRecord::isKnownType(std::string_view recordType) {
    for (const KnownField& field : kKnownFields)
        if (field.recordType == recordType) return true;
    return false;
}

// Takes one sequence per turn: the lead byte gives the length and the first bits, each
// continuation byte adds six. E2 82 AC starts with code 2, becomes 0x82, then 0x20AC, which is
// above the three-byte minimum 0x800. C0 80 yields 0, below 0x80, and is refused as overlong. An
// empty text is valid.
bool CloudRecord::isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<uint8_t>(text[i]);
        size_t length = 0;
        uint32_t code = 0;
        uint32_t minimum = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2, code = c & 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // `i` is below the size here, so the subtraction cannot wrap; a sequence cut off by the
        // end is refused before its bytes are read.
        if (text.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode are not UTF-8.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// Answers the first obstacle found. The names are checked before the type is quoted in a message,
// and fields are visited in key order, so the same record gives the same answer each time.
std::string CloudRecord::whyNotStorable() const {
    if (!isValidName(recordType_)) return "invalid record type";
    if (!isValidName(recordName_)) return "invalid record name";
    if (!isKnownType(recordType_)) return "unknown record type " + recordType_;
    int assets = 0;
    for (const auto& [key, field] : fields_) {
        const std::optional<CloudFieldType> known = knownFieldType(recordType_, key);
        if (!known) return "unknown field " + key;
        if (*known != field.type) return "wrong type for field " + key;
        switch (field.type) {
        case CloudFieldType::Text:
            if (field.value.size() > kMaxTextSize) return "text too long in field " + key;
            if (!isValidUtf8(field.value)) return "text not in UTF-8 in field " + key;
            break;
        case CloudFieldType::Bytes:
            if (field.value.size() > kMaxBytesSize) return "bytes too large in field " + key;
            break;
        case CloudFieldType::Asset:
            if (field.value.size() > kMaxAssetSize) return "asset too large in field " + key;
            ++assets;
            break;
        }
    }
    // The asset's file name is derived from the change tag alone, so two assets in one record
    // would claim the same file.
    if (assets > 1) return "more than one asset";
    return {};
}

} // namespace platform
