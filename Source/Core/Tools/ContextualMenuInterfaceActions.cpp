// The contextual menu's one-shot actions: mirroring, visibility, resets, adding a control
// point, renaming, comment texts, the copy buffer and deleting the selection. The slider
// edits are in ContextualMenuInterfaceSliders.cpp.
//
// Every change is an undoable command inside the menu's own command group, so that an
// action is one undo step. Elements are looked up through the selection again after each
// change rather than kept across one: the commands may rebuild the walls the selection
// showed.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Architecture.h"
#include "Architecture/ElementType.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/ObjectInformation.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/CommentEntity.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/PlanEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/MergeSolver.h"
#include "Core/Services/EditorHost.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/ContextualMenuInterfaceListener.h"
#include "Core/Tools/ContextualMenuSupport.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

// Without an editor host the answer is false, so a missing host never makes an action refuse.
bool applicationHasGroup() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr && host->hasCommandGroup();
}

SelectionTool* selectionTool() {
    ToolManager* manager = ToolManager::instance();
    return manager != nullptr ? manager->selectionTool() : nullptr;
}

// Null when the tool manager, its selection tool or the tool's model is missing; mergeSelection
// and addControlPoint both test for that before using it.
SelectionModel* selectionModel() {
    SelectionTool* tool = selectionTool();
    return tool != nullptr ? tool->selectionModel() : nullptr;
}

using contextual_menu::catalogueRecord;
using contextual_menu::objectOf;
using contextual_menu::requestRepaint;
using contextual_menu::roomOf;
using contextual_menu::wallOf;

// The analytics event of an action on one object: the joinery name for the catalogue's
// joineries, the other one for the rest; none without a catalogue record.
void sendObjectEvent(const arch::Object& object, const char* joinery, const char* other) {
    const ObjectInformation* record = catalogueRecord(object.typeName());
    // An object without a record costs only a log line. The callers report after their change or
    // copy is done, so nothing is held back by it.
    if (record == nullptr) {
        VMR_LOG_INFO("NO object information for object '%s'", object.typeName().c_str());
        return;
    }
    const bool isJoinery = DatabaseManager::getInstance()->isJoinery(*record);
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->analyticsLogEvent(isJoinery ? joinery : other, false);
}
} // namespace

// ---- Frames ----

bool ContextualMenuInterface::beginAction(const char* name, bool resetFirst) {
    // Asked for before the tests, so a refused action repaints as well.
    requestRepaint();
    if (selectedElementEntities().empty() || applicationHasGroup()) return false;
    // The modes go off before the group opens, so whatever leaving a mode does stays out of the
    // action's undo step.
    if (resetFirst) resetModes();
    // From here a group is open: a caller that gets true has to reach endModification on every
    // path, even when it then finds nothing to change.
    beginModification(std::string("ContextualMenuInterface::") + name);
    return true;
}

// Unlike beginAction this neither asks for a repaint nor resets the modes, so the editing mode the
// slider belongs to stays on while it is dragged.
bool ContextualMenuInterface::beginSlider(const char* name) {
    if (selectedElementEntities().empty() || applicationHasGroup()) return false;
    beginModification(std::string("ContextualMenuInterface::") + name);
    return true;
}

// Hands the ids of the selected control points and node lists to the merge solver. It opens no
// group itself: addControlPoint calls it between its begin and end, which makes the merge part of
// the same undo step. Without a selection model nothing is merged.
void ContextualMenuInterface::mergeSelection(bool keepValidity) {
    SelectionModel* model = selectionModel();
    if (model == nullptr) return;
    MergeSolver::mergeAfterMove(mContext, false, model->getSelectedControlPointIds(),
                                model->getSelectedNodeListIds(), true, keepValidity);
}

// ---- One-shot actions ----

bool ContextualMenuInterface::switchMirror() {
    if (!beginAction("switchMirror", true)) return false;
    // A copy of the list, because moving an object or telling a listener could make the selection
    // be evaluated again while the loop is walking it.
    const std::vector<ElementEntity*> entities = selectedElementEntities();
    for (ElementEntity* entity : entities) {
        arch::Object* object = objectOf(entity);
        if (object == nullptr) continue;
        math::Transform3<float> transform = object->transform();
        // Only the sign changes, so the size is kept and a second call undoes the first: 1.2
        // becomes -1.2, then 1.2 again.
        transform.scale.x = -transform.scale.x;
        object->moveConstrained(transform);
        sendObjectEvent(*object, "Architecture_Mirorred", "Object_Mirrored");
        // Told inside the loop with the group still open: three selected objects give three calls,
        // without waiting for the next update to notice the change.
        notify(&ContextualMenuInterfaceListener::isMirroredChanged);
    }
    endModification();
    return true;
}

