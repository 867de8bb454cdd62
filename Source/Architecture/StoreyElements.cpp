// The storey's creation and destruction of control points, nodes, node lists and wall
// pieces.

#include "Architecture/StoreySpatialIndex.h"
#include "Architecture/UnrecordedReads.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "Architecture/Architecture.h"
#include "Architecture/Commands/CreateControlPointCommand.h"
#include "Architecture/Commands/CreateNodeCommand.h"
#include "Architecture/Commands/CreateNodeListCommand.h"
#include "Architecture/Commands/CreateObjectCommand.h"
#include "Architecture/Commands/DestroyObjectCommand.h"
#include "Architecture/Commands/RegisterNodeCommand.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/StoreyListener.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace arch {

namespace {

// Makes and destroys the storey's elements in two layers. The undoable calls draw an id when none
// is given, push a command and look the result up by that id; the WithoutCommand calls change the
// storey itself, registering and listing the element and handing spatial ones to the index,
// directly or through a pending set that the next query reads. Destruction of an indexed element
// takes out its entry at the place last indexed, cuts its links, unlists, unregisters and deletes
// it, then drops its pending mark. Unlisting comes before deletion because the lists with an id
// index read the element's id.
int traceId(const Element* element) {
    return static_cast<int>(element->id().value());
}

// Wall pieces have no id, so their list has no index; like the others it is searched
// from the end, where the pieces a rebuild replaces usually are.
void eraseWall(utilities::BasicVectorProperty<Wall*, Storey>& list, Wall* wall) {
    const std::vector<Wall*>& value = list.mutableValue();
    auto found = std::find(value.rbegin(), value.rend(), wall);
    // A reverse iterator's base() is one past the element it refers to, hence the step: in {a, b,
    // c} with b found, found.base() is at c and std::next(found).base() at b. A wall that is not
    // listed leaves the list as it is.
    if (found != value.rend()) list.erase(std::next(found).base());
}

} // namespace

// An element made again under an id the architecture already knows must not register that id a
// second time.
void Storey::rememberIdIfNew(Id id) {
    if (!architecture_->isIdUsed(id)) architecture_->registerId(id);
}

// ---- Control points ----

ControlPoint* Storey::createControlPoint() {
    // Drawn before the command is built, so that the point can be looked up afterwards; the result
    // is null when nothing is listed under the id.
    const Id id = architecture_->newId();
    architecture_->pushCommand(std::make_unique<CreateControlPointCommand>(
        ControlPointSnapshot({id, eElementTypeControlPoint, this}), this));
    return findControlPoint(id);
}

ControlPoint* Storey::createControlPointWithoutCommand(Id id) {
    rememberIdIfNew(id);
    auto* point = new ControlPoint(this, id);
    registerElement(point);
    controlPoints_.mutableValue()[id] = point;
    // An edit through mutableValue marks nobody by itself, so the readers of the map are told
    // here.
    controlPoints_.notifyChanged();
    addControlPointWithDirtyWalls(point);
    architecture_->debugTrace("createControlPointWithoutCommand controlPoint = %d", traceId(point));
    const math::Vector3<float>& position = point->position();
    // Control points enter the index at once at their current position, unlike nodes and objects,
    // which wait in a pending set.
    index_->insertControlPoint({position.x, position.y}, point);
    return point;
}

// The index entry lies at the last indexed position, which may differ from the current one when a
// move is still pending; removal has to use the former.
void Storey::destroyControlPointWithoutCommand(ControlPoint* point) {
    const math::Vector3<float>& last = point->lastPosition();
    index_->removeControlPoint({last.x, last.y}, point);
    // A copy, so that the loop does not run over the point's own list while removeNode detaches
    // from it.
    const std::vector<Node*> attached = point->nodes();
    for (Node* node : attached) point->removeNode(node);
    controlPoints_.mutableValue().erase(point->id());
    controlPoints_.notifyChanged();
    // Read before the deletion for the trace at the end.
    const int id = traceId(point);
    unregisterElement(point);
    delete point;
    // The set and the vector hold the same points: a hit in the set means that the search of the
    // vector finds one too, which erase needs, since it may not be given end().
    if (queuedForWalls_.erase(point) != 0)
        controlPointsWithDirtyWalls_.erase(
            std::find(controlPointsWithDirtyWalls_.begin(), controlPointsWithDirtyWalls_.end(), point));
    index_->pendingControlPoints.erase(point);
    architecture_->debugTrace("destroyControlPointWithoutCommand controlPoint = %d", id);
}

