// The storey's loading: the elements made again from a stored storey in the order their
// references need (nodes, node lists, control points, wires, comments, rooms), the walls
// built once, the plan and the objects made by the scene, then the fixed sequence of
// repair and normalisation passes that older and raw files need. Also the object
// messages kept when the scene cannot make their object, and the command groups that
// let the repairs use undoable operations without leaving any history.

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Architecture.h"
#include "Architecture/Identifier.h"
#include "Architecture/Loading/RemovedElements.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Services/ApplicationHost.h"
#include "Architecture/Services/ConstraintTypeCatalogue.h"
#include "Architecture/Services/ElementCreation.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Storey.h"
#include "Architecture/StoreyListener.h"
#include "Architecture/StoreySpatialIndex.h"
#include "Architecture/UnrecordedReads.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"
#include "Platform/Logger.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

namespace {

// The id a stored element names, read as the element's own load reads it; no id when
// the message holds none.
Id storedId(const proto::arch::Element& element) {
    const proto::arch::Identifier& stored = element.super();
    if (!stored.has_deprecated_id() && !stored.has_id()) return Id();
    Identifier probe;
    probe.load(stored);
    return probe.id();
}

// The message an element made under `id` reads: the stored one, unless that names no id.
// The element's own load would then take 0 for its id and, once deleted, leave the
// registry entry made under `id` pointing at it.
template <typename Message> const Message& underOwnId(const Message& stored, Id id, Message& scratch) {
    if (storedId(stored.super()).isValid()) return stored;
    scratch = stored;
    id.save(scratch.mutable_super()->mutable_super()->mutable_id());
    return scratch;
}

// The other side of the same anchor.
NodeAnchorSide* otherSide(NodeAnchorSide* side) {
    return side->anchor()->side(side->side() == eNodeAnchorSideLeft ? eNodeAnchorSideRight
                                                                    : eNodeAnchorSideLeft);
}

// An object's stored placement: the older two-dimensional one when the message holds it,
// lifted to the element's stored altitude; else the stored one.
math::Transform3<float> storedObjectTransform(const proto::arch::Object& stored) {
    if (stored.has_deprecated_transform2())
        return math::transform3FromTransform2(stored.deprecated_transform2(),
                                              stored.super().deprecated_altitude());
    return math::fromProto(stored.transform());
}

// A plan's stored placement, on the ground. Without any stored placement the plan lies
// unmoved (the identity), not collapsed to a point by a zero scale and rotation.
math::Transform3<float> storedPlanTransform(const proto::arch::Plan& stored) {
    if (stored.has_deprecated_transform2())
        return math::transform3FromTransform2(stored.deprecated_transform2(), 0.0f);
    if (stored.has_transform()) return math::fromProto(stored.transform());
    return {};
}

float numberOrZero(float value) {
    return std::isnan(value) ? 0.0f : value;
}

bool hasNumericPosition(const proto::arch::Object& stored) {
    if (stored.has_deprecated_transform2()) {
        const proto::math::Vector2f& at = stored.deprecated_transform2().position();
        return !std::isnan(at.x()) && !std::isnan(at.y()) &&
               !std::isnan(stored.super().deprecated_altitude());
    }
    const proto::math::Vector3f& at = stored.transform().position();
    return !std::isnan(at.x()) && !std::isnan(at.y()) && !std::isnan(at.z());
}

// The object message with the coordinates of its placement that are not numbers made 0,
// so that the object's own load places it where its snapshot put it.
proto::arch::Object withNumericPosition(const proto::arch::Object& stored) {
    proto::arch::Object copy = stored;
    if (stored.has_deprecated_transform2()) {
        proto::math::Vector2f* position = copy.mutable_deprecated_transform2()->mutable_position();
        position->set_x(numberOrZero(position->x()));
        position->set_y(numberOrZero(position->y()));
        if (std::isnan(stored.super().deprecated_altitude()))
            copy.mutable_super()->set_deprecated_altitude(0.0f);
    } else {
        proto::math::Vector3f* position = copy.mutable_transform()->mutable_position();
        position->set_x(numberOrZero(position->x()));
        position->set_y(numberOrZero(position->y()));
        position->set_z(numberOrZero(position->z()));
    }
    return copy;
}

bool acceptEveryCandidate(const ObjectConstraint&) {
    return true;
}

// Clears one half of an attachment that points nowhere: a segment start without its
// path, or one that does not start a segment of that path.
void clearDanglingHalf(NodeList*& list, Node*& previous) {
    if (previous == nullptr) return;
    if (list == nullptr) {
        previous = nullptr;
    } else if (previous->nextNode() == nullptr || previous->nodeList() != list) {
        list = nullptr;
        previous = nullptr;
    }
}

// While a storey loads, an element that a repair pass deletes first lets go of the objects
// whose surface constraints name it: each such entry keeps its surface name and placement
// with no element, as an entry naming an element the file does not hold does, instead of
// pointing at the deleted element.
class SurfaceRelease : public StoreyListener {
public:
    explicit SurfaceRelease(Storey& storey) : storey_(storey) { storey_.addListener(this); }
    ~SurfaceRelease() override { storey_.removeListener(this); }
    SurfaceRelease(const SurfaceRelease&) = delete;
    SurfaceRelease& operator=(const SurfaceRelease&) = delete;

