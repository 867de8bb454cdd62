#pragma once
// Whether a shared project's two files exist on the community service: the project file
// ("vmra") and its VR file ("vmravr"). Each is optional; a present value must be JSON true
// or false (the numbers 0 and 1 fail). Written with absent fields left out.
// A plain value; any one thread.

#include <optional>

#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"

namespace community {

struct CommunityFileTest {
    std::optional<bool> vmraFileExist;   // "vmra"
    std::optional<bool> vmraVRFileExist; // "vmravr"

    void read(JsonObjectReader& reader);
    void write(JsonObjectWriter& writer) const;

    friend bool operator==(const CommunityFileTest&, const CommunityFileTest&) = default;
};

} // namespace community
