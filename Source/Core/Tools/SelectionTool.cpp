// The selection tool: its selection and command group, picking, taps (which select and
// cycle through what is stacked under the finger), two-finger rotations of the selected
// objects, and the entities coming and going. The pans are in SelectionToolPan.cpp, the
// deletion of the selection in SelectionToolDeletion.cpp.
#include "Core/Tools/SelectionTool.h"

#include <algorithm>
#include <cmath>

#include "Architecture/Architecture.h"
#include "Architecture/Element.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Scene/ObjectGrips.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/ElementTool.h"
#include "Core/Tools/GUIManager.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionToolSupport.h"
#include "Engine3D/GUI/GUIDeviceEvent.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/GUI/GUILayer.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Scene/WeightedPickResult.h"
#include "Math/Units.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

using namespace selection_tool;

namespace {

// The engine's key code of the Control key.
constexpr std::int32_t kControlKey = 0x01000021;
// 5 mm in inches: the tap-cycling distance is this many dots.
constexpr double kTapCycleInches = 0.19685039;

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

} // namespace

SelectionTool::SelectionTool(EditorContext& context)
    : Tool(context), mSelectionModel(std::make_unique<SelectionModel>(context)) {}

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
        // The answer is ignored, since the group is cancelled whatever the entities reply.
        // releaseDrag needs draggedSubEntity, so the pointer is cleared only afterwards.
        releaseDrag({0.0f, 0.0f, 0.0f}, noEvent());
        draggedSubEntity = nullptr;
    }
    if (commandGroup != nullptr) closeCommandGroup(false);
    // destroySelection calls reset with destroying set: an open gesture is dropped, but the
    // selection stays, because it is the list of what to delete.
    if (!destroying) clearSelection();
    pressedSubEntity.set(nullptr);
    dragging = false;
    draggedSelectionEntity = nullptr;
}

