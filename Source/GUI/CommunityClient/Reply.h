#pragma once
// What a reply handler receives: the request as sent (method and address), the HTTP
// status when an answer came, the body bytes that arrived, and the failure when no
// answer came, each optional. An answer of any status, 4xx and 5xx included, is no
// failure: the handler judges the status itself.
//
// A failure's description is the text that the failure handling recognises:
// kTransportFailurePrefix followed by the offline, timed-out or cannot-connect text in the
// row of the device's language; other kinds the same prefix and an English text of ours,
// which the failure handling does not list (its fallback message). An address that
// cannot be used gives kInvalidAddressPrefix + the address; missing settings the
// settings' own failure. A plain value; any one thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/NetworkManager.h"

namespace community {

inline constexpr std::string_view kInvalidAddressPrefix = "URL is not valid: ";

struct SentRequest {
    std::string method;
    std::string address;
};

struct ReplyFailure {
    platform::NetworkFailure kind = platform::NetworkFailure::other;
    std::string description;
};

struct Reply {
    std::optional<SentRequest> request;
    std::optional<int32_t> status;
    std::optional<std::string> body;
    std::optional<ReplyFailure> failure;
};

// The description of a transport failure of `kind` for a device in `languageCode`.
std::string transportFailureDescription(platform::NetworkFailure kind, std::string_view languageCode);

} // namespace community
