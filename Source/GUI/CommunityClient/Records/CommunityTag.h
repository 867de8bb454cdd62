#pragma once
// A tag as the community service attaches it to a shared project (the project's
// category). "id" and "taxonomy" are required texts; "name", "date" and "valid" (a JSON
// integer: the text "1" fails) may be absent or null. Equal when all five fields are
// equal, an absent field only to an absent one, dates as instants. Written in the same key
// order with absent fields left out. A plain value; any one thread.

#include <cstdint>
#include <optional>
#include <string>

#include "GUI/CommunityClient/CommunityDate.h"
#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"
#include "GUI/CommunityClient/Records/CommunityTagCategory.h"

namespace community {

struct CommunityTag {
    std::string id;
    std::optional<std::string> name;
    std::string taxonomy;
    std::optional<CommunityDate> date;
    std::optional<int64_t> isValid; // "valid"

    // The category that the taxonomy names exactly, if any.
    std::optional<CommunityTagCategory> category() const { return CommunityTagCategory::fromText(taxonomy); }

    void read(JsonObjectReader& reader);
    void write(JsonObjectWriter& writer) const;

    friend bool operator==(const CommunityTag&, const CommunityTag&) = default;
};

} // namespace community
