// The selection tool's pans: a drag of a draggable entity or of the selected objects
// together, and a drag of a grip of a selection of walls and rooms through a translate
// structure tool. Each drag is one command group, ended when its edits stay.
#include "Core/Tools/SelectionTool.h"

#include <algorithm>

#include "Architecture/Element.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Structure.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/PlanEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TranslateGrip.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionToolSupport.h"
#include "Core/Tools/TranslateStructureTool.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/GUI/GUILocatedEvent.h"
#include "Engine3D/Scene/WeightedPickResult.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace core {

using namespace selection_tool;

namespace {

// dragPoint holds x and y between -50 and 50, so a finger far outside gives a point on the border
// instead of ever larger coordinates: x = 63.2 becomes 50. z is left as the drag plane gives it.
constexpr float kPlanLimit = 50.0f;

// The object entity or the plan entity a selected entity moves as, or null.
Entity* movingPartOf(ElementEntity* entity) {
    if (ObjectEntity* object = entity->asObjectEntity()) return object;
    return entity->asPlanEntity();
}

bool panRefused(engine3D::GUILocatedEvent* event) {
    if (event == nullptr || !modeAllowsEditing() || otherButton(event)) return true;
    engine3D::GUIGestureEvent* gesture = event->asGestureEvent();
    return gesture != nullptr && gesture->touchCount > 1;
}

math::Vector2<float> panStart(engine3D::GUILocatedEvent* event) {
    // The finger may have moved by the time the pan is recognised, so the pick is made where it
    // went down; the current position serves only when no start was recorded.
    if (engine3D::GUIGestureEvent* gesture = event->asGestureEvent())
        if (gesture->startPosition != engine3D::GUIGestureEvent::kUnsetPosition)
            return screenOf(gesture->startPosition);
    return screenOf(event->position);
}

template <typename T> void appendUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

} // namespace

// ---- Drag plane ----

math::Vector3<float> SelectionTool::dragPoint(engine3D::GUILocatedEvent* event) {
    SceneManager* scene = SceneManager::instance();
    if (scene == nullptr) return {0.0f, 0.0f, 0.0f};
    math::Vector3<float> point = scene->screenPointOnPlane(screenOf(event->position), dragPlane, nullptr);
    point.x = std::clamp(point.x, -kPlanLimit, kPlanLimit);
    point.y = std::clamp(point.y, -kPlanLimit, kPlanLimit);
    return point;
}

// ---- Structure tool ----

void SelectionTool::discardStructureTool() {
    // activeElementTool points at the object that structureTool owns, so the two are dropped
    // together; left set, it would be used by the next panUpdated.
    structureTool.reset();
    activeElementTool = nullptr;
}

