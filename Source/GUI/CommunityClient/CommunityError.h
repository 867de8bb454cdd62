#pragma once
// The one failure record of every community call: the service's error body, or what the
// client builds for a transport failure or a reply it cannot read (the HTTP status as
// `code`, the failure's description as `message`). Every field is optional; written
// back, absent fields are left out. A plain value; any one thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"

namespace community {

struct CommunityError {
    std::optional<int64_t> code;             // "code"
    std::optional<std::string> message;      // "message"
    std::optional<std::string> detail;       // "detail"
    std::optional<std::string> ctr;          // "ctr"
    std::optional<std::string> debugMessage; // "debug_message"

    void read(JsonObjectReader& reader);
    void write(JsonObjectWriter& writer) const;

    // The text that screens turn into an alert (handleNetworkError): the message, with
    // " : " and ctr behind it when there is one; else the detail; else "".
    std::string errorText() const;

    friend bool operator==(const CommunityError&, const CommunityError&) = default;
};

} // namespace community
