/*
 * Reads one posted message in a single forward pass and yields a flat list of entries.
 * ScriptMessage::parse checks the size, then gives the body to a Reader, whose cursor moves
 * through the text while mutually recursive methods read members, values and arrays. Nested
 * containers are written back out as text while they are read, so no tree is built. The first
 * failure ends the descent: false travels up the calls, and the message kept in the Reader becomes
 * the caller's error.
 */
#include "Platform/ScriptMessage.h"

#include <charconv>
#include <cstdint>
#include <set>
#include <system_error>

#include "Platform/JsonString.h"

namespace platform {

namespace {

// A value read from the body: strings decoded, numbers in their shortest text, booleans
// and null as their JSON words, containers as compact JSON.
struct Value {
    // Needed beside the text: the string "1" and the number 1 both have the text 1, and appendJson
    // quotes only the string.
    ScriptMessage::Kind kind = ScriptMessage::Kind::Null;
    std::string text;
};

// The text a script prints for `value`: the shortest digits that read back as the same
// double, in plain notation from 1e-7 up to 1e21 and in exponent notation outside.
std::string shortestText(double value) {
    if (value == 0) return "0"; // -0 too, as scripts print it
    // A double's shortest scientific text has at most 24 characters, as in
    // -1.7976931348623157e+308, so the conversion cannot run out of room.
    char buffer[64];
    // With no precision given, to_chars picks the fewest digits that read back exactly. Asking for
    // scientific form leaves one layout to split: 1500 comes out as "1.5e+03".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));

    // "-d.ddde-xx": split into the sign, the digits and the exponent.
    std::size_t i = 0;
    std::string out;
    if (scientific[i] == '-') {
        out.push_back('-');
        ++i;
    }
    // For "1.5e+03" this collects "15", and the exponent below becomes 3.
    std::string digits;
    for (; i < scientific.size() && scientific[i] != 'e'; ++i)
        if (scientific[i] != '.') digits.push_back(scientific[i]);
    int exponent = 0;
    // i stands on the 'e'. from_chars takes a minus sign but not a plus, so a plus is stepped
    // over.
    std::from_chars(scientific.data() + i + 1 + (scientific[i + 1] == '+' ? 1 : 0),
                    scientific.data() + scientific.size(), exponent);

    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1; // the value is 0.digits times 10^n
    // Whole numbers, padded with zeros: 1500 has k = 2 and n = 4, so "15" gets two zeros. 1e20 has
    // n = 21 and is still written out; 1e21 has n = 22 and takes the exponent form.
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        // Here k > n, so at least one digit follows the point: 1.5 has n = 1 and splits into "1"
        // and "5".
        out += digits.substr(0, static_cast<std::size_t>(n));
        out.push_back('.');
        out += digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // 0.00015 is 1.5e-04, so n = -3 and three zeros go before "15". The limit lies at 1e-6 (n
        // = -5, "0.000001"); 1e-7 has n = -6 and goes to the branch below.
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        // The exponent is printed as n - 1 without the leading zero that to_chars writes: 1.5e-07
        // has n = -6 and becomes "1.5e-7". A single digit gets no point, as in "1e+21".
        out.push_back(digits[0]);
        if (k > 1) {
            out.push_back('.');
            out += digits.substr(1);
        }
        out.push_back('e');
        out.push_back(n - 1 < 0 ? '-' : '+');
        out += std::to_string(n - 1 < 0 ? 1 - n : n - 1);
    }
    return out;
}

// The lead byte carries the length and the top bits, and each later byte carries six more: 0x20ac
// becomes e2 82 ac. The range is not checked here; readEscapedCodePoint passes no surrogates and
// nothing above 0x10ffff.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    }
}

// A recursive-descent reader of one JSON text. Recursion is bounded by kMaxDepth.
class Reader {
public:
    // Only a view is kept, so the text must outlive the reader.
    explicit Reader(std::string_view text) : text_(text) {}

    const std::string& error() const { return error_; }

