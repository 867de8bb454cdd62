#include "Core/Scene/RoomGrips.h"

#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Entities/TranslateGrip.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Transform3.h"

namespace core {

namespace {

// The shares of the label's height and of the handle's built size kept between the label
// node and the handle's centre.
constexpr float kLabelShare = 3.0f / 6.0f;
constexpr float kGripShare = 0.5f;

} // namespace

void SceneManager::RoomGrips::updateApplicationEditionModeState(EEditionModeState mode, float elapsed,
                                                                float extra) {
    dirty.get();
    if (grip != nullptr) grip->updateApplicationEditionModeState(mode, elapsed, extra);
}

std::uint32_t SceneManager::RoomGrips::dirtyBinding() {
    const std::uint32_t count = dirty.nextCount();
    if (grip == nullptr) return count;
    grip->setVisible(false);

    EntityTools* tools = EntityTools::getInstance();
    if (tools == nullptr) return count;
    const std::vector<ElementEntity*> selected = tools->getElementEntitySelections();
    RoomEntity* entity =
        !selected.empty() && selected.front() != nullptr ? selected.front()->asRoomEntity() : nullptr;
    if (entity == nullptr) return count;
    // Hidden while it is being dragged.
    if (tools->pressedEntity() == grip) return count;

    grip->setDraggable(false);
    grip->setVisible(true);

    arch::Room* room = entity->room();
    if (room == nullptr || gripNode == nullptr) return count;
    SceneManager* scene = SceneManager::instance();
    const bool plan = scene != nullptr && scene->editionModeState.get() == arch::eEditionModePlan;
    TextEntity* label = entity->label();
    engine3D::SceneNode* labelNode = entity->labelNode();
    math::Vector2<float> at;
    if (!plan || label == nullptr || labelNode == nullptr || !label->isVisible()) {
        at = room->contourCentroid();
    } else {
        // Just below the name: half the label's height and half the size the handle was
        // built with (a quarter of its square's side) under the label node.
        const math::Transform3<float> placed = labelNode->transform.get();
        at.x = placed.position.x;
        at.y = placed.position.y -
               (label->height() * placed.scale.y * kLabelShare + kSize * grip->scale().y * kGripShare);
    }
    arch::NodeList* contour = room->contour();
    const float z = contour != nullptr ? contour->altitude() : 0.0f;

    // The handle's scale binding owns the node's scale; the rotation stays as it is.
    math::Transform3<float> t = gripNode->transform.mutableValue();
    t.position = {at.x, at.y, z};
    gripNode->transform.set(t);
    return count;
}

} // namespace core
