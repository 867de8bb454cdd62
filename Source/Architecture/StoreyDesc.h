#pragma once
// One level of the building (ground floor, first floor, basement): its altitude, its
// display name, its status (0 unnamed, 1 numbered floor, 2 ground floor) and the node
// lists that belong to it. Levels are derived from the altitudes of the node lists;
// the building owns the descriptor objects of its current list, which keep their
// identity while their level exists. A copy has the same values and fresh properties
// without dependants. Main thread only.

#include <cstdint>
#include <string>

#include "Utilities/BasicVectorProperty.h"
#include "Utilities/IProperty.h"

namespace arch {

class NodeList;

class StoreyDesc : public utilities::PropertyOwner {
public:
    // The status of a level.
    static constexpr std::int32_t kUnnamed = 0;
    static constexpr std::int32_t kNumberedFloor = 1;
    static constexpr std::int32_t kGroundFloor = 2;
    static constexpr const char* kGroundFloorName = "STOREY_GROUND_FLOOR";

    StoreyDesc() = default;
    StoreyDesc(float altitude_, std::string name_, std::int32_t status_);
    StoreyDesc(const StoreyDesc& other);
    // Copies altitude, name and status; each list property takes the other's list and
    // marks its dependants only when the list differs.
    StoreyDesc& operator=(const StoreyDesc& other);

    float altitude = 0.0f;
    std::string name;
    std::int32_t status = kUnnamed;
    // Every node list of the level: those standing at its altitude and those whose
    // room's top reaches it.
    utilities::BasicVectorProperty<NodeList*, StoreyDesc> nodeLists{this};
    // The node lists whose room's top reaches this altitude.
    utilities::BasicVectorProperty<NodeList*, StoreyDesc> nodeListsFromBelow{this};
    // The node lists standing at this altitude.
    utilities::BasicVectorProperty<NodeList*, StoreyDesc> nodeListsAtAltitude{this};
};

} // namespace arch
