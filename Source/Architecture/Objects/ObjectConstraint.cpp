// Detecting an object's wall, room or object attachment from its placement.

#include "Architecture/Objects/ObjectConstraint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectGeometry.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Math/AABB2.h"
#include "Math/PolygonPredicates.h"
#include "Math/SegmentQueries.h"

namespace arch {

namespace {

constexpr float kMaxFloat = std::numeric_limits<float>::max();

// How far across its wall an opening reaches for one, and how much every footprint grows
// before walls and objects are tested against it.
constexpr float kOpeningReach = 0.6f;
constexpr float kFootprintMargin = 0.01f;
// Walls shorter than this (squared length) are never attached to.
constexpr float kShortestWallSquared = 0.01f;
// The default height of a ceiling object without a room.
constexpr float kCeilingObjectAltitude = 2.7f;

bool near(float a, float b) {
    return std::fabs(a - b) <= kLengthTolerance;
}

const Object::ConstraintFilter& acceptAll() {
    static const Object::ConstraintFilter filter = [](const ObjectConstraint&) { return true; };
    return filter;
}

bool isWallOrObjectType(int type) {
    return type == eObjectConstraintTypeFloor || type == eObjectConstraintTypeFloorItem ||
           type == eObjectConstraintTypeInWall || type == eObjectConstraintTypeInWallOrTopSlab ||
           type == eObjectConstraintTypeOnWall;
}

// Objects that may stand against one another.
bool leansOnObjects(int type) {
    return type == eObjectConstraintTypeFloor || type == eObjectConstraintTypeFloorItem ||
           type == eObjectConstraintTypeInWallOrTopSlab || type == eObjectConstraintTypeOnWall;
}

math::AABB2<float> boundsOf(const math::Ring2<float>& ring) {
    math::AABB2<float> box;
    for (const math::Vector2<float>& p : ring) box.extend(p);
    return box;
}

float verticalOverlap(float bottom, float top, float otherBottom, float otherTop) {
    return std::min(top, otherTop) - std::max(bottom, otherBottom);
}

// The parameter of `p` projected onto the line of the segment (0 at its start).
float parameterOn(const math::Segment2<float>& segment, const math::Vector2<float>& p) {
    const math::Vector2<float> d = segment.end - segment.start;
    const float length2 = d.lengthSquared();
    return length2 > 0.0f ? (p - segment.start).dot(d) / length2 : 0.0f;
}

// Whether `p` lies in the polygon (boundary included) and in none of its holes.
bool insideOrOnRing(const math::Ring2<float>& ring, const math::Vector2<float>& p) {
    const std::size_t n = ring.size();
    if (n < 3) return false;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const math::Vector2<float>& a = ring[j];
        const math::Vector2<float>& b = ring[i];
        if (math::closestPointOnSegment({a, b}, p) <= 1e-6f) return true;
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
            inside = !inside;
    }
    return inside;
}

bool roomGeometryHolds(Room* room, const math::Vector2<float>& p) {
    for (const Room::Polygon2D& polygon : room->geometry()) {
        if (!insideOrOnRing(polygon.outer, p)) continue;
        bool inHole = false;
        for (const math::Ring2<float>& hole : polygon.inners)
            if (insideOrOnRing(hole, p)) {
                // The hole's own edge still belongs to the room.
                bool onEdge = false;
                for (std::size_t i = 0, j = hole.size() - 1; i < hole.size(); j = i++)
                    if (math::closestPointOnSegment({hole[j], hole[i]}, p) <= 1e-6f) onEdge = true;
                inHole = !onEdge;
                if (inHole) break;
            }
        if (!inHole) return true;
    }
    return false;
}

// What the search for a wall or an object to lean on reads, and the best attachment found so
// far: the nearest face wins, and at equal distance the larger overlap in height.
struct LeanSearch {
    const math::Transform3<float>& transform;
    int side;
    bool opening;
    bool includeHiddenWalls;
    const Object::ConstraintFilter& filter;
    // The grown footprint and its span in height.
    const math::Ring2<float>& footprint;
    float bottom;
    float top;
    // The point of the object that meets the wall.
    math::Vector2<float> reference{};
    ObjectConstraint best{};
    float bestDistance = kMaxFloat;
    float bestOverlap = -kMaxFloat;
};

// The model box grown by the footprint margin, and first across its wall by the opening
// reach when `acrossWall`.
void growFootprintBox(math::AABB3<float>& model, bool acrossWall, const math::Transform3<float>& transform) {
    if (acrossWall && transform.scale.y != 0.0f) {
        const float reach = kOpeningReach / transform.scale.y;
        model.min.y -= reach;
        model.max.y += reach;
    }
    model.min.x -= kFootprintMargin;
    model.min.y -= kFootprintMargin;
    model.max.x += kFootprintMargin;
    model.max.y += kFootprintMargin;
}

// The middle of the box's `side` (its centre for none), placed by the transform in the plan.
math::Vector2<float> contactPoint(const math::AABB3<float>& box, int side,
                                  const math::Transform3<float>& transform) {
    const float yaw = yawOf(transform.orientation);
    math::Vector2<float> local{};
    switch (side) {
    case eObjectSideLeft:
        local = {box.min.x, 0.0f};
        break;
    case eObjectSideRight:
        local = {box.max.x, 0.0f};
        break;
    case eObjectSideFront:
        local = {0.0f, box.min.y};
        break;
    case eObjectSideBack:
        local = {0.0f, box.max.y};
        break;
    default:
        break;
    }
    local.x *= transform.scale.x;
    local.y *= transform.scale.y;
    return {transform.position.x + std::cos(yaw) * local.x - std::sin(yaw) * local.y,
            transform.position.y + std::sin(yaw) * local.x + std::cos(yaw) * local.y};
}

// The walls along the path segments of the nodes near the footprint, each once, without the
// excluded ones.
std::vector<Wall*> wallsNear(Storey& home, const math::Ring2<float>& footprint,
                             const std::vector<Wall*>& excludedWalls) {
    std::vector<Node*> nodes;
    home.queryNodes(boundsOf(footprint), nodes);
    std::vector<Wall*> walls;
    for (Node* node : nodes) {
        std::vector<Wall*> along;
        node->wallsToNextNode(along, true);
        for (Wall* wall : along)
            if (std::find(walls.begin(), walls.end(), wall) == walls.end() &&
                std::find(excludedWalls.begin(), excludedWalls.end(), wall) == excludedWalls.end())
                walls.push_back(wall);
    }
    return walls;
}

// A face of a wall that the object's reference point lies against, and the record that
// attaches the object to the path segment dressing that face.
struct WallAttachment {
    math::Segment2<float> face;
    ObjectConstraint record;
};

// Steps 5 and 6 for one wall: the face the reference point lies against (by the side of the
// axis it lies on, or by the object's facing when it lies on the axis), then the path
// segment that dresses that face, read from its start; none when no segment dresses it.
std::optional<WallAttachment> attachmentTo(Wall& wall, const math::Segment2<float>& axis,
                                           const math::Vector3<float>& facing, const LeanSearch& search) {
    // 5. The face the point lies against.
    float w = parameterOn(axis, search.reference);
    const math::Vector2<float> direction = axis.end - axis.start;
    const math::Vector2<float> projection = axis.start + direction * w;
    bool right;
    if ((projection - search.reference).lengthSquared() > 1.0000001e-6f)
        right = direction.cross(projection - search.reference) > 0.0f;
    else
        right = direction.cross(facing.xy()) < 0.0f;
    const EWallSide wallSide = right ? eWallSideRight : eWallSideLeft;
    std::int32_t anchorSide = right ? eNodeAnchorSideRight : eNodeAnchorSideLeft;
    WallAttachment attachment;
    attachment.face = wall.geometrySegment(wallSide);
    if (right) std::swap(attachment.face.start, attachment.face.end);

    // 6. The path segment that dresses that face.
    NodeAnchorSide* dressing = wall.nodeAnchorSide(0, wallSide);
    if (dressing == nullptr) return std::nullopt;
    NodeAnchor* anchor = dressing->anchor();
    if (anchor->index() == eNodeAnchorPrevious) {
        anchor = anchor->linkedAnchor();
        if (anchor == nullptr) return std::nullopt;
        anchorSide = 1 - anchorSide;
        w = 1.0f - w;
    }
    Node* node = anchor->node();
    if (node == nullptr) return std::nullopt;
    ObjectConstraint& candidate = attachment.record;
    candidate.nodeList = node->nodeList();
    candidate.prevNode = node;
    candidate.nodeAnchorSide = anchorSide;
    candidate.positionFromCenter.x = (w - 0.5f) * direction.length();
    candidate.altitude =
        search.transform.position.z - (candidate.nodeList != nullptr ? candidate.nodeList->altitude() : 0.0f);
    return attachment;
}

// Steps 3 and 5 to 8 of the search for one wall: close enough in height and in the plan and
// long enough, the face and the segment that dresses it (attachmentTo), and the record,
// which must still place the object facing the wall.
void considerWall(Object& object, Wall* wall, const math::Vector3<float>& facing, LeanSearch& search) {
    const bool visible = wall->isVisible();
    if (search.opening && !visible && !search.includeHiddenWalls) return;
    // 3. Close enough in height and in the plan, and long enough.
    const float overlap =
        verticalOverlap(search.bottom, search.top, wall->altitude(), wall->altitude() + wall->height());
    if (overlap <= kLengthTolerance) return;
    const math::Segment2<float> axis = wall->segment();
    if ((axis.end - axis.start).lengthSquared() < kShortestWallSquared) return;
    const math::Ring2<float>& outline = search.side == eObjectSideNone && visible
                                            ? wall->geometry().outer
                                            : wall->virtualGeometryWithInvisible();
    if (!math::intersects(outline, search.footprint)) return;

    const std::optional<WallAttachment> attachment = attachmentTo(*wall, axis, facing, search);
    if (!attachment) return;

    // 7. Placed by the record, the object must still face the wall.
    math::Transform3<float> applied = search.transform;
    object.applyConstraint(attachment->record, applied);
    const float along = parameterOn(attachment->face, applied.position.xy());
    if (along < 0.0f || along > 1.0f || !search.filter(attachment->record)) return;

    // 8. The nearest face wins; at equal distance the larger overlap in height.
    const float distance = math::closestPointOnSegment(attachment->face, search.reference);
    const bool better = std::fabs(distance - search.bestDistance) > kLengthTolerance
                            ? distance < search.bestDistance
                            : overlap > search.bestOverlap;
    if (!better) return;
    search.best = attachment->record;
    search.bestDistance = distance;
    search.bestOverlap = overlap;
}

// Step 9 for one neighbour that may be leant on: when it shows, does not lean on this object,
// overlaps it in height and in the plan, each of its sides from the one the footprint lies
// farthest out of, as long as the distance grows.
void considerObject(Object& object, Object& other, LeanSearch& search) {
    const math::Transform3<float>& transform = search.transform;
    const ObjectConstraint& theirs = other.constraint();
    if (theirs.object == &object || theirs.secondaryObject == &object) return;
    if (!other.isVisible()) return;
    const math::Transform3<float> otherPlaced = other.transform();
    const math::AABB3<float> otherBox = other.modelBox().transform(otherPlaced);
    const float overlap = verticalOverlap(search.bottom, search.top, otherBox.min.z, otherBox.max.z);
    if (overlap <= kLengthTolerance) return;
    if (!math::intersects(footprintRing(other.modelBox(), otherPlaced), search.footprint)) return;
    float largest = -9999.0f;
    for (int face = eObjectSideLeft; face <= eObjectSideBack; ++face) {
        const math::Segment2<float> segment = objectSideSegment(other, face);
        const math::Vector2<float> d = segment.end - segment.start;
        const math::Vector2<float> outward = math::Vector2<float>{d.y, -d.x}.normalized();
        float distance = kMaxFloat;
        for (const math::Vector2<float>& corner : search.footprint)
            distance = std::min(distance, (corner - segment.start).dot(outward));
        if (!(distance > largest)) continue;
        largest = distance;
        ObjectConstraint candidate;
        candidate.object = &other;
        candidate.objectSide = static_cast<std::uint8_t>(face);
        const float t = parameterOn(segment, transform.position.xy());
        candidate.positionFromCenter.x = (t - 0.5f) * d.length();
        candidate.altitude = transform.position.z - otherPlaced.position.z;
        if (t < 0.0f || t > 1.0f || !search.filter(candidate)) continue;
        const bool better =
            distance < search.bestDistance - kLengthTolerance ||
            (std::fabs(distance - search.bestDistance) <= kLengthTolerance && overlap > search.bestOverlap);
        if (!better) continue;
        search.best = candidate;
        search.bestOverlap = overlap;
        search.bestDistance = math::closestPointOnSegment(segment, transform.position.xy());
    }
}

} // namespace