// ---- Nodes ----

Node* Storey::createNode(NodeSnapshot snapshot) {
    // The snapshot is this call's own copy, completed here with the ids and the storey before the
    // command takes it.
    if (!snapshot.element.id.isValid()) snapshot.element.id = architecture_->newId();
    // Without a control point id a new point is made first, through its own command pushed ahead
    // of the node's. An id that names no point gives null, and the node is then made without being
    // registered with one.
    ControlPoint* point =
        snapshot.controlPointId.isValid() ? findControlPoint(snapshot.controlPointId) : createControlPoint();
    if (point != nullptr) snapshot.controlPointId = point->id();
    snapshot.element.storey = this;
    architecture_->pushCommand(std::make_unique<CreateNodeCommand>(snapshot, this));
    Node* node = findNode(snapshot.element.id);
    if (point != nullptr && node != nullptr) point->registerNode(node);
    return node;
}

Node* Storey::createNode(const math::Vector2<float>& position, std::uint32_t flags) {
    NodeSnapshot snapshot;
    snapshot.position = position;
    snapshot.flags = flags;
    return createNode(snapshot);
}

// Does not attach the node to the control point named in the snapshot; createNode does that once
// the node can be found.
Node* Storey::createNodeWithoutCommand(const NodeSnapshot& snapshot) {
    rememberIdIfNew(snapshot.element.id);
    auto* node = new Node(this, snapshot.element.id, snapshot.position);
    registerElement(node);
    nodes_.append(node);
    node->setFlagsWithoutCommand(snapshot.flags);
    for (ENodeAnchorSide side : {eNodeAnchorSideLeft, eNodeAnchorSideRight})
        node->anchorSide(eNodeAnchorPrevious, side)->restore(snapshot.previousSides[side]);
    for (ENodeAnchorSide side : {eNodeAnchorSideLeft, eNodeAnchorSideRight})
        node->anchorSide(eNodeAnchorNext, side)->restore(snapshot.nextSides[side]);
    architecture_->debugTrace("createNodeWithoutCommand node = %d", traceId(node));
    // The outline is not computed here: the next node query flushes the pending set and reads it
    // then.
    index_->pendingNodes.insert(node);
    return node;
}

void Storey::destroyNodeWithoutCommand(Node* node) {
    // An empty last outline means that there is no entry to remove, as updateNodeIndex inserts
    // nothing for an empty ring.
    const math::Ring2<float>& last = node->lastVirtualGeometry();
    if (!last.empty()) index_->removeNode(StoreySpatialIndex::boundsOf(last), node);
    // The list and the control point let go of the node while it still exists, so that neither
    // keeps a pointer to it.
    if (NodeList* list = node->nodeList()) list->removeNodeWithoutCommand(node);
    if (ControlPoint* point = node->controlPoint()) point->removeNode(node);
    nodes_.erase(node);
    const int id = traceId(node);
    unregisterElement(node);
    delete node;
    // Comes after the detaching, so that a mark made on the way goes too; one left behind would
    // have the next flush read a deleted node.
    index_->pendingNodes.erase(node);
    architecture_->debugTrace("destroyNodeWithoutCommand = %d", id);
}

// ---- Node lists ----

NodeList* Storey::createNodeList() {
    return createNodeList(NodeListSnapshot({Id(), eElementTypeNodeList, this}, false));
}

NodeList* Storey::createNodeList(NodeListSnapshot snapshot) {
    if (!snapshot.element.id.isValid()) snapshot.element.id = architecture_->newId();
    architecture_->pushCommand(std::make_unique<CreateNodeListCommand>(snapshot, this));
    return findNodeList(snapshot.element.id);
}

NodeList* Storey::createNodeListWithoutCommand(const NodeListSnapshot& snapshot) {
    rememberIdIfNew(snapshot.element.id);
    auto* list = new NodeList(this, snapshot.element.id);
    registerElement(list);
    nodeLists_.append(list);
    if (architecture_ != nullptr) architecture_->nodeListJoined(this, list);
    architecture_->debugTrace("createNodeListWithoutCommand nodeList = %d", traceId(list));
    if (snapshot.closed) list->closeWithoutCommand();
    // Queues the list, so that its box is read at the next flush, and marks readers of the
    // node-list index.
    markNodeListDirty(list);
    return list;
}