    // Leaves the '{' unread, because readMembers consumes it itself.
    bool atObject() {
        skipSpace();
        return pos_ < text_.size() && text_[pos_] == '{';
    }

    // The top object's members, read as entries; false with error() set on a fault.
    bool readTopObject(std::vector<ScriptMessage::Entry>& entries) {
        // Only top-level values are rewritten here; nested ones keep their JSON words.
        // {"a":true,"b":[true]} gives "1" for a and "[true]" for b.
        const bool read = readMembers(1, [&entries](std::string name, Value value) {
            if (value.kind == ScriptMessage::Kind::Boolean)
                value.text = value.text == "true" ? "1" : "0";
            else if (value.kind == ScriptMessage::Kind::Null)
                value.text = "<null>";
            entries.push_back(ScriptMessage::Entry{std::move(name), std::move(value.text), value.kind});
        });
        if (!read) return false;
        // Only white space may follow the closing brace, so two objects in a row are refused.
        skipSpace();
        if (pos_ != text_.size()) return fail("text after the object");
        return true;
    }

private:
    // Keeps the first message and returns false, so that callers can return its result directly.
    // The byte number is wherever the cursor stands, counted from 0.
    bool fail(const std::string& what) {
        if (error_.empty()) error_ = "invalid JSON at byte " + std::to_string(pos_) + ": " + what;
        return false;
    }