bool ObjectConstraint::operator==(const ObjectConstraint& o) const {
    return nodeList == o.nodeList && prevNode == o.prevNode && nodeAnchorSide == o.nodeAnchorSide &&
           thisSide == o.thisSide && object == o.object && objectSide == o.objectSide &&
           secondaryNodeList == o.secondaryNodeList && secondaryPrevNode == o.secondaryPrevNode &&
           secondaryNodeAnchorSide == o.secondaryNodeAnchorSide && secondaryThisSide == o.secondaryThisSide &&
           secondaryObject == o.secondaryObject && secondaryObjectSide == o.secondaryObjectSide &&
           isOverTopSlab == o.isOverTopSlab && isValid == o.isValid &&
           near(positionFromCenter.x, o.positionFromCenter.x) &&
           near(positionFromCenter.y, o.positionFromCenter.y) && near(altitude, o.altitude);
}

// ---- Detection ----

ObjectConstraint Object::detectBestConstraint(bool allowWall, bool includeHiddenWalls,
                                              const math::Transform3<float>& transform) {
    const int type = constraintType();
    if (type > eObjectConstraintTypeOnWall || type == eObjectConstraintTypeRoof)
        return detectDefaultConstraint(transform, acceptAll());
    if (isWallOrObjectType(type) && (allowWall || type == eObjectConstraintTypeInWall)) {
        ObjectConstraint found = detectBestWallObjectConstraint(transform, includeHiddenWalls, acceptAll());
        if (found.prevNode != nullptr || found.object != nullptr) return found;
    }
    ObjectConstraint room = detectRoomConstraint(transform, acceptAll());
    if (room.nodeList != nullptr) return room;
    return detectDefaultConstraint(transform, acceptAll());
}

