/*
 * Reads the slider's metadata through a child reader, then its projects through decodeList, which
 * replaces the list only as a whole.
 */
#include "GUI/CommunityClient/Records/CommunitySlider.h"

#include "GUI/CommunityClient/Records/DecodeList.h"

namespace community {

void CommunitySlider::read(JsonObjectReader& reader) {
    reader.object("metadata", [this](JsonObjectReader& child) { metadata.read(child); });
    decodeList(reader, "projects", projects);
}

} // namespace community
