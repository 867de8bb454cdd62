#pragma once
// One entry of the community service's tag list, in the language the tag query asked
// for: the tag's stable identifier (what project queries send and what a project lists
// its tags by), its taxonomy and the name to show. All three keys are required texts.
// Only read, never written. A plain value; any one thread.

#include <optional>
#include <string>

#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/Records/CommunityTagCategory.h"

namespace community {

struct CommunityTagLocalized {
    std::string id;          // "tag_slug"
    std::string taxonomy;    // "tag_taxonomy"
    std::string displayName; // "content"

    // The category that the taxonomy names exactly, if any.
    std::optional<CommunityTagCategory> category() const { return CommunityTagCategory::fromText(taxonomy); }

    void read(JsonObjectReader& reader);

    friend bool operator==(const CommunityTagLocalized&, const CommunityTagLocalized&) = default;
};

} // namespace community
