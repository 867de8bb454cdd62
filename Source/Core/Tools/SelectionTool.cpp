#include "Core/Tools/SelectionTool.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Architecture.h"
#include "Architecture/Element.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Structure.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/PlanEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TranslateGrip.h"
#include "Core/Scene/AutoRoomCreation.h"
#include "Core/Scene/EditorCamera.h"
#include "Core/Scene/EditorHost.h"
#include "Core/Scene/ObjectGrips.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/GUIManager.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionToolSupport.h"
#include "Core/Tools/TranslateStructureTool.h"
#include "Engine3D/GUI/GUIDeviceEvent.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/GUI/GUILayer.h"
#include "Engine3D/GUI/GUILocatedEvent.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Scene/WeightedPickResult.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

using namespace selection_tool;

namespace {

// The engine's key code of the Control key.
constexpr std::int32_t kControlKey = 0x01000021;
// The kinds a pan or tap treats as grips: wall and wire translation grips, control points,
// the room move grip, and a spare bit no entity bears yet.
constexpr std::uint32_t kGripKinds = 0x2E00;
// 5 mm in inches: the tap-cycling distance is this many dots.
constexpr double kTapCycleInches = 0.19685039;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kPlanLimit = 50.0f;

bool isGrip(const Entity* entity) {
    return (entity->kind & kGripKinds) != 0;
}

// The object entity or the plan entity a selected entity moves as, or null.
Entity* movingPartOf(ElementEntity* entity) {
    if (ObjectEntity* object = entity->asObjectEntity()) return object;
    return entity->asPlanEntity();
}

SubEntity* subEntityOf(engine3D::Renderable* renderable) {
    return renderable != nullptr ? renderable->getOwner().as<SubEntity>() : nullptr;
}

Entity* entityOf(engine3D::Renderable* renderable) {
    SubEntity* part = subEntityOf(renderable);
    return part != nullptr ? part->owner() : nullptr;
}

SubEntity* subEntityOf(const engine3D::WeightedPickResult& result) {
    for (const engine3D::PickHit& hit : result.hits)
        if (SubEntity* part = subEntityOf(hit.renderable)) return part;
    return nullptr;
}

bool modeAllowsEditing() {
    EditorHost* host = EditorHost::getInstance();
    if (host == nullptr) return false;
    const EEditionModeState mode = host->editionMode();
    return mode == arch::eEditionModePlan || mode == arch::eEditionMode3D;
}

bool otherButton(engine3D::GUILocatedEvent* event) {
    const std::uint32_t buttons = engine3D::GUILocatedEvent::getButtons(event);
    return buttons != 0 && (buttons & 1u) == 0;
}

bool panRefused(engine3D::GUILocatedEvent* event) {
    if (event == nullptr || !modeAllowsEditing() || otherButton(event)) return true;
    engine3D::GUIGestureEvent* gesture = event->asGestureEvent();
    return gesture != nullptr && gesture->touchCount > 1;
}

math::Vector2<float> screenOf(const math::Vector2<int>& pixel) {
    return {static_cast<float>(pixel.x), static_cast<float>(pixel.y)};
}

math::Vector2<float> panStart(engine3D::GUILocatedEvent* event) {
    if (engine3D::GUIGestureEvent* gesture = event->asGestureEvent())
        if (gesture->startPosition != engine3D::GUIGestureEvent::kUnsetPosition)
            return screenOf(gesture->startPosition);
    return screenOf(event->position);
}

EditorCamera* camera() {
    SceneManager* scene = SceneManager::instance();
    return scene != nullptr ? scene->cameraManager() : nullptr;
}

// The release of a drag that was not made of an event.
const engine3D::GUILocatedEvent& noEvent() {
    static const engine3D::GUIGestureEvent none;
    return none;
}

bool holdsObject(SelectionModel& model) {
    for (ElementEntity* entity : model.getElementEntitySelections()) {
        arch::Element* element = entity->element.get();
        if (element != nullptr && element->type() == arch::eElementTypeObject) return true;
    }
    return false;
}

template <typename T> void appendUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

} // namespace

