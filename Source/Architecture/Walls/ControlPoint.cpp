/*
 * Turns the nodes attached to a plan point into its geometry, each value computed when it is read.
 * Nodes give the position, position and nodes give the height, and nodes with their rooms give the
 * altitude bands that the wall rebuild works from. The attachment methods edit the node and wall
 * lists directly, while registerNode and unregisterNode go through the building's commands. A
 * change of position is passed on to the storey, which indexes the point by it.
 */
#include "Architecture/Walls/ControlPoint.h"

#include <algorithm>
#include <cfloat>

#include "Architecture/Architecture.h"
#include "Architecture/Commands/RegisterNodeCommand.h"
#include "Architecture/Commands/UnregisterNodeCommand.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
#include "Architecture/UnrecordedReads.h"
#include "Architecture/Walls/AltitudeBreakpoints.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/architecture.pb.h"

namespace arch {

ControlPoint::ControlPoint(Storey* storey, Id id) : Element(storey, id) {
    setType(eElementTypeControlPoint);
}

ControlPoint::~ControlPoint() {
    // Detaching a wall makes it call removeWall here, which shortens the list, so the loop takes
    // the front afresh each time and ends when none is left.
    while (!walls_.mutableValue().empty()) {
        Wall* wall = walls_.mutableValue().front();
        wall->setControlPoints(nullptr, nullptr, 0.0f, 0.0f);
        if (Storey* home = storey()) home->destroyWallWithoutCommand(wall);
    }
}

// ---- Readers ----

float ControlPoint::bottomAltitude() {
    const std::vector<Slice>& bands = slices();
    return bands.empty() ? position().z : bands.front().altitude;
}

float ControlPoint::topAltitude() {
    return position().z + height();
}

const std::vector<Wall*>& ControlPoint::walls() {
    // get() is called for its side effect, the rebuild of walls_. While that rebuild runs, a call
    // from inside it gets the list as it stands instead of starting the rebuild again.
    if (!wallsDirty_.isEvaluating()) wallsDirty_.get();
    return walls_.get();
}

void ControlPoint::appendWalls(std::vector<Wall*>& out) {
    const std::vector<Wall*>& list = walls();
    out.insert(out.end(), list.begin(), list.end());
}

std::vector<Wall*> ControlPoint::wallsAtAltitude(float altitude) {
    std::vector<Wall*> out;
    for (Wall* wall : walls_.get()) {
        const float a = wall->altitude();
        if (a >= altitude - kLengthTolerance && a <= altitude + kLengthTolerance) out.push_back(wall);
    }
    return out;
}

void ControlPoint::appendNodes(std::vector<Node*>& out) {
    const std::vector<Node*>& list = nodes();
    out.insert(out.end(), list.begin(), list.end());
}

void ControlPoint::appendNodeLists(std::vector<NodeList*>& out) {
    for (Node* node : nodes()) out.push_back(node->nodeList());
}

void ControlPoint::appendRooms(std::vector<Room*>& out) {
    for (Node* node : nodes()) {
        NodeList* list = node->nodeList();
        Room* room = list != nullptr ? list->contourRoom() : nullptr;
        // The search covers what `out` already held, so one vector passed to several points still
        // lists each room once.
        if (room != nullptr && std::find(out.begin(), out.end(), room) == out.end()) out.push_back(room);
    }
}

// ---- Attachments ----

void ControlPoint::addNode(Node* node) {
    nodes_.push_back(node);
    if (node->controlPoint() != this) node->setControlPoint(this);
}

void ControlPoint::removeNode(Node* node) {
    if (node->controlPoint() != nullptr) node->setControlPoint(nullptr);
    const std::vector<Node*>& list = nodes_.mutableValue();
    auto it = std::find(list.begin(), list.end(), node);
    if (it != list.end()) nodes_.erase(it);
}

void ControlPoint::insertNode(Node* node, std::size_t index) {
    const std::vector<Node*>& list = nodes_.mutableValue();
    nodes_.mutableValue().insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())),
                                 node);
    // The insertion went straight into the vector, so readers of the nodes must be told by hand.
    nodes_.notifyChanged();
    if (node->controlPoint() != this) node->setControlPoint(this);
}