    void elementRemoved(Element* element) override {
        UnrecordedReads unrecorded;
        const std::vector<Object*> resting = element->objects();
        for (Object* object : resting) {
            std::vector<ObjectConstraint2> entries = object->constraints2();
            bool named = false;
            for (ObjectConstraint2& entry : entries) {
                if (entry.element != element) continue;
                entry.element = nullptr;
                named = true;
            }
            if (named) object->setConstraints2Value(entries);
        }
    }

private:
    Storey& storey_;
};

} // namespace

// ---- Loading ----

void Storey::load(const proto::arch::Storey& message, float defaultHeight) {
    SurfaceRelease release(*this);
    for (const proto::arch::Node& stored : message.nodes()) {
        auto* node = new Node(this, Id(), {0.0f, 0.0f});
        node->load(stored);
        index_->pendingNodes.insert(node);
        registerElement(node);
        nodes_.append(node);
    }
    nodeIndexRevision_.raise();

    for (const proto::arch::NodeList& stored : message.node_lists()) {
        auto* list = new NodeList(this, Id());
        list->load(stored);
        index_->pendingNodeLists.insert(list);
        registerElement(list);
        nodeLists_.append(list);
    }
    if (architecture_ != nullptr) architecture_->nodeListsReset(this);
    nodeListIndexRevision_.raise();

    for (const proto::arch::ControlPoint& stored : message.control_points()) {
        auto* point = new ControlPoint(this, Id());
        const math::Vector3<float>& position = point->position();
        index_->insertControlPoint({position.x, position.y}, point);
        point->load(stored);
        registerElement(point);
        controlPoints_.mutableValue()[point->id()] = point;
        controlPoints_.notifyChanged();
        addControlPointWithDirtyWalls(point);
    }

    // Wires and comments are made under their stored ids (a new one without), then read
    // the rest of their message.
    for (const proto::arch::Wire& stored : message.wires()) {
        WireSnapshot snapshot;
        snapshot.element.id = storedId(stored.super());
        snapshot.element.storey = this;
        Wire* wire = createWireWithoutCommand(snapshot);
        proto::arch::Wire scratch;
        wire->load(underOwnId(stored, wire->id(), scratch));
    }
    for (const proto::arch::Comment& stored : message.comments()) {
        CommentSnapshot snapshot;
        snapshot.element.id = storedId(stored.super());
        snapshot.element.storey = this;
        Comment* comment = createCommentWithoutCommand(snapshot);
        proto::arch::Comment scratch;
        comment->load(underOwnId(stored, comment->id(), scratch));
    }

    for (const proto::arch::Room& stored : message.rooms()) {
        // A list is the contour of one room: a second room on it would take the list from
        // the first, which would keep pointing at it after the list is gone.
        const Id contourId =
            stored.has_deprecated_contour_id() ? Id(stored.deprecated_contour_id()) : Id(stored.contour_id());
        NodeList* contour = findNodeList(contourId);
        if (contour != nullptr && contour->room() != nullptr) {
            VMR_LOG_WARNING("Storey::load: a room is dropped, its contour %d is another room's",
                            static_cast<int>(contourId.value()));
            continue;
        }
        auto* room = new Room(this);
        if (!room->load(stored)) {
            // Its contour is gone: a room without one has no shape at all.
            VMR_LOG_WARNING("Storey::load: room %d is dropped, its contour names no node list",
                            static_cast<int>(room->id().value()));
            delete room;
            continue;
        }
        registerElement(room);
        rooms_.append(room);
        notifyListeners([room](StoreyListener* listener) { listener->roomCreated(room); });
    }

    walls();
    loadPlan(message);
    loadObjects(message);

    removeDegenerateNodeLists();
    validateObjectConstraints();
    if (architecture_->v2project() || architecture_->vmrascanProject()) loadV2OrVMRAScanProject();
    equaliseAnchorHeights(defaultHeight);
    matchWallEnds();
    spreadToLinkedAnchors();
    if (architecture_->loadedProtoVersion() < 5) copyBottomChunkSidesUp();
    raiseRoomsToLinkedAnchors();
    recomputeSurfaceConstraints();
}