SelectionTool::SelectionTool() : mSelectionModel(std::make_unique<SelectionModel>()) {}

SelectionTool::~SelectionTool() = default;

Entity* SelectionTool::pressedEntityBinding() {
    SubEntity* pressed = pressedSubEntityProperty.get();
    return pressed != nullptr ? pressed->owner() : nullptr;
}

void SelectionTool::reset() {
    if (structureTool) {
        structureTool->cancel();
        discardStructureTool();
    }
    // The dragged entities close their own nested groups first, so that cancelling the
    // tool's group then undoes the whole drag; the selection is cleared once no group is
    // left open, so that the cancel does not bring it back.
    if (draggedSubEntity != nullptr) {
        releaseDrag({0.0f, 0.0f, 0.0f}, noEvent());
        draggedSubEntity = nullptr;
    }
    if (commandGroup != nullptr) closeCommandGroup(false);
    if (!destroying) clearSelection();
    pressedSubEntity.set(nullptr);
    dragging = false;
    draggedSelectionEntity = nullptr;
}

void SelectionTool::closeCommandGroup(bool keep) {
    EditorHost* host = EditorHost::getInstance();
    if (host != nullptr) {
        // A group nested in the tool's and left open by an entity that went in the middle
        // of the gesture has no owner to close it: it is cancelled, and so is the tool's.
        ArchitectureSite* site = currentSite();
        arch::Architecture* building = site != nullptr ? site->architecture() : nullptr;
        bool stray = false;
        while (building != nullptr && building->commandGroup() != nullptr &&
               building->commandGroup() != commandGroup) {
            host->cancelCommandGroup();
            stray = true;
        }
        if (keep && !stray)
            host->endCommandGroup();
        else
            host->cancelCommandGroup();
    }
    commandGroup = nullptr;
}

void SelectionTool::clearSelection() {
    mSelectionModel->clearSelection();
    tapHistory.clear();
}

void SelectionTool::setMultiSelection(bool value) {
    if (multiSelection != value) multiSelection = value;
    clearSelection();
}

bool SelectionTool::isMultiSelection() const {
    if (multiSelection) return true;
    GUIManager* gui = GUIManager::instance();
    return gui != nullptr && gui->layer() != nullptr && gui->layer()->isKeyPressed(kControlKey);
}

// ---- Picking ----

void SelectionTool::pick(const math::Vector2<int>& at, const std::vector<Entity*>& excluded,
                         const std::function<bool(engine3D::Renderable*)>& filter, PickResults& results) {
    EditorHost* host = EditorHost::getInstance();
    if (host == nullptr) return;
    math::Rect<int> area{0, 0, 0, 0};
    if (engine3D::RenderTarget* target = host->getRenderTarget())
        area = {0, 0, target->getWidth(), target->getHeight()};
    host->pickEntity(at.x, at.y, area, excluded, filter, results);
}

math::Vector3<float> SelectionTool::dragPoint(engine3D::GUILocatedEvent* event) {
    SceneManager* scene = SceneManager::instance();
    if (scene == nullptr) return {0.0f, 0.0f, 0.0f};
    math::Vector3<float> point = scene->screenPointOnPlane(screenOf(event->position), dragPlane, nullptr);
    point.x = std::clamp(point.x, -kPlanLimit, kPlanLimit);
    point.y = std::clamp(point.y, -kPlanLimit, kPlanLimit);
    return point;
}

// ---- Tap ----