bool ContextualMenuInterface::switchVisible() {
    if (!beginAction("switchVisible", true)) return false;
    // Everything is read before anything changes: the pieces are rebuilt from their
    // control points and may not outlive a change.
    struct Switch {
        arch::ControlPoint* start;
        arch::ControlPoint* end;
        // The state before the switch. Each entry is negated on its own, so a visible and a hidden
        // wall selected together swap states instead of ending up alike.
        bool visible;
        std::vector<arch::Node*> nodes;
    };
    std::vector<Switch> switches;
    switches.reserve(selectedElementEntities().size());
    for (ElementEntity* entity : selectedElementEntities()) {
        arch::Wall* wall = wallOf(entity);
        // Slabs and entities without a wall are passed over. If nothing else is selected, the
        // group opens and closes empty and the answer is false.
        if (wall == nullptr || wall->isSlab()) continue;
        // The first piece of a stack in selection order decides for the stretch between its two
        // points. A second entry for the same points could write the opposite of its own state
        // over that result.
        const bool stacked = std::any_of(switches.begin(), switches.end(), [wall](const Switch& done) {
            return wall->connects(done.start, done.end);
        });
        if (stacked) continue;
        Switch next{wall->controlPoint(0), wall->controlPoint(1), wall->isVisible(), {}};
        wall->alignedNodes(next.nodes);
        switches.push_back(std::move(next));
    }
    for (const Switch& wall : switches) {
        for (arch::Node* node : wall.nodes) {
            arch::Node* next = node->nextNode();
            // A stretch of wall is described from both ends, by this node's next anchor and the
            // following node's previous anchor. Both get the same value, or the two ends would
            // disagree. A node with no successor has only its own side to set.
            node->anchor(arch::eNodeAnchorNext)->setVisible(!wall.visible);
            node->setFlags(arch::eNodeFlagKeepControlPoint);
            if (next != nullptr) {
                next->anchor(arch::eNodeAnchorPrevious)->setVisible(!wall.visible);
                next->setFlags(arch::eNodeFlagKeepControlPoint);
            }
        }
    }
    const bool switched = !switches.empty();
    endModification();
    return switched;
}

// Does beginAction's steps by hand so that the room test comes before the group opens: a first
// entity that is no room leaves no empty group behind. The modes are already off by then, even
// when the answer is false.
bool ContextualMenuInterface::switchCeilingVisible() {
    requestRepaint();
    if (selectedElementEntities().empty() || applicationHasGroup()) return false;
    resetModes();
    arch::Room* room = roomOf(firstEntity());
    if (room == nullptr) return false;
    beginModification("ContextualMenuInterface::switchCeilingVisible");
    room->setCeilingVisible(!room->isCeilingVisible());
    endModification();
    return true;
}

// Picks the reset by each element's own type, so a mixed selection is handled in one pass and one
// undo step. Entities without an element and types not listed are left alone.
void ContextualMenuInterface::resetDimensions() {
    if (!beginAction("resetDimensions", true)) return;
    ArchitectureSite* site = mContext.site();
    arch::Architecture* building = site != nullptr ? site->architecture() : nullptr;
    const std::vector<ElementEntity*> entities = selectedElementEntities();
    for (ElementEntity* entity : entities) {
        arch::Element* element = entity->element.get();
        if (element == nullptr) continue;
        switch (element->type()) {
        case arch::eElementTypeWall:
            // A selected wall gets only its thickness back; its height is not touched here.
            if (arch::Wall* wall = element->asWall()) wall->resetThickness();
            break;
        case arch::eElementTypeRoom: {
            // A room resets the thickness of every wall piece its entity lists, then its own
            // height. The two are independent: without a room entity the height is still reset,
            // and without a building only the thickness is.
            RoomEntity* roomEntity = entity->asRoomEntity();
            if (roomEntity != nullptr) {
                std::vector<ElementEntity*> walls;
                roomEntity->appendWallEntities(walls);
                for (ElementEntity* wall : walls)
                    if (arch::Wall* piece = wallOf(wall)) piece->resetThickness();
            }
            arch::Room* room = element->asRoom();
            if (room != nullptr && building != nullptr) room->setHeight(building->defaultHeight());
            break;
        }
        case arch::eElementTypeObject: {
            arch::Object* object = objectOf(entity);
            if (object == nullptr) break;
            // Edited as a copy and applied once by moveConstrained at the end. A scale of (-1.4,
            // 2, 0.8) becomes (-1, 1, 1) and (0.5, 1, 1) becomes (1, 1, 1).
            math::Transform3<float> transform = object->transform();
            // Each object keeps its own mirroring, whatever the first one's.
            transform.scale = {transform.scale.x < 0.0f ? -1.0f : 1.0f, 1.0f, 1.0f};
            // The constraint is read, changed in one field and written back, which keeps its other
            // fields. It is set before the move, so the object already has altitude 0 when
            // moveConstrained runs.
            arch::ObjectConstraint constraint = object->constraint();
            constraint.altitude = 0.0f;
            object->setConstraint(constraint);
            // With the bound at 50, an x of 63.2 comes back to 50 while a y of -12 stays. The
            // height is not clamped.
            transform.position.x =
                std::clamp(transform.position.x, -kResetPositionBound, kResetPositionBound);
            transform.position.y =
                std::clamp(transform.position.y, -kResetPositionBound, kResetPositionBound);
            object->moveConstrained(transform);
            sendObjectEvent(*object, "Architecture_Scale_reset", "Object_Scale_reset");
            break;
        }
        case arch::eElementTypePlan:
            if (PlanEntity* plan = entity->asPlanEntity()) plan->resetRotation();
            break;
        default:
            break;
        }
    }
    endModification();
}