void Storey::loadPlan(const proto::arch::Storey& message) {
    plan_ = nullptr;
    if (message.plans_size() == 0) return;
    // One plan image at most: further entries are ignored.
    const proto::arch::Plan& stored = message.plans(0);
    PlanSnapshot snapshot;
    snapshot.element.id = storedId(stored.super());
    snapshot.element.storey = this;
    snapshot.transform = storedPlanTransform(stored);
    snapshot.echelle = math::fromProto(stored.echelle());
    snapshot.imageRatio = stored.imageratio();
    snapshot.opacity = stored.opacity();
    if (stored.has_type_name()) snapshot.typeName = stored.type_name();
    ElementCreation* creation = ModelServices::elementCreation();
    Plan* plan = creation != nullptr ? creation->createPlan(*this, snapshot, false)
                                     : createPlanWithoutCommand(snapshot);
    if (plan == nullptr) return;
    proto::arch::Plan scratch;
    plan->load(underOwnId(stored, plan->id(), scratch));
}

void Storey::loadObjects(const proto::arch::Storey& message) {
    ElementCreation* creation = ModelServices::elementCreation();
    ConstraintTypeCatalogue* catalogue = ModelServices::catalogue();
    const bool currentVersion = architecture_->loadedProtoVersion() == Architecture::kCurrentProtoVersion;
    std::vector<std::pair<Object*, const proto::arch::Object*>> made;
    // The few messages whose placement needed mending; a deque keeps them in place.
    std::deque<proto::arch::Object> mended;
    for (int i = 0; i < message.objects_size(); ++i) {
        const proto::arch::Object* read = &message.objects(i);
        if (!hasNumericPosition(*read)) read = &mended.emplace_back(withNumericPosition(*read));
        const proto::arch::Object& stored = *read;
        ObjectSnapshot snapshot;
        snapshot.element.id = storedId(stored.super());
        snapshot.element.storey = this;
        snapshot.typeName = stored.type_name();
        if (catalogue != nullptr) {
            if (std::optional<std::int32_t> type = catalogue->constraintType(snapshot.typeName))
                snapshot.constraintType = *type;
        }
        snapshot.transform = storedObjectTransform(stored);

        Object* object = creation != nullptr ? creation->createObject(*this, snapshot, false)
                                             : createObjectWithoutCommand(snapshot);
        if (object != nullptr) {
            object->load(stored);
            made.emplace_back(object, &stored);
            continue;
        }
        // Kept as written: tests and logs rely on it.
        VMR_LOG_ERROR("Null object \"%s\"", snapshot.typeName.c_str());
        const proto::arch::Object& original = message.objects(i);
        if (currentVersion && original.IsInitialized()) {
            // Dropping it would lose it at the next save, for a model that may only be
            // missing here: its message goes back into the file as it was read, and its id
            // stays used so that no new element takes it.
            VMR_LOG_WARNING("Storey::load: the message of object %d \"%s\" is kept and saved again as it is",
                            static_cast<int>(snapshot.element.id.value()), snapshot.typeName.c_str());
            keptObjects_.push_back({original.SerializeAsString(), snapshot.element.id, made.size()});
            architecture_->registerId(snapshot.element.id);
        } else {
            // An older file's object carries values that only its object could convert.
            VMR_LOG_WARNING("Storey::load: object %d \"%s\" of a version %d file cannot be kept",
                            static_cast<int>(snapshot.element.id.value()), snapshot.typeName.c_str(),
                            static_cast<int>(architecture_->loadedProtoVersion()));
        }
    }
    // Once every object exists, each resolves the surfaces and attachment it names.
    for (const auto& entry : made) {
        entry.first->loadConstraints(*entry.second);
        index_->pendingObjects.insert(entry.first);
    }
}

