/*
 * Passes three optional addresses between their fields and their JSON keys, each on its own, so
 * one absent rendition does not affect the other two.
 */
#include "GUI/CommunityClient/Records/CommunityImageUrls.h"

namespace community {

void CommunityImageUrls::read(JsonObjectReader& reader) {
    reader.address("original", originalSize);
    reader.address("slider_big", sliderSize);
    reader.address("full_hd", fullHD);
}

void CommunityImageUrls::write(JsonObjectWriter& writer) const {
    writer.address("original", originalSize);
    writer.address("slider_big", sliderSize);
    writer.address("full_hd", fullHD);
}

} // namespace community