void ContextualMenuInterface::resetMaterials() {
    if (!beginAction("resetMaterials", true)) return;
    const std::vector<ElementEntity*> entities = selectedElementEntities();
    for (ElementEntity* entity : entities) {
        arch::Element* element = entity->element.get();
        arch::Object* object = objectOf(entity);
        if (element == nullptr || element->type() != arch::eElementTypeObject || object == nullptr) continue;
        // The slot names are kept and only their values cleared, so setMaterials receives an entry
        // for every slot the object listed rather than an empty map that names none.
        std::map<std::string, std::string> materials = object->materials();
        for (auto& slot : materials) slot.second.clear();
        object->setMaterials(materials);
        sendObjectEvent(*object, "Architecture_Material_reset", "Object_Material_reset");
    }
    endModification();
}

// Every refusal comes before beginModification, so a call that cannot split the wall leaves no
// empty undo step. The modes are not reset here, unlike in the actions that go through beginAction
// with resetFirst.
void ContextualMenuInterface::addControlPoint() {
    requestRepaint();
    if (selectedElementEntities().empty() || applicationHasGroup()) return;
    if (selectionElementType() != arch::eElementTypeWall || !isAddControlPointEnabled.get()) return;
    arch::Wall* wall = wallOf(firstEntity());
    arch::Storey* storey = currentStorey();
    if (wall == nullptr || storey == nullptr) return;
    arch::ControlPoint* start = wall->controlPoint(0);
    arch::ControlPoint* end = wall->controlPoint(1);
    if (start == nullptr || end == nullptr) return;
    // The midpoint in the plan: points at (0, 0) and (4, 2) give (2, 1).
    const math::Vector2<float> middle{(start->position().x + end->position().x) * 0.5f,
                                      (start->position().y + end->position().y) * 0.5f};

    beginModification("ContextualMenuInterface::addControlPoint");
    std::vector<arch::Node*> nodes;
    // Gathers the nodes at the wall's first control point, including those whose lists lead
    // elsewhere; the loop skips these. They are collected before any insertion, so the loop does
    // not meet the nodes it adds.
    start->appendNodes(nodes);
    arch::Id lastSplit;
    for (arch::Node* node : nodes) {
        arch::Node* next = node->nextNode();
        arch::Node* previous = node->previousNode();
        // The neighbour that comes first in list order, since addNodeAfter inserts behind it. With
        // S at the wall's start, E at its end and M the new node, a list S, E becomes S, M, E with
        // S as before; a list E, S becomes E, M, S with E as before.
        arch::Node* before = nullptr;
        arch::NodeAnchor* incoming = nullptr;
        arch::NodeAnchor* outgoing = nullptr;
        if (next != nullptr && next->controlPoint() == end) {
            // The list runs from this node to the wall's end.
            before = node;
            incoming = node->anchor(arch::eNodeAnchorNext);
            outgoing = next->anchor(arch::eNodeAnchorPrevious);
        } else if (previous != nullptr && previous->controlPoint() == end) {
            // The list runs the other way, from the wall's end to this node.
            before = previous;
            incoming = node->anchor(arch::eNodeAnchorPrevious);
            outgoing = previous->anchor(arch::eNodeAnchorNext);
        } else {
            continue;
        }
        // Kept as an id because the merge below may remove or rebuild nodes, which would leave a
        // pointer dangling. Each list overwrites it, so the last one split wins.
        lastSplit = before->id();
        // Each list gets a node of its own, all at the same middle position.
        arch::Node* added = storey->createNode(middle, arch::eNodeFlagKeepControlPoint);
        if (added == nullptr) continue;
        // The anchors are filled before the node joins the list, so the list never holds it with
        // default wall data. The object constraints are updated only after the insertion, once the
        // node has its neighbours.
        added->anchor(arch::eNodeAnchorPrevious)->copyFrom(*incoming);
        added->anchor(arch::eNodeAnchorNext)->copyFrom(*outgoing);
        before->nodeList()->addNodeAfter(added, before);
        added->updateObjectConstraintsAfterInsertion();
    }
    mergeSelection(false);
    endModification();

    // Looked up afresh after the merge. If no list was split, or the node did not survive, the
    // selection stays as it is. Selecting comes after the group has ended and so is not part of
    // it.
    arch::Node* split = lastSplit.isValid() ? storey->findNode(lastSplit) : nullptr;
    SelectionModel* model = selectionModel();
    if (split != nullptr && model != nullptr) model->selectSegment(split, true);
}
// ---- Names and texts ----