ObjectConstraint Object::detectDefaultConstraint(const math::Transform3<float>& transform,
                                                 const ConstraintFilter& filter) {
    ObjectConstraint record;
    if (constraintType() == eObjectConstraintTypeRoof) {
        // Roofs take no automatic attachment.
        record.isValid = false;
        return record;
    }
    record.positionFromCenter = transform.position.xy();
    record.altitude =
        constraintType() == eObjectConstraintTypeCeiling ? kCeilingObjectAltitude : transform.position.z;
    record.isValid = !filter || filter(record);
    return record;
}

ObjectConstraint Object::detectRoomConstraint(const math::Transform3<float>& transform,
                                              const ConstraintFilter& filter) {
    const int type = constraintType();
    Storey* home = storey();
    if (type == eObjectConstraintTypeRoof || home == nullptr) return {};
    math::AABB3<float> placed = modelBox().transform(transform);
    if (placed.isEmpty()) return {};
    if (transform.scale.x != 0.0f) {
        const float reach = kOpeningReach / transform.scale.x;
        placed.min.x -= reach;
        placed.max.x += reach;
    }
    std::vector<NodeList*> lists;
    home->queryNodeLists({{placed.min.x, placed.min.y}, {placed.max.x, placed.max.y}}, lists);

    const math::Vector2<float> at = transform.position.xy();
    const float e = std::max(modelBox().transform(transform).min.z, transform.position.z);
    ObjectConstraint best;
    bool haveBest = false;
    float bestSlabTop = 0.0f;
    for (NodeList* list : lists) {
        Room* room = list->room();
        if (room == nullptr || !roomGeometryHolds(room, at)) continue;
        const float a = list->altitude();
        const float b = room->height();
        const float c = room->topSlabThickness();
        bool onTopSlab = false;
        if (a - kLengthTolerance < e && (e < a + b + kLengthTolerance || !room->isCeilingVisible()))
            onTopSlab = false;
        else if (a + b + c < e + kLengthTolerance)
            onTopSlab = true;
        else
            continue;
        ObjectConstraint candidate;
        candidate.nodeList = list;
        candidate.positionFromCenter = at - room->contourCentroid();
        candidate.isOverTopSlab = onTopSlab;
        if (onTopSlab)
            candidate.altitude = e - (a + b + c);
        else if (type == eObjectConstraintTypeCeiling)
            candidate.altitude = 0.0f;
        else
            candidate.altitude = transform.position.z - a;
        if (filter && !filter(candidate)) continue;
        if (haveBest && !(best.isOverTopSlab && a + b + c > bestSlabTop)) continue;
        best = candidate;
        haveBest = true;
        bestSlabTop = a + b + c;
        // A floor holds the object: no other room is looked at.
        if (!onTopSlab) break;
    }
    return best;
}

