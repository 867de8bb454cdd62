#include "Architecture/Storey.h"

#include <algorithm>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Architecture.h"
#include "Architecture/Element.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/StoreyListener.h"
#include "Architecture/StoreySpatialIndex.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/architecture.pb.h"
#include "Platform/Logger.h"

namespace arch {

Storey::Storey(Architecture* architecture)
    : architecture_(architecture), index_(std::make_unique<StoreySpatialIndex>()) {}

Storey::~Storey() = default;

const std::vector<Wall*>& Storey::walls() {
    while (!controlPointsWithDirtyWalls_.empty()) {
        ControlPoint* controlPoint = controlPointsWithDirtyWalls_.back();
        controlPointsWithDirtyWalls_.pop_back();
        queuedForWalls_.erase(controlPoint);
        // Reading a control point's walls rebuilds the pieces that start or end there.
        controlPoint->walls();
    }
    return walls_.get();
}

// ---- Listeners ----

void Storey::addListener(StoreyListener* listener) {
    listeners_.push_back(listener);
}

void Storey::removeListener(StoreyListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) listeners_.erase(it);
}

// ---- Lookup ----

// The list is read first: its dependency is recorded whatever the index answers.

NodeList* Storey::findNodeList(Id id) {
    nodeLists_.get();
    return nodeLists_.find(id);
}
Room* Storey::findRoom(Id id) {
    rooms_.get();
    return rooms_.find(id);
}
Object* Storey::findObject(Id id) {
    objects_.get();
    return objects_.find(id);
}
Wire* Storey::findWire(Id id) {
    wires_.get();
    return wires_.find(id);
}
Comment* Storey::findComment(Id id) {
    comments_.get();
    return comments_.find(id);
}
Element* Storey::findElement(Id id) {
    elements_.get();
    return elements_.find(id);
}

ControlPoint* Storey::findControlPoint(Id id) {
    const std::map<Id, ControlPoint*>& map = controlPoints_.get();
    auto it = map.find(id);
    return it != map.end() ? it->second : nullptr;
}

Node* Storey::findNode(Id id) {
    Node* node = nodes_.find(id);
    if (node != nullptr) node->destroyed();
    return node;
}

// ---- Registration ----

void Storey::registerElement(Element* element) {
    if (element == nullptr) {
        // Kept as written: tests and logs rely on it.
        VMR_LOG_ERROR("Element* element is nullptr : %d", 0);
        return;
    }
    elements_.append(element);
    architecture_->registerElement(element);
    ++element->storeyListings_;
    noteValidity(element);
}

void Storey::unregisterElement(Element* element) {
    if (element == nullptr) return;
    architecture_->unregisterElement(element);
    elements_.erase(element);
    if (element->storeyListings_ > 0 && --element->storeyListings_ == 0) unlistInvalid(element);
    notifyListeners([element](StoreyListener* listener) { listener->elementRemoved(element); });
}

void Storey::registerObject(Object* object) {
    registerElement(object);
    objects_.append(object);
    if (object->constraintType() == eObjectConstraintTypeRoof) roofObjects_.append(object);
    // A new object enters its index at the next query.
    objectIndexRevision_.raise();
    index_->pendingObjects.insert(object);
    notifyListeners([object](StoreyListener* listener) { listener->objectCreated(object); });
}

void Storey::registerWire(Wire* wire) {
    registerElement(wire);
    wires_.append(wire);
    notifyListeners([wire](StoreyListener* listener) { listener->wireCreated(wire); });
}

void Storey::registerComment(Comment* comment) {
    registerElement(comment);
    comments_.append(comment);
    notifyListeners([comment](StoreyListener* listener) { listener->commentCreated(comment); });
}

void Storey::registerPlan(Plan* plan) {
    // The earlier plan would otherwise stay in memory and on screen, known to no one.
    std::vector<Plan*> earlier;
    for (Element* element : elements_.value())
        if (element != nullptr && element != plan && element->hasTypeInMask(eElementTypePlan))
            earlier.push_back(element->asPlan());
    for (Plan* old : earlier)
        if (old != nullptr) destroyPlanWithoutCommand(old);
    registerElement(plan);
    plan_ = plan;
    notifyListeners([plan](StoreyListener* listener) { listener->planCreated(plan); });
}

// ---- Walls ----

void Storey::addControlPointWithDirtyWalls(ControlPoint* controlPoint) {
    if (queuedForWalls_.insert(controlPoint).second) controlPointsWithDirtyWalls_.push_back(controlPoint);
}

