#pragma once
// The host names under which the community service delivers its content and its public
// pages, as it sends them with a shared project; the client keeps none of its own. Both
// keys are optional texts. Written with absent fields left out. A plain value; any one
// thread.

#include <optional>
#include <string>

#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"

namespace community {

struct CommunityConfig {
    std::optional<std::string> cdnHost;     // "cdn_host"
    std::optional<std::string> sharingHost; // "sharing_host"

    void read(JsonObjectReader& reader);
    void write(JsonObjectWriter& writer) const;

    friend bool operator==(const CommunityConfig&, const CommunityConfig&) = default;
};

} // namespace community
