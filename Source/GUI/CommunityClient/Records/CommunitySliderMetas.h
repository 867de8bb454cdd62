#pragma once
// The metadata of the community home slider, which describes it as an event. The client
// shows none of it and derives nothing from it (the service decides which projects the
// slider holds), but it must read: a metadata object that fails fails the slider. "tags"
// and "projects" are required arrays whose entries are each a text or null; a null entry
// keeps its place as an absent text. The other keys are optional: "isActive" a JSON
// boolean (the number 1 fails), the two dates in the internet form. Only read.
// A plain value; any one thread.

#include <optional>
#include <string>
#include <vector>

#include "GUI/CommunityClient/CommunityDate.h"
#include "GUI/CommunityClient/JsonObjectReader.h"

namespace community {

struct CommunitySliderMetas {
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<bool> isActive;
    std::optional<CommunityDate> eventStart;
    std::optional<CommunityDate> eventEnd;
    std::vector<std::optional<std::string>> tags;
    std::vector<std::optional<std::string>> projects;

    void read(JsonObjectReader& reader);

    friend bool operator==(const CommunitySliderMetas&, const CommunitySliderMetas&) = default;
};

} // namespace community
