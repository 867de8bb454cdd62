/*
 * Converts a record to the text of record.json and back. `write` builds the text directly, with
 * byte arrays in base64 and an asset reduced to its file name and size. `read` first lets a small
 * strict JSON reader build a tree of values, then checks each member against the known fields and
 * limits before it goes into the record. The asset's bytes are never in this text, so a parsed
 * record has an empty asset field plus the key, file name and size needed to fetch them. The first
 * error ends the parse, and no partial record is returned.
 */
#include "Platform/CloudRecordJson.h"

#include <charconv>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "Platform/JsonString.h"

namespace platform {

namespace {

// The few JSON values a record file holds.
struct JsonValue {
    // String is the default, so `parseValue` only has to fill in `text` for a JSON text; the
    // object and integer parsers set their own kind.
    enum class Kind { Object, String, Integer } kind = Kind::String;
    std::vector<std::pair<std::string, std::unique_ptr<JsonValue>>> members; // Object, in file order
    std::string text;                                                        // String
    int64_t integer = 0;                                                     // Integer

    // Null when the key is absent. The pointer belongs to the tree and is valid only as long as
    // the tree lives.
    const JsonValue* member(std::string_view key) const {
        for (const auto& m : members)
            if (m.first == key) return m.second.get();
        return nullptr;
    }
};

// A recursive-descent reader of objects, strings and whole numbers; everything else is
// refused. Depth is bounded: a record file nests three objects at most.
class JsonReader {
public:
    // Keeps a view, not a copy: the input must outlive the reader. A reader is good for one
    // `document` call, since position and error are not reset.
    explicit JsonReader(std::string_view input) : in_(input) {}

    // The whole input must be one value with nothing but white space after it. On failure the
    // position in the message is where reading stopped, because every caller returns at once
    // without moving on.
    std::unique_ptr<JsonValue> document(std::string& error) {
        std::unique_ptr<JsonValue> value = parseValue(1);
        if (value) {
            skipSpace();
            if (pos_ != in_.size()) fail("unexpected content after the record");
        }
        if (!error_.empty()) {
            error = error_ + " at byte " + std::to_string(pos_);
            return nullptr;
        }
        return value;
    }

private:
    // The record is depth 1, "fields" depth 2 and an asset's description depth 3. The limit also
    // bounds the recursion, so a long run of '{' cannot exhaust the stack.
    static constexpr int kMaxDepth = 3;

    // The first reason is kept, being the closest to the cause. Returning a null pointer lets the
    // parsers that answer a value fail in one statement; `reject` does the same for those that
    // answer a bool.
    std::nullptr_t fail(const char* why) {
        if (error_.empty()) error_ = why;
        return nullptr;
    }
    bool reject(const char* why) {
        fail(why);
        return false;
    }

    void skipSpace() {
        while (pos_ < in_.size() &&
               (in_[pos_] == ' ' || in_[pos_] == '\t' || in_[pos_] == '\n' || in_[pos_] == '\r'))
            ++pos_;
    }

