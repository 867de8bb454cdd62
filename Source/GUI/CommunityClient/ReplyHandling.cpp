/*
 * Small steps shared by the reply handlers: log lines, the failure record, and the check for a
 * body that comes before any decoding.
 */
#include "GUI/CommunityClient/ReplyHandling.h"

namespace community {

std::string statusLine(const Reply& reply) {
    return "statusCode: " + (reply.status ? std::to_string(*reply.status) : std::string("nil"));
}

bool replyHasBody(const Reply& reply) {
    return reply.body && !reply.body->empty();
}

void logStatus(const Reply& reply) {
    logLine(statusLine(reply));
}

void logBody(std::string_view prefix, const Reply& reply) {
    // Only an absent body logs "nil"; an empty one still goes through textForLog.
    logLine(std::string(prefix) + (reply.body ? textForLog(*reply.body) : std::string("nil")));
}

CommunityError failureErrorRecord(const Reply& reply, std::string message) {
    CommunityError error;
    // Without an answer, code stays as the default constructor left it.
    if (reply.status) error.code = *reply.status;
    error.message = std::move(message);
    return error;
}

std::optional<std::string_view> bodyToDecode(const Reply& reply, std::string* description) {
    // The view points into the reply's own body, so the reply must outlive the decoding.
    if (reply.body && !reply.body->empty()) return std::string_view(*reply.body);
    logDecodingFailure("no body");
    if (description) *description = std::string(kDecodingDescription);
    return std::nullopt;
}

void logDecodingFailure(std::string_view reason) {
    logLine("Community reply not decoded: " + std::string(reason));
}

} // namespace community
