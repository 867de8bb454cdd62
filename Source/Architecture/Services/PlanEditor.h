#pragma once
// What the model asks of the plan editor above it when it imports raw geometry (projects
// of the previous generation and scans): merging control points and wall paths that meet,
// as a finished drag would, and closing loops of free walls into rooms. Both push their
// commands into the building's open command group. The plan editor implements it and
// registers it in ModelServices at start-up; tests pass a fake. Without it the import
// leaves the geometry as stored. Main thread only.

#include <string>
#include <vector>

#include "Architecture/Id.h"

namespace arch {

class PlanEditor {
public:
    virtual ~PlanEditor() = default;

    // One complete merge of the given control points and node lists on a temporary
    // solver: snapping first when `snap` is set, per point when `perPoint` is set.
    virtual void mergeAfterMove(bool snap, const std::vector<Id>& controlPoints,
                                const std::vector<Id>& nodeLists, bool perPoint) = 0;
    // Makes the room that closes around the given control points, if any, with the
    // given materials and flags. With `requireOnPath`, every given point must lie on the
    // room's contour.
    virtual void autoCreateRooms(const std::vector<Id>& controlPoints, bool requireOnPath,
                                 const std::string& floorMaterial, const std::string& ceilingMaterial,
                                 bool isTerrain, bool isCeilingVisible) = 0;
};

} // namespace arch
