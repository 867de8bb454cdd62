/*
 * Turns a message's recipients, subject, body and attachments into MIME text with CRLF line ends,
 * and can write it to a file as a draft. The public steps build on each other: writeDraft stores
 * what the plain toEml returns, and that one picks the current time and a fresh boundary for the
 * toEml that lays out headers, body part and attachments in order. The helpers keep no state
 * between calls. Text for headers either loses its line breaks or is encoded, so a value cannot
 * start a header line of its own.
 */
#include "Platform/MailMessage.h"

#include <cstdio>
#include <ctime>

#include "Platform/AtomicFileWriter.h"
#include "Utilities/UuidHelper.h"

namespace platform {

namespace {

constexpr const char* kCrlf = "\r\n";
// Longest line we write where we choose the length (RFC 5322 asks for at most 78).
constexpr size_t kLineLimit = 78;
// Bytes of text per encoded word: 52 base64 characters, a 64-character word, so that
// "Subject: " and one word stay under the limit.
constexpr size_t kEncodedWordBytes = 39;

// Control characters, line breaks among them, and every byte above 0x7e make the answer false; an
// empty text is plain.
bool isPlainAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

bool isUtf8Continuation(unsigned char c) {
    return (c & 0xc0) == 0x80;
}

// Pieces of at most `limit` bytes, never cutting a UTF-8 sequence (a piece only starts
// on a continuation byte when the text is not UTF-8 there).
std::vector<std::string_view> utf8Pieces(std::string_view text, size_t limit) {
    // The pieces are views into `text`, so its bytes must outlive them. `limit` must be above
    // zero, or the loop would never shorten the text.
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        size_t length = std::min(limit, text.size());
        if (length < text.size()) {
            // Steps back to the byte that starts the character lying across the limit. With limit
            // 39 and a two-byte character at 38 and 39, text[39] is a continuation byte, so the
            // piece ends after 38 bytes. If the search reaches 0, the full limit stands, which
            // keeps the loop moving.
            size_t cut = length;
            while (cut > 0 && isUtf8Continuation(static_cast<unsigned char>(text[cut]))) --cut;
            if (cut > 0) length = cut;
        }
        pieces.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return pieces;
}

// "To: a, b", folded before a recipient that would pass the line limit.
std::string recipientsHeader(const std::vector<std::string>& recipients) {
    std::string header = "To:";
    size_t lineLength = header.size();
    bool first = true;
    for (const std::string& recipient : recipients) {
        const std::string address = MailMessage::withoutLineBreaks(recipient);
        // Skipped before the comma is added, so an empty recipient leaves no stray separator.
        if (address.empty()) continue;
        if (!first) {
            header += ",";
            ++lineLength;
        }
        // The 1 is the space before the address. After 60 characters, comma included, an address
        // of 17 ends at 78 and stays; one of 18 is folded. The space appended below then opens the
        // new line, which marks it as a continuation of the header.
        if (!first && lineLength + 1 + address.size() > kLineLimit) {
            header += kCrlf;
            lineLength = 0;
        }
        header += " " + address;
        lineLength += 1 + address.size();
        first = false;
    }
    return header;
}

// RFC 2231 value: UTF-8'' then every byte outside the attribute characters as %XX.
std::string extendedParameterValue(std::string_view value) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out = "UTF-8''";
    // Unsigned, so that `c >> 4` stays within 0 to 15 for bytes from 0x80 up: "é.txt" in UTF-8
    // gives UTF-8''%C3%A9.txt.
    for (unsigned char c : value) {
        const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

std::string attachmentHeaders(const MailMessage::Attachment& attachment) {
    const std::string type = MailMessage::withoutLineBreaks(attachment.mimeType);
    const std::string& name = attachment.name;
    // A quote or backslash would need escaping inside the quoted form, and line breaks fail
    // isPlainAscii, so such names take the percent-encoded branch.
    const bool quotable = isPlainAscii(name) && name.find_first_of("\"\\") == std::string::npos;
    std::string headers;
    if (quotable) {
        headers += "Content-Type: " + type + ";" + kCrlf + " name=\"" + name + "\"" + kCrlf;
        headers +=
            "Content-Disposition: attachment;" + std::string(kCrlf) + " filename=\"" + name + "\"" + kCrlf;
    } else {
        headers += "Content-Type: " + type + kCrlf;
        headers += "Content-Disposition: attachment;" + std::string(kCrlf) +
                   " filename*=" + extendedParameterValue(name) + kCrlf;
    }
    headers += "Content-Transfer-Encoding: base64";
    headers += kCrlf;
    return headers;
}

// A part's content as base64 lines. An empty content still gets its line end, so that
// the blank line after the part's headers is not taken for the delimiter's CRLF.
std::string contentLines(std::string_view bytes) {
    std::string lines = MailMessage::base64(bytes, true);
    return lines.empty() ? std::string(kCrlf) : lines;
}

} // namespace

std::string MailMessage::withoutLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

std::string MailMessage::base64(std::string_view bytes, bool wrap) {
    static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters per started group of three bytes, with room for a CRLF after every 76.
    out.reserve((bytes.size() + 2) / 3 * 4 * 79 / 76 + 2);
    size_t lineLength = 0;
    auto put = [&](char c) {
        out += c;
        if (wrap && ++lineLength == 76) {
            out += kCrlf;
            lineLength = 0;
        }
    };
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The uint8_t casts stop bytes from 0x80 up from being sign-extended over their
        // neighbours' bits.
        const uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                           uint32_t(uint8_t(bytes[i + 2]));
        put(kAlphabet[(n >> 18) & 63]);
        put(kAlphabet[(n >> 12) & 63]);
        put(kAlphabet[(n >> 6) & 63]);
        put(kAlphabet[n & 63]);
    }
    const size_t rest = bytes.size() - i;
    // One or two bytes left over are padded to four characters: "Ma" gives the 6-bit values 19, 22
    // and 4, hence "TWE=".
    if (rest > 0) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        put(kAlphabet[(n >> 18) & 63]);
        put(kAlphabet[(n >> 12) & 63]);
        put(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
        put('=');
    }
    // A last line of exactly 76 characters already got its break in `put`; 57 bytes therefore end
    // in one CRLF, not two.
    if (wrap && lineLength > 0) out += kCrlf;
    return out;
}

std::string MailMessage::encodedHeader(const std::string& name, std::string_view value) {
    // A literal "=?" could be read as the start of an encoded word, so it forces encoding. The 2
    // counts ": ", which lets a "Subject" of up to 69 characters stay plain.
    const bool plain = isPlainAscii(value) && value.find("=?") == std::string_view::npos &&
                       name.size() + 2 + value.size() <= kLineLimit;
    if (plain) return name + ": " + std::string(value);
    std::string header = name + ":";
    bool first = true;
    for (std::string_view piece : utf8Pieces(value, kEncodedWordBytes)) {
        // Mail readers drop the white space between neighbouring encoded words, so the folded
        // pieces join up again without a gap.
        header += first ? " " : "\r\n ";
        header += "=?UTF-8?B?" + base64(piece, false) + "?=";
        first = false;
    }
    return header;
}

std::string MailMessage::rfc5322Date(std::chrono::system_clock::time_point date) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[64];
    // The fixed +0000 holds because gmtime_r yields UTC. Months count from 0 and years from 1900
    // in std::tm.
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday % 7],
                  utc.tm_mday, kMonths[utc.tm_mon % 12], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                  utc.tm_sec);
    return text;
}

