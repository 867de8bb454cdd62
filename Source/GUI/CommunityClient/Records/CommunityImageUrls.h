#pragma once
// The addresses of the three renditions of a shared project's screenshot, as the community
// service made them: the image as uploaded, the large one for sliders and the full-HD one.
// Each is optional: a key that is absent or null holds no address, a present value must be
// a text that forms an address. Written in the same key order, absent ones left out.
// A plain value; any one thread.

#include <optional>

#include "GUI/CommunityClient/Address.h"
#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"

namespace community {

struct CommunityImageUrls {
    std::optional<Address> originalSize; // "original"
    std::optional<Address> sliderSize;   // "slider_big"
    std::optional<Address> fullHD;       // "full_hd"

    void read(JsonObjectReader& reader);
    void write(JsonObjectWriter& writer) const;

    friend bool operator==(const CommunityImageUrls&, const CommunityImageUrls&) = default;
};

} // namespace community
