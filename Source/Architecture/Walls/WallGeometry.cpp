// The wall piece's footprint and what derives from it: the six-point rectangle, the
// footprint joined to the neighbouring walls, the cut lines, the slab outlines, the
// objects on the piece, the walls connected at its ends and the ends of its dimension
// runs. Each binding gives for now what a piece without footprint has.

#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Wall.h"

namespace arch {

// Real binding comes with the wall-footprint work: the six-point rectangle of the axis
// and the two side thicknesses, without joins.
math::Ring2<float> Wall::virtualGeometryBinding() {
    return {};
}

// Real binding comes with the wall-footprint work: the rectangle, 0.001 thick on both
// sides when the piece is not visible.
math::Ring2<float> Wall::virtualGeometryWithInvisibleBinding() {
    return {};
}

// Real binding comes with the wall-footprint work: the rectangle with its corners joined
// to the neighbouring walls.
Wall::Polygon2D Wall::geometryBinding() {
    return {};
}

// Real binding comes with the wall-cut work: the six edges of the footprint as lines to
// draw.
std::vector<math::MultiLineString2<float>> Wall::cutGeometryBinding() {
    return {};
}

// Real binding comes with the wall-footprint work: the footprint joined only to walls
// beside a room with a visible ceiling.
Wall::Polygon2D Wall::topSlabGeometryBinding() {
    return {};
}

// Real binding comes with the wall-footprint work: the footprint as for geometry.
Wall::Polygon2D Wall::bottomSlabGeometryBinding() {
    return {};
}

// Real binding comes with the wall-objects work: the objects fastened to the piece by
// their primary constraint.
std::vector<Object*> Wall::primaryConstrainedObjectsBinding() {
    return {};
}

// Real binding comes with the wall-objects work: the objects fastened to the piece.
std::vector<Object*> Wall::constrainedObjectsBinding() {
    return {};
}

// Real binding comes with the wall-objects work: the objects that cut the piece.
std::vector<Object*> Wall::booleanObjectsBinding() {
    return {};
}

// Real binding comes with the wall-objects work: the other pieces at the start control
// point that overlap this one in height.
std::vector<Wall*> Wall::startConnectedWallsBinding() {
    return {};
}

// Real binding comes with the wall-objects work: the same at the end control point.
std::vector<Wall*> Wall::endConnectedWallsBinding() {
    return {};
}

// Real binding comes with the dimension-run work: where the straight run through the
// left face ends beyond the start; until then the run is this piece alone.
Wall::CotationRunEnd Wall::leftStartCotationRunEnd() {
    return {this, 0, eWallSideLeft};
}

// Real binding comes with the dimension-run work: the same beyond the end.
Wall::CotationRunEnd Wall::leftEndCotationRunEnd() {
    return {this, 1, eWallSideLeft};
}

// Real binding comes with the dimension-run work: the right face beyond the start.
Wall::CotationRunEnd Wall::rightStartCotationRunEnd() {
    return {this, 0, eWallSideRight};
}

// Real binding comes with the dimension-run work: the right face beyond the end.
Wall::CotationRunEnd Wall::rightEndCotationRunEnd() {
    return {this, 1, eWallSideRight};
}

math::Segment2<float> Wall::segment() {
    math::Segment2<float> axis;
    if (ControlPoint* start = controlPoint(0)) axis.start = {start->position().x, start->position().y};
    if (ControlPoint* end = controlPoint(1)) axis.end = {end->position().x, end->position().y};
    return axis;
}

math::Segment2<float> Wall::geometrySegment(EWallSide side) {
    // The piece's ring takes its corners from the anchor sides' thicknesses with the
    // wall footprint; until then the ring is the bare axis, its right side running from
    // start to end and its left side back.
    const math::Segment2<float> axis = segment();
    switch (side) {
    case eWallSideRight:
        return axis;
    case eWallSideLeft:
        return {axis.end, axis.start};
    case eWallSideFrontRight:
    case eWallSideFrontLeft:
        return {axis.start, axis.start};
    default:
        return {axis.end, axis.end};
    }
}

} // namespace arch