void Storey::destroyNodeListWithoutCommand(NodeList* list) {
    const math::AABB3<float>& box = list->lastAABB();
    if (!box.isEmpty()) index_->removeNodeList(StoreySpatialIndex::planExtent(box), list);
    // Marks the readers whose queries the list's box may have answered; an empty box marks none.
    // The tree entry is taken out first because readers may recompute during the raise and query
    // the tree.
    raiseNodeListRegions(box);
    nodeLists_.erase(list);
    if (architecture_ != nullptr) architecture_->nodeListLeaving(this, list);
    {
        // The altitude is needed just for this update and must not become a dependency of whatever
        // computation is running.
        UnrecordedReads unrecorded;
        // Between unlisting and deletion: the bound is recomputed from the lists that remain, but
        // the altitude comes from this one. With lists at 0, 2.5 and 3 and a bound of 3, losing
        // the one at 3 gives 2.5, while losing the one at 2.5 changes nothing.
        nodeListLeft(list->altitude());
    }
    const int id = traceId(list);
    unregisterElement(list);
    delete list;
    index_->pendingNodeLists.erase(list);
    architecture_->debugTrace("destroyNodeListWithoutCommand nodeList = %d", id);
}

// ---- Rooms ----

void Storey::destroyRoomWithoutCommand(Room* room) {
    // Listeners hear of it first, while the room is still listed and can be read.
    notifyListeners([room](StoreyListener* listener) { listener->roomDestroyed(room); });
    rooms_.erase(room);
    unregisterElement(room);
    delete room;
}

// ---- Objects ----

namespace {

// The catalogue's models are centred on their origin in x and y; one that is not would
// be placed off its footprint, which the user is told about.
void warnIfNotCentred(const ObjectSnapshot& snapshot) {
    const math::AABB3<float>& box = snapshot.modelBox;
    // An empty box has no centre. NaN stands for that and counts as off centre, so such a model is
    // warned about as well.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float cx = box.isEmpty() ? nan : (box.min.x + box.max.x) * 0.5f;
    const float cy = box.isEmpty() ? nan : (box.min.y + box.max.y) * 0.5f;
    // The isnan test is needed because NaN > 0.01f is false. An x range from -0.5 to 0.53 has its
    // centre at 0.015 and is reported; one from -0.5 to 0.51 has it at 0.005 and passes.
    const auto off = [](float c) { return std::isnan(c) || std::fabs(c) > 0.01f; };
    if (!off(cx) && !off(cy)) return;
    const std::string message =
        "Object \"" + snapshot.typeName + "\" is not centered in the mod file (1 cm difference tolerance)";
    VMR_LOG_WARNING("%s", message.c_str());
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->showErrorPopup(__FILE__, __LINE__, "Error", message);
}

} // namespace

Object* Storey::createObject(ObjectSnapshot snapshot) {
    if (!snapshot.element.id.isValid()) snapshot.element.id = architecture_->newId();
    snapshot.element.storey = this;
    architecture_->pushCommand(std::make_unique<CreateObjectCommand>(snapshot, this));
    return findObject(snapshot.element.id);
}

Object* Storey::createObjectWithoutCommand(const ObjectSnapshot& snapshot) {
    rememberIdIfNew(snapshot.element.id);
    // Objects held in a wall or at a point are exempt from the centring check. The check only
    // warns: the object is made either way.
    if (snapshot.constraintType != eObjectConstraintTypeInWall &&
        snapshot.constraintType != eObjectConstraintTypePoint)
        warnIfNotCentred(snapshot);
    const Id id = snapshot.element.id.isValid() ? snapshot.element.id : architecture_->newId();
    auto* object = new Object(this, id, snapshot);
    // Set once the object is registered, and without command: the elements they name
    // list the object again, as they did when the snapshot was taken.
    object->setConstraintValue(snapshot.constraint);
    object->setConstraints2FromShallow(snapshot.constraints2);
    // The same two steps as markObjectDirty: values computed from object queries are marked, and
    // the new box is read at the next flush.
    objectIndexRevision_.raise();
    index_->pendingObjects.insert(object);
    return object;
}