bool SelectionTool::tapped(engine3D::GUIGestureEvent* event) {
    if (event == nullptr || !modeAllowsEditing() || otherButton(event)) return false;
    if (pressedSubEntity.get() != nullptr) return true;

    double dpi = 96.0;
    double scale = 1.0;
    if (platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance()) {
        dpi = platform->getDpi();
        scale = platform->getScreenScale();
    }
    const double threshold = dpi * scale * kTapCycleInches;
    const math::Vector2<int> at = event->position;
    if (lastTapPosition.x == INT_MAX && lastTapPosition.y == INT_MAX) {
        tapHistory.clear();
    } else {
        const double dx = static_cast<double>(at.x) - lastTapPosition.x;
        const double dy = static_cast<double>(at.y) - lastTapPosition.y;
        if (std::sqrt(dx * dx + dy * dy) > threshold) tapHistory.clear();
    }
    lastTapPosition = at;

    const bool multi = isMultiSelection();
    std::function<bool(engine3D::Renderable*)> filter;
    if (multi) {
        // Objects that show nothing from above cannot be added to a multi-selection.
        filter = [](engine3D::Renderable* renderable) {
            ObjectEntity* object = asObject(entityOf(renderable));
            return object != nullptr && object->topViewSubEntities().empty();
        };
    }
    PickResults results;
    pick(at, tapHistory, filter, results);

    Entity* chosen = nullptr;
    for (const std::unique_ptr<engine3D::WeightedPickResult>& result : results) {
        if (!result) continue;
        SubEntity* part = subEntityOf(*result);
        Entity* entity = part != nullptr ? part->owner() : nullptr;
        if (entity == nullptr) continue;
        if (entity->isSelectable()) {
            if (isGrip(entity)) continue;
            chosen = entity;
            break;
        }
        if ((entity->kind & (Entity::eTypeGround | Entity::eTypeRoomMoveGrip)) != 0) continue;
        // A dimension line, a text or a manipulator takes the tap itself.
        math::Vector3<float> point{0.0f, 0.0f, 0.0f};
        if (SceneManager* scene = SceneManager::instance())
            point = scene->screenPointOnPlane(screenOf(at), math::Plane<float>{{0.0f, 1.0f, 0.0f}, 0.0f},
                                              nullptr);
        entity->released(part, &point, noEvent());
        return false;
    }

    if (chosen == nullptr) {
        if (!multi) clearSelection();
    } else {
        if (!multi) tapHistory.push_back(chosen);
        ElementEntity* element = asElement(chosen);
        bool allowed = true;
        if (EditorCamera* view = camera(); view != nullptr && view->getCameraState() == 1) {
            const std::int32_t perspective = view->getPerspectiveCameraState();
            if (perspective == 2)
                allowed = element != nullptr && element->asObjectEntity() != nullptr;
            else if (perspective == 9)
                allowed = false;
        }
        if (element != nullptr && element->isSelectable() && allowed) {
            if (multi && mSelectionModel->isSelected(element)) {
                mSelectionModel->unselect(element);
            } else if (multi) {
                if (element->asRoomEntity() == nullptr && element->asWallEntity() == nullptr &&
                    element->asPlanEntity() == nullptr)
                    mSelectionModel->select(element, false);
            } else {
                mSelectionModel->select(element, true);
            }
        } else if (!multi) {
            clearSelection();
        }
    }

    if (ContextualMenuInterface* menu = ContextualMenuInterface::getInstance()) menu->onSelectionsChanged();
    discardStructureTool();
    return false;
}

// ---- Pan ----

void SelectionTool::discardStructureTool() {
    structureTool.reset();
    activeElementTool = nullptr;
}