void Storey::rememberDetachedObject(Object* object, const ConstraintSurface& surface) {
    for (const DetachedObject& record : detachedObjects_)
        if (record.object == object) return;
    detachedObjects_.push_back({object, surface});
}

void Storey::replaceDetachedObjects() {
    // Over a copy: re-placing pushes commands, which may touch the list.
    const std::vector<DetachedObject> records = detachedObjects_;
    for (const DetachedObject& record : records) record.object->replaceOn(record.surface, nullptr);
    detachedObjects_.clear();
}

void Storey::destroyDetachedObjects() {
    while (!detachedObjects_.empty()) {
        Object* object = detachedObjects_.front().object;
        destroyObject(object);
        // Destroying removes the object's records; should it not have (the object was
        // not found), dropping them here still ends the loop.
        detachedObjects_.erase(
            std::remove_if(detachedObjects_.begin(), detachedObjects_.end(),
                           [object](const DetachedObject& r) { return r.object == object; }),
            detachedObjects_.end());
    }
}

// ---- Wires ----

void Storey::snapToWireEnd(const Wire* skip, math::Vector3<float>& point, float radius) {
    std::map<float, math::Vector3<float>> ends;
    for (Wire* wire : wires()) {
        if (wire == skip) continue;
        for (const math::Vector3<float>& end : {wire->startPoint(), wire->endPoint()}) {
            const math::Vector3<float> d = end - point;
            ends.emplace(d.x * d.x + d.y * d.y + d.z * d.z, end);
        }
    }
    if (!ends.empty() && ends.begin()->first <= radius * radius) point = ends.begin()->second;
}

// ---- Teardown and persistence ----

void Storey::destroyAllElements() {
    // The kind lists are emptied first, so that no listener told of a removal finds a
    // dying element in them; then every element, last registered first, leaves the
    // registry (announced) and is deleted, which releases its id.
    objects_.clear();
    roofObjects_.clear();
    plan_ = nullptr;
    rooms_.clear();
    walls_.set({});
    controlPoints_.set({});
    nodes_.clear();
    nodeLists_.clear();
    if (architecture_ != nullptr) architecture_->nodeListsReset(this);
    wires_.clear();
    comments_.clear();
    controlPointsWithDirtyWalls_.clear();
    queuedForWalls_.clear();
    detachedObjects_.clear();
    forgetKeptObjects();
    index_ = std::make_unique<StoreySpatialIndex>();
    // Rooms go first, while the contours they leave are alive; then the node lists,
    // while the nodes they unlink are alive; then the control points, whose destructors
    // destroy their walls through this storey.
    for (EElementType kind : {eElementTypeRoom, eElementTypeNodeList, eElementTypeControlPoint}) {
        std::vector<Element*> doomed;
        for (Element* element : elements_.value())
            if (element != nullptr && element->type() == kind) doomed.push_back(element);
        for (Element* element : doomed) {
            unregisterElement(element);
            delete element;
        }
    }
    while (!elements_.value().empty()) {
        Element* element = elements_.value().back();
        if (element == nullptr) {
            elements_.erase(nullptr);
            continue;
        }
        unregisterElement(element);
        delete element;
    }
    // Deleting elements marked their neighbours pending and queued their control points
    // for new walls meanwhile; none is left.
    index_ = std::make_unique<StoreySpatialIndex>();
    controlPointsWithDirtyWalls_.clear();
    queuedForWalls_.clear();
}

void Storey::save(proto::arch::Storey* message) {
    message->set_deprecated_altitude(0.0f);
    // Each repeated field follows registration order; walls are derived and never saved.
    std::size_t objectsSaved = 0;
    for (Element* element : elements_.value()) {
        if (element == nullptr) {
            // Kept as written: tests and logs rely on it.
            VMR_LOG_ERROR("element at null in room when saving");
        } else if (Object* object = element->asObject()) {
            saveKeptObjects(message, objectsSaved++, false);
            object->save(message->add_objects());
        } else if (Plan* plan = element->asPlan()) {
            plan->save(message->add_plans());
        } else if (Room* room = element->asRoom()) {
            room->save(message->add_rooms());
        } else if (element->asWall() != nullptr) {
            continue;
        } else if (ControlPoint* point = element->asControlPoint()) {
            point->save(message->add_control_points());
        } else if (NodeList* list = element->asNodeList()) {
            list->save(message->add_node_lists());
        } else if (Node* node = element->asNode()) {
            node->save(message->add_nodes());
        } else if (Wire* wire = element->asWire()) {
            wire->save(message->add_wires());
        } else if (Comment* comment = element->asComment()) {
            comment->save(message->add_comments());
        }
    }
    saveKeptObjects(message, objectsSaved, true);
}

} // namespace arch
