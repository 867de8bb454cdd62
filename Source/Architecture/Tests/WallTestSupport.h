#pragma once
// Plans for the wall-piece tests: a small house, the pieces between two control points,
// and control points read in a chosen order so that the pieces' directions are known
// (a control point that rebuilds first starts the pieces it makes).

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Walls/Wall.h"

namespace model_test {

// The pieces joining a and b, lowest first.
inline std::vector<arch::Wall*> piecesBetween(arch::ControlPoint* a, arch::ControlPoint* b) {
    std::vector<arch::Wall*> pieces;
    for (arch::Wall* wall : a->walls())
        if (wall->connects(a, b)) pieces.push_back(wall);
    return pieces;
}

// The one piece joining a and b at that altitude, or null.
inline arch::Wall* pieceAt(arch::ControlPoint* a, arch::ControlPoint* b, float altitude) {
    for (arch::Wall* wall : piecesBetween(a, b))
        if (std::abs(wall->altitude() - altitude) < 1e-4f) return wall;
    return nullptr;
}

// Builds the pieces of each control point in the order given, then the rest.
inline void buildWallsInOrder(arch::Storey& storey, std::initializer_list<arch::ControlPoint*> order) {
    for (arch::ControlPoint* point : order) point->walls();
    storey.walls();
}

// A closed contour through the given points, each on the control point given at the
// same index (a new one when there is none), with every anchor side `height` high, and
// a room on it.
inline arch::Room* roomOn(arch::Storey& storey, PlanBuilder& plan, float altitude, float height,
                          const std::vector<math::Vector2<float>>& at,
                          const std::vector<arch::ControlPoint*>& on = {}) {
    arch::NodeList* contour = plan.list(altitude);
    const float saved = plan.height;
    plan.height = height;
    for (std::size_t i = 0; i < at.size(); ++i) plan.node(contour, at[i], i < on.size() ? on[i] : nullptr);
    plan.height = saved;
    contour->closeWithoutCommand();
    return storey.createRoomWithoutCommand(
        arch::RoomSnapshot({storey.architecture()->newId(), arch::eElementTypeRoom, &storey}, contour->id()));
}

// Hides every anchor side of the list's nodes.
inline void hide(arch::NodeList* list) {
    arch::Node* node = list->firstNode();
    for (std::uint64_t i = 0; i < list->nodeCount() && node != nullptr; ++i, node = node->nextNode())
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
            for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                node->anchorSide(anchor, side)->setVisibleWithoutCommand(false);
}

// Paths on shared control points: a point of the plan gets one control point, made the
// first time a path or a room passes there. build() rebuilds the control points in the
// order they were made, so every piece runs from the point made first to the other.
struct Sketch {
    explicit Sketch(Building& building_) : building(building_), plan(building_.storey()) {}

    arch::ControlPoint* at(math::Vector2<float> p) {
        for (std::size_t i = 0; i < positions.size(); ++i)
            if (positions[i] == p) return points[i];
        arch::Storey& storey = building.storey();
        points.push_back(storey.createControlPointWithoutCommand(storey.architecture()->newId()));
        positions.push_back(p);
        return points.back();
    }

    // An open path through the points, at that altitude, every anchor side `plan.height`
    // high and `plan.thickness` thick.
    arch::NodeList* path(const std::vector<math::Vector2<float>>& through, float altitude = 0.0f) {
        arch::NodeList* list = plan.list(altitude);
        for (math::Vector2<float> p : through) plan.node(list, p, at(p));
        return list;
    }

    // A closed contour with its room.
    arch::Room* room(const std::vector<math::Vector2<float>>& through, float altitude = 0.0f,
                     float height = 2.5f) {
        std::vector<arch::ControlPoint*> on;
        for (math::Vector2<float> p : through) on.push_back(at(p));
        return roomOn(building.storey(), plan, altitude, height, through, on);
    }

    void build() {
        for (arch::ControlPoint* point : points) point->walls();
        building.storey().walls();
    }

    // The piece between two points of the plan at that altitude, or null.
    arch::Wall* wall(math::Vector2<float> a, math::Vector2<float> b, float altitude = 0.0f) {
        return pieceAt(at(a), at(b), altitude);
    }

    Building& building;
    PlanBuilder plan;
    std::vector<arch::ControlPoint*> points;
    std::vector<math::Vector2<float>> positions;
};

// A 4 x 4 room at altitude 0 with 2.5 m anchor sides, a second room on the same four
// control points on the floor above (altitude 2.75, the lower room's top-slab top) with
// 2.4 m sides, both with the default 0.25 m slabs and visible ceilings, and a free wall
// 2.5 m high across the lower room from (1, 2) to (3, 2).
//
// The corners are built in order, so the pieces run c0 -> c1 (east), c1 -> c2 (north),
// c2 -> c3 (west) and c0 -> c3 (north): the rooms lie on the left of the first three and
// on the right of the last; the free wall's pieces run f0 -> f1.
struct WallFixture {
    WallFixture() : plan(building.storey()) {
        arch::Storey& storey = building.storey();
        const std::vector<math::Vector2<float>> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
        lower = roomOn(storey, plan, 0.0f, 2.5f, square);
        for (math::Vector2<float> p : square)
            corners.push_back(lower->contour()->findNodeAt(p, 1e-4f)->controlPoint());
        upper = roomOn(storey, plan, 2.75f, 2.4f, square, corners);
        free = plan.list(0.0f);
        freeStart = plan.node(free, {1, 2});
        freeEnd = plan.node(free, {3, 2});
        buildWallsInOrder(storey, {corners[0], corners[1], corners[2], corners[3], f0()});
    }

    arch::Storey& storey() { return building.storey(); }
    arch::ControlPoint* f0() { return freeStart->controlPoint(); }
    arch::ControlPoint* f1() { return freeEnd->controlPoint(); }
    // The lower room's wall chunk along c0 -> c1.
    arch::Wall* southChunk() { return pieceAt(corners[0], corners[1], 0.0f); }

    // Replaces a piece by the same piece running the other way (as though the other
    // control point had made it), without a rebuild.
    arch::Wall* reversed(arch::Wall* piece) {
        arch::ControlPoint* start = piece->controlPoint(0);
        arch::ControlPoint* end = piece->controlPoint(1);
        const int startSlice = piece->sliceIndex(0);
        const int endSlice = piece->sliceIndex(1);
        const arch::EWallType type = piece->type();
        const float altitude = piece->altitude();
        const float height = piece->height();
        storey().destroyWallWithoutCommand(piece);
        return storey().createWall(end, endSlice, start, startSlice, type, altitude, height);
    }

    Building building;
    PlanBuilder plan;
    std::vector<arch::ControlPoint*> corners;
    arch::Room* lower = nullptr;
    arch::Room* upper = nullptr;
    arch::NodeList* free = nullptr;
    arch::Node* freeStart = nullptr;
    arch::Node* freeEnd = nullptr;
};

} // namespace model_test