ObjectConstraint Object::detectBestWallObjectConstraint(const math::Transform3<float>& transform,
                                                        bool includeHiddenWalls,
                                                        const ConstraintFilter& filter) {
    const ConstraintFilter& accept = filter ? filter : acceptAll();
    ObjectConstraint primary =
        searchWallsAndObjects(transform, eObjectSideNone, {}, nullptr, accept, includeHiddenWalls);
    if ((primary.prevNode == nullptr && primary.object == nullptr) ||
        constraintType() == eObjectConstraintTypeInWall)
        return primary;

    // A second wall or object touched once the object stands against the first.
    math::Transform3<float> against = transform;
    applyConstraint(primary, against);
    std::vector<Wall*> primaryWalls;
    if (primary.prevNode != nullptr) primary.prevNode->wallsToNextNode(primaryWalls, true);
    const ObjectConstraint secondary = searchWallsAndObjects(against, primary.thisSide, primaryWalls,
                                                             primary.object, acceptAll(), includeHiddenWalls);
    primary.secondaryNodeList = secondary.nodeList;
    primary.secondaryPrevNode = secondary.prevNode;
    primary.secondaryNodeAnchorSide = secondary.nodeAnchorSide;
    primary.secondaryThisSide = secondary.thisSide;
    primary.secondaryObject = secondary.object;
    primary.secondaryObjectSide = secondary.objectSide;
    if (secondary.prevNode == nullptr) return primary;

    // Pushed into the corner, the object must still find the same first wall.
    math::Transform3<float> cornered = transform;
    applyConstraint(primary, cornered);
    const ObjectConstraint again =
        searchWallsAndObjects(cornered, eObjectSideNone, {}, nullptr, accept, includeHiddenWalls);
    if (again.prevNode != primary.prevNode) return {};
    return primary;
}