void Storey::destroyObject(Object* object) {
    object->setMaterials({});
    // Done here, undoably, rather than by the deletion itself: undo must give these
    // objects back an attachment that names this one, once it exists again.
    const std::vector<Object*> leaning = object->constrainedObjects();
    for (Object* dependent : leaning) dependent->objectAboutToBeRemoved(object);
    object->setConstraint(ObjectConstraint());
    const std::vector<Object*> attached = object->objects();
    // What rests on a roof object is destroyed with it, recursively; what rests on another object
    // stays and is attached again without it.
    for (Object* dependent : attached) {
        // One that also rested on an object destroyed before it came up here is gone
        // already (and deleted): it left this object's list on its way out.
        const std::vector<Object*>& resting = object->objects();
        // The dependent may be deleted by now, so it is compared by address before anything is
        // called on it. The object's list is read afresh each round because a nested destroyObject
        // can shorten it.
        if (std::find(resting.begin(), resting.end(), dependent) == resting.end()) continue;
        if (object->constraintType() == eObjectConstraintTypeRoof)
            destroyObject(dependent);
        else
            dependent->replaceOn(dependent->constraintWithout(object), object);
    }
    object->setConstraints2({});
    // Pushed last, so that undoing in reverse order brings the object back before the attachments
    // that name it.
    architecture_->pushCommand(std::make_unique<DestroyObjectCommand>(object, this));
}

// With detachDependents, what rests on the object is attached again without it; otherwise its
// entries stay and lose just their pointer.
void Storey::destroyObjectWithoutCommand(Object* object, bool detachDependents) {
    const math::AABB3<float>& box = object->lastAABB();
    if (!box.isEmpty()) index_->removeObject(StoreySpatialIndex::planExtent(box), object);
    notifyListeners([object](StoreyListener* listener) { listener->objectDestroyed(object); });
    const std::vector<Object*> leaning = object->constrainedObjects();
    for (Object* dependent : leaning) {
        const ObjectConstraint& held = dependent->constraint();
        // The object may be named in either slot of the constraint, and attachmentWithout gives
        // what replaces it.
        if (held.object == object || held.secondaryObject == object)
            dependent->setConstraintValue(ShallowObjectConstraint(dependent->attachmentWithout(object)));
    }
    object->setConstraintValue(ShallowObjectConstraint());
    const std::vector<Object*> attached = object->objects();
    for (Object* dependent : attached) {
        if (detachDependents) {
            dependent->replaceOn(dependent->constraintWithout(object), object);
        } else {
            // Left in place: an entry whose element is gone holds the object where it
            // was, as it does after loading, and nothing keeps a pointer to the deleted
            // object.
            std::vector<ObjectConstraint2> kept = dependent->constraints2();
            // Edited in a copy and set as a whole. Several entries may name the object, so the
            // loop does not stop at the first.
            for (ObjectConstraint2& entry : kept)
                if (entry.element == object) entry.element = nullptr;
            dependent->setConstraints2Value(kept);
        }
    }
    object->setConstraints2Value({});
    // These records hold plain pointers, so those of this object have to go before it is deleted.
    detachedObjects_.erase(
        std::remove_if(detachedObjects_.begin(), detachedObjects_.end(),
                       [object](const DetachedObject& record) { return record.object == object; }),
        detachedObjects_.end());
    objects_.erase(object);
    roofObjects_.erase(object);
    const int id = traceId(object);
    unregisterElement(object);
    delete object;
    index_->pendingObjects.erase(object);
    architecture_->debugTrace("destroyObjectWithoutCommand object = %d", id);
}

// ---- Wall pieces ----

Wall* Storey::createWall(ControlPoint* start, int startSlice, ControlPoint* end, int endSlice, EWallType type,
                         float altitude, float height) {
    auto* wall = new Wall(this, Id(), start, startSlice, end, endSlice, type, altitude, height);
    // Sent before the piece is registered and listed: a listener that searches the storey's walls
    // will not find it yet.
    notifyListeners([wall](StoreyListener* listener) { listener->wallCreated(wall); });
    registerElement(wall);
    walls_.push_back(wall);
    return wall;
}

void Storey::destroyWallWithoutCommand(Wall* wall) {
    // The counterpart of createWall's notice: the piece is still listed and alive while listeners
    // handle it.
    notifyListeners([wall](StoreyListener* listener) { listener->wallDestroyed(wall); });
    eraseWall(walls_, wall);
    const int id = traceId(wall);
    unregisterElement(wall);
    delete wall;
    architecture_->debugTrace("destroyWallWithoutCommand wall = %d", id);
}

} // namespace arch
