#pragma once
// The body of the newsletter switch: "actif" 1 to receive the newsletter, 0 to stop it;
// an absent value leaves the object empty. A plain value; any one thread.

#include <cstdint>
#include <optional>

#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"

namespace community {

struct Newsletter {
    std::optional<int64_t> actif;

    void read(JsonObjectReader& reader) { reader.integer("actif", actif); }
    void write(JsonObjectWriter& writer) const { writer.integer("actif", actif); }

    friend bool operator==(const Newsletter&, const Newsletter&) = default;
};

} // namespace community