void ControlPoint::registerNode(Node* node) {
    if (Architecture* building = architecture())
        building->pushCommand(std::make_unique<RegisterNodeCommand>(this, node, storey()));
}

void ControlPoint::unregisterNode(Node* node) {
    if (Architecture* building = architecture())
        building->pushCommand(std::make_unique<UnregisterNodeCommand>(this, node, storey()));
}

void ControlPoint::addWall(Wall* wall) {
    const std::vector<Wall*>& list = walls_.mutableValue();
    const float altitude = wall->altitude();
    // Stops at the first strictly higher wall: adding 2.5 to 0, 2.5, 2.8 puts it at index 2, after
    // its equal. The wall's altitude must be set before this call, as the list is not sorted again
    // here.
    auto it = std::find_if(list.begin(), list.end(),
                           [altitude](Wall* other) { return other->altitude() > altitude; });
    walls_.mutableValue().insert(list.begin() + (it - list.begin()), wall);
    walls_.notifyChanged();
}

void ControlPoint::removeWall(Wall* wall) {
    const std::vector<Wall*>& list = walls_.mutableValue();
    auto it = std::find(list.begin(), list.end(), wall);
    if (it != list.end()) walls_.erase(it);
}

// The given z is ignored, since positionBinding takes it from the node lists.
void ControlPoint::setPosition(const math::Vector3<float>& position) {
    // Moving a junction with its edits comes with the plan editor; the least that keeps
    // the nodes on the point is moving each of them.
    const std::vector<Node*> attached = nodes_.mutableValue();
    for (Node* node : attached) node->setPosition({position.x, position.y});
}

void ControlPoint::onWallsDirty() {
    if (Storey* home = storey()) home->addControlPointWithDirtyWalls(this);
}

// ---- Position, height, slices ----

math::Vector3<float> ControlPoint::positionBinding() {
    const std::vector<Node*>& list = nodes();
    if (list.empty()) return {};
    // The first node speaks for all in x and y; z is the lowest list altitude, so lists at 0 and
    // 2.8 give 0.
    const math::Vector2<float>& p = list.front()->position();
    float z = FLT_MAX;
    for (Node* node : list)
        if (NodeList* nodeList = node->nodeList()) z = std::min(z, nodeList->altitude());
    if (z == FLT_MAX) z = 0.0f;
    return {p.x, p.y, z};
}

void ControlPoint::onPositionChanged() {
    const math::Vector3<float>& now = position_.cachedValue();
    if (now == lastPosition_) return;
    if (Architecture* building = architecture())
        building->debugTrace("ControlPoint::setPositionWithoutCommand = %d", static_cast<int>(id().value()));
    // Must run before lastPosition_ is updated: until then the index holds the point under the old
    // position, and lastPosition_ is the record of it.
    if (Storey* home = storey()) home->updateControlPointIndex(this);
    lastPosition_ = now;
}

void ControlPoint::onPositionDirtyChanged() {
    if (Storey* home = storey()) home->markControlPointDirty(this);
}

float ControlPoint::heightBinding() {
    const std::vector<Node*>& list = nodes();
    if (list.empty()) return 0.0f;
    const float z = position().z;
    float result = 0.0f;
    for (Node* node : list) {
        NodeList* nodeList = node->nodeList();
        if (nodeList == nullptr) continue;
        NodeAnchor* previous = node->anchor(eNodeAnchorPrevious);
        NodeAnchor* next = node->anchor(eNodeAnchorNext);
        const float h0 = previous->linkedAnchor() != nullptr ? previous->height() : 0.0f;
        const float h1 = next->linkedAnchor() != nullptr ? next->height() : 0.0f;
        // Heights are measured from z, the lowest list altitude: with lists at 0 and 2.8 and walls
        // of 2.5 on both, the result is 5.3.
        result = std::max(result, nodeList->altitude() + std::max(h0, h1) - z);
    }
    return result;
}