ObjectConstraint Object::searchWallsAndObjects(const math::Transform3<float>& transform, int side,
                                               const std::vector<Wall*>& excludedWalls,
                                               Object* excludedObject, const ConstraintFilter& filter,
                                               bool includeHiddenWalls) {
    Storey* home = storey();
    if (home == nullptr) return {};
    const int type = constraintType();
    const bool opening = type == eObjectConstraintTypeInWall || type == eObjectConstraintTypeInWallOrTopSlab;

    // 1. The footprint, grown a little (and across the wall for openings).
    math::AABB3<float> model = modelBox();
    if (model.isEmpty()) return {};
    growFootprintBox(model, opening && side == eObjectSideNone, transform);
    const math::Ring2<float> footprint = footprintRing(model, transform);
    const math::AABB3<float> placed = model.transform(transform);
    LeanSearch search{transform, side,      opening,      includeHiddenWalls,
                      filter,    footprint, placed.min.z, placed.max.z};

    // 4. The point of the object that meets the wall.
    search.reference = contactPoint(modelBox(), side, transform);

    // 2.-8. The walls along the segments near the footprint.
    const math::Vector3<float> facing = transform.orientation.rotate({0.0f, -1.0f, 0.0f});
    for (Wall* wall : wallsNear(*home, footprint, excludedWalls)) considerWall(*this, wall, facing, search);

    // 9. The sides of neighbouring objects.
    if (!leansOnObjects(type)) return search.best;
    std::vector<Object*> neighbours;
    home->queryObjects(boundsOf(footprint).isEmpty() ? math::AABB2<float>() : boundsOf(footprint), neighbours,
                       search.bottom, search.top - search.bottom);
    for (Object* other : neighbours) {
        if (other == this || other == excludedObject || !leansOnObjects(other->constraintType())) continue;
        considerObject(*this, *other, search);
    }
    return search.best;
}

} // namespace arch
