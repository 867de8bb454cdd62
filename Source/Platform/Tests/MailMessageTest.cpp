/*
 * Checks the mail drafts that MailMessage builds, mostly by writing one and reading it back. A
 * test fills the message's fields, calls toEml with the fixed date and boundary below, and passes
 * the text to readEml, whose `problems` list must stay empty for the parsed headers and parts to
 * mean much. base64 and encodedHeader are also called directly, and writeDraft is judged by the
 * file it leaves on disk. The tests share no changing state, so they can run in any order.
 */
#include "Platform/MailMessage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "MailTestSupport.h"
#include "Platform/Tests/TempFolder.h"
#include "PlatformTestSupport.h"

namespace {

using platform::MailMessage;
using velmora_test::decodeEncodedWords;
using velmora_test::Eml;
using velmora_test::readEml;

// toEml takes the date and boundary as arguments, so fixed values here let the Date and
// Content-Type headers be compared with literal text.
const auto kDate = std::chrono::system_clock::from_time_t(1709629507); // Tue 05 Mar 2024 09:05:07 UTC
const std::string kBoundary = "=_velmora_test";

std::string allByteValues() {
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop. The result includes NUL, CR, LF and bytes above 0x7f, which an unencoded mail part
    // could not carry unchanged.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
}

TEST(MailMessage, Base64OfTheStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(MailMessage::base64(text, false), encoded) << text;

    // Wrapped: 76 characters a line, each line ended.
    const std::string wrapped = MailMessage::base64(std::string(100, 'x'), true);
    // 100 bytes become 34 groups of four, 136 characters: a line of 76 and a line of 60.
    EXPECT_EQ(wrapped.find("\r\n"), 76u);
    EXPECT_EQ(wrapped.substr(wrapped.size() - 2), "\r\n");
    EXPECT_EQ(velmora_test::decodeBase64(wrapped), std::string(100, 'x'));
}

TEST(MailMessage, DraftCarriesTextAndAttachmentsIntact) {
    MailMessage message;
    message.subject = "Plan of the house";
    message.recipients = {"a@example.com", "b@example.com"};
    message.body = "Bonjour,\nvoici le plan — 3D ✓\n";
    // Lengths of 0, 1 and 2 bytes cover no data and both kinds of base64 padding; the 256-byte
    // file leaves one byte over after 85 groups of three.
    message.attachments = {
        {"plan.png", "image/png", allByteValues()},    {"empty.pdf", "application/pdf", ""},
        {"one.vmra", "application/octet-stream", "x"}, {"two.vmra", "application/octet-stream", "xy"},
        {"maison \"é\".jpg", "image/jpeg", "jpeg"},
    };
    const Eml eml = readEml(message.toEml(kDate, kBoundary));

    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(eml.problems.empty()) << eml.problems.front();
    EXPECT_EQ(eml.header("date"), "Tue, 05 Mar 2024 09:05:07 +0000");
    EXPECT_EQ(eml.header("to"), "a@example.com, b@example.com");
    EXPECT_EQ(eml.header("subject"), "Plan of the house");
    EXPECT_EQ(eml.header("x-unsent"), "1");
    EXPECT_EQ(eml.header("mime-version"), "1.0");
    EXPECT_EQ(eml.header("content-type"), "multipart/mixed; boundary=\"" + kBoundary + "\"");
    for (const std::string& line : eml.rawLines) EXPECT_LE(line.size(), 78u) << line;

    // The body comes first, then the five attachments in their order, hence parts[i + 1] below.
    // The assertion stops the test before it indexes parts that do not exist.
    ASSERT_EQ(eml.parts.size(), 6u);
    EXPECT_EQ(eml.parts[0].headers.at("content-type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(eml.parts[0].content, message.body);
    for (size_t i = 0; i < message.attachments.size(); ++i) {
        const MailMessage::Attachment& expected = message.attachments[i];
        const velmora_test::EmlPart& part = eml.parts[i + 1];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(part.content, expected.bytes);
        // Compares just the leading type, so parameters after it do not matter here.
        EXPECT_EQ(part.headers.at("content-type").substr(0, expected.mimeType.size()), expected.mimeType);
    }
    EXPECT_EQ(eml.parts[1].headers.at("content-disposition"), "attachment; filename=\"plan.png\"");
    // A name with quotes and accents takes the extended form, every byte kept.
    EXPECT_EQ(eml.parts[5].headers.at("content-disposition"),
              "attachment; filename*=UTF-8''maison%20%22%C3%A9%22.jpg");
}

TEST(MailMessage, LineBreaksInSubjectAndRecipientsCannotStartAHeader) {
    MailMessage message;
    message.subject = "Help\r\nBcc: spy@example.com";
    // The breaks are removed, not replaced by a blank, so the text on both sides joins up. The
    // third entry is empty once stripped and must leave no trailing comma in the To header.
    message.recipients = {"a@example.com\r\nBcc: spy@example.com", "b@example.com\n", "\r\n"};
    const std::string text = message.toEml(kDate, kBoundary);
    const Eml eml = readEml(text);

    EXPECT_TRUE(eml.problems.empty()) << eml.problems.front();
    // readEml stores names in lower case, so this catches any spelling of the header.
    EXPECT_EQ(eml.headers.count("bcc"), 0u);
    EXPECT_EQ(eml.header("subject"), "HelpBcc: spy@example.com");
    EXPECT_EQ(eml.header("to"), "a@example.comBcc: spy@example.com, b@example.com");
    // One physical line each: no break inside the values at all.
    size_t subjectLines = 0;
    for (const std::string& line : eml.rawLines)
        if (line.rfind("Subject:", 0) == 0) ++subjectLines;
    EXPECT_EQ(subjectLines, 1u);
    // Searches the raw text as well, so the result does not rest on how readEml splits headers.
    EXPECT_EQ(text.find("\r\nBcc"), std::string::npos);
}

TEST(MailMessage, SubjectsThatAreNotShortAsciiBecomeEncodedWords) {
    // Besides accents and length, two plain ASCII cases need encoding: a tab, and text that
    // already looks like an encoded word. Left as it is, that literal would be shown by a mail
    // reader as "x".
    const std::string cases[] = {
        "Projet « Maison » — étage ✓ 日本語のテキスト",
        std::string(200, 'a'),
        "literal =?UTF-8?B?eA==?= text",
        "tab\tinside",
        // Four-byte characters on every possible offset against the word size.
        "x😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀",
        "xx😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀",
        "xxx😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀",
    };
    for (const std::string& subject : cases) {
        SCOPED_TRACE(subject);
        const std::string header = MailMessage::encodedHeader("Subject", subject);
        ASSERT_EQ(header.rfind("Subject: =?UTF-8?B?", 0), 0u);
        std::string unfolded;
        size_t at = 0;
        // A last line without CRLF sets `at` to size + 2, which ends the loop. A header that ended
        // in CRLF would give one more, empty line and fail the check for a leading blank.
        while (at <= header.size()) {
            size_t end = header.find("\r\n", at);
            if (end == std::string::npos) end = header.size();
            const std::string line = header.substr(at, end - at);
            EXPECT_LE(line.size(), 76u);
            if (at > 0) {
                EXPECT_EQ(line[0], ' ') << "a continuation line starts with a blank";
            }
            unfolded += line;
            at = end + 2;
        }
        // Skips the nine characters of "Subject: ".
        EXPECT_EQ(decodeEncodedWords(unfolded.substr(9)), subject);
        // Each word holds whole characters: none starts with a continuation byte.
        for (size_t w = unfolded.find("=?UTF-8?B?"); w != std::string::npos;
             w = unfolded.find("=?UTF-8?B?", w + 1)) {
            const std::string word =
                decodeEncodedWords(unfolded.substr(w, unfolded.find("?=", w + 10) + 2 - w));
            ASSERT_FALSE(word.empty());
            // UTF-8 continuation bytes have 10 as their top two bits. The emoji starts with 0xf0,
            // which masks to 0xc0 and passes; a word cut inside it would start with a byte such as
            // 0x9f, which masks to 0x80.
            EXPECT_NE(static_cast<unsigned char>(word[0]) & 0xc0, 0x80u);
        }
    }
    EXPECT_EQ(MailMessage::encodedHeader("Subject", "Short and plain"), "Subject: Short and plain");
}

TEST(MailMessage, DraftFileIsPrivate) {
    velmora_test::TempFolder folder;
    MailMessage message;
    message.subject = "s";
    message.recipients = {"a@example.com"};
    const std::string path = folder / "Mail/draft.eml";
    ASSERT_TRUE(message.writeDraft(path));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask drops the file type bits from st_mode; what remains must be read and write for the
    // owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const Eml eml = readEml(velmora_test::readFile(path));
    EXPECT_TRUE(eml.problems.empty());
    EXPECT_EQ(eml.header("to"), "a@example.com");
    // A message with neither body nor attachments still has its text part.
    EXPECT_EQ(eml.parts.size(), 1u);
}

} // namespace
