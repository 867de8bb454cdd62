#pragma once
// A mail message for the desktop mail client: a draft (an .eml file, RFC 5322 with MIME)
// that the client opens for the user to check, complete and send. It holds the subject,
// the recipients, a plain-text body and attachments, and writes them as
//
//   Date, To, Subject, X-Unsent: 1 (mail clients open such a file as an unsent draft),
//   a multipart/mixed body: the text as UTF-8, then each attachment, all base64.
//
// Header texts are made safe here: CR and LF are removed from the subject and the
// recipients, so that no text can start a header of its own; a subject that is not
// plain short ASCII is written as RFC 2047 encoded words; attachment names that are not
// plain ASCII use the RFC 2231 form. A plain value; any thread.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class MailMessage {
public:
    struct Attachment {
        std::string name; // the file name the recipient sees
        std::string mimeType;
        std::string bytes;
    };

    std::string subject;
    std::vector<std::string> recipients;
    std::string body; // UTF-8 text
    std::vector<Attachment> attachments;

    // The message as .eml text, CRLF line ends, dated `date`; `boundary` separates the
    // MIME parts (it must not occur in base64 text: "=_" guarantees that).
    std::string toEml(std::chrono::system_clock::time_point date, const std::string& boundary) const;
    // The same, dated now, with a fresh random boundary.
    std::string toEml() const;

    // Writes toEml() to `path` atomically, readable by the owner only (0600). False, with
    // an ERROR line, when the file could not be written.
    bool writeDraft(const std::string& path) const;

    // ---- Pieces, public for the support mail and for tests ----
    // The text without CR and LF.
    static std::string withoutLineBreaks(std::string_view text);
    // Base64 (RFC 4648); with `wrap`, CRLF after every 76 characters and at the end.
    static std::string base64(std::string_view bytes, bool wrap);
    // A header line "Name: value" (no final CRLF): plain when the value is short
    // printable ASCII, else UTF-8 encoded words on folded lines of at most 76 characters.
    static std::string encodedHeader(const std::string& name, std::string_view value);
    // "Tue, 05 Mar 2024 09:05:07 +0000", whatever the process locale.
    static std::string rfc5322Date(std::chrono::system_clock::time_point date);
};

} // namespace platform