// `boundary` is placed between quotes unescaped, so it must hold no quote or line break.
std::string MailMessage::toEml(std::chrono::system_clock::time_point date,
                               const std::string& boundary) const {
    std::string eml;
    eml += "Date: " + rfc5322Date(date) + kCrlf;
    eml += recipientsHeader(recipients) + kCrlf;
    eml += encodedHeader("Subject", withoutLineBreaks(subject)) + kCrlf;
    eml += "X-Unsent: 1";
    eml += kCrlf;
    eml += "MIME-Version: 1.0";
    eml += kCrlf;
    eml += "Content-Type: multipart/mixed;";
    eml += kCrlf;
    eml += " boundary=\"" + boundary + "\"" + kCrlf;
    // This empty line ends the message headers; the one after each part's headers does the same
    // for that part.
    eml += kCrlf;
    eml += "This is a multi-part message in MIME format.";
    eml += kCrlf;

    eml += "--" + boundary + kCrlf;
    eml += "Content-Type: text/plain; charset=UTF-8";
    eml += kCrlf;
    eml += "Content-Transfer-Encoding: base64";
    eml += kCrlf;
    eml += kCrlf;
    // Always ends in CRLF, so the next delimiter starts on its own line.
    eml += contentLines(body);

    for (const Attachment& attachment : attachments) {
        eml += "--" + boundary + kCrlf;
        eml += attachmentHeaders(attachment);
        eml += kCrlf;
        eml += contentLines(attachment.bytes);
    }
    eml += "--" + boundary + "--" + kCrlf;
    return eml;
}

std::string MailMessage::toEml() const {
    std::string unique = utilities::UuidHelper::generate();
    // Without a UUID, the clock's tick count sets the boundary apart.
    if (unique.empty()) unique = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    // Every part is base64, whose alphabet has no underscore, so "=_" cannot turn up in the
    // encoded content.
    return toEml(std::chrono::system_clock::now(), "=_velmora_" + unique);
}

bool MailMessage::writeDraft(const std::string& path) const {
    // Mode 0600 lets only the file's owner read or change the draft.
    return AtomicFileWriter::write(path, toEml(), 0600);
}

} // namespace platform
