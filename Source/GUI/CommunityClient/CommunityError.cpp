/*
 * Maps the error record to and from its JSON keys, the same set in both directions, and picks the
 * one text to show for it.
 */
#include "GUI/CommunityClient/CommunityError.h"

namespace community {

void CommunityError::read(JsonObjectReader& reader) {
    reader.integer("code", code);
    reader.text("message", message);
    reader.text("detail", detail);
    reader.text("ctr", ctr);
    reader.text("debug_message", debugMessage);
}

void CommunityError::write(JsonObjectWriter& writer) const {
    writer.integer("code", code);
    writer.text("message", message);
    writer.text("detail", detail);
    writer.text("ctr", ctr);
    writer.text("debug_message", debugMessage);
}

std::string CommunityError::errorText() const {
    // "Refused" with ctr "7" gives "Refused : 7". A message that is present but empty still wins
    // over the detail.
    if (message) return ctr ? *message + " : " + *ctr : *message;
    if (detail) return *detail;
    return "";
}

} // namespace community
