#include "Core/Tests/Support/GeneratedHouse.h"

#include <numbers>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint2.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Tests/Support/GridPlan.h"
#include "Math/Quaternion.h"

namespace velmora_test {

GeneratedHouse::GeneratedHouse(int k) : architecture(arch::Architecture::kCurrentProtoVersion) {
    architecture.createStorey();
    storey = architecture.currentStorey();
    const std::vector<arch::ControlPoint*> points = gridPoints(architecture, *storey, k);
    for (int cy = 0; cy + 1 < k; ++cy) {
        for (int cx = 0; cx + 1 < k; ++cx) {
            arch::NodeList* contour = storey->createNodeListWithoutCommand(
                arch::NodeListSnapshot({architecture.newId(), arch::eElementTypeNodeList, storey}, false));
            const int corners[4][2] = {{cx, cy}, {cx + 1, cy}, {cx + 1, cy + 1}, {cx, cy + 1}};
            for (const auto& corner : corners)
                addGridNode(architecture, *storey, points[corner[1] * k + corner[0]], contour, corner[0],
                            corner[1]);
            contour->closeWithoutCommand();
            rooms.push_back(storey->createRoomWithoutCommand(
                arch::RoomSnapshot({architecture.newId(), arch::eElementTypeRoom, storey}, contour->id())));
        }
    }
    walls = storey->walls().size();
    centre = points[(k / 2) * k + k / 2];
}

const std::vector<arch::Wall*>& GeneratedHouse::wallPieces() const {
    return storey->walls();
}

namespace {

// An object of `typeName` at `position`, turned by `yaw` about z.
arch::ObjectSnapshot placed(const char* typeName, std::int32_t constraintType, math::Vector3<float> position,
                            float yaw) {
    arch::ObjectSnapshot snapshot;
    snapshot.typeName = typeName;
    snapshot.constraintType = constraintType;
    snapshot.transform.position = position;
    snapshot.transform.orientation = math::Quaternion<float>::fromAxisAngle({0.0f, 0.0f, 1.0f}, yaw);
    return snapshot;
}

// Sets the object into the wall of the segment that starts at `from`, on its centre
// surface, where it stands now.
void setIntoWall(arch::Object* object, arch::Node* from) {
    arch::ObjectConstraint2 entry{from, "eNodeAnchorSideLeft_center", {}};
    object->localTransform(entry, object->modelBox(), object->transform());
    object->setConstraints2Value({entry});
}

} // namespace

void GeneratedHouse::furnish(core::StoreyNode& node) {
    const float half = 1.5f;
    for (arch::Room* room : rooms) {
        arch::Node* south = room->contour()->firstNode();
        arch::Node* east = south->nextNode();
        const math::Vector2<float> corner = south->position();
        arch::Object* door = node.createObject(
            placed(kDoor, arch::eObjectConstraintTypeInWall, {corner.x + half, corner.y, 0.0f}, 0.0f), false);
        setIntoWall(door, south);
        arch::Object* window = node.createObject(placed(kWindow, arch::eObjectConstraintTypeInWall,
                                                        {corner.x + 2 * half, corner.y + half, 0.9f},
                                                        std::numbers::pi_v<float> / 2),
                                                 false);
        setIntoWall(window, east);
        arch::Object* sofa = node.createObject(
            placed(kSofa, arch::eObjectConstraintTypeFloor, {corner.x + half, corner.y + half, 0.0f}, 0.0f),
            false);
        furniture.insert(furniture.end(), {door, window, sofa});
    }
}

} // namespace velmora_test