void SelectionTool::closeCommandGroup(bool keep) {
    EditorHost* host = context().host();
    if (host != nullptr) {
        // A group nested in the tool's and left open by an entity that went in the middle
        // of the gesture has no owner to close it: it is cancelled, and so is the tool's.
        ArchitectureSite* site = context().site();
        arch::Architecture* building = site != nullptr ? site->architecture() : nullptr;
        bool stray = false;
        // Groups nest, so the innermost one is cancelled until the tool's own group is on top.
        // With the tool's group T holding A, and A holding B, B and then A are cancelled and the
        // loop stops at T; stray is then true, and T is cancelled too even if keep was asked for.
        // Without a site or a building the loop does not run.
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
    // Forgotten even without a host: gestureRotate opens a group only while this is null, and
    // would otherwise take an old group for its own.
    commandGroup = nullptr;
}

void SelectionTool::clearSelection() {
    mSelectionModel->clearSelection();
    // Entities in the history are excluded from the next pick, so once the selection is emptied
    // the history must go too for the next tap to start the cycle again.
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
    EditorHost* host = context().host();
    if (host == nullptr) return;
    math::Rect<int> area{0, 0, 0, 0};
    if (engine3D::RenderTarget* target = host->getRenderTarget())
        area = {0, 0, target->getWidth(), target->getHeight()};
    // The filter answers true for what is to be left out of the results; the filters of tapped and
    // panBegan are both written that way.
    host->pickEntity(at.x, at.y, area, excluded, filter, results);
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
    // Dots per inch, times the screen scale, times the distance in inches. The fallback of 96 dpi
    // and scale 1 gives 96 * 0.19685, about 18.9 pixels: a second tap 15 pixels away continues the
    // cycle, one 20 pixels away starts it afresh.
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
    // Excluding what earlier taps took is what makes taps cycle. With only A above B here in
    // single selection, the first tap takes A, the second takes B, the third finds nothing and
    // empties both the selection and the history, and the fourth takes A again.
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
        if (SceneManager* scene = context().sceneManager())
            point = scene->screenPointOnPlane(screenOf(at), math::Plane<float>{{0.0f, 1.0f, 0.0f}, 0.0f},
                                              nullptr);
        entity->released(part, &point, noEvent());
        return false;
    }

    if (chosen == nullptr) {
        if (!multi) clearSelection();
    } else {
        // Only single selection cycles. In multi-selection a second tap has to find the same
        // element again to unselect it, so the element is kept out of the history.
        if (!multi) tapHistory.push_back(chosen);
        ElementEntity* element = asElement(chosen);
        bool allowed = true;
        // These limits apply only while getCameraState() is 1: perspective state 2 leaves only
        // objects selectable, and 9 leaves nothing. A refused tap in single selection empties the
        // selection, which also drops the entity just added to the history.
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
                // Rooms, walls and plans are not added to a multi-selection, though one that is
                // already selected can still be taken out by the branch above.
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

// ---- Rotation ----

bool SelectionTool::gestureRotate(engine3D::GUIGestureEvent* event) {
    if (event == nullptr || !holdsObject(*mSelectionModel)) return false;
    SceneManager* scene = context().sceneManager();
    SceneManager::ObjectGrips* grips = scene != nullptr ? scene->objectGrips() : nullptr;
    // The first event of the gesture opens the group and presses the rotation grip; the next ones
    // find the group open and only turn further. The group is opened first so that edits made from
    // the press onwards fall inside it.
    if (commandGroup == nullptr) {
        if (EditorHost* host = context().host())
            commandGroup = host->beginCommandGroup("SelectionTool::gestureRotate Object", false);
        if (grips != nullptr) grips->rotateGripPressed(nullptr);
    }
    auto* device = dynamic_cast<engine3D::GUIDeviceEvent*>(event);
    const std::int32_t degrees = device != nullptr ? device->amount : 0;
    // The amounts add up with their sign reversed, and the grips receive the total since the
    // gesture began, not the last step: events of 10 and 5 degrees give -15 degrees, about -0.262
    // radians. An event that is not a device event adds 0.
    rotationAngle -= math::degreesToRadians(static_cast<float>(degrees));
    if (grips != nullptr) grips->rotateGripRotated(nullptr, rotationAngle);
    return false;
}

bool SelectionTool::gestureRotateEnded(engine3D::GUIGestureEvent* /*event*/) {
    const bool object = holdsObject(*mSelectionModel);
    // The grips are released while the group is still open, so that what the release edits belongs
    // to the same undo step. If no object is selected any more, there is no result to keep and the
    // group is cancelled.
    if (object) {
        SceneManager* scene = context().sceneManager();
        if (SceneManager::ObjectGrips* grips = scene != nullptr ? scene->objectGrips() : nullptr)
            grips->rotateGripReleased(nullptr);
        rotationAngle = 0.0f;
    }
    if (commandGroup != nullptr) {
        if (EditorHost* host = context().host()) {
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
    // The history holds plain pointers, so a destroyed entity must leave it before the next tap
    // hands the list to the pick. One erase is enough: a listed entity is excluded from picks and
    // so is not listed twice.
    auto found = std::find(tapHistory.begin(), tapHistory.end(), static_cast<Entity*>(entity));
    if (found != tapHistory.end()) tapHistory.erase(found);
    if (activeElementTool != nullptr) activeElementTool->elementEntityDestroyed(entity);
    if (entity == nullptr) return;
    if (pressedSubEntity.get() != nullptr && entity->hasSubEntity(pressedSubEntity.get()))
        pressedSubEntity.set(nullptr);
    // The dragged entity goes in the middle of the gesture, and pressCancelled lets it close its
    // own part. With draggedSubEntity null, panEnded has nothing to release, so its result stays
    // false and the tool's group is cancelled.
    if (draggedSubEntity != nullptr && entity->hasSubEntity(draggedSubEntity)) {
        entity->pressCancelled();
        draggedSubEntity = nullptr;
    }
    if (draggedSelectionEntity == entity) draggedSelectionEntity = nullptr;
}

} // namespace core
