#pragma once
// Reading the community service's replies to the trophy requests and writing the bodies
// sent with them. A reply body is outside data: it is parsed as JSON with a bounded
// nesting depth and never echoed into a message. Stateless; any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace core::trophies_replies {

// The outcome of reading a reply.
enum class ReplyStatus {
    kRead,        // the value was read
    kInvalidJson, // the body is not JSON; `error` holds the parser's message
    kNoValue,     // JSON without the value sought
    kEmpty,       // JSON whose top-level value has no member or element at all
};

// The identifiers of the service's list of unlocked trophies: the member "id" of each
// child of the top-level value, in reply order; children without it are skipped.
ReplyStatus readTrophiesList(const std::string& body, std::vector<std::string>& ids, std::string& error);

// The user's point total from the reply to "api/me": the integer "points" of the first
// member of the top-level value ({"me": {..., "points": n}}). kEmpty when the top-level
// value has no member; kNoValue when that member has no integer "points".
ReplyStatus readMePoints(const std::string& body, std::int32_t& points, std::string& error);

// "{\n\t\"points\":N\n}".
std::string creditBody(std::int32_t points);
// The indented JSON object {"idTrophy": id} with a final line feed.
std::string unlockBody(const std::string& id);

} // namespace core::trophies_replies
