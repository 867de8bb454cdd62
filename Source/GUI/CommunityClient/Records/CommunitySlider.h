#pragma once
// The reply of the slider query: its metadata and the featured projects in the order the
// service sends them. The top level must be an object holding both keys; the metadata and
// every project must read (one project that fails fails the slider, and nothing of it is
// used). Only read. A plain value; any one thread.

#include <vector>

#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/Records/CommunityProject.h"
#include "GUI/CommunityClient/Records/CommunitySliderMetas.h"

namespace community {

struct CommunitySlider {
    CommunitySliderMetas metadata;
    std::vector<CommunityProject> projects;

    void read(JsonObjectReader& reader);
};

} // namespace community