// Each early return leaves structureTool null, which panBegan takes to mean that a pressed grip
// has nothing to drive. The pressed entity is read here, so pressedSubEntity must be set before
// the call.
void SelectionTool::prepareStructureTool() {
    discardStructureTool();
    const std::vector<ElementEntity*> selected = mSelectionModel->getElementEntitySelections();
    if (selected.empty()) return;
    std::vector<arch::Element*> elements;
    // Starts with all bits set, so that the AND leaves the type bits shared by every selected
    // element. Masks of 7 (binary 0111) and 11 (1011) leave 3 (0011), and the loop from bit 10
    // down stops at bit 1. One element of another kind can thus lower the highest shared bit to a
    // type refused below, and no tool is built.
    std::uint32_t mask = ~0u;
    for (ElementEntity* entity : selected) {
        if ((entity->kind & Entity::eTypeElement) == 0) return;
        arch::Element* element = entity->element.get();
        if (element == nullptr) return;
        elements.push_back(element);
        mask &= element->typeMask();
    }
    int highest = -1;
    for (int bit = 10; bit >= 0; --bit) {
        if ((mask & (1u << bit)) != 0) {
            highest = bit;
            break;
        }
    }
    if (highest != arch::eElementTypeStructure && highest != arch::eElementTypeWall &&
        highest != arch::eElementTypeRoom)
        return;

    Entity* pressed = pressedEntity();
    if (pressed == nullptr) return;
    auto isSelectedElement = [&elements](arch::Element* element) {
        return std::find(elements.begin(), elements.end(), element) != elements.end();
    };
    std::vector<arch::ControlPoint*> controlPoints;
    std::vector<arch::Structure*> structures;
    for (arch::Element* element : elements)
        if (arch::Structure* structure = element->asStructure()) structures.push_back(structure);

    if ((pressed->kind & Entity::eTypeElement) != 0) {
        ElementEntity* entity = asElement(pressed);
        arch::Element* element = entity != nullptr ? entity->element.get() : nullptr;
        arch::ControlPoint* point = element != nullptr ? element->asControlPoint() : nullptr;
        if (point == nullptr) return;
        controlPoints.push_back(point);
        std::vector<arch::Node*> nodes;
        point->appendNodes(nodes);
        // Only nodes whose node list is selected are flagged; those of unselected lists meeting at
        // the same control point keep their flags.
        for (arch::Node* node : nodes)
            if (isSelectedElement(node->nodeList())) node->setFlags(1);
    } else if ((pressed->kind & Entity::eTypeTranslateGripWall) != 0) {
        // Walls that meet share a control point, hence appendUnique: two walls with two points
        // each, joined at a corner, give three points and not four. A node at either end is
        // flagged only if its list both belongs to this wall and is selected.
        for (arch::Element* element : elements) {
            arch::Wall* wall = element->asWall();
            if (wall == nullptr) continue;
            std::vector<arch::ControlPoint*> points;
            wall->appendControlPoints(points);
            for (arch::ControlPoint* point : points) appendUnique(controlPoints, point);
            std::vector<arch::NodeList*> lists;
            wall->appendNodeLists(lists);
            for (int end = 0; end < 2; ++end) {
                arch::ControlPoint* point = wall->controlPoint(end);
                if (point == nullptr) continue;
                std::vector<arch::Node*> nodes;
                point->appendNodes(nodes);
                for (arch::Node* node : nodes) {
                    arch::NodeList* list = node->nodeList();
                    if (std::find(lists.begin(), lists.end(), list) != lists.end() && isSelectedElement(list))
                        node->setFlags(1);
                }
            }
        }
    } else if ((pressed->kind & Entity::eTypeRoomMoveGrip) != 0) {
        // The list is built again because each selected structure is now followed by what is
        // constrained to its contour: the room that owns a constrained list or, where there is
        // none, the walls of that list. Their control points are added as well, so that the
        // translation takes these neighbours along.
        structures.clear();
        for (arch::Element* element : elements) {
            arch::Structure* structure = element->asStructure();
            if (structure == nullptr) continue;
            structures.push_back(structure);
            structure->appendControlPoints(controlPoints);
            arch::Room* room = element->asRoom();
            if (room == nullptr || room->contour() == nullptr) continue;
            std::vector<arch::NodeList*> constrained;
            room->contour()->appendAllConstrainedNodeLists(constrained);
            for (arch::NodeList* list : constrained) {
                std::vector<arch::Node*> nodes;
                list->appendNodes(nodes);
                for (arch::Node* node : nodes)
                    if (node->controlPoint() != nullptr) appendUnique(controlPoints, node->controlPoint());
                if (arch::Room* other = list->room()) {
                    structures.push_back(other);
                } else {
                    std::vector<arch::Wall*> walls;
                    list->appendWalls(walls, true);
                    structures.insert(structures.end(), walls.begin(), walls.end());
                }
            }
        }
    } else {
        return;
    }
    structureTool = std::make_unique<TranslateStructureTool>(this, controlPoints, structures);
}

// ---- Pan ----

