// The room's measures: its areas with and without the objects' cut-outs, its height,
// the thickness of its walls and its two centre points.

#include <algorithm>
#include <cfloat>
#include <utility>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Services/ObjectBooleans.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Math/PolygonBooleans.h"
#include "Math/PolygonMeasures.h"

namespace arch {

float Room::indoorAreaSizeBinding() {
    return math::areaOf(fillGeometry());
}

float Room::outdoorAreaSizeBinding() {
    return math::areaOf(outdoorGeometry());
}

float Room::fillAreaExcludingCutOuts(int kind) {
    const MultiPolygon2D& floor = fillGeometry();
    ObjectBooleans* booleans = ModelServices::objectBooleans();
    if (contour_ == nullptr || booleans == nullptr) return math::areaOf(floor);

    // The union of the cut-outs, one boolean volume at a time.
    MultiPolygon2D cutOuts;
    MultiPolygon2D next;
    std::vector<MultiPolygon2D> volumes;
    const std::vector<Object*> objects = contour_->objects();
    for (Object* object : objects) {
        volumes.clear();
        booleans->cutOuts(object, static_cast<EObjectBooleanKind>(kind), object->transform(), volumes);
        for (MultiPolygon2D& volume : volumes) {
            if (cutOuts.empty()) {
                cutOuts = std::move(volume);
                continue;
            }
            next.clear();
            if (math::union_(cutOuts, volume, next)) std::swap(cutOuts, next);
        }
    }
    if (cutOuts.empty()) return math::areaOf(floor);
    MultiPolygon2D rest;
    // A failed cut (logged by the boolean) counts the whole floor.
    if (!math::difference(floor, cutOuts, rest)) return math::areaOf(floor);
    return math::areaOf(rest);
}

float Room::indoorAreaExcludingBooleansSizeBinding() {
    return fillAreaExcludingCutOuts(eObjectBooleanFloor);
}

// The openings in the ceiling are counted against the floor surface too: what is
// reported is the floor area under a closed ceiling.
float Room::indoorCeilingAreaExcludingBooleansSizeBinding() {
    return fillAreaExcludingCutOuts(eObjectBooleanCeiling);
}

float Room::heightBinding() {
    float lowest = FLT_MAX;
    if (contour_ == nullptr) return lowest;
    // Nothing read here evaluates another room's height, so one list serves every room.
    thread_local std::vector<Node*> nodes;
    nodes.clear();
    contour_->appendNodes(nodes);
    for (Node* node : nodes)
        for (ENodeAnchor anchor : {eNodeAnchorPrevious, eNodeAnchorNext})
            for (ENodeAnchorSide side : {eNodeAnchorSideLeft, eNodeAnchorSideRight})
                lowest = std::min(lowest, node->anchorSide(anchor, side)->height());
    return lowest;
}

float Room::wallThickness() {
    float thickest = 0.0f;
    if (contour_ == nullptr) return thickest;
    std::vector<Node*> nodes;
    contour_->appendNodes(nodes);
    for (Node* node : nodes)
        thickest =
            std::max(thickest, 2.0f * node->anchorSide(eNodeAnchorNext, eNodeAnchorSideLeft)->thickness());
    return thickest;
}

void Room::setWallThickness(float thickness) {
    if (contour_ == nullptr) return;
    std::vector<Node*> nodes;
    contour_->appendNodes(nodes);
    for (Node* node : nodes) {
        node->anchor(eNodeAnchorPrevious)->setThickness(thickness);
        node->anchor(eNodeAnchorNext)->setThickness(thickness);
    }
}

math::Vector2<float> Room::geometryCentroid() {
    const MultiPolygon2D shape = geometry();
    math::Vector2<float> centre{0.0f, 0.0f};
    if (math::centroid(shape, centre)) return centre;
    // No area to weigh: the first corner stands for the room.
    for (const Polygon2D& polygon : shape)
        if (!polygon.outer.empty()) return polygon.outer.front();
    return centre;
}

} // namespace arch
