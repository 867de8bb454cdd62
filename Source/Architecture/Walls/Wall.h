#pragma once
// A wall piece: a chunk, slab or gable between two control points over one altitude
// band, derived by the control points from the wall paths and never stored. It joins
// its start control point (at one of its slices) to its end control point (at one of
// theirs) and registers itself with both. Walls carry no id.
//
// Created and deleted by its storey (during a control point's wall rebuild); the
// destructor detaches it from its control points. Main thread only.

#include <cstdint>
#include <vector>

#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Structure.h"
#include "Architecture/Walls/WallType.h"
#include "Math/Segment2.h"
#include "Utilities/BasicProperty.h"

namespace arch {

// The six sides of a wall piece; the value is also the index of the edge of the
// piece's six-point ring that forms the side. Records use 6 for none.
enum EWallSide : std::int32_t {
    eWallSideFrontRight = 0,
    eWallSideRight = 1,
    eWallSideBackRight = 2,
    eWallSideBackLeft = 3,
    eWallSideLeft = 4,
    eWallSideFrontLeft = 5,
};

class Wall : public Structure {
public:
    Wall(Storey* storey, Id id, ControlPoint* start, int startSlice, ControlPoint* end, int endSlice,
         EWallType type, float altitude, float height);
    ~Wall() override;

    const Wall* asWall() const override { return this; }
    Wall* asWall() override { return this; }

    float height() override { return height_.get(); }
    void appendControlPoints(std::vector<ControlPoint*>& out) override;
    void appendNodeLists(std::vector<NodeList*>& out) override;

    // Leaves the old control points (removeWall), stores the new pair, altitude and
    // height, and joins the new ones (addWall). Null control points detach the piece.
    void setControlPoints(ControlPoint* start, ControlPoint* end, float altitude, float height);
    // 0: start, 1: end.
    ControlPoint* controlPoint(int end) { return controlPoints_[end]; }
    bool hasControlPoint(const ControlPoint* point) const {
        return point != nullptr && (controlPoints_[0] == point || controlPoints_[1] == point);
    }
    int sliceIndex(int end) const { return sliceIndices_[end]; }
    // Whether the piece joins a at slice ia to b at slice ib, in either direction.
    bool matches(const ControlPoint* a, int ia, const ControlPoint* b, int ib) const;

    // Read with dependency recording.
    float altitude() { return altitude_.get(); }
    EWallType type() const { return type_; }
    bool isSlab() const { return type_ == eWallTypeSlab; }
    bool isGable() const { return type_ == eWallTypeGable; }
    // A slab piece at the lowest altitude of the pieces stacked between its points.
    bool isBottomWallSlab();

    // The positions of the start and end control points.
    math::Segment2<float> segment();
    // Edge `side` of the piece's six-point ring.
    math::Segment2<float> geometrySegment(EWallSide side);
    // The node's anchor side that faces the given wall side: straight when the piece
    // runs from the node's control point towards its next node's (or the node has no
    // next node), swapped when it runs the other way.
    ENodeAnchorSide nodeAnchorSideOf(Node* node, EWallSide side);
    bool isSlabSideAgainstRoom(EWallSide side);
    Room* roomOnSideWithoutContaining(EWallSide side);

protected:
    math::AABB3<float> computeAABB() override { return {}; }

private:
    ControlPoint* controlPoints_[2] = {nullptr, nullptr};
    int sliceIndices_[2] = {0, 0};
    EWallType type_;
    utilities::BasicProperty<float, Wall, &Wall::emptySlot> altitude_{this, 0.0f};
    utilities::BasicProperty<float, Wall, &Wall::emptySlot> height_{this, 0.0f};
};

} // namespace arch
