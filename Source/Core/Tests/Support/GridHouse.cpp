/*
 * Fills one storey with crossing wall lines through its command-free calls. Level by level, the
 * constructor makes the control points, threads node lists through them with addNode, then puts
 * two objects in each cell with placed. The points must exist before the nodes that meet on them,
 * and the walls are counted once all levels stand.
 */
#include "Core/Tests/Support/GridHouse.h"

#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeListSnapshot.h"
#include "Architecture/Walls/NodeSnapshot.h"

namespace velmora_test {

namespace {

// Registers one node in two places: on its control point, where it meets the node of the crossing
// line, and at the end of its own list, so the order of calls is the order along the wall.
arch::Node* addNode(arch::Architecture& architecture, arch::Storey& storey, arch::ControlPoint* point,
                    arch::NodeList* list, int x, int y) {
    arch::NodeSnapshot snapshot;
    snapshot.element.id = architecture.newId();
    snapshot.position = {GridHouse::kCell * static_cast<float>(x), GridHouse::kCell * static_cast<float>(y)};
    for (int side = 0; side < 2; ++side) {
        snapshot.nextSides[side] = {GridHouse::kThickness, GridHouse::kHeight, true, false, ""};
        snapshot.previousSides[side] = {GridHouse::kThickness, GridHouse::kHeight, true, false, ""};
    }
    arch::Node* node = storey.createNodeWithoutCommand(snapshot);
    point->addNode(node);
    list->addNodeAfterWithoutCommand(node, list->lastNode());
    return node;
}

// Sets only the type, the constraint and the position; every other field keeps the snapshot's
// default.
arch::ObjectSnapshot placed(const char* typeName, std::int32_t constraintType,
                            math::Vector3<float> position) {
    arch::ObjectSnapshot snapshot;
    snapshot.typeName = typeName;
    snapshot.constraintType = constraintType;
    snapshot.transform.position = position;
    return snapshot;
}

} // namespace

// With n = 2 and one level, k is 3: 9 points, 6 lists of 3 nodes, 12 cell edges and 8 objects.
GridHouse::GridHouse(int n, int levels) : architecture(arch::Architecture::kCurrentProtoVersion) {
    const int k = n + 1; // points a side
    architecture.createStorey();
    arch::Storey& storey = *architecture.currentStorey();
    for (int level = 0; level < levels; ++level) {
        // Levels are told apart by the altitudes of their wall lists.
        const float altitude = kLevelHeight * static_cast<float>(level);
        // Fresh points for each level, so that lists at different altitudes share no junction.
        std::vector<arch::ControlPoint*> points;
        for (int i = 0; i < k * k; ++i)
            points.push_back(storey.createControlPointWithoutCommand(architecture.newId()));
        // k lines of walls each way, each line one node list through k points.
        for (int direction = 0; direction < 2; ++direction) {
            for (int line = 0; line < k; ++line) {
                arch::NodeList* list = storey.createNodeListWithoutCommand(arch::NodeListSnapshot(
                    {architecture.newId(), arch::eElementTypeNodeList, &storey}, false));
                list->setAltitudeWithoutCommand(altitude);
                for (int i = 0; i < k; ++i) {
                    const int x = direction == 0 ? i : line;
                    const int y = direction == 0 ? line : i;
                    addNode(architecture, storey, points[y * k + x], list, x, y);
                }
            }
        }
        for (int cy = 0; cy < n; ++cy) {
            for (int cx = 0; cx < n; ++cx) {
                const float x = kCell * static_cast<float>(cx);
                const float y = kCell * static_cast<float>(cy);
                // For cell (1, 0) the door stands at (6, 0), halfway along the south edge, and the
                // table at (6, 2).
                storey.createObjectWithoutCommand(
                    placed(kDoor, arch::eObjectConstraintTypeInWall, {x + kCell / 2, y, altitude}));
                storey.createObjectWithoutCommand(placed(kTable, arch::eObjectConstraintTypeFloor,
                                                         {x + kCell / 2, y + kCell / 2, altitude}));
                objects += 2;
            }
        }
    }
    walls = storey.walls().size();
}

} // namespace velmora_test