bool SelectionTool::panBegan(engine3D::GUILocatedEvent* event) {
    if (panRefused(event)) return false;
    EditorHost* host = EditorHost::getInstance();
    // A group that is already open belongs to another edit, and the drag's group would end up
    // nested in it, so the pan is not started.
    if (host->hasCommandGroup()) return false;

    const math::Vector2<float> start = panStart(event);
    PickResults results;
    pick(
        {static_cast<int>(start.x), static_cast<int>(start.y)}, {},
        [](engine3D::Renderable* renderable) {
            // True leaves a renderable out. What remains is draggable, a grip, or selected and not
            // a wire, the same test as in the loop below; an unselected element that cannot be
            // dragged therefore does not hide a grip behind it.
            Entity* entity = entityOf(renderable);
            if (entity == nullptr) return true;
            if (entity->isDraggable() || isGrip(entity)) return false;
            return !entity->isSelected() || (entity->kind & Entity::eTypeWire) != 0;
        },
        results);
    if (pressedSubEntity.get() != nullptr) pressedSubEntity.set(nullptr);

    ArchitectureSite* site = currentSite();
    math::Vector3<float> hit{0.0f, 0.0f, site != nullptr ? site->currentStoreyAltitude() : 0.0f};
    for (const std::unique_ptr<engine3D::WeightedPickResult>& result : results) {
        if (!result) continue;
        SubEntity* part = subEntityOf(*result);
        Entity* entity = part != nullptr ? part->owner() : nullptr;
        if (entity == nullptr) continue;
        if (entity->isDraggable() || isGrip(entity) ||
            (entity->isSelected() && (entity->kind & Entity::eTypeWire) == 0)) {
            pressedSubEntity.set(part);
            hit = result->position;
            break;
        }
    }
    // The plane lies at the height of the point that was hit, so that this point stays under the
    // finger during the drag; at another height, perspective would shift it. With nothing hit, the
    // current storey's altitude is used, or 0 without a site.
    dragPlane.distance = hit.z;

    SubEntity* pressed = pressedSubEntity.get();
    Entity* entity = pressed != nullptr ? pressed->owner() : nullptr;
    if (entity != nullptr && (entity->isDraggable() || isGrip(entity))) {
        dragging = true;
        // Opened before the presses, because the entities open their own groups inside this one.
        // prepareStructureTool has to wait until pressedSubEntity is set, since it reads the
        // pressed entity.
        commandGroup = host->beginCommandGroup("SelectionTool::panBeganOnSubEntity", false);
        prepareStructureTool();
        if (entity->isDraggable()) {
            // Pressing an object or a translate grip drags the whole selection, so each selected
            // object or plan gets the press with the same hit point; other draggable entities get
            // it alone. Either way draggedSubEntity is set, and panUpdated and panEnded then use
            // it ahead of any structure tool.
            if (asObject(entity) != nullptr || dynamic_cast<TranslateGrip*>(entity) != nullptr) {
                const std::vector<ElementEntity*> selected = mSelectionModel->getElementEntitySelections();
                if (!selected.empty()) {
                    draggedSelectionEntity = selected.front();
                    for (ElementEntity* each : selected)
                        if (Entity* moving = movingPartOf(each)) moving->pressed(pressed, &hit, *event);
                }
            } else {
                entity->pressed(pressed, &hit, *event);
            }
            draggedSubEntity = pressed;
        } else if (structureTool) {
            activeElementTool = structureTool.get();
            activeElementTool->begin(hit, screenOf(event->position));
        } else {
            // A grip without a structure tool has nothing to move: reset cancels the group just
            // opened, and also empties the selection and lets go of the pressed sub-entity.
            reset();
        }
    }
    // Read again, because reset may just have cleared the pressed sub-entity, in which case the
    // pan is answered with false.
    pressed = pressedSubEntity.get();
    entity = pressed != nullptr ? pressed->owner() : nullptr;
    return (entity != nullptr && entity->isDraggable()) || structureTool != nullptr;
}

bool SelectionTool::panUpdated(engine3D::GUILocatedEvent* event) {
    if (panRefused(event)) return false;
    const math::Vector3<float> point = dragPoint(event);
    const math::Vector2<float> screen = screenOf(event->position);
    if (draggedSubEntity != nullptr) {
        SubEntity* pressed = pressedSubEntity.get();
        Entity* entity = pressed != nullptr ? pressed->owner() : nullptr;
        const bool selectionDrag = entity != nullptr && (asObject(entity) != nullptr ||
                                                         dynamic_cast<TranslateGrip*>(entity) != nullptr);
        if (selectionDrag && draggedSelectionEntity != nullptr) {
            const std::vector<ElementEntity*> selected = mSelectionModel->getElementEntitySelections();
            // The presses opened nested groups, so every entity of the drag records its edits
            // in the innermost one, and a plan's move rolls that group back before it moves:
            // the plans move first, so that what they roll back is the whole selection's
            // previous move and never an object's move of this update.
            for (ElementEntity* each : selected)
                if (each->asObjectEntity() == nullptr)
                    if (Entity* plan = each->asPlanEntity()) plan->moved(nullptr, point, screen);
            // The surface constraints go first, then come back as each object had them at the
            // press, so that no object's move is held by another's moved constraint.
            for (ElementEntity* each : selected)
                if (ObjectEntity* object = each->asObjectEntity())
                    if (arch::Object* model = object->object()) model->setConstraints2({});
            for (ElementEntity* each : selected)
                if (ObjectEntity* object = each->asObjectEntity())
                    if (arch::Object* model = object->object())
                        model->setConstraints2(object->pressConstraints2);
            // Objects are handed a zero point, so only the screen position tells them where the
            // finger is; the plans above also get the point on the drag plane.
            for (ElementEntity* each : selected)
                if (ObjectEntity* object = each->asObjectEntity())
                    object->moved(nullptr, {0.0f, 0.0f, 0.0f}, screen);
        } else if (!selectionDrag) {
            if (Entity* owner = draggedSubEntity->owner()) owner->moved(draggedSubEntity, point, screen);
        }
        if (EditorCamera* view = camera()) view->updateAutoPan(screen, false, true);
    } else if (activeElementTool != nullptr) {
        activeElementTool->update(point, screen);
        if (EditorCamera* view = camera()) view->updateAutoPan(screen, false, true);
    }
    // A drag in progress keeps the pan even if its entity was destroyed and pressedSubEntity
    // cleared meanwhile. The tests below serve pans that did not set dragging, such as one driven
    // through startDragging.
    if (dragging) return true;
    SubEntity* pressed = pressedSubEntity.get();
    if (pressed == nullptr) return false;
    Entity* entity = pressed->owner();
    if (entity != nullptr && entity->isDraggable()) return true;
    return structureTool != nullptr;
}

