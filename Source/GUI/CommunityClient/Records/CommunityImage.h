#pragma once
// One screenshot of a shared project as the community service keeps it: the service's
// id of the image (what the image calls take to delete or move it) and the addresses of
// its renditions. The reply of an image upload, a project's poster and each of its
// screenshots. Both keys are required: "id" a JSON integer, "urls" an object. Always
// written with both. A plain value; any one thread.

#include <cstdint>

#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"
#include "GUI/CommunityClient/Records/CommunityImageUrls.h"

namespace community {

struct CommunityImage {
    int64_t id = 0;
    CommunityImageUrls urls;

    void read(JsonObjectReader& reader);
    void write(JsonObjectWriter& writer) const;

    friend bool operator==(const CommunityImage&, const CommunityImage&) = default;
};

} // namespace community
