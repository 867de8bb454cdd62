#pragma once
// The pieces from which each call's reply handler is built: the status line for the log,
// the body logged behind the call's prefix (through textForLog, so tokens never show),
// the CommunityError that a call builds for a failure, and the decoding of the body into
// the call's record, where a body that is absent, empty or unreadable gives
// kDecodingDescription (the reader's reason goes to the log). Main thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GUI/CommunityClient/CommunityError.h"
#include "GUI/CommunityClient/CommunityLog.h"
#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/Reply.h"

namespace community {

inline constexpr std::string_view kDecodingDescription =
    "The data couldn't be read because it isn't in the correct format.";

// "statusCode: " + the status, or "statusCode: nil" without an answer.
std::string statusLine(const Reply& reply);
// Whether an answer came with a body that is not empty.
bool replyHasBody(const Reply& reply);
// Logs statusLine(reply).
void logStatus(const Reply& reply);
// Logs `prefix` + the body as it may be logged ("nil" without a body).
void logBody(std::string_view prefix, const Reply& reply);

// The record a call delivers for a failure or an unreadable body: `code` = the status
// when an answer came, `message` = `message`, the rest absent.
CommunityError failureErrorRecord(const Reply& reply, std::string message);

// The body's text to decode, or none (with kDecodingDescription) when absent or empty.
std::optional<std::string_view> bodyToDecode(const Reply& reply, std::string* description);
// Logs the reader's reason for a failed decoding.
void logDecodingFailure(std::string_view reason);

template <class R>
std::optional<R> decodeReply(const Reply& reply, std::string* description = nullptr,
                             DateForm dates = DateForm::internet) {
    const std::optional<std::string_view> body = bodyToDecode(reply, description);
    if (!body) return std::nullopt;
    std::string reason;
    std::optional<R> record = decodeJson<R>(*body, &reason, dates);
    if (!record) {
        logDecodingFailure(reason);
        if (description) *description = std::string(kDecodingDescription);
    }
    return record;
}

template <class R>
std::optional<std::vector<R>> decodeReplyArray(const Reply& reply, std::string* description = nullptr,
                                               DateForm dates = DateForm::internet) {
    const std::optional<std::string_view> body = bodyToDecode(reply, description);
    if (!body) return std::nullopt;
    std::string reason;
    std::optional<std::vector<R>> records = decodeJsonArray<R>(*body, &reason, dates);
    if (!records) {
        logDecodingFailure(reason);
        if (description) *description = std::string(kDecodingDescription);
    }
    return records;
}

} // namespace community