void ContextualMenuInterface::rename(const std::string& newName) {
    requestRepaint();
    // The name mode opened the group this command goes into, so none is opened here and outside
    // the mode the call is ignored. Several calls within one mode add to the same group.
    if (selectedElementEntities().empty() || !mIsChangingName) return;
    if (arch::Room* room = roomOf(firstEntity())) room->setName(newName);
}

void ContextualMenuInterface::setCommentText(const std::string& text) {
    // Same rule as in rename, with the comment-text mode holding the group; this one asks for no
    // repaint.
    if (selectedElementEntities().empty() || !mIsChangingCommentText) return;
    ElementEntity* first = firstEntity();
    CommentEntity* entity = first != nullptr ? first->asCommentEntity() : nullptr;
    arch::Comment* comment = entity != nullptr ? entity->comment() : nullptr;
    if (comment != nullptr) comment->setText(text);
}

// ---- Copy buffer ----

void ContextualMenuInterface::copyObject() {
    // An empty selection leaves the previous copy in place. A selection without any object does
    // not: the buffer is cleared and stays empty.
    if (selectedElementEntities().empty()) return;
    mCopiedObjects.clear();
    mCopiedObjectMaterials.clear();
    ArchitectureSite* site = mContext.site();
    // An object at height 3.9 on a storey at 3.0 is stored at 0.9. Without a site the altitude
    // counts as 0 and the height is stored unchanged.
    const float storeyAltitude = site != nullptr ? site->currentStoreyAltitude() : 0.0f;
    const std::vector<ElementEntity*> entities = selectedElementEntities();
    for (ElementEntity* entity : entities) {
        ObjectEntity* objectEntity = entity->asObjectEntity();
        arch::Object* object = objectEntity != nullptr ? objectEntity->object() : nullptr;
        if (object == nullptr) continue;
        arch::ObjectSnapshot snapshot;
        snapshot.transform = object->transform();
        // Only the height is relative to the storey: the plan position stays where it is.
        snapshot.transform.position.z -= storeyAltitude;
        snapshot.modelBox = object->modelBox();
        snapshot.constraintType = object->constraintType();
        snapshot.typeName = object->typeName();
        // Only the altitude is taken from the constraint; the snapshot's other constraint fields
        // keep their initial values.
        snapshot.constraint.altitude = object->constraint().altitude;
        // Both lists grow together, after the null test, which keeps them index for index even
        // when some selected entities are not objects.
        mCopiedObjects.push_back(std::move(snapshot));
        mCopiedObjectMaterials.push_back(objectEntity->materialNames());
        sendObjectEvent(*object, "Architecture_Copy", "Object_Copy");
    }
    notify(&ContextualMenuInterfaceListener::isCopyObjectReadyChanged);
}

std::string ContextualMenuInterface::getCopyObjectTypeName() const {
    return mCopiedObjects.empty() ? std::string() : mCopiedObjects.front().typeName;
}

void ContextualMenuInterface::resetCopyObject() {
    mCopiedObjects.clear();
    mCopiedObjectMaterials.clear();
    // Told even when the buffer was already empty, so listeners should not take the call as proof
    // of a change.
    notify(&ContextualMenuInterfaceListener::isCopyObjectReadyChanged);
}

// ---- Deleting ----

void ContextualMenuInterface::deleteSelection() {
    requestRepaint();
    // Tested before the tool is called because destroySelection opens a group of its own.
    if (selectedElementEntities().empty() || applicationHasGroup()) return;
    if (SelectionTool* tool = selectionTool()) tool->destroySelection();
}

// An empty selection is not filtered out here and no repaint is asked for; only an open group or a
// missing tool stops the call.
void ContextualMenuInterface::removeSelection() {
    if (applicationHasGroup()) return;
    if (SelectionTool* tool = selectionTool()) tool->clearSelection();
}

} // namespace core
