/*
 * Moves the two host names between their fields and a JSON object, under the same keys in both
 * directions.
 */
#include "GUI/CommunityClient/Records/CommunityConfig.h"

namespace community {

void CommunityConfig::read(JsonObjectReader& reader) {
    reader.text("cdn_host", cdnHost);
    reader.text("sharing_host", sharingHost);
}

void CommunityConfig::write(JsonObjectWriter& writer) const {
    writer.text("cdn_host", cdnHost);
    writer.text("sharing_host", sharingHost);
}

} // namespace community