    // The first character decides the kind of value. true, false, null and arrays end in the
    // refusal at the bottom.
    std::unique_ptr<JsonValue> parseValue(int depth) {
        skipSpace();
        if (pos_ >= in_.size()) return fail("unexpected end");
        const char c = in_[pos_];
        if (c == '{') return parseObject(depth);
        if (c == '"') {
            auto value = std::make_unique<JsonValue>();
            if (!parseString(value->text)) return nullptr;
            return value;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return parseInteger();
        return fail("only objects, texts and whole numbers are expected");
    }

    std::unique_ptr<JsonValue> parseObject(int depth) {
        if (depth > kMaxDepth) return fail("objects nested too deeply");
        ++pos_; // '{'
        auto object = std::make_unique<JsonValue>();
        object->kind = JsonValue::Kind::Object;
        skipSpace();
        if (pos_ < in_.size() && in_[pos_] == '}') {
            ++pos_;
            return object;
        }
        while (true) {
            skipSpace();
            if (pos_ >= in_.size() || in_[pos_] != '"') return fail("a key is expected");
            std::string key;
            if (!parseString(key)) return nullptr;
            // Duplicate keys are refused rather than letting one win, so each look-up in the tree
            // has exactly one possible answer.
            if (object->member(key)) return fail("a key appears twice");
            skipSpace();
            if (pos_ >= in_.size() || in_[pos_] != ':') return fail("':' is expected");
            ++pos_;
            std::unique_ptr<JsonValue> value = parseValue(depth + 1);
            if (!value) return nullptr;
            object->members.emplace_back(std::move(key), std::move(value));
            skipSpace();
            if (pos_ >= in_.size()) return fail("unexpected end");
            // After a comma the loop insists on another key, so a trailing comma as in {"a":1,} is
            // refused.
            if (in_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (in_[pos_] == '}') {
                ++pos_;
                return object;
            }
            return fail("',' or '}' is expected");
        }
    }

    // Strict JSON numbers without fraction or exponent, within 64 bits.
    std::unique_ptr<JsonValue> parseInteger() {
        // `start` includes the sign and `digits` does not, so the leading-zero rule sees digits
        // only: "0" and "-0" pass, "01" and "-01" do not.
        const size_t start = pos_;
        if (in_[pos_] == '-') ++pos_;
        const size_t digits = pos_;
        while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') ++pos_;
        if (pos_ == digits) return fail("a digit is expected");
        if (in_[digits] == '0' && pos_ - digits > 1) return fail("leading zero");
        // Without this check "1.5" would be read as 1 and then fail at the '.' with a misleading
        // message about the object's punctuation.
        if (pos_ < in_.size() && (in_[pos_] == '.' || in_[pos_] == 'e' || in_[pos_] == 'E'))
            return fail("only whole numbers are expected");
        auto value = std::make_unique<JsonValue>();
        value->kind = JsonValue::Kind::Integer;
        // from_chars takes the sign itself and reports overflow, so a value outside the signed
        // 64-bit range is refused instead of wrapping.
        const auto [end, ec] = std::from_chars(in_.data() + start, in_.data() + pos_, value->integer);
        if (ec != std::errc() || end != in_.data() + pos_) return fail("number out of range");
        return value;
    }

    // Reads exactly four hex digits, in either case, and moves past them. `pos_` never exceeds the
    // input's size, so the subtraction cannot wrap.
    bool hex4(uint32_t& out) {
        if (in_.size() - pos_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = in_[pos_++];
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= uint32_t(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // Encodes one code point in one to four bytes. It does not check for surrogates; `parseEscape`
    // has refused lone ones and joined pairs before calling.
    static void appendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    bool parseEscape(std::string& out) {
        if (pos_ >= in_.size()) return reject("unexpected end");
        const char c = in_[pos_++];
        switch (c) {
        case '"':
            out += '"';
            return true;
        case '\\':
            out += '\\';
            return true;
        case '/':
            out += '/';
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return reject("unknown escape");
        }
        uint32_t code = 0;
        if (!hex4(code)) return reject("bad \\u escape");
        // A low surrogate is valid only as the second half of a pair, and that case is consumed
        // further down, so meeting one here means that its first half is missing.
        if (code >= 0xDC00 && code <= 0xDFFF) return reject("lone low surrogate");
        if (code >= 0xD800 && code <= 0xDBFF) {
            uint32_t low = 0;
            if (in_.size() - pos_ < 2 || in_[pos_] != '\\' || in_[pos_ + 1] != 'u')
                return reject("lone high surrogate");
            pos_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return reject("lone high surrogate");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
        return true;
    }

    // Unescaped stretches are checked as UTF-8 and escapes yield whole code points, so an accepted
    // text is valid UTF-8 throughout. `out` is appended to, not cleared.
    bool parseString(std::string& out) {
        ++pos_; // '"'
        while (true) {
            // Copy the plain run up to the next quote, escape or control character.
            size_t run = pos_;
            while (run < in_.size() && in_[run] != '"' && in_[run] != '\\' &&
                   static_cast<uint8_t>(in_[run]) >= 0x20)
                ++run;
            // The run stops at ASCII characters only, which never occur inside a multi-byte
            // sequence, so checking each run by itself cannot split a valid character.
            const std::string_view plain = in_.substr(pos_, run - pos_);
            if (!CloudRecord::isValidUtf8(plain)) return reject("text not in UTF-8");
            out.append(plain);
            pos_ = run;
            if (pos_ >= in_.size()) return reject("unterminated text");
            const char c = in_[pos_++];
            if (c == '"') return true;
            // The run ended at something other than a quote or a backslash, which leaves only a
            // byte below 0x20; JSON requires those to be escaped.
            if (c != '\\') return reject("control character in a text");
            if (!parseEscape(out)) return false;
        }
    }

    std::string_view in_;
    size_t pos_ = 0;
    // Empty as long as nothing has failed; `document` takes it as the sign of success.
    std::string error_;
};

bool isLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The position of the character in the base64 alphabet, or -1. '=' gives -1 too, so padding in a
// place where it does not belong is refused like any foreign character.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// The members of the record file, and how each is checked.
constexpr std::string_view kTopKeys[] = {"recordType", "recordName", "modificationDate", "changeTag",
                                         "fields"};

// Lets each check in `read` set the reason and return none in a single statement.
std::optional<CloudRecordJson::Parsed> refuse(std::string& error, std::string why) {
    error = std::move(why);
    return std::nullopt;
}

// A member of the wrong kind is treated like a missing one, so a non-null answer can be used
// without looking at its kind again.
const JsonValue* member(const JsonValue& object, std::string_view key, JsonValue::Kind kind) {
    const JsonValue* value = object.member(key);
    return value && value->kind == kind ? value : nullptr;
}

} // namespace

std::string CloudRecordJson::assetFileName(std::string_view changeTag) {
    return "asset-" + std::string(changeTag) + ".vmra";
}

// Exactly 32 lower-case hex digits, the form `newChangeTag` makes. As the tag becomes part of a
// file name, this also keeps separators and dots out of it.
bool CloudRecordJson::isValidChangeTag(std::string_view tag) {
    if (tag.size() != 32) return false;
    for (char c : tag)
        if (!isLowerHex(c)) return false;
    return true;
}

std::string CloudRecordJson::newChangeTag() {
    static const char kHex[] = "0123456789abcdef";
    std::random_device random; // the system's random source
    std::string tag;
    // Four random words of 32 bits give eight digits each, 32 in all. The lowest four bits of a
    // word come first, which makes no difference for a random tag.
    for (int word = 0; word < 4; ++word) {
        uint32_t bits = random();
        for (int digit = 0; digit < 8; ++digit, bits >>= 4) tag += kHex[bits & 0xF];
    }
    return tag;
}

std::string CloudRecordJson::base64Encode(std::string_view bytes) {
    std::string out;
    // Each group of up to three bytes becomes four characters, rounded up: 4 bytes give (4 + 2) /
    // 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts to uint8_t matter where char is signed: a byte of 0x80 or more would otherwise
        // be sign-extended and spill over its neighbours.
        const uint32_t v =
            uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, padded with zero bits. "A" is 0x41, so v is 0x410000; both of
        // its upper six-bit groups are 16, which gives "QQ==".
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += rest == 2 ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> CloudRecordJson::base64Decode(std::string_view text) {
    // Unpadded or truncated text is refused at once, so each turn of the loop has four characters
    // to read. An empty text decodes to no bytes.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Only the last group may be padded, by one or two characters. In "QQ=A" the '=' does not
        // count as padding and fails the look-up below; in "Q===" the padding is 2 and the second
        // character fails in the same way.
        const int padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        int v[4] = {};
        for (int k = 0; k < 4 - padding; ++k)
            if ((v[k] = base64Value(text[i + k])) < 0) return std::nullopt;
        const uint32_t bits =
            uint32_t(v[0]) << 18 | uint32_t(v[1]) << 12 | uint32_t(v[2]) << 6 | uint32_t(v[3]);
        // The first byte of a group is always there; padding takes away the third, then the
        // second. "QQ==" gives bits 0x410000 and thus only "A", while "QR==" gives 0x411000, whose
        // dropped bits are not zero, and is refused.
        out += char(bits >> 16);
        if (padding < 2) out += char((bits >> 8) & 0xFF);
        if (padding < 1) out += char(bits & 0xFF);
        // Bits that the padding drops must be zero: one encoding per byte string.
        if ((padding == 1 && (bits & 0xFF) != 0) || (padding == 2 && (bits & 0xFFFF) != 0))
            return std::nullopt;
    }
    return out;
}

// The record needs its server state first: without one, the date is written as 0 and the change
// tag as an empty text, which `read` refuses. An `assetSize` that is given takes the place of the
// size of the bytes held in the record, for a record whose asset field does not hold them.
std::string CloudRecordJson::write(const CloudRecord& record, std::optional<std::uint64_t> assetSize) {
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
        record.modificationDate().value_or(CloudRecord::Date()).time_since_epoch());
    std::string out = "{\n  \"recordType\": ";
    JsonString::appendQuoted(out, record.recordType());
    out += ",\n  \"recordName\": ";
    JsonString::appendQuoted(out, record.recordName());
    out += ",\n  \"modificationDate\": " + std::to_string(nanoseconds.count());
    out += ",\n  \"changeTag\": ";
    JsonString::appendQuoted(out, record.changeTag());
    out += ",\n  \"fields\": {";
    bool first = true;
    // The fields come from a sorted map, so equal records give the same text byte for byte.
    for (const auto& [key, field] : record.fields()) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        JsonString::appendQuoted(out, key);
        out += ": ";
        switch (field.type) {
        case CloudFieldType::Text:
            JsonString::appendQuoted(out, field.value);
            break;
        case CloudFieldType::Bytes:
            JsonString::appendQuoted(out, base64Encode(field.value));
            break;
        case CloudFieldType::Asset:
            out += "{\"file\": ";
            // The name is built from the record's own change tag, the same rule that `read` checks
            // it against.
            JsonString::appendQuoted(out, assetFileName(record.changeTag()));
            out += ", \"size\": " + std::to_string(assetSize.value_or(field.value.size())) + "}";
            break;
        }
    }
    // With no field written the brace closes on the same line, giving "fields": {}.
    out += first ? "}\n}\n" : "\n  }\n}\n";
    return out;
}

std::optional<CloudRecordJson::Parsed> CloudRecordJson::read(std::string_view json, std::string& error) {
    // Checked before parsing, so an oversized text costs no memory for a tree.
    if (json.size() > kMaxFileSize) return refuse(error, "record file too large");
    JsonReader reader(json);
    std::unique_ptr<JsonValue> top = reader.document(error);
    if (!top) return std::nullopt;
    if (top->kind != JsonValue::Kind::Object) return refuse(error, "the record is not an object");
    // Together with the required members below and the refusal of duplicates, this means that the
    // record holds exactly the five keys, in any order.
    for (const auto& m : top->members) {
        bool known = false;
        for (std::string_view key : kTopKeys) known = known || m.first == key;
        if (!known) return refuse(error, "unknown key " + m.first);
    }

    using Kind = JsonValue::Kind;
    const JsonValue* type = member(*top, "recordType", Kind::String);
    const JsonValue* name = member(*top, "recordName", Kind::String);
    const JsonValue* date = member(*top, "modificationDate", Kind::Integer);
    const JsonValue* tag = member(*top, "changeTag", Kind::String);
    const JsonValue* fields = member(*top, "fields", Kind::Object);
    if (!type || !name || !date || !tag || !fields)
        return refuse(error, "a member is missing or of the wrong type");
    // The name check comes first, though a known type would pass it anyway; the type must be
    // settled here because the look-up of each field depends on it.
    if (!CloudRecord::isValidName(type->text) || !CloudRecord::isKnownType(type->text))
        return refuse(error, "unknown record type");
    if (!CloudRecord::isValidName(name->text)) return refuse(error, "invalid record name");
    if (!isValidChangeTag(tag->text)) return refuse(error, "invalid change tag");

    Parsed parsed;
    parsed.record = CloudRecord(type->text, name->text);
    // The date is a signed count of nanoseconds since 1970, as `write` stores it; a negative one
    // is accepted as an earlier date.
    parsed.record.setServerState(tag->text, CloudRecord::Date(std::chrono::nanoseconds(date->integer)));
    for (const auto& m : fields->members) {
        const std::string& key = m.first;
        const JsonValue& value = *m.second;
        // The table, not the JSON, decides what a field is. A text and a byte array are both JSON
        // strings, so only the key tells whether to decode base64.
        const std::optional<CloudFieldType> fieldType = CloudRecord::knownFieldType(type->text, key);
        if (!fieldType) return refuse(error, "unknown field " + key);
        switch (*fieldType) {
        case CloudFieldType::Text:
            if (value.kind != Kind::String) return refuse(error, "field " + key + " is not a text");
            if (value.text.size() > CloudRecord::kMaxTextSize)
                return refuse(error, "field " + key + " too long");
            parsed.record.setText(key, value.text);
            break;
        case CloudFieldType::Bytes: {
            if (value.kind != Kind::String) return refuse(error, "field " + key + " is not base64");
            std::optional<std::string> bytes = base64Decode(value.text);
            if (!bytes) return refuse(error, "field " + key + " is not base64");
            // The limit applies to the decoded bytes, not to the base64 text, which is about a
            // third longer.
            if (bytes->size() > CloudRecord::kMaxBytesSize)
                return refuse(error, "field " + key + " too large");
            parsed.record.setBytes(key, std::move(*bytes));
            break;
        }
        case CloudFieldType::Asset: {
            // Exactly two members are required, and both are looked up by name below, so an
            // additional key cannot slip in unnoticed.
            if (value.kind != Kind::Object || value.members.size() != 2)
                return refuse(error, "field " + key + " is not an asset");
            const JsonValue* file = member(value, "file", Kind::String);
            const JsonValue* size = member(value, "size", Kind::Integer);
            if (!file || !size) return refuse(error, "field " + key + " is not an asset");
            // The asset's name follows from the change tag; any other name is refused, so
            // that a record file cannot point at another file.
            if (file->text != assetFileName(tag->text))
                return refuse(error, "field " + key + " names another file");
            // The sign is tested before the cast, because a negative size would turn into a huge
            // unsigned one.
            if (size->integer < 0 || uint64_t(size->integer) > CloudRecord::kMaxAssetSize)
                return refuse(error, "field " + key + " too large");
            if (!parsed.assetKey.empty()) return refuse(error, "more than one asset");
            // The empty value only marks the field as present. The caller must fill it from
            // `assetFile` or remove it; a non-empty `assetKey` tells it that this is needed.
            parsed.record.setAsset(key, {});
            parsed.assetKey = key;
            parsed.assetFile = file->text;
            parsed.assetSize = uint64_t(size->integer);
            break;
        }
        }
    }
    return parsed;
}

} // namespace platform