void SelectionTool::prepareStructureTool() {
    discardStructureTool();
    const std::vector<ElementEntity*> selected = mSelectionModel->getElementEntitySelections();
    if (selected.empty()) return;
    std::vector<arch::Element*> elements;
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
        for (arch::Node* node : nodes)
            if (isSelectedElement(node->nodeList())) node->setFlags(1);
    } else if ((pressed->kind & Entity::eTypeTranslateGripWall) != 0) {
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

bool SelectionTool::panBegan(engine3D::GUILocatedEvent* event) {
    if (panRefused(event)) return false;
    EditorHost* host = EditorHost::getInstance();
    if (host->hasCommandGroup()) return false;

    const math::Vector2<float> start = panStart(event);
    PickResults results;
    pick(
        {static_cast<int>(start.x), static_cast<int>(start.y)}, {},
        [](engine3D::Renderable* renderable) {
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
    dragPlane.distance = hit.z;

    SubEntity* pressed = pressedSubEntity.get();
    Entity* entity = pressed != nullptr ? pressed->owner() : nullptr;
    if (entity != nullptr && (entity->isDraggable() || isGrip(entity))) {
        dragging = true;
        commandGroup = host->beginCommandGroup("SelectionTool::panBeganOnSubEntity", false);
        prepareStructureTool();
        if (entity->isDraggable()) {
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
            reset();
        }
    }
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
    if (dragging) return true;
    SubEntity* pressed = pressedSubEntity.get();
    if (pressed == nullptr) return false;
    Entity* entity = pressed->owner();
    if (entity != nullptr && entity->isDraggable()) return true;
    return structureTool != nullptr;
}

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
            math::Vector3<float> at{0.0f, 0.0f, 0.0f};
            if (owner != nullptr && owner->sceneNode.get() != nullptr)
                at = owner->sceneNode.get()->transform.get().position;
            object->pressed(draggedSubEntity, &at, *event);
        }
    }
}

// ---- Rotation ----

bool SelectionTool::gestureRotate(engine3D::GUIGestureEvent* event) {
    if (event == nullptr || !holdsObject(*mSelectionModel)) return false;
    SceneManager* scene = SceneManager::instance();
    SceneManager::ObjectGrips* grips = scene != nullptr ? scene->objectGrips() : nullptr;
    if (commandGroup == nullptr) {
        if (EditorHost* host = EditorHost::getInstance())
            commandGroup = host->beginCommandGroup("SelectionTool::gestureRotate Object", false);
        if (grips != nullptr) grips->rotateGripPressed(nullptr);
    }
    auto* device = dynamic_cast<engine3D::GUIDeviceEvent*>(event);
    const std::int32_t degrees = device != nullptr ? device->amount : 0;
    rotationAngle -= static_cast<float>(degrees) * kDegreesToRadians;
    if (grips != nullptr) grips->rotateGripRotated(nullptr, rotationAngle);
    return false;
}

bool SelectionTool::gestureRotateEnded(engine3D::GUIGestureEvent* /*event*/) {
    const bool object = holdsObject(*mSelectionModel);
    if (object) {
        SceneManager* scene = SceneManager::instance();
        if (SceneManager::ObjectGrips* grips = scene != nullptr ? scene->objectGrips() : nullptr)
            grips->rotateGripReleased(nullptr);
        rotationAngle = 0.0f;
    }
    if (commandGroup != nullptr) {
        if (EditorHost* host = EditorHost::getInstance()) {
            if (object)
                host->endCommandGroup();
            else
                host->cancelCommandGroup();
        }
        commandGroup = nullptr;
    }
    return false;
}

// ---- Entities coming and going ----

void SelectionTool::elementEntityInstanciated(ElementEntity* entity) {
    if (activeElementTool != nullptr) activeElementTool->elementEntityInstanciated(entity);
}

void SelectionTool::elementEntityDestroyed(ElementEntity* entity) {
    auto found = std::find(tapHistory.begin(), tapHistory.end(), static_cast<Entity*>(entity));
    if (found != tapHistory.end()) tapHistory.erase(found);
    if (activeElementTool != nullptr) activeElementTool->elementEntityDestroyed(entity);
    if (entity == nullptr) return;
    if (pressedSubEntity.get() != nullptr && entity->hasSubEntity(pressedSubEntity.get()))
        pressedSubEntity.set(nullptr);
    if (draggedSubEntity != nullptr && entity->hasSubEntity(draggedSubEntity)) {
        entity->pressCancelled();
        draggedSubEntity = nullptr;
    }
    if (draggedSelectionEntity == entity) draggedSelectionEntity = nullptr;
}

} // namespace core