std::vector<ControlPoint::Slice> ControlPoint::slicesBinding() {
    thread_local std::vector<float> breakpoints;
    breakpoints.clear();
    const std::vector<Node*>& list = nodes();
    for (Node* node : list) {
        NodeList* nodeList = node->nodeList();
        if (nodeList == nullptr) continue;
        const float c = nodeList->altitude();
        NodeAnchor* previous = node->anchor(eNodeAnchorPrevious);
        NodeAnchor* next = node->anchor(eNodeAnchorNext);
        addBreakpoint(breakpoints, c);
        if (previous->linkedAnchor() != nullptr) addBreakpoint(breakpoints, c + previous->height());
        if (next->linkedAnchor() != nullptr) addBreakpoint(breakpoints, c + next->height());
        Room* room = nodeList->contourRoom();
        // Without a contour room there are no slabs or gable to cut at, only the path's base and
        // wall tops.
        if (room == nullptr) continue;
        addBreakpoint(breakpoints, c - room->bottomSlabThickness());
        if (room->isCeilingVisible())
            addBreakpoint(breakpoints, c + room->height() + room->topSlabThickness());
        // A segment's top is asked of the node that starts it, so the incoming segment is read
        // from the previous node.
        if (Node* before = node->previousNode())
            addBreakpoint(breakpoints, before->topAltitudeWithSlabAndGableToNextNode());
        if (next->linkedAnchor() != nullptr)
            addBreakpoint(breakpoints, node->topAltitudeWithSlabAndGableToNextNode());
    }
    std::sort(breakpoints.begin(), breakpoints.end());

    std::vector<Slice> bands;
    // A room at 0 with walls of 2.5, a floor slab of 0.2, a visible ceiling slab of 0.3 and a
    // gable top at 4 has cuts at -0.2, 0, 2.5, 2.8 and 4, giving slab, chunk, slab, gable. Fewer
    // than two cuts give no band.
    for (std::size_t j = 0; j + 1 < breakpoints.size(); ++j) {
        Slice band{breakpoints[j], breakpoints[j + 1] - breakpoints[j], eWallTypeChunk};
        const float s = band.altitude;
        const float t = band.altitude + band.height;
        bool sawRoom = false;
        bool aboveEveryRoom = true;
        bool slab = false;
        for (Node* node : list) {
            NodeList* nodeList = node->nodeList();
            Room* room = nodeList != nullptr ? nodeList->contourRoom() : nullptr;
            if (room == nullptr) continue;
            const float g = nodeList->altitude();
            const float h = room->height();
            const float bottom = room->bottomSlabThickness();
            const float top = room->topSlabThickness();
            // The band is shrunk by the tolerance at both ends, so one that merely touches a slab
            // is not taken for it. The floor slab lies below the list altitude and counts even
            // when the ceiling is hidden.
            if (std::min(g, t - kLengthTolerance) - std::max(s + kLengthTolerance, g - bottom) > 0.0f ||
                (room->isCeilingVisible() &&
                 std::min(g + h + top, t - kLengthTolerance) - std::max(s + kLengthTolerance, g + h) >
                     0.0f)) {
                slab = true;
                // One slab settles the type, so the two room flags may stay incomplete.
                break;
            }
            sawRoom = true;
            aboveEveryRoom = aboveEveryRoom && s >= g + h + top;
        }
        // aboveEveryRoom stays true when no node has a room, so sawRoom is needed to keep such a
        // band a chunk.
        band.type = slab ? eWallTypeSlab : (sawRoom && aboveEveryRoom ? eWallTypeGable : eWallTypeChunk);
        bands.push_back(band);
    }
    return bands;
}

// ---- Persistence ----

void ControlPoint::save(proto::arch::ControlPoint* message) {
    Element::save(message->mutable_super());
    for (Node* node : nodes()) node->id().save(message->add_node_ids());
}

void ControlPoint::load(const proto::arch::ControlPoint& message) {
    Element::load(message.super());
    setType(eElementTypeControlPoint);
    Storey* home = storey();
    if (home == nullptr) return;
    // Ids the storey cannot find are skipped, so its nodes must be loaded first. save() writes
    // only node_ids; this field holds bare numbers.
    for (std::uint32_t value : message.deprecated_node_ids())
        if (Node* node = home->findNode(Id(value))) addNode(node);
    for (const proto::arch::Id& entry : message.node_ids())
        if (Node* node = home->findNode(Id(entry))) addNode(node);
}

} // namespace arch