    void skipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    // White space is skipped even when the character is not found, so a failed try may still move
    // the cursor.
    bool consume(char c) {
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // True means failure here, unlike in the other methods. With the limit of 32, depth 32 passes
    // and depth 33 is refused.
    bool tooDeep(int depth) {
        if (depth <= ScriptMessage::kMaxDepth) return false;
        error_ = "values are nested deeper than " + std::to_string(ScriptMessage::kMaxDepth) + " levels";
        return true;
    }

    // An object whose '{' is next, at nesting level `depth`; each member goes to `take`.
    template <class Take> bool readMembers(int depth, Take&& take) {
        if (tooDeep(depth)) return false;
        if (!consume('{')) return fail("'{' expected");
        // The empty object is settled before the loop. After a comma the loop insists on another
        // key, which is how a trailing comma gets refused.
        if (consume('}')) return true;
        std::set<std::string> names;
        do {
            skipSpace();
            std::string name;
            if (!readString(name)) return false;
            if (!names.insert(name).second) return fail("a key repeated in one object");
            if (!consume(':')) return fail("':' expected");
            Value value;
            // The member keeps this depth; readValue adds one only when it enters another
            // container.
            if (!readValue(depth, value)) return false;
            take(std::move(name), std::move(value));
        } while (consume(','));
        if (!consume('}')) return fail("',' or '}' expected");
        return true;
    }

    // Any value, inside `depth` open containers.
    bool readValue(int depth, Value& value) {
        // The first character decides the kind, so the reader never has to go back and try
        // another.
        skipSpace();
        if (pos_ >= text_.size()) return fail("a value expected");
        const char c = text_[pos_];
        if (c == '{') {
            value.kind = ScriptMessage::Kind::Object;
            value.text = "{";
            bool first = true;
            // Members are appended to the text as they are read, which keeps their written order.
            // After a failure the text is incomplete, but the false result makes the callers drop
            // it.
            const bool read = readMembers(depth + 1, [&value, &first](std::string name, Value member) {
                if (!first) value.text.push_back(',');
                first = false;
                JsonString::appendQuoted(value.text, name);
                value.text.push_back(':');
                appendJson(value.text, member);
            });
            value.text.push_back('}');
            return read;
        }
        if (c == '[') return readArray(depth + 1, value);
        if (c == '"') {
            value.kind = ScriptMessage::Kind::String;
            return readString(value.text);
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            value.kind = ScriptMessage::Kind::Number;
            return readNumber(value.text);
        }
        for (const char* word : {"true", "false", "null"}) {
            const std::string_view w(word);
            // Only the start of the text is compared. In "truex" the word matches, and the
            // leftover x then fails in the caller, which expects a comma or a closing bracket.
            if (text_.substr(pos_, w.size()) == w) {
                pos_ += w.size();
                value.kind = w == "null" ? ScriptMessage::Kind::Null : ScriptMessage::Kind::Boolean;
                value.text = w;
                return true;
            }
        }
        return fail("a value expected");
    }

    // Strings were decoded on reading and must be escaped again; the text of the other kinds is
    // already JSON.
    static void appendJson(std::string& out, const Value& value) {
        if (value.kind == ScriptMessage::Kind::String)
            JsonString::appendQuoted(out, value.text);
        else
            out += value.text;
    }

    bool readArray(int depth, Value& value) {
        if (tooDeep(depth)) return false;
        ++pos_; // '['
        value.kind = ScriptMessage::Kind::Array;
        value.text = "[";
        if (consume(']')) {
            value.text.push_back(']');
            return true;
        }
        do {
            Value element;
            if (!readValue(depth, element)) return false;
            // Longer than "[" means that an element is already there, since even an empty string
            // adds its two quotes.
            if (value.text.size() > 1) value.text.push_back(',');
            appendJson(value.text, element);
        } while (consume(','));
        if (!consume(']')) return fail("',' or ']' expected");
        value.text.push_back(']');
        return true;
    }

    // The value of the four hexadecimal digits at `at`, or none.
    std::optional<std::uint32_t> hex4At(std::size_t at) const {
        if (text_.size() < at + 4) return std::nullopt;
        std::uint32_t code = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            const char c = text_[i];
            // Each digit moves the earlier ones up four bits, so "20ac" gives 0x20ac.
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return code;
    }

    // The digits of "\uXXXX" (pos_ is past the "u"), or of a surrogate pair of two such
    // escapes, as one code point.
    bool readEscapedCodePoint(std::string& out) {
        std::optional<std::uint32_t> code = hex4At(pos_);
        if (!code) return fail("four hexadecimal digits expected");
        pos_ += 4;
        if (*code >= 0xdc00 && *code <= 0xdfff) return fail("a low surrogate without a high one");
        if (*code >= 0xd800 && *code <= 0xdbff) {
            const std::optional<std::uint32_t> low =
                text_.substr(pos_, 2) == "\\u" ? hex4At(pos_ + 2) : std::nullopt;
            if (!low || *low < 0xdc00 || *low > 0xdfff) return fail("a high surrogate without a low one");
            // The second escape takes six bytes: the backslash, the "u" and four digits.
            pos_ += 6;
            *code = 0x10000 + ((*code - 0xd800) << 10) + (*low - 0xdc00);
        }
        appendUtf8(out, *code);
        return true;
    }

    // One UTF-8 sequence starting at pos_ with a byte of 0x80 or more, copied to `out`;
    // overlong forms, surrogates and code points past U+10FFFF are refused.
    bool copyUtf8Sequence(std::string& out) {
        const auto lead = static_cast<unsigned char>(text_[pos_]);
        int length = 0;
        std::uint32_t code = 0;
        // Leads 0xc0 and 0xc1 could only begin overlong forms, and 0x80 to 0xbf are continuation
        // bytes, so the range starts at 0xc2.
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            code = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            code = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return fail("invalid UTF-8");
        }
        if (text_.size() - pos_ < static_cast<std::size_t>(length)) return fail("invalid UTF-8");
        for (int i = 1; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text_[pos_ + static_cast<std::size_t>(i)]);
            if ((byte & 0xc0) != 0x80) return fail("invalid UTF-8");
            code = (code << 6) | (byte & 0x3f);
        }
        // Two-byte overlong forms were ruled out by the lead. The longer ones show only in the
        // value: e0 80 80 decodes to 0, below 0x800.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return fail("invalid UTF-8");
        out.append(text_.substr(pos_, static_cast<std::size_t>(length)));
        pos_ += static_cast<std::size_t>(length);
        return true;
    }

    // A string whose '"' is next, decoded into `out`.
    bool readString(std::string& out) {
        // White space is not skipped here; readMembers has done so, and readValue has already seen
        // the quote.
        if (pos_ >= text_.size() || text_[pos_] != '"') return fail("'\"' expected");
        ++pos_;
        while (true) {
            if (pos_ >= text_.size()) return fail("the string is not closed");
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            // The cast matters where char is signed: bytes from 0x80 up would be negative and pass
            // for control characters.
            if (static_cast<unsigned char>(c) < 0x20) return fail("a control character in a string");
            if (static_cast<unsigned char>(c) >= 0x80) {
                if (!copyUtf8Sequence(out)) return false;
                continue;
            }
            ++pos_;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (pos_ >= text_.size()) return fail("the string is not closed");
            const char escape = text_[pos_++];
            switch (escape) {
            case '"':
                out.push_back('"');
                break;
            case '\\':
                out.push_back('\\');
                break;
            case '/':
                out.push_back('/');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u':
                if (!readEscapedCodePoint(out)) return false;
                break;
            default:
                // Steps back so that the error gives the position of the unknown escape character.
                --pos_;
                return fail("an unknown escape");
            }
        }
    }

    bool digitAt(std::size_t at) const { return at < text_.size() && text_[at] >= '0' && text_[at] <= '9'; }

    // A number in JSON's grammar, as its shortest text.
    bool readNumber(std::string& out) {
        // The scan runs on a separate index, and pos_ moves only once the number is accepted, so
        // errors point at its start.
        const std::size_t start = pos_;
        std::size_t at = pos_;
        if (text_[at] == '-') ++at;
        if (!digitAt(at)) return fail("a digit expected");
        // A leading zero ends the whole part. In "012" the number is 0, and the caller then fails
        // on the 1.
        if (text_[at] == '0')
            ++at;
        else
            while (digitAt(at)) ++at;
        if (at < text_.size() && text_[at] == '.') {
            if (!digitAt(++at)) return fail("a digit expected after '.'");
            while (digitAt(at)) ++at;
        }
        if (at < text_.size() && (text_[at] == 'e' || text_[at] == 'E')) {
            ++at;
            if (at < text_.size() && (text_[at] == '+' || text_[at] == '-')) ++at;
            if (!digitAt(at)) return fail("a digit expected in the exponent");
            while (digitAt(at)) ++at;
        }
        double value = 0;
        // The grammar was checked first because from_chars alone also takes forms that JSON
        // forbids, such as "inf" or "1.". A value like 1e400 is refused here.
        const auto result = std::from_chars(text_.data() + start, text_.data() + at, value);
        if (result.ec != std::errc() || result.ptr != text_.data() + at) return fail("a number out of range");
        pos_ = at;
        // The text comes from the double, not from the source: 1.50e3 becomes "1500", and
        // 9007199254740993 becomes "9007199254740992".
        out = shortestText(value);
        return true;
    }

    std::string_view text_;
    // Byte offset of the next unread character; it never passes the end of text_.
    std::size_t pos_ = 0;
    std::string error_;
};

} // namespace

std::optional<ScriptMessage> ScriptMessage::parse(std::string_view body, std::string& error) {
    error.clear();
    // Checked before any reading, so an oversized body costs no parsing. A body of exactly 65536
    // bytes is accepted.
    if (body.size() > kMaxBodySize) {
        error = "the body has " + std::to_string(body.size()) + " bytes, more than " +
                std::to_string(kMaxBodySize);
        return std::nullopt;
    }
    Reader reader(body);
    if (!reader.atObject()) {
        error = "the body is not a JSON object";
        return std::nullopt;
    }
    // Entries go straight into this local message, so those read before a failure vanish with it.
    ScriptMessage message;
    if (!reader.readTopObject(message.entries_)) {
        error = reader.error();
        return std::nullopt;
    }
    return message;
}

} // namespace platform