// ---- Object messages kept for the next save ----

void Storey::saveKeptObjects(proto::arch::Storey* message, std::size_t objectsSaved, bool rest) {
    for (const KeptObject& kept : keptObjects_) {
        if (rest ? kept.objectsBefore < objectsSaved : kept.objectsBefore != objectsSaved) continue;
        message->add_objects()->ParseFromString(kept.message);
    }
}

void Storey::forgetKeptObjects() {
    for (const KeptObject& kept : keptObjects_) architecture_->releaseId(kept.id);
    keptObjects_.clear();
}

// ---- Command groups of the repairs ----

void Storey::runWithoutHistory(const char* name, const std::function<void()>& pass) {
    if (ApplicationHost* application = ModelServices::application()) {
        application->beginCommandGroup(name, false);
        pass();
        application->clearCommandGroup();
        application->cancelCommandGroup();
        return;
    }
    // Without an application (tools, tests of the model alone) a group of the storey's
    // own stands in for the pass, so that the commands still run and then vanish.
    utilities::UndoCommandGroup group;
    utilities::UndoCommandGroup* enclosing = architecture_->commandGroup();
    architecture_->setCommandGroup(&group);
    pass();
    group.clear();
    architecture_->setCommandGroup(enclosing);
}

// ---- Repair passes, in the order load runs them ----

void Storey::removeDegenerateNodeLists() {
    runWithoutHistory("Storey::load Fix rooms/nodelists with 0-1 nodes", [this] {
        RemovedElements removed(*this);
        const std::vector<NodeList*> lists = nodeLists();
        for (NodeList* list : lists) {
            if (removed.contains(list) || list->nodeCount() >= 2) continue;
            // An object against one of its segments is fastened to the wall it stands at
            // instead; one touching it second lets go of it.
            const std::vector<Object*> attached = list->objects();
            for (Object* object : attached) {
                if (removed.contains(object)) continue;
                if (object->constraint().nodeList == list && object->constraint().prevNode != nullptr)
                    object->setConstraint(object->detectBestWallObjectConstraint(object->transform(), false,
                                                                                 acceptEveryCandidate));
                ObjectConstraint held = object->constraint();
                if (held.secondaryNodeList == list) {
                    held.secondaryNodeList = nullptr;
                    held.secondaryPrevNode = nullptr;
                    object->setConstraint(held);
                }
            }
            if (list->nodeCount() == 1) {
                Node* node = list->firstNode();
                ControlPoint* point = node->controlPoint();
                if (point != nullptr && point->nodeCount() == 1 && point->node(0) == node)
                    destroyControlPoint(point);
                destroyNode(node);
            }
            destroyNodeList(list);
        }
    });
}

void Storey::validateObjectConstraints() {
    const std::vector<Object*> list = objects();
    for (Object* object : list) {
        ObjectConstraint held = object->constraint();
        clearDanglingHalf(held.nodeList, held.prevNode);
        clearDanglingHalf(held.secondaryNodeList, held.secondaryPrevNode);
        // Set even when unchanged: the object joins its supports' lists again.
        object->setConstraintValue(ShallowObjectConstraint(held));
    }
}

