// The wall piece's footprint in the plan: the rectangle around its axis, and the same
// rectangle with its corners joined to the walls that meet it at each end, so that the
// pieces meeting at a control point fit together (a mitre on the outer side of a turn,
// a clean corner on the inner side). The drawing, the box, the cut lines, the rooms and
// the slabs read it.
//
// A join works on one corner at a time, always from the plain rectangles, so the corners
// do not affect each other. Points 0 and 3 stay on the control points: every piece at a
// control point shares the lines from that point to its corners.

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/Walls/WallScratch.h"
#include "Math/PolygonPredicates.h"
#include "Math/SegmentQueries.h"

namespace arch {

namespace {

// A ring whose signed area lies within this is flat.
constexpr float kFlatArea = 1.0000001e-6f;
// Two face lines whose unnormalised cross product is within this are parallel.
constexpr float kParallelFaces = 0.001f;

math::Vector2<float> planPosition(ControlPoint* point) {
    const math::Vector3<float>& p = point->position();
    return {p.x, p.y};
}

// The unit direction away from `from` towards `to`, (0, 1) when they coincide.
math::Vector2<float> awayFrom(const math::Vector2<float>& from, const math::Vector2<float>& to) {
    const math::Vector2<float> d = (to - from).normalized();
    return d == math::Vector2<float>{} ? math::Vector2<float>{0.0f, 1.0f} : d;
}

// The corners 1, 2, 4 and 5 of a six-point ring: the piece's rectangle.
void rectangleOf(const math::Ring2<float>& ring, math::Ring2<float>& out) {
    out.assign({ring[1], ring[2], ring[4], ring[5]});
}

// Where the line through `a` along `da` meets the line through `b` along `db`; false
// when they are parallel within kParallelFaces.
bool lineCrossing(const math::Vector2<float>& a, const math::Vector2<float>& da,
                  const math::Vector2<float>& b, const math::Vector2<float>& db, math::Vector2<float>& out) {
    if (std::fabs(da.cross(db)) <= kParallelFaces) return false;
    const float along = (db.x * (b.y - a.y) - db.y * (b.x - a.x)) / (da.y * db.x - da.x * db.y);
    out = a + da * along;
    return true;
}

// The face of a six-point ring that lies farther from `point`: the right face (1 to 2)
// when the point is nearer the left face (5 to 4), else the left face (4 to 5).
math::Segment2<float> fartherFace(const math::Ring2<float>& ring, const math::Vector2<float>& point) {
    const float toLeft = math::closestPointOnSegment({ring[5], ring[4]}, point);
    const float toRight = math::closestPointOnSegment({ring[1], ring[2]}, point);
    if (toLeft < toRight) return {ring[1], ring[2]};
    return {ring[4], ring[5]};
}

bool hasRoomWithVisibleCeiling(const Wall::RoomByWallSide& rooms) {
    return (rooms.left != nullptr && rooms.left->isCeilingVisible()) ||
           (rooms.right != nullptr && rooms.right->isCeilingVisible());
}

// |dot| of the unit directions of edges a and b of a six-point ring: parallel when at
// least 1 - 0.001, perpendicular when at most 0.001. An edge of no length is neither.
float edgeDot(const math::Ring2<float>& ring, int a, int b) {
    const math::Vector2<float> da = (ring[(a + 1) % 6] - ring[a]).normalized();
    const math::Vector2<float> db = (ring[(b + 1) % 6] - ring[b]).normalized();
    return std::fabs(da.dot(db));
}

bool parallelEdges(const math::Ring2<float>& ring, int a, int b) {
    return edgeDot(ring, a, b) >= 1.0f - kLengthTolerance;
}

bool perpendicularEdges(const math::Ring2<float>& ring, int a, int b) {
    return edgeDot(ring, a, b) <= kLengthTolerance;
}

// One corner of the join: the neighbour met there, this piece's face edge, the ring
// point moved and the control point's position.
struct Corner {
    Wall* neighbour;
    int face;
    int point;
    math::Vector2<float> at;
    // Whether the joint is the inner corner when the neighbour turns this way (signed
    // angle positive) rather than the other.
    bool innerWhenCounterClockwise;
};

} // namespace

std::uint64_t& Wall::footprintRunCount() {
    thread_local std::uint64_t count = 0;
    return count;
}

// ---- Axis and rectangle ----

math::Segment2<float> Wall::segment() {
    ControlPoint* start = controlPoint(0);
    ControlPoint* end = controlPoint(1);
    if (start == nullptr && end == nullptr) return {};
    // A piece with one control point collapses onto it.
    const math::Vector2<float> s = planPosition(start != nullptr ? start : end);
    const math::Vector2<float> e = planPosition(end != nullptr ? end : start);
    return {s, e};
}

math::Segment2<float> Wall::reversedSegment() {
    const math::Segment2<float> axis = segment();
    return {axis.end, axis.start};
}

void Wall::rectangleRing(float left, float right, float extra, math::Ring2<float>& out) {
    const math::Segment2<float> axis = segment();
    const math::Vector2<float> u = (axis.end - axis.start).normalized();
    const math::Vector2<float> r{u.y, -u.x};
    const math::Vector2<float> l{-u.y, u.x};
    out.assign({axis.start, axis.start + r * (right + extra), axis.end + r * (right + extra), axis.end,
                axis.end + l * (left + extra), axis.start + l * (left + extra)});
}

math::Ring2<float> Wall::virtualGeometryBinding() {
    ++bindingRunCount();
    math::Ring2<float> ring;
    rectangleRing(sideThickness(eWallSideLeft), sideThickness(eWallSideRight), 0.0f, ring);
    return ring;
}

math::Ring2<float> Wall::virtualGeometryWithInvisibleBinding() {
    ++bindingRunCount();
    if (isVisible()) return virtualGeometry_.get();
    // A hidden piece is still found and drawn along its axis, 1 mm each side.
    math::Ring2<float> ring;
    rectangleRing(kLengthTolerance, kLengthTolerance, 0.0f, ring);
    return ring;
}

// ---- Joined footprints ----

Wall::Polygon2D Wall::geometryBinding() {
    ++bindingRunCount();
    ++footprintRunCount();
    Polygon2D polygon;
    footprintRing(eWallFootprintAll, polygon.outer);
    return polygon;
}

Wall::Polygon2D Wall::topSlabGeometryBinding() {
    ++bindingRunCount();
    ++footprintRunCount();
    Polygon2D polygon;
    footprintRing(eWallFootprintTopSlab, polygon.outer);
    return polygon;
}

Wall::Polygon2D Wall::bottomSlabGeometryBinding() {
    ++bindingRunCount();
    ++footprintRunCount();
    Polygon2D polygon;
    footprintRing(eWallFootprintBottomSlab, polygon.outer);
    return polygon;
}

void Wall::footprintRing(EWallFootprint kind, math::Ring2<float>& out) {
    WallScratchOf<math::Ring2<float>> joined;
    joinedRing(kind, *joined);
    const float area = joined->signedArea();
    if (joined->empty() || std::fabs(area) <= kFlatArea ||
        math::isSelfIntersecting(*joined, kLengthTolerance)) {
        out = virtualGeometry_.get();
        return;
    }
    if (area < -kFlatArea) std::reverse(joined->begin(), joined->end());
    out.assign(joined->begin(), joined->end());
}

void Wall::joinedRing(EWallFootprint kind, math::Ring2<float>& out) {
    WallScratchOf<math::Ring2<float>> plain;
    *plain = virtualGeometry_.get();
    const math::Ring2<float>& t = *plain;
    out.assign(t.begin(), t.end());
    if (t.size() != 6) return;

    // The walls met at each end, by increasing counter-clockwise turn from this piece.
    WallScratch<std::pair<float, Wall*>> byAngle[2];
    for (int end : {0, 1}) {
        const std::vector<Wall*>& connected =
            end == 0 ? startConnectedWalls_.get() : endConnectedWalls_.get();
        for (Wall* wall : connected) {
            if (kind == eWallFootprintTopSlab && !hasRoomWithVisibleCeiling(wall->roomByWallSide_.get()))
                continue;
            byAngle[end]->push_back({angleTo(wall), wall});
        }
        std::stable_sort(byAngle[end]->begin(), byAngle[end]->end(),
                         [](const std::pair<float, Wall*>& a, const std::pair<float, Wall*>& b) {
                             return a.first < b.first;
                         });
    }
    // At the start the walls come round from the left face, so the first visible one is
    // the nearest on the left and the last the nearest on the right; at the end the
    // other way round.
    auto firstVisible = [](std::vector<std::pair<float, Wall*>>& walls) -> Wall* {
        for (const auto& entry : walls)
            if (entry.second->isVisible()) return entry.second;
        return nullptr;
    };
    auto lastVisible = [](std::vector<std::pair<float, Wall*>>& walls) -> Wall* {
        for (auto it = walls.rbegin(); it != walls.rend(); ++it)
            if (it->second->isVisible()) return it->second;
        return nullptr;
    };
    const Corner corners[4] = {
        {firstVisible(*byAngle[0]), eWallSideLeft, 5, t[0], true},
        {lastVisible(*byAngle[1]), eWallSideLeft, 4, t[3], false},
        {lastVisible(*byAngle[0]), eWallSideRight, 1, t[0], false},
        {firstVisible(*byAngle[1]), eWallSideRight, 2, t[3], true},
    };

    WallScratchOf<math::Ring2<float>> mine;
    WallScratchOf<math::Ring2<float>> theirs;
    WallScratchOf<math::Ring2<float>> theirRectangle;
    WallScratch<math::Vector2<float>> candidates;
    rectangleOf(t, *mine);
    for (const Corner& corner : corners) {
        Wall* neighbour = corner.neighbour;
        if (neighbour == nullptr) continue;
        *theirs = neighbour->virtualGeometry_.get();
        const math::Ring2<float>& w = *theirs;
        if (w.size() != 6) continue;
        rectangleOf(w, *theirRectangle);
        const math::Vector2<float> bisector = joinBisector(neighbour).direction;

        // The neighbour's face on the same side of the joint; swapped when it runs the
        // other way (both start, or both end, at the shared point).
        ControlPoint* shared = sharedControlPoint(neighbour);
        int theirFace = corner.face;
        if ((neighbour->controlPoint(0) == shared && controlPoint(0) == shared) ||
            (neighbour->controlPoint(1) == shared && controlPoint(1) == shared))
            theirFace = (corner.face + 3) % 6;

        // Where the two faces cross, strictly inside both; else every crossing of the two
        // rectangles.
        candidates->clear();
        const math::Vector2<float> a = t[corner.face];
        const math::Vector2<float> ab = t[(corner.face + 1) % 6] - a;
        const math::Vector2<float> c = w[theirFace];
        const math::Vector2<float> cd = w[(theirFace + 1) % 6] - c;
        const float denominator = ab.cross(cd);
        if (std::fabs(denominator) > kLengthTolerance) {
            const float along = (c - a).cross(cd) / denominator;
            const float alongTheirs = (c - a).cross(ab) / denominator;
            if (along > kLengthTolerance && along < 1.0f - kLengthTolerance &&
                alongTheirs > kLengthTolerance && alongTheirs < 1.0f - kLengthTolerance)
                candidates->push_back(a + ab * along);
        }
        if (candidates->empty())
            math::findIntersections(*mine, *theirRectangle, &*candidates, kLengthTolerance);

        // The candidate lying most nearly along the bisector from the control point.
        const math::Vector2<float>* chosen = nullptr;
        float bestAngle = 0.0f;
        for (const math::Vector2<float>& candidate : *candidates) {
            if (math::Vector2<float>::isEqual(candidate, corner.at, kLengthTolerance)) continue;
            const float angle = std::fabs(math::angleBetween(bisector, candidate - corner.at));
            if (chosen == nullptr || angle < bestAngle) {
                chosen = &candidate;
                bestAngle = angle;
            }
        }
        if (chosen == nullptr) continue;

        const float turn = signedAngleTo(neighbour);
        const bool inner = corner.innerWhenCounterClockwise ? turn > 0.0f : turn < 0.0f;
        if (inner) {
            out[static_cast<std::size_t>(corner.point)] = *chosen;
            continue;
        }
        // The outer corner: where the two faces away from the joint meet (the mitre).
        const math::Segment2<float> theirFar = fartherFace(w, *chosen);
        const math::Segment2<float> myFar = fartherFace(t, *chosen);
        math::Vector2<float> mitre;
        if (lineCrossing(myFar.start, (myFar.end - myFar.start).normalized(), theirFar.start,
                         (theirFar.end - theirFar.start).normalized(), mitre))
            out[static_cast<std::size_t>(corner.point)] = mitre;
    }
}

Wall::Ray2 Wall::joinBisector(Wall* other) {
    ControlPoint* shared = sharedControlPoint(other);
    if (shared == nullptr) return {{}, {0.0f, 1.0f}};
    ControlPoint* mine = otherControlPoint(shared);
    ControlPoint* theirs = other->otherControlPoint(shared);
    const math::Vector2<float> at = planPosition(shared);
    const math::Vector2<float> d1 = awayFrom(at, mine != nullptr ? planPosition(mine) : at);
    const math::Vector2<float> d2 = awayFrom(at, theirs != nullptr ? planPosition(theirs) : at);
    math::Vector2<float> d = (d1 + d2) / 2.0f;
    // Walls continuing each other in a straight line: across the joint.
    if (std::fabs(d.x) <= kLengthTolerance && std::fabs(d.y) <= kLengthTolerance) d = {-d1.y, d1.x};
    return {at, d};
}

ControlPoint* Wall::sharedControlPoint(Wall* other) {
    for (int end : {0, 1}) {
        ControlPoint* point = controlPoint(end);
        if (point != nullptr && other->hasControlPoint(point)) return point;
    }
    return nullptr;
}

ControlPoint* Wall::otherControlPoint(const ControlPoint* point) {
    if (point == nullptr) return nullptr;
    ControlPoint* start = controlPoint(0);
    ControlPoint* end = controlPoint(1);
    if (point == start) return end;
    if (point == end) return start;
    return nullptr;
}

// ---- Reading the footprint ----

math::Segment2<float> Wall::geometrySegment(EWallSide side) {
    const math::Ring2<float>& ring = geometry().outer;
    if (ring.size() != 6 || side < 0 || side > 5) return {};
    return {ring[static_cast<std::size_t>(side)], ring[static_cast<std::size_t>((side + 1) % 6)]};
}

bool Wall::hasSquareEnd() {
    const math::Ring2<float>& ring = geometry().outer;
    return ring.size() == 6 && parallelEdges(ring, 2, 3) && perpendicularEdges(ring, 3, 4);
}

bool Wall::hasSquareStart() {
    const math::Ring2<float>& ring = geometry().outer;
    return ring.size() == 6 && parallelEdges(ring, 5, 0) && perpendicularEdges(ring, 5, 4);
}

void Wall::appendOutlineSegments(std::vector<math::Vector2<float>>& out) {
    if (!isVisible()) return;
    const math::Ring2<float>& ring = geometry().outer;
    if (ring.size() != 6) return;
    // A joined end stays open where the pieces meet; a free square end is closed.
    if (hasSquareEnd()) out.insert(out.end(), {ring[3], ring[4], ring[2], ring[3]});
    if (hasSquareStart()) out.insert(out.end(), {ring[5], ring[0], ring[0], ring[1]});
    out.insert(out.end(), {ring[4], ring[5], ring[1], ring[2]});
}

bool Wall::geometryIntersects(Wall* other) {
    const math::Ring2<float>& mine = geometry().outer;
    const math::Ring2<float>& theirs = other->geometry().outer;
    if (mine.empty() || theirs.empty()) return true;
    return math::findIntersections(mine, theirs, nullptr, std::numeric_limits<float>::epsilon());
}

} // namespace arch
