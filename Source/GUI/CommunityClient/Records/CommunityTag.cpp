/*
 * Maps a tag's five fields to the same keys both ways. The taxonomy stays raw text, so a tag of an
 * unknown taxonomy still reads and is written back unchanged.
 */
#include "GUI/CommunityClient/Records/CommunityTag.h"

namespace community {

void CommunityTag::read(JsonObjectReader& reader) {
    reader.text("id", id);
    reader.text("name", name);
    reader.text("taxonomy", taxonomy);
    reader.date("date", date);
    reader.integer("valid", isValid);
}

void CommunityTag::write(JsonObjectWriter& writer) const {
    writer.text("id", id);
    writer.text("name", name);
    writer.text("taxonomy", taxonomy);
    writer.date("date", date);
    writer.integer("valid", isValid);
}

} // namespace community
