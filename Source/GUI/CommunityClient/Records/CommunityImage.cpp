/*
 * Reads and writes an image's id with its nested address record. The "urls" object is written even
 * when it holds no address, because reading requires the key.
 */
#include "GUI/CommunityClient/Records/CommunityImage.h"

namespace community {

void CommunityImage::read(JsonObjectReader& reader) {
    reader.integer("id", id);
    reader.object("urls", [this](JsonObjectReader& child) { urls.read(child); });
}

void CommunityImage::write(JsonObjectWriter& writer) const {
    writer.integer("id", id);
    JsonObjectWriter child(writer.dates());
    urls.write(child);
    writer.object("urls", child);
}

} // namespace community
