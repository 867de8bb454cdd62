// The selection tool's deletion of the selection: walls (with the room their removal
// leaves), rooms with what stands in them, objects and the other kinds.
#include "Core/Tools/SelectionTool.h"

#include <algorithm>
#include <set>
#include <string>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Architecture.h"
#include "Architecture/Element.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Structure.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/AutoRoomCreation.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorHost.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionToolSupport.h"
#include "Platform/Logger.h"

namespace core {

using namespace selection_tool;

namespace {

// Set into a wall (a door, a window, a floor opening): it cannot outlive its wall.
bool isOpening(arch::Object* object) {
    const int type = object->constraintType();
    return type == arch::eObjectConstraintTypeInWall || type == arch::eObjectConstraintTypeInWallOrTopSlab;
}

} // namespace

// The order matters: the rooms on both sides, the constrained objects and the aligned nodes are
// read while the wall still stands; then the nodes are destroyed, the room is created again, and
// last the detached objects are placed.
void SelectionTool::destroyWall(ElementEntity* entity) {
    arch::Storey* storey = context().storey();
    arch::Wall* wall = entity->element.get()->asWall();
    if (storey == nullptr || wall == nullptr) return;
    arch::Room* left = wall->roomOnSideWithoutContaining(arch::eWallSideLeft);
    arch::Room* right = wall->roomOnSideWithoutContaining(arch::eWallSideRight);

    std::vector<arch::Object*> against;
    wall->copyConstrainedObjects(against);
    for (arch::Object* object : against) {
        const arch::ObjectConstraint constraint = object->constraint();
        // An object held by its primary constraint is destroyed if it is an opening, and otherwise
        // has its constraint updated. One that has only a secondary hold loses that half and keeps
        // the rest of its constraint.
        if (constraint.prevNode != nullptr) {
            if (isOpening(object))
                storey->destroyObject(object);
            else
                object->updateConstraint(false, false);
        } else if (constraint.secondaryPrevNode != nullptr) {
            arch::ObjectConstraint copy = constraint;
            copy.secondaryNodeList = nullptr;
            copy.secondaryPrevNode = nullptr;
            object->setConstraint(copy);
        }
    }

    std::vector<arch::Node*> aligned;
    wall->alignedNodes(aligned);

    std::string floorMaterial;
    std::string ceilingMaterial;
    bool terrain = false;
    bool ceilingVisible = true;
    bool recreate = false;
    std::vector<arch::Id> walls;
    std::vector<arch::Id> controlPoints;
    // The two rooms become one only if there is a room on each side and both are terrain or both
    // are not. A material is carried over only where the two agree: the same floor with different
    // ceilings gives the shared floor name and an empty ceiling name. The ceiling is visible if
    // either room showed it.
    if (left != nullptr && right != nullptr) {
        if (left->isTerrain() == right->isTerrain()) {
            if (left->floorMaterial() == right->floorMaterial()) floorMaterial = left->floorMaterial();
            if (left->ceilingMaterial() == right->ceilingMaterial())
                ceilingMaterial = left->ceilingMaterial();
            terrain = left->isTerrain() && right->isTerrain();
            ceilingVisible = left->isCeilingVisible() || right->isCeilingVisible();
            recreate = true;
        }
        walls.push_back(wall->id());
        // Ids are noted instead of pointers, because the control points may go with the nodes
        // destroyed below, before autoCreateRooms is called.
        for (int end = 0; end < 2; ++end)
            if (arch::ControlPoint* point = wall->controlPoint(end)) controlPoints.push_back(point->id());
    }

    // Only the openings go with the wall. What else is fastened to its nodes (furniture
    // against it, a picture hung on it) is recorded as detached when the nodes go and is
    // placed again at the end, instead of being lost with the wall.
    for (arch::Node* node : aligned) {
        // A copy of the node's list, since destroying an object may change the list while it is
        // being walked.
        const std::vector<arch::Object*> attached = node->objects();
        for (arch::Object* object : attached)
            if (isOpening(object)) storey->destroyObject(object);
    }
    storey->destroyNodes(aligned);

    if (recreate && (!walls.empty() || !controlPoints.empty())) {
        std::vector<arch::Id> ids = controlPoints;
        autoCreateRooms(context(), ids, false, floorMaterial, ceilingMaterial, terrain, ceilingVisible);
    }
    logEvent("Free_wall_Delete");
    storey->replaceDetachedObjects();
}

void SelectionTool::destroySelection() {
    // Set before reset, which then cancels an open gesture but spares the selection read below.
    // Both ways out of the method set it back, or later resets would no longer clear the
    // selection.
    destroying = true;
    reset();
    arch::Storey* storey = context().storey();
    EditorHost* host = context().host();
    if (storey == nullptr || host == nullptr) {
        destroying = false;
        return;
    }
    host->beginCommandGroup("SelectionTool::destroySelection", false);
    std::set<ElementEntity*> handled;
    // Deleting one element can take others out of the selection, so no iterator is kept: each
    // round reads the selection again and takes the first entity not yet handled. With A, B and C
    // selected, if deleting A also removes B, the second round finds C and the third ends the
    // loop. An entity that stays selected after its turn is in handled, so it cannot keep the loop
    // running.
    for (;;) {
        ElementEntity* next = nullptr;
        for (ElementEntity* entity : mSelectionModel->getElementEntitySelections()) {
            if (handled.count(entity) == 0) {
                next = entity;
                break;
            }
        }
        if (next == nullptr) break;
        handled.insert(next);
        arch::Element* element = next->element.get();
        const arch::EElementType type = element != nullptr ? element->type() : arch::eElementTypeElement;
        switch (type) {
        case arch::eElementTypeControlPoint:
            storey->destroyControlPoint(element->asControlPoint());
            break;
        case arch::eElementTypeWall:
            destroyWall(next);
            break;
        case arch::eElementTypeRoom:
            storey->destroyNodeList(element->asRoom()->contour());
            // Destroying the contour detaches the objects fastened to it, and here they are
            // destroyed along with the room, whereas destroyWall places them again.
            storey->destroyDetachedObjects();
            logEvent("Room_Delete");
            break;
        case arch::eElementTypeObject: {
            arch::Object* object = element->asObject();
            DatabaseManager* catalogue = DatabaseManager::getInstance();
            const ObjectInformation* information =
                catalogue != nullptr ? catalogue->getObjectInformation(object->typeName()) : nullptr;
            // The type name and the catalogue entry are read before destroyObject, after which the
            // object must not be used. The entry only decides what is logged: an object without
            // one is deleted all the same.
            if (information != nullptr)
                logEvent(catalogue->isJoinery(*information) ? "Architecture_Delete" : "Object_Delete");
            else
                VMR_LOG_INFO("Error - Cant find category for object '%s'", object->typeName().c_str());
            storey->destroyObject(object);
            break;
        }
        case arch::eElementTypePlan:
            storey->destroyPlan(element->asPlan());
            break;
        case arch::eElementTypeWire:
            storey->destroyWire(element->asWire());
            break;
        case arch::eElementTypeComment:
            storey->destroyComment(element->asComment());
            break;
        default:
            // An entity with a null element also ends up here, since its type was set to
            // eElementTypeElement above. Nothing is deleted for it, but the loop goes on and the
            // group is still ended.
            VMR_LOG_ERROR("Can't destroy Entity of type %i", static_cast<int>(next->kind));
            break;
        }
    }
    host->endCommandGroup();
    mSelectionModel->clearSelection();
    tapHistory.clear();
    destroying = false;
}

} // namespace core
