/*
 * Reads three required texts whose JSON keys differ from the field names, "tag_slug" filling `id`.
 */
#include "GUI/CommunityClient/Records/CommunityTagLocalized.h"

namespace community {

void CommunityTagLocalized::read(JsonObjectReader& reader) {
    reader.text("tag_slug", id);
    reader.text("tag_taxonomy", taxonomy);
    reader.text("content", displayName);
}

} // namespace community
