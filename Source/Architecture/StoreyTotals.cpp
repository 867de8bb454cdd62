// The storey's box and the totals the building shows: indoor and outdoor areas and the
// length of the wires.

#include <cmath>
#include <vector>

#include "Architecture/Annotations/Wire.h"
#include "Architecture/Element.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/NodeList.h"
#include "Math/PolygonMeasures.h"

namespace arch {

namespace {

float ringArea(const math::Ring2<float>& ring) {
    math::MultiPolygon<> polygons(1);
    polygons[0].outer = ring;
    return math::areaOf(polygons);
}

// Whether a room with a visible ceiling holds the list, directly or further out.
bool standsInRoomWithCeiling(NodeList* list) {
    for (NodeList* outer = list->constraint().nodeList; outer != nullptr;
         outer = outer->constraint().nodeList) {
        Room* room = outer->room();
        if (room != nullptr && room->isCeilingVisible()) return true;
    }
    return false;
}

} // namespace

// Each element's cached box is the value its computeAABB gives, kept current by the
// property system; reading it spares recomputing every box at each call.
math::AABB3<float> Storey::aabb() {
    math::AABB3<float> box;
    for (std::size_t i = 0; i < elements().size(); ++i) box.merge(elements()[i]->aabb());
    return box;
}

float Storey::indoorAreaSizeBinding() {
    float sum = 0.0f;
    const std::vector<Room*> all = rooms();
    for (Room* room : all) {
        NodeList* contour = room->contour();
        if (contour == nullptr || !room->isCeilingVisible()) continue;
        // A room inside a room whose ceiling covers it is counted by that room.
        if (standsInRoomWithCeiling(contour)) continue;
        sum += ringArea(contour->floorPolygon());
    }
    return sum;
}

float Storey::outdoorAreaSizeBinding() {
    float sum = 0.0f;
    const std::vector<Room*> all = rooms();
    for (Room* room : all) {
        NodeList* contour = room->contour();
        if (contour == nullptr) continue;
        const float altitude = contour->altitude();
        if (altitude < -arch::kLengthTolerance || altitude > arch::kLengthTolerance) continue;
        if (contour->constraint().nodeList != nullptr) continue;
        sum += ringArea(contour->externalPolygon());
    }
    return sum;
}

float Storey::wiresLengthBinding() {
    float sum = 0.0f;
    const std::vector<Wire*> all = wires();
    for (Wire* wire : all) {
        const math::Vector3<float>& a = wire->startPoint();
        const math::Vector3<float>& b = wire->endPoint();
        const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        sum += std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return sum;
}

} // namespace arch