// draggedSubEntity must not be null, since its owner gets the release when there is no selection
// to release. Both callers test it first and clear it only after the call.
bool SelectionTool::releaseDrag(const math::Vector3<float>& point, const engine3D::GUILocatedEvent& event) {
    SubEntity* pressed = pressedSubEntity.get();
    Entity* entity = pressed != nullptr ? pressed->owner() : nullptr;
    const bool selectionDrag =
        entity != nullptr && (asObject(entity) != nullptr || dynamic_cast<TranslateGrip*>(entity) != nullptr);
    const std::vector<ElementEntity*> selected = mSelectionModel->getElementEntitySelections();
    if (selectionDrag && draggedSelectionEntity != nullptr && !selected.empty()) {
        // A rigid move: every release must succeed for the drag to stay, and each one is
        // made even after one failed, so that every object closes its own gesture.
        bool made = false;
        // One refusal undoes the whole drag: if three objects answer true, false and true, the
        // third is still released, the result is false, and panEnded cancels the group for all
        // three. made stays false when nothing selected can move, which also counts as not kept.
        bool allKept = true;
        for (ElementEntity* each : selected) {
            Entity* moving = movingPartOf(each);
            if (moving == nullptr) continue;
            made = true;
            if (!moving->released(nullptr, &point, event)) allKept = false;
        }
        return made && allKept;
    }
    Entity* owner = draggedSubEntity->owner();
    return owner != nullptr && owner->released(draggedSubEntity, &point, event);
}

bool SelectionTool::panEnded(engine3D::GUILocatedEvent* event) {
    if (panRefused(event)) return false;
    const math::Vector3<float> point = dragPoint(event);
    const math::Vector2<float> screen = screenOf(event->position);
    // Stays false if the dragged entity went away or nothing was dragged, so the group is
    // cancelled by default and ended only after a release that succeeded.
    bool kept = false;
    if (draggedSubEntity != nullptr) {
        if (EditorCamera* view = camera()) view->stopAutoPan(screen, false);
        kept = releaseDrag(point, *event);
        draggedSubEntity = nullptr;
    } else if (activeElementTool != nullptr) {
        if (EditorCamera* view = camera()) view->stopAutoPan(screen, false);
        kept = activeElementTool->end(point);
        activeElementTool = nullptr;
    }
    // The entities were released just above and have had the chance to close their own groups, so
    // closeCommandGroup can end the tool's. startDragging stores no group in commandGroup, and for
    // such a drag there may be nothing to close here.
    if (commandGroup != nullptr) closeCommandGroup(kept);
    pressedSubEntity.set(nullptr);
    discardStructureTool();
    dragging = false;
    draggedSelectionEntity = nullptr;
    return false;
}

void SelectionTool::startDragging(engine3D::GUILocatedEvent* event, SubEntity* subEntity) {
    pressedSubEntity.set(subEntity);
    draggedSubEntity = subEntity;
    Entity* owner = subEntity != nullptr ? subEntity->owner() : nullptr;
    for (ElementEntity* each : mSelectionModel->getElementEntitySelections()) {
        draggedSelectionEntity = each;
        if (ObjectEntity* object = each->asObjectEntity()) {
            prepareStructureTool();
            // No pick was made, so the position of the owner's scene node stands in for the hit
            // point, or the origin when there is no node. The drag plane is left as it was.
            math::Vector3<float> at{0.0f, 0.0f, 0.0f};
            if (owner != nullptr && owner->sceneNode.get() != nullptr)
                at = owner->sceneNode.get()->transform.get().position;
            object->pressed(draggedSubEntity, &at, *event);
        }
    }
}
} // namespace core
