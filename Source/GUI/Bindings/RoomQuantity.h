#pragma once
// One room of the current storey's quantity report (or the outside, for wall faces that
// lie in no room): its floor, ceiling and wall surfaces in square metres and the materials
// covering them. A plain value made from the core's report record; a key the record lacks
// stays absent (the optional member) or empty.

#include <optional>
#include <string>
#include <vector>

#include "GUI/Bindings/MaterialQuantity.h"

namespace bindings {

struct RoomQuantity {
    std::string name;
    float surface = 0.0f;
    // Absent for the outside.
    std::optional<float> ceilingSurface;
    float wallSurface = 0.0f;
    std::vector<MaterialQuantity> materials;
};

} // namespace bindings
