/*
 * Turns mail text back into headers and parts that a test can compare. readEml goes over the text
 * twice: once line by line to check line ends and fill `rawLines`, then by structure, with
 * readHeaders handling the main header block and the one in each part. Trouble is added to
 * `problems` and reading goes on as far as it can, so callers should check that list first. Header
 * values are unfolded but stay encoded; a test that wants the readable text passes them to
 * decodeEncodedWords itself.
 */
#pragma once
// A small reader of the .eml files that MailMessage writes, for the mail tests: header
// lines unfolded, encoded words and base64 parts decoded. It checks the framing as it
// goes (every line ends in CRLF) and records what it could not read in `problems`.

#include <map>
#include <string>
#include <vector>

namespace velmora_test {

// Collects six bits per character and emits a byte whenever eight or more are waiting. "Zg=="
// gives 25 and 32, so 12 bits: the top eight are 102, 'f', and the four left over are dropped at
// the end.
inline std::string decodeBase64(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const int v = value(c);
        if (v < 0) continue; // line breaks and padding
        // Bytes already emitted stay in the upper bits and are shifted out in time; at most 12
        // bits are pending, so an unsigned is wide enough.
        bits = (bits << 6) | unsigned(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xff);
        }
    }
    return out;
}

// A header value with its RFC 2047 words ("=?UTF-8?B?...?=") decoded; the blanks
// between two words are dropped, as the RFC asks.
inline std::string decodeEncodedWords(const std::string& value) {
    std::string out;
    size_t at = 0;
    // Needs no reset: after the first word, `at` always stands just behind a word.
    bool previousWasWord = false;
    while (at < value.size()) {
        const size_t start = value.find("=?UTF-8?B?", at);
        if (start == std::string::npos) {
            out += value.substr(at);
            break;
        }
        const std::string between = value.substr(at, start - at);
        // Two words holding "x" and "y" with a blank between them give "xy", while in "a" followed
        // by a blank and a word the blank is kept.
        if (!(previousWasWord && between.find_first_not_of(" \t") == std::string::npos)) out += between;
        // The opening mark is 10 characters long, and the search starts behind it.
        const size_t end = value.find("?=", start + 10);
        if (end == std::string::npos) {
            // A word without its end mark is kept as literal text; what stood before it was added
            // above.
            out += value.substr(start);
            break;
        }
        out += decodeBase64(value.substr(start + 10, end - start - 10));
        at = end + 2;
        previousWasWord = true;
    }
    return out;
}

struct EmlPart {
    std::map<std::string, std::string> headers; // lower-case name → unfolded value
    std::string content;                        // decoded
};

struct Eml {
    std::vector<std::string> headerNames; // in order, as written
    std::map<std::string, std::string> headers;
    std::vector<std::string> rawLines; // every physical line of the whole file
    std::vector<EmlPart> parts;
    std::vector<std::string> problems;

    // Expects the name in lower case. A missing header and an empty one both give an empty string.
    std::string header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

namespace detail {

inline std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Unfolded header lines of a header block (CRLF separated) into `names` and `headers`.
inline void readHeaders(const std::string& block, std::vector<std::string>& names,
                        std::map<std::string, std::string>& headers, std::vector<std::string>& problems) {
    // Works in two steps: first joins physical lines into logical ones, then splits those at the
    // colon.
    std::vector<std::string> logical;
    size_t at = 0;
    while (at < block.size()) {
        size_t end = block.find("\r\n", at);
        if (end == std::string::npos) end = block.size();
        const std::string line = block.substr(at, end - at);
        // The block comes without its final CRLF, so after the last line this passes the end and
        // stops the loop.
        at = end + 2;
        // A continuation line is joined with its leading blank, which decodeEncodedWords later
        // drops when it stands between two words.
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !logical.empty())
            logical.back() += line;
        else
            logical.push_back(line);
    }
    for (const std::string& line : logical) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            problems.push_back("header line without a colon: " + line);
            continue;
        }
        const std::string name = lower(line.substr(0, colon));
        std::string value = line.substr(colon + 1);
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        names.push_back(name);
        // Tested before the assignment below; on a duplicate the later value wins, while `names`
        // keeps both.
        if (headers.count(name)) problems.push_back("header twice: " + name);
        headers[name] = value;
    }
}

} // namespace detail

inline Eml readEml(const std::string& text) {
    Eml eml;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            eml.problems.push_back("last line without a line end");
            break;
        }
        // The test end > at comes first because an empty line at the start of the text would
        // otherwise index before the string.
        const bool crlf = end > at && text[end - 1] == '\r';
        if (!crlf) eml.problems.push_back("bare LF");
        eml.rawLines.push_back(text.substr(at, end - at - (crlf ? 1 : 0)));
        at = end + 1;
    }

    const size_t headerEnd = text.find("\r\n\r\n");
    if (headerEnd == std::string::npos) {
        eml.problems.push_back("no end of headers");
        return eml;
    }
    detail::readHeaders(text.substr(0, headerEnd), eml.headerNames, eml.headers, eml.problems);

    const std::string type = eml.header("content-type");
    // The searched text is 10 characters long with its opening quote, which is the offset used
    // below to reach the value.
    const size_t b = type.find("boundary=\"");
    if (b == std::string::npos) {
        eml.problems.push_back("no boundary");
        return eml;
    }
    const std::string boundary = type.substr(b + 10, type.find('"', b + 10) - b - 10);
    // The line break before the dashes belongs to the delimiter, so it does not end up in the
    // content of the part before it.
    const std::string delimiter = "\r\n--" + boundary;
    // Starts at the blank line rather than after it, because the first delimiter may use the
    // second CRLF of that blank line as its own.
    size_t position = text.find(delimiter, headerEnd);
    while (position != std::string::npos) {
        const size_t partStart = position + delimiter.size();
        if (text.compare(partStart, 2, "--") == 0) break; // the closing delimiter
        const size_t next = text.find(delimiter, partStart);
        if (next == std::string::npos) {
            eml.problems.push_back("part without an end");
            break;
        }
        const std::string part = text.substr(partStart + 2, next - partStart - 2); // after the CRLF
        // Without a blank line the whole part is read as headers and the body is empty.
        const size_t blank = part.find("\r\n\r\n");
        EmlPart parsed;
        std::vector<std::string> names;
        detail::readHeaders(part.substr(0, blank), names, parsed.headers, eml.problems);
        const std::string body = blank == std::string::npos ? std::string() : part.substr(blank + 4);
        // operator[] adds an empty entry when a part has no such header; the body is then taken as
        // it stands.
        parsed.content = parsed.headers["content-transfer-encoding"] == "base64" ? decodeBase64(body) : body;
        eml.parts.push_back(std::move(parsed));
        position = next;
    }
    return eml;
}

} // namespace velmora_test