void Storey::equaliseAnchorHeights(float defaultHeight) {
    for (Node* node : nodes()) {
        for (ENodeAnchor index : {eNodeAnchorPrevious, eNodeAnchorNext}) {
            NodeAnchor* anchor = node->anchor(index);
            NodeAnchorSide* left = anchor->side(eNodeAnchorSideLeft);
            NodeAnchorSide* right = anchor->side(eNodeAnchorSideRight);
            const float first = left->height();
            const float second = right->height();
            // A side stored without a number takes the other side's height; with neither,
            // the file's default height.
            float height = std::max(first, second);
            if (std::isnan(first))
                height = std::isnan(second) ? defaultHeight : second;
            else if (std::isnan(second))
                height = first;
            left->setHeightWithoutCommand(height);
            right->setHeightWithoutCommand(height);
        }
    }
}

void Storey::matchWallEnds() {
    RemovedElements removed(*this);
    const std::vector<Wall*> pieces = walls();
    for (Wall* wall : pieces) {
        // Heights set on an earlier piece may have rebuilt the walls: the piece's values
        // are read on an up-to-date storey, and a piece the rebuild deleted is skipped.
        walls();
        if (removed.contains(wall)) continue;
        NodeAnchorSide* startLeft = wall->nodeAnchorSide(0, eWallSideLeft);
        NodeAnchorSide* startRight = wall->nodeAnchorSide(0, eWallSideRight);
        NodeAnchorSide* endLeft = wall->nodeAnchorSide(1, eWallSideLeft);
        NodeAnchorSide* endRight = wall->nodeAnchorSide(1, eWallSideRight);
        if (startLeft == nullptr || startRight == nullptr || endLeft == nullptr || endRight == nullptr)
            continue;
        endLeft->setHeightWithoutCommand(startLeft->height());
        endRight->setHeightWithoutCommand(startRight->height());
        for (NodeAnchorSide* start : {startLeft, startRight}) {
            NodeAnchorSide* end = start == startLeft ? endLeft : endRight;
            const float thickness = (start->thickness() + end->thickness()) * 0.5f;
            start->setThicknessWithoutCommand(thickness);
            end->setThicknessWithoutCommand(thickness);
            const bool visible = start->isVisible() || end->isVisible();
            start->setVisibleWithoutCommand(visible);
            end->setVisibleWithoutCommand(visible);
            end->setMaterialWithoutCommand(start->material());
        }
        for (NodeAnchorSide* side : {startLeft, startRight, endLeft, endRight})
            otherSide(side)->setHeightWithoutCommand(side->height());
    }
}

void Storey::spreadToLinkedAnchors() {
    RemovedElements removed(*this);
    const std::vector<Wall*> pieces = walls();
    for (Wall* wall : pieces) {
        walls();
        if (removed.contains(wall)) continue;
        // The four ranked lists, taken rank by rank: every first entry, then every second.
        const Wall::NodeAnchorSideResults lists[4] = {
            wall->nodeAnchorSides(false, eWallSideLeft), wall->nodeAnchorSides(false, eWallSideRight),
            wall->nodeAnchorSides(true, eWallSideLeft), wall->nodeAnchorSides(true, eWallSideRight)};
        std::size_t ranks = 0;
        for (const Wall::NodeAnchorSideResults& list : lists) ranks = std::max(ranks, list.size());
        for (std::size_t rank = 0; rank < ranks; ++rank) {
            for (const Wall::NodeAnchorSideResults& list : lists) {
                if (rank >= list.size() || list[rank].nodeAnchorSide == nullptr) continue;
                NodeAnchorSide* side = list[rank].nodeAnchorSide;
                NodeAnchor* linked = side->anchor()->linkedAnchor();
                if (linked == nullptr) continue;
                const float height = side->height();
                NodeAnchorSide* facing = linked->side(side->side());
                otherSide(side)->setHeightWithoutCommand(height);
                facing->setHeightWithoutCommand(height);
                otherSide(facing)->setHeightWithoutCommand(height);
                facing->setThicknessWithoutCommand(side->thickness());
                facing->setVisibleWithoutCommand(side->isVisible());
                facing->setMaterialWithoutCommand(side->material());
            }
        }
    }
}

