// Applying an object's wall, room or object attachment, the altitudes it allows, its
// undoable setter, and the second loading pass that turns stored attachments into
// surface constraints.

#include <algorithm>
#include <cmath>
#include <limits>

#include "Architecture/Architecture.h"
#include "Architecture/Commands/SetPropertyCommand.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectGeometry.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"
#include "Platform/Logger.h"

namespace arch {

namespace {

// Converts attachment records between pointers and ids and uses them to place objects. The setters
// compare a new record with the current one and push a command holding both by id;
// setConstraintValue resolves those ids in the object's storey, unhooks the object from its old
// supports and hooks it to the new ones. applyConstraint edits the transform handed to it: height
// first, then plan position, then the secondary support, because walls are looked up at the height
// already set. Loading takes one of two routes by project version, and both end in the object's
// list of surface constraints.
constexpr float kMaxFloat = std::numeric_limits<float>::max();
// Projects up to this format version stored the older attachment instead of surface
// constraints; those of version 8 stored gable surfaces relative to the room's floor.
constexpr std::int32_t kLastAttachmentVersion = 7;
constexpr std::int32_t kLastFloorRelativeGableVersion = 8;
// Older projects put floor objects 2 cm up; such an altitude is read as 0.
constexpr float kOldFloorLift = 0.02f;
// No intersection found while sliding an object along its axis.
constexpr float kNoHit = 999999.0f;

// Null becomes the invalid id, which resolve turns back into null, so an absent support survives
// the trip through a command.
Id idOf(const Element* element) {
    return element != nullptr ? element->id() : Id();
}

// The world extent of the object's box on a side, along the world axes.
float extentOnSide(const math::AABB3<float>& box, const math::Transform3<float>& transform, int side) {
    // The result is signed: a box from -0.5 to 0.5 in x with scale 2 gives -1 on the left and 1 on
    // the right. The scale's sign is dropped, so mirroring does not swap the sides. The object's
    // rotation is ignored, so callers must have reset it.
    switch (side) {
    case eObjectSideLeft:
        return box.min.x * std::fabs(transform.scale.x);
    case eObjectSideRight:
        return box.max.x * std::fabs(transform.scale.x);
    case eObjectSideFront:
        return box.min.y * std::fabs(transform.scale.y);
    case eObjectSideBack:
        return box.max.y * std::fabs(transform.scale.y);
    default:
        return 0.0f;
    }
}

// Where the line through `origin` along the unit `direction` meets the segment: the
// distance along the line, or kNoHit for none (segment parameters within [-0.001, 1.001];
// parallel lines meet nowhere).
float lineHitsSegment(const math::Vector2<float>& origin, const math::Vector2<float>& direction,
                      const math::Segment2<float>& segment) {
    // Solves origin + along * direction = start + on * e with cross products. From (0,0) along
    // (1,0) to the segment (3,-1)-(3,1), the determinant is 2, along is 3 and on is 0.5. A segment
    // behind the origin gives a negative distance, which applySecondary relies on.
    const math::Vector2<float> e = segment.end - segment.start;
    const float determinant = direction.cross(e);
    // With a unit direction the determinant is the segment's length times the sine of the angle
    // between them, so a segment of nearly no length is rejected here as well as a parallel one.
    if (std::fabs(determinant) <= kLengthTolerance) return kNoHit;
    const math::Vector2<float> w = segment.start - origin;
    const float along = w.cross(e) / determinant;
    const float on = w.cross(direction) / determinant;
    if (on < -0.001f || on > 1.001f) return kNoHit;
    return along;
}

// The comparison is strict, so stretches that merely touch do not count: 0 to 2.5 against 2.5 to 5
// gives 2.5 < 2.5, false. A range of zero height therefore never overlaps.
bool overlapsPositively(const Object::AltitudeRange& range, float bottom, float top) {
    return std::max(range.first, bottom) < std::min(range.second, top);
}

} // namespace

// ---- Records ----

ShallowObjectConstraint::ShallowObjectConstraint(const ObjectConstraint& c)
    : nodeList(idOf(c.nodeList)), prevNode(idOf(c.prevNode)), positionFromCenter(c.positionFromCenter),
      nodeAnchorSide(c.nodeAnchorSide), thisSide(c.thisSide), object(idOf(c.object)),
      objectSide(c.objectSide), secondaryNodeList(idOf(c.secondaryNodeList)),
      secondaryPrevNode(idOf(c.secondaryPrevNode)), secondaryNodeAnchorSide(c.secondaryNodeAnchorSide),
      secondaryThisSide(c.secondaryThisSide), secondaryObject(idOf(c.secondaryObject)),
      secondaryObjectSide(c.secondaryObjectSide), altitude(c.altitude), isOverTopSlab(c.isOverTopSlab),
      isValid(c.isValid) {}

// The table follows the numeric order of EObjectSide, as does the one in objectSideNormal.
// convertedConstraint stores these names as surface ids, so changing one changes what loaded
// constraints refer to.
const char* objectSideName(int side) {
    static constexpr const char* kNames[6] = {"Left", "Right", "Front", "Back", "Bottom", "Top"};
    return side >= 0 && side < 6 ? kNames[side] : "";
}

math::Vector3<float> objectSideNormal(int side) {
    static constexpr math::Vector3<float> kNormals[6] = {{-1, 0, 0}, {1, 0, 0},  {0, -1, 0},
                                                         {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
    // The bounds test keeps a side such as eObjectSideNone from reading past the table.
    return side >= 0 && side < 6 ? kNormals[side] : math::Vector3<float>{};
}

// Ids are looked up in this object's own storey each time a record is applied, so a command never
// has to keep a pointer to an element. Without a storey, or for an invalid id, the pointer stays
// null, while sides, offsets and altitude are copied regardless.
ObjectConstraint Object::resolve(const ShallowObjectConstraint& s) {
    ObjectConstraint r;
    Storey* home = storey();
    const auto list = [home](Id id) {
        return id.isValid() && home != nullptr ? home->findNodeList(id) : nullptr;
    };
    const auto node = [home](Id id) {
        return id.isValid() && home != nullptr ? home->findNode(id) : nullptr;
    };
    const auto object = [home](Id id) {
        return id.isValid() && home != nullptr ? home->findObject(id) : nullptr;
    };
    r.nodeList = list(s.nodeList);
    r.prevNode = node(s.prevNode);
    r.positionFromCenter = s.positionFromCenter;
    r.nodeAnchorSide = s.nodeAnchorSide;
    r.thisSide = s.thisSide;
    r.object = object(s.object);
    r.objectSide = s.objectSide;
    r.secondaryNodeList = list(s.secondaryNodeList);
    r.secondaryPrevNode = node(s.secondaryPrevNode);
    r.secondaryNodeAnchorSide = s.secondaryNodeAnchorSide;
    r.secondaryThisSide = s.secondaryThisSide;
    r.secondaryObject = object(s.secondaryObject);
    r.secondaryObjectSide = s.secondaryObjectSide;
    r.altitude = s.altitude;
    r.isOverTopSlab = s.isOverTopSlab;
    r.isValid = s.isValid;
    return r;
}

ShallowObjectConstraint Object::shallowConstraintFromProto(const proto::arch::ObjectConstraint& m) {
    ShallowObjectConstraint s;
    const auto id = [](bool hasDeprecated, std::uint32_t deprecated, bool has,
                       const proto::arch::Id& message) {
        // When a message carries both forms of an id, the deprecated one wins. Only the primary
        // node list and node have the older form; the other ids are read directly.
        if (hasDeprecated) return Id(deprecated);
        return has ? Id(message) : Id();
    };
    s.nodeList =
        id(m.has_deprecated_nodelist_id(), m.deprecated_nodelist_id(), m.has_nodelist_id(), m.nodelist_id());
    s.prevNode = id(m.has_deprecated_prev_node_id(), m.deprecated_prev_node_id(), m.has_prev_node_id(),
                    m.prev_node_id());
    s.positionFromCenter = math::fromProto(m.position_from_center());
    // Unlike the faces below, the anchor side is read without a presence test, so an absent one
    // takes the message field's default.
    s.nodeAnchorSide = static_cast<std::int32_t>(m.node_anchor_side());
    // An absent side reads as the back.
    constexpr std::uint32_t kBack = eObjectSideBack;
    s.thisSide = static_cast<std::uint8_t>(m.has_this_side() ? m.this_side() : kBack);
    s.object = m.has_object_id() ? Id(m.object_id()) : Id();
    s.objectSide = static_cast<std::uint8_t>(m.has_object_side() ? m.object_side() : kBack);
    s.secondaryNodeList = m.has_secondary_nodelist_id() ? Id(m.secondary_nodelist_id()) : Id();
    s.secondaryPrevNode = m.has_secondary_prev_node_id() ? Id(m.secondary_prev_node_id()) : Id();
    s.secondaryNodeAnchorSide = static_cast<std::int32_t>(m.secondary_node_anchor_side());
    s.secondaryThisSide =
        static_cast<std::uint8_t>(m.has_secondary_this_side() ? m.secondary_this_side() : kBack);
    s.secondaryObject = m.has_secondary_object_id() ? Id(m.secondary_object_id()) : Id();
    s.secondaryObjectSide =
        static_cast<std::uint8_t>(m.has_secondary_object_side() ? m.secondary_object_side() : kBack);
    // NaN marks an altitude the message did not hold, which 0 could not do because it is a valid
    // height. loadConstraints replaces it with the object's own z before converting the record.
    s.altitude = m.has_altitude() ? m.altitude() : std::numeric_limits<float>::quiet_NaN();
    s.isOverTopSlab = m.has_is_over_top_slab() && m.is_over_top_slab();
    // The flag is not taken from the message: a stored record counts as accepted.
    s.isValid = true;
    return s;
}

// ---- Setting ----

void Object::setConstraint(const ObjectConstraint& constraint) {
    // This comparison has the 0.001 tolerance, so a redetection that differs only by rounding adds
    // no command. The overload below compares ids and floats exactly.
    if (constraint == this->constraint()) return;
    Architecture* building = architecture();
    // An object outside any architecture has no command stack to push to, so the call leaves its
    // record unchanged.
    if (building == nullptr) return;
    // Old and new records both go in as ids, with setConstraintValue as the setter, so the links
    // to supports are rebuilt whichever of the two is applied.
    building->pushCommand(std::make_unique<SetPropertyCommand<Object, const ShallowObjectConstraint&>>(
        id(), &Object::setConstraintValue, ShallowObjectConstraint(this->constraint()),
        ShallowObjectConstraint(constraint), building));
}

void Object::setConstraint(const ShallowObjectConstraint& constraint) {
    const ShallowObjectConstraint current(this->constraint());
    // NaN differs from itself, so a record whose altitude is NaN passes this test even when
    // nothing else changed.
    if (constraint == current) return;
    Architecture* building = architecture();
    if (building == nullptr) return;
    building->pushCommand(std::make_unique<SetPropertyCommand<Object, const ShallowObjectConstraint&>>(
        id(), &Object::setConstraintValue, current, constraint, building));
}

// The record and the supports' lists of attached objects must change together, so a new record
// should come through here rather than be written to constraint_ directly. It pushes no command
// itself.
void Object::setConstraintValue(const ShallowObjectConstraint& shallow) {
    const ObjectConstraint record = resolve(shallow);
    // The old supports are left before the new ones are joined. A support named by both records is
    // thus removed and added again; in the opposite order the object would end up missing from its
    // list.
    const ObjectConstraint old = constraint_.mutableValue();
    // Leave the supports of the old record...
    for (NodeList* list : {old.nodeList, old.secondaryNodeList})
        if (list != nullptr) list->removeObject(this);
    for (Object* other : {old.object, old.secondaryObject}) {
        if (other == nullptr) continue;
        const std::vector<Object*>& theirs = other->constrainedObjects_.mutableValue();
        auto it = std::find(theirs.begin(), theirs.end(), this);
        // The search result is tested first because erasing the end iterator is undefined
        // behaviour.
        if (it != theirs.end()) other->constrainedObjects_.erase(it);
        const std::vector<Object*>& mine = constrainedObjects_.mutableValue();
        auto back = std::find(mine.begin(), mine.end(), other);
        if (back != mine.end()) constrainedObjects_.erase(back);
    }
    constraint_.set(record);
    // ... and join those of the new one.
    for (NodeList* list : {record.nodeList, record.secondaryNodeList})
        if (list != nullptr) list->addObject(this);
    for (Object* other : {record.object, record.secondaryObject}) {
        if (other == nullptr) continue;
        const std::vector<Object*>& theirs = other->constrainedObjects_.mutableValue();
        // The search prevents a double entry when the primary and the secondary support are the
        // same object.
        if (std::find(theirs.begin(), theirs.end(), this) == theirs.end())
            other->constrainedObjects_.push_back(this);
    }
}

void Object::updateConstraint(bool allowWall, bool includeHiddenWalls) {
    // Detection starts from the object's current transform and yields a complete record. It goes
    // through the comparing setter, so finding the same attachment again costs no command.
    setConstraint(detectBestConstraint(allowWall, includeHiddenWalls, transform()));
}

ObjectConstraint Object::attachmentWithout(Object* object) {
    const ObjectConstraint& current = constraint();
    // Walls and objects are not searched, so the object going cannot be found again.
    if (current.object == object) return detectBestConstraint(false, false, transform());
    // If only the secondary support goes, the primary attachment is kept and no detection runs.
    // The secondary faces keep their values, which is harmless because applySecondary looks at the
    // pointers first and does nothing when both are null.
    ObjectConstraint kept = current;
    if (current.secondaryObject == object) kept.secondaryObject = nullptr;
    return kept;
}

void Object::objectAboutToBeRemoved(Object* object) {
    // A record that does not name the object comes back unchanged. The change is made through the
    // undoable setter, so it becomes a command of its own.
    setConstraint(attachmentWithout(object));
}

// ---- Walls and altitudes ----

Wall* Object::primaryWall(const ObjectConstraint& constraint, const math::Transform3<float>& transform) {
    // The wall is chosen by the vertical extent of the transformed box, so the transform must
    // already have its intended height. applyConstraint sets z before it calls this.
    if (constraint.prevNode == nullptr) return nullptr;
    const math::AABB3<float> box = modelBox().transform(transform);
    return firstWallOverlapping(constraint.prevNode, box.min.z, box.min.z + std::fabs(box.max.z - box.min.z));
}

Wall* Object::secondaryWall(const ObjectConstraint& constraint, const math::Transform3<float>& transform) {
    // Same lookup on the secondary node. applySecondary passes the transform as the primary
    // attachment left it, so both walls are sought at the same height.
    if (constraint.secondaryPrevNode == nullptr) return nullptr;
    const math::AABB3<float> box = modelBox().transform(transform);
    return firstWallOverlapping(constraint.secondaryPrevNode, box.min.z,
                                box.min.z + std::fabs(box.max.z - box.min.z));
}

// The first support present decides: wall node, then room, then other object. Only an object with
// none of them falls through to the roof rule or the default.
Object::AltitudeRanges Object::altitudeRangesFor(const ObjectConstraint& c) {
    AltitudeRanges ranges;
    const int type = constraintType();
    if (c.prevNode != nullptr) {
        appendWallAltitudeRanges(c.prevNode, type, c.nodeAnchorSide == eNodeAnchorSideLeft, ranges);
    } else if (c.nodeList != nullptr) {
        if (Room* room = c.nodeList->room()) {
            const float a = c.nodeList->altitude();
            if (c.isOverTopSlab) {
                // On the slab there is just one allowed altitude. With a contour at 0, a room 2.5
                // high and a slab of 0.3, the range is 2.8 to 2.8.
                const float slabTop = a + room->height() + room->topSlabThickness();
                ranges.emplace_back(slabTop, slabTop);
            } else {
                // With the ceiling visible the object may be anywhere between floor and ceiling;
                // with it hidden the range shrinks to the floor altitude. A node list without a
                // room adds no range at all.
                ranges.emplace_back(a, room->isCeilingVisible() ? a + room->height() : a);
            }
        }
    } else if (c.object != nullptr) {
        // The neighbour's world box gives the range, from its underside to its top, so scale and
        // rotation are included.
        const math::AABB3<float> box = c.object->modelBox().transform(c.object->currentTransform());
        const float height = box.isEmpty() ? 0.0f : std::fabs(box.max.z - box.min.z);
        ranges.emplace_back(box.min.z, box.min.z + height);
    } else if (type == eObjectConstraintTypeRoof && storey() != nullptr) {
        const float z = currentTransform().position.z;
        float bottom = kMaxFloat;
        float top = kMaxFloat;
        for (Object* roof : storey()->objects()) {
            if (roof->constraintType() != eObjectConstraintTypeRoof) continue;
            const math::Transform3<float> placed = roof->currentTransform();
            // Only roofs whose position lies at this object's own z, within the length tolerance,
            // are considered.
            if (std::fabs(placed.position.z - z) > kLengthTolerance) continue;
            const math::AABB3<float> box = roof->modelBox().transform(placed);
            const float height = box.isEmpty() ? 0.0f : std::fabs(box.max.z - box.min.z);
            // Both ends take the minimum, so the tallest roof sets the bottom and the lowest one
            // the top. At z = 3 with roofs 1 and 2 high, the bottom is min(2, 1) = 1 and the top
            // min(4, 5) = 4.
            bottom = std::min(bottom, placed.position.z - height);
            top = std::min(top, placed.position.z + height);
        }
        // Neither end may fall below 0, so a roof 2 high at z = 1 starts at 0 and not at -1.
        ranges.emplace_back(std::max(bottom, 0.0f), std::max(top, 0.0f));
    } else {
        // An object without a support gets a fixed range from 0 to 10.
        ranges.emplace_back(0.0f, 10.0f);
    }
    mergeAltitudeRanges(ranges);
    return ranges;
}

Object::AltitudeRange Object::altitudeRangeForConstraint(const ObjectConstraint& constraint) {
    const AltitudeRanges ranges = altitudeRangesFor(constraint);
    // No ranges means no limit, for example for a node list that has no room.
    if (ranges.empty()) return {-kMaxFloat, kMaxFloat};
    // Takes the outer ends, so the ranges must be in ascending order, and gaps between them are
    // lost: 0 to 1 and 2 to 3 give 0 to 3. Code that must respect the gaps uses altitudeRangesFor,
    // as applyConstraint does.
    return {ranges.front().first, ranges.back().second};
}

float Object::constraintBaseAltitude() {
    const ObjectConstraint& c = constraint();
    // On a wall the base is the lowest altitude the wall allows, not the node list's own altitude.
    // An attachment to another object has no node list and gets 0 below.
    if (c.prevNode != nullptr) return altitudeRangeForConstraint(c).first;
    if (c.nodeList == nullptr) return 0.0f;
    float base = c.nodeList->altitude();
    if (c.isOverTopSlab)
        if (Room* room = c.nodeList->room()) base += room->height() + room->topSlabThickness();
    return base;
}

// ---- Applying ----

void Object::applyConstraint(const ObjectConstraint& c, math::Transform3<float>& t) {
    const int type = constraintType();
    const math::AABB3<float> box = modelBox();
    // The neighbour is tested before the wall, the reverse of altitudeRangesFor. A record with
    // only a room matches neither branch, so only its secondary support can move the transform.
    if (c.object != nullptr) {
        // Against another object's face, at a height above its position.
        const math::Segment2<float> face = objectSideSegment(*c.object, c.objectSide);
        // The face is a line in plan, and the stored offset counts from its middle. A face from
        // (0,0) to (2,0) with offset 0.25 gives the point (1.25, 0).
        const math::Vector2<float> direction = (face.end - face.start).normalized();
        const math::Vector2<float> middle = (face.start + face.end) * 0.5f;
        // Rotation is cleared before the extent is taken, because extentOnSide measures along the
        // world axes.
        t.orientation = {};
        math::Vector2<float> at = middle + direction * c.positionFromCenter.x;
        // Subtracting the signed extent puts the touching face, not the object's origin, on the
        // point. For a front face at -0.3 and a point at y = 0, y becomes 0.3.
        const float extent = extentOnSide(box, t, c.thisSide);
        if (c.thisSide == eObjectSideLeft || c.thisSide == eObjectSideRight)
            at.x -= extent;
        else
            at.y -= extent;
        t.position = {at.x, at.y, c.object->transform().position.z + c.altitude};
    } else if (c.prevNode != nullptr) {
        Node* node = c.prevNode;
        Node* next = node->nextNode();
        // A segment that lost its end holds nothing.
        if (next == nullptr) return;
        NodeList* list = c.nodeList;
        const float listAltitude = list != nullptr ? list->altitude() : 0.0f;

        // 1. Height.
        t.position.z = c.altitude;
        // For these types the altitude counts from the node list, and the result is then fitted
        // into a stretch of wall. Floor types ignore it and stand at the list's altitude; any
        // other type keeps the altitude as an absolute z.
        if (type == eObjectConstraintTypeInWall || type == eObjectConstraintTypeInWallOrTopSlab ||
            type == eObjectConstraintTypeOnWall) {
            if (!std::isnan(c.altitude)) t.position.z = listAltitude + c.altitude;
            const float runTop = node->topAltitudeWithSlabAndGableToNextNode();
            const math::AABB3<float> placed = box.transform(t);
            const AltitudeRange* chosen = nullptr;
            float chosenOverlap = -kMaxFloat;
            const AltitudeRanges ranges = altitudeRangesFor(c);
            for (const AltitudeRange& range : ranges) {
                // Stretches that do not overlap the span from the list's altitude to the top of
                // this run are not candidates.
                if (!overlapsPositively(range, listAltitude, runTop)) continue;
                // The overlap goes negative when the object is outside a range, and its size is
                // then the gap, so the nearest range still wins. A box from 2.6 to 3.0 scores -0.6
                // against 0 to 2 and -0.5 against 3.5 to 5, which selects the second.
                const float overlap =
                    std::min(range.second, placed.max.z) - std::max(range.first, placed.min.z);
                if (overlap > chosenOverlap) {
                    chosen = &range;
                    chosenOverlap = overlap;
                }
            }
            if (chosen != nullptr) {
                const math::AABB3<float> now = box.transform(t);
                // Lowering comes before raising, so the bottom limit wins when the object is
                // taller than the range. A box from 0.5 to 3 in a range of 0 to 2 drops to -0.5,
                // then rises to 0 and sticks out at the top.
                if (now.max.z > chosen->second) t.position.z -= now.max.z - chosen->second;
                const math::AABB3<float> lowered = box.transform(t);
                if (lowered.min.z < chosen->first) t.position.z += chosen->first - lowered.min.z;
            }
        } else if (type == eObjectConstraintTypeFloor || type == eObjectConstraintTypeFloorItem) {
            t.position.z = listAltitude;
        }

        // 2. Extents along and across the wall.
        const float width = box.isEmpty() ? 0.0f : (box.max.x - box.min.x) * std::fabs(t.scale.x);
        const float depth = box.isEmpty() ? 0.0f : (box.max.y - box.min.y) * std::fabs(t.scale.y);
        // The touching face decides which dimension runs along the wall. An object 0.8 wide and
        // 0.3 deep takes up 0.8 of the wall with its back to it, but 0.3 when its left side
        // touches.
        const bool crossways = c.thisSide == eObjectSideFront || c.thisSide == eObjectSideBack;
        const float alongExtent = crossways ? width : depth;
        const float acrossExtent = crossways ? depth : width;

        // 3. The offset along the wall.
        const math::Vector2<float> a = node->position();
        const math::Vector2<float> b = next->position();
        const math::Vector2<float> direction = (b - a).normalized();
        const math::Vector2<float> middle = (a + b) * 0.5f;
        const float h = (b - a).length() * 0.5f;
        float x = c.positionFromCenter.x;
        // Looked up only after the height is final, since a different z can select a different
        // wall or none.
        Wall* wall = primaryWall(c, t);
        // Only objects set into the wall are kept within its length; the other types keep the
        // stored offset even if they reach past a node.
        if (type == eObjectConstraintTypeInWall) {
            const float half = alongExtent * 0.5f;
            if (wall == nullptr) {
                // With no wall at this height the nodes themselves are the limits. On a segment 4
                // long, an object 1 wide may be offset from -1.5 to 1.5.
                x = std::min(std::max(x, -(h - half)), h - half);
            } else {
                // Inside the stretch of wall between its ends' innermost corners.
                const math::Ring2<float>& outline = wall->geometry().outer;
                const math::Segment2<float> axis = wall->segment();
                const math::Vector2<float> wallDirection = (axis.end - axis.start).normalized();
                // The pairs below assume six corners, with 0, 1 and 5 at one end and 2, 3 and 4 at
                // the other; all nine combinations across the wall are listed. An outline with
                // another number of corners leaves the offset unclamped.
                if (outline.size() == 6) {
                    static constexpr int kPairs[9][2] = {{0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3},
                                                         {1, 4}, {5, 2}, {5, 3}, {5, 4}};
                    const auto halfLength = [&](int i) {
                        return std::fabs((outline[kPairs[i][1]] - outline[kPairs[i][0]]).dot(wallDirection)) *
                               0.5f;
                    };
                    int pair = 0;
                    // The shortest pair, measured along the wall, bounds the part that is solid
                    // across the full thickness where mitred ends run at a slant. Half the node
                    // segment is an upper limit too; if no pair is shorter, pair 0 still supplies
                    // the middle.
                    float usable = std::min(h, halfLength(0));
                    for (int i = 1; i < 9; ++i) {
                        const float length = halfLength(i);
                        if (length < usable) {
                            usable = length;
                            pair = i;
                        }
                    }
                    const math::Vector2<float> pairMiddle =
                        (outline[kPairs[pair][0]] + outline[kPairs[pair][1]]) * 0.5f;
                    // Ends cut at different angles shift the usable stretch away from the
                    // segment's middle, and m is that shift. With m = 0.1, usable = 1.8 and half =
                    // 0.5, the offset is held between -1.2 and 1.4.
                    const float m = (pairMiddle - middle).dot(direction);
                    x = std::max(x, m - (usable - half));
                    x = std::min(x, m + (usable - half));
                }
            }
        }

        // 4. The position on the segment.
        math::Vector2<float> at = middle;
        // Nodes that coincide give no meaningful direction, so the object then stays at their
        // common point.
        if (h > kLengthTolerance) at += direction * x;

        // 5. Off the wall line, against the face on the record's side.
        if (wall != nullptr && type != eObjectConstraintTypeInWall) {
            const bool nodeLeft = c.nodeAnchorSide == eNodeAnchorSideLeft;
            // Left and right of a wall follow its own control points, which may run against the
            // node path. When the wall starts at the other end, the node's left is the wall's
            // right, and the thickness must be read from that side.
            const bool wallRunsWithNode = wall->peekControlPoint(0) == node->controlPoint();
            const bool wallLeft = wallRunsWithNode ? nodeLeft : !nodeLeft;
            // An invisible wall takes no room, so the object stands directly against the node
            // line. The same line holds for an object at whose height no wall was found, as this
            // block is then skipped.
            const float thickness =
                wall->isVisible() ? wall->sideThickness(wallLeft ? eWallSideLeft : eWallSideRight) : 0.0f;
            const math::Vector2<float> leftNormal{-direction.y, direction.x};
            // Half the object's depth plus the wall's thickness on that side moves it clear of the
            // wall. With direction (1,0), the left side, a depth of 0.6 and a thickness of 0.1, y
            // grows by 0.4.
            at += leftNormal * ((nodeLeft ? 1.0f : -1.0f) * (acrossExtent * 0.5f + thickness));
        }
        t.position.x = at.x;
        t.position.y = at.y;
        // 6. Upright, turned only about z.
        t.orientation = yawOnly(t.orientation);
    }
    // Runs last because it corrects the position the primary support has given, sliding the object
    // from there.
    applySecondary(c, t);
}

void Object::applySecondary(const ObjectConstraint& c, math::Transform3<float>& t) {
    math::Segment2<float> target;
    if (c.secondaryObject != nullptr) {
        target = objectSideSegment(*c.secondaryObject, c.secondaryObjectSide);
    } else if (c.secondaryPrevNode != nullptr) {
        Wall* wall = secondaryWall(c, t);
        // No wall at the object's height leaves the transform as the primary attachment placed it.
        if (wall == nullptr) {
            VMR_LOG_ERROR("secondaryWall null");
            return;
        }
        const bool nodeLeft = c.secondaryNodeAnchorSide == eNodeAnchorSideLeft;
        // The same swap of sides as for the primary wall, here choosing which face line becomes
        // the target.
        const bool wallRunsWithNode = wall->peekControlPoint(0) == c.secondaryPrevNode->controlPoint();
        target =
            wall->virtualFaceEdge((wallRunsWithNode ? nodeLeft : !nodeLeft) ? eWallSideLeft : eWallSideRight);
    } else {
        return;
    }
    t.orientation = yawOnly(t.orientation);
    // Slides along the object's own x axis (its y axis when a front or back face touches)
    // until the box edge on that side meets the target: the nearest meeting of the box's
    // two edges running that way wins.
    const math::AABB3<float> box = modelBox();
    // An empty box has no edges to slide against the target.
    if (box.isEmpty()) return;
    const bool alongY = c.secondaryThisSide == eObjectSideFront || c.secondaryThisSide == eObjectSideBack;
    const float yaw = yawOf(t.orientation);
    // The object's axes in plan: at a yaw of 90 degrees x points along (0,1) and y along (-1,0).
    // The target is in world coordinates, so the slide has to be as well.
    const math::Vector2<float> xAxis{std::cos(yaw), std::sin(yaw)};
    const math::Vector2<float> yAxis{-xAxis.y, xAxis.x};
    const math::Vector2<float> axis = alongY ? yAxis : xAxis;
    const math::Vector2<float> across = alongY ? xAxis : yAxis;
    // Directions come from the yaw alone, so the scale is used only for its size; a negative one
    // would exchange the low and high faces.
    const float sAlong = std::fabs(alongY ? t.scale.y : t.scale.x);
    const float sAcross = std::fabs(alongY ? t.scale.x : t.scale.y);
    const float low = (alongY ? box.min.y : box.min.x) * sAlong;
    const float high = (alongY ? box.max.y : box.max.x) * sAlong;
    const math::Vector2<float> position = t.position.xy();
    float shift = kNoHit;
    for (float edge :
         {(alongY ? box.min.x : box.min.y) * sAcross, (alongY ? box.max.x : box.max.y) * sAcross}) {
        const float hit = lineHitsSegment(position + across * edge, axis, target);
        // An exact comparison is enough, since lineHitsSegment returns this very constant for a
        // miss.
        if (hit == kNoHit) continue;
        // The touching face stored in the record only selects the axis; which end makes contact
        // depends on where the target lies. With faces at -0.5 and 0.5, a hit at 0.8 moves the
        // object by 0.3 and a hit at -0.7 by -0.2.
        const float move = hit > 0.0f ? hit - high : hit - low;
        if (shift == kNoHit || std::fabs(move) < std::fabs(shift)) shift = move;
    }
    // If neither edge line reaches the target the position stays, though the orientation has
    // already been reduced to its yaw.
    if (shift == kNoHit) return;
    t.position.x += axis.x * shift;
    t.position.y += axis.y * shift;
}

// ---- Second loading pass ----

bool Object::convertedConstraint(const ShallowObjectConstraint& record, bool secondary, float altitude,
                                 ObjectConstraint2& out) {
    Storey* home = storey();
    if (home == nullptr) return false;
    const int type = constraintType();
    const Id nodeId = secondary ? record.secondaryPrevNode : record.prevNode;
    const Id listId = secondary ? record.secondaryNodeList : record.nodeList;
    const Id objectId = secondary ? record.secondaryObject : record.object;
    const std::int32_t anchorSide = secondary ? record.secondaryNodeAnchorSide : record.nodeAnchorSide;
    const int objectSide = secondary ? record.secondaryObjectSide : record.objectSide;
    bool wall = false;
    if (nodeId.isValid()) {
        out.element = home->findNode(nodeId);
        // An anchor side other than right is read as left, so an unexpected stored value still
        // yields a usable name. Objects set into the wall use its centre surface, the others a
        // side surface.
        out.surfaceId =
            std::string(nodeAnchorSideName(anchorSide == eNodeAnchorSideRight ? eNodeAnchorSideRight
                                                                              : eNodeAnchorSideLeft)) +
            (type == eObjectConstraintTypeInWall ? "_center" : "_side");
        wall = true;
    } else if (listId.isValid()) {
        NodeList* list = home->findNodeList(listId);
        out.element = list != nullptr ? list->room() : nullptr;
        // Only the primary record carries the top slab flag; a secondary room support is named by
        // the object's type alone.
        if (!secondary && record.isOverTopSlab)
            out.surfaceId = ConstraintSurface::kTopSlabTop;
        else
            out.surfaceId = type == eObjectConstraintTypeCeiling ? "ceiling" : "floor";
    } else if (objectId.isValid()) {
        out.element = home->findObject(objectId);
        out.surfaceId = objectSideName(objectSide);
    } else {
        // An object with no primary support is put on the ground, so it still has a first
        // constraint. A missing secondary support just means there is no second entry.
        if (secondary) return false;
        out.element = nullptr;
        out.surfaceId = "Ground";
    }
    // A secondary support whose element is not found is dropped. A primary one is kept with a null
    // element and its surface name.
    if (secondary && out.element == nullptr) return false;
    out.transform = {};
    // Called once the element and the surface name are filled in, because the transform is
    // expressed in that surface's frame.
    localTransform(out, modelBox(), transform());
    // Along a wall the stored altitude is already the height in the surface's frame, so it
    // replaces the computed z. Doing this before localTransform would let the computed value win.
    if (wall) out.transform.position.z = altitude;
    return true;
}

void Object::loadConstraints(const proto::arch::Object& message) {
    Architecture* building = architecture();
    Storey* home = storey();
    if (building == nullptr || home == nullptr) return;
    const std::int32_t version = building->loadedProtoVersion();
    // The stored version chooses which message fields are read: later projects list surface
    // constraints, earlier ones hold the single attachment record handled further down.
    if (version > kLastAttachmentVersion) {
        std::vector<ShallowObjectConstraint2> entries;
        for (const proto::arch::ObjectConstraint2& stored : message.constraints2()) {
            ShallowObjectConstraint2 entry(Id(stored.element_id()), stored.surface_id(),
                                           math::fromProto(stored.transform()));
            if (version <= kLastFloorRelativeGableVersion &&
                entry.surfaceId.find("_gable") != std::string::npos) {
                // Gable surfaces now start at the top of the room's slab.
                Node* node = entry.elementId.isValid() ? home->findNode(entry.elementId) : nullptr;
                NodeList* list = node != nullptr ? node->nodeList() : nullptr;
                // In a room 2.5 high with a slab of 0.3, a stored z of 3.0 becomes 0.2. If the
                // node or its room is not found, z is left as stored.
                if (Room* room = list != nullptr ? list->room() : nullptr)
                    entry.transform.position.z -= room->height() + room->topSlabThickness();
            }
            // Two objects resting on each other would hold each other forever.
            Element* element = entry.elementId.isValid() ? home->findElement(entry.elementId) : nullptr;
            if (Object* other = element != nullptr ? element->asObject() : nullptr) {
                const std::vector<ObjectConstraint2>& theirs = other->constraints2();
                // Only constraints the other object already has can be seen here, so of a pair the
                // one loaded first keeps its entry and the later one loses it. Longer loops
                // through a third object are not looked for.
                if (std::any_of(theirs.begin(), theirs.end(),
                                [this](const ObjectConstraint2& c) { return c.element == this; }))
                    continue;
            }
            entries.push_back(std::move(entry));
        }
        setConstraints2FromShallow(entries);
        return;
    }

    ShallowObjectConstraint record = shallowConstraintFromProto(message.constraint());
    const float z = transform().position.z;
    // Must come before the lift test below, so that an altitude taken from the object's z is also
    // checked for the old 2 cm.
    if (std::isnan(record.altitude)) record.altitude = z;
    const int type = constraintType();
    // An altitude of 0.02 becomes 0 for the other types, but an object set into a wall may really
    // sit 2 cm up, so its value is kept.
    if (type != eObjectConstraintTypeInWall && type != eObjectConstraintTypeInWallOrTopSlab &&
        std::fabs(record.altitude - kOldFloorLift) <= kLengthTolerance)
        record.altitude = 0.0f;
    // The vector starts with one element because the first entry is the primary constraint and has
    // to exist. The return value can be ignored there: a primary record is refused only without a
    // storey, which was ruled out above.
    std::vector<ObjectConstraint2> converted(1);
    convertedConstraint(record, false, record.altitude, converted[0]);
    ObjectConstraint2 second;
    // The secondary support gets the same corrected altitude and is appended only if it converts,
    // so it always comes after the primary one.
    if (convertedConstraint(record, true, record.altitude, second)) converted.push_back(std::move(second));
    setConstraints2Value(converted);
}

} // namespace arch