void Storey::copyBottomChunkSidesUp() {
    // Files before version 5 dressed only the bottom chunk of a stack; the chunks shown
    // above it take its thickness, visibility and material.
    RemovedElements removed(*this);
    const std::vector<Wall*> pieces = walls();
    for (Wall* wall : pieces) {
        walls();
        if (removed.contains(wall) || !wall->isBottomWallChunk()) continue;
        NodeAnchorSide* bottom[4] = {
            wall->nodeAnchorSide(0, eWallSideLeft), wall->nodeAnchorSide(0, eWallSideRight),
            wall->nodeAnchorSide(1, eWallSideLeft), wall->nodeAnchorSide(1, eWallSideRight)};
        if (std::find(std::begin(bottom), std::end(bottom), nullptr) != std::end(bottom)) continue;
        ControlPoint* start = wall->controlPoint(0);
        const std::vector<Wall*> stack = wall->allWallChunks();
        for (Wall* chunk : stack) {
            walls();
            if (chunk == wall || removed.contains(chunk) || chunk->isSlab() || !chunk->isVisible()) continue;
            // The chunk's ends and faces as this piece sees them: a chunk running the
            // other way has its left face on this piece's right.
            const int a = chunk->controlPoint(0) == start ? 0 : 1;
            const int b = 1 - a;
            const EWallSide left = a == 0 ? eWallSideLeft : eWallSideRight;
            const EWallSide right = a == 0 ? eWallSideRight : eWallSideLeft;
            NodeAnchorSide* above[4] = {chunk->nodeAnchorSide(a, left), chunk->nodeAnchorSide(a, right),
                                        chunk->nodeAnchorSide(b, left), chunk->nodeAnchorSide(b, right)};
            for (int i = 0; i < 4; ++i) {
                if (above[i] == nullptr) continue;
                above[i]->setThicknessWithoutCommand(bottom[i]->thickness());
                above[i]->setVisibleWithoutCommand(bottom[i]->isVisible());
                otherSide(above[i])->setVisibleWithoutCommand(bottom[i]->isVisible());
                above[i]->setMaterialWithoutCommand(bottom[i]->material());
            }
        }
    }
}

void Storey::raiseRoomsToLinkedAnchors() {
    runWithoutHistory("Storey::Set all nodes on closed nodelists to the nodelist's maximum height", [this] {
        RemovedElements removed(*this);
        const std::vector<NodeList*> lists = nodeLists();
        for (NodeList* list : lists) {
            if (removed.contains(list)) continue;
            Room* room = list->contourRoom();
            if (room == nullptr) continue;
            std::vector<Node*> contour;
            list->appendNodes(contour);
            float highest = 0.0f;
            for (Node* node : contour) {
                for (ENodeAnchor index : {eNodeAnchorPrevious, eNodeAnchorNext}) {
                    NodeAnchor* anchor = node->anchor(index);
                    if (anchor->linkedAnchor() == nullptr) continue;
                    highest = std::max({highest, anchor->side(eNodeAnchorSideLeft)->height(),
                                        anchor->side(eNodeAnchorSideRight)->height()});
                }
            }
            room->setHeight(highest);
        }
    });
}

void Storey::recomputeSurfaceConstraints() {
    const std::vector<Object*> list = objects();
    for (Object* object : list) {
        std::vector<ObjectConstraint2> entries = object->constraints2();
        if (entries.empty()) continue;
        const math::Transform3<float> world = object->transform();
        const math::AABB3<float> box = object->modelBox();
        for (ObjectConstraint2& entry : entries) object->localTransform(entry, box, world);
        object->setConstraints2Value(entries);
    }
}

} // namespace arch
