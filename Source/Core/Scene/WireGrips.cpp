#include "Core/Scene/WireGrips.h"

#include <utility>
#include <vector>

#include "Architecture/Annotations/Wire.h"
#include "Architecture/Validity.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/TranslateGripWire.h"
#include "Core/Entities/WireEntity.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace core {

namespace {

// The entity of the first selected element when it is a wire entity; null otherwise.
WireEntity* firstSelectedWire() {
    EntityTools* tools = EntityTools::getInstance();
    if (tools == nullptr) return nullptr;
    const std::vector<ElementEntity*> selected = tools->getElementEntitySelections();
    return !selected.empty() && selected.front() != nullptr ? selected.front()->asWireEntity() : nullptr;
}

} // namespace

SceneManager::WireGrips::WireGrips() {
    WireGripOwner::setInstance(this);
}

// The owner's destructor unregisters it.
SceneManager::WireGrips::~WireGrips() = default;

void SceneManager::WireGrips::updateApplicationEditionModeState(EEditionModeState mode, float elapsed,
                                                                float extra) {
    dirty.get();
    if (gripA != nullptr) gripA->updateApplicationEditionModeState(mode, elapsed, extra);
    if (gripB != nullptr) gripB->updateApplicationEditionModeState(mode, elapsed, extra);
}

std::uint32_t SceneManager::WireGrips::dirtyBinding() {
    const std::uint32_t count = dirty.nextCount();
    for (TranslateGripWire* grip : {gripA, gripB}) {
        if (grip == nullptr) continue;
        // Read without recording: the binding itself moves the handles.
        if (engine3D::SceneNode* node = grip->sceneNode.mutableValue()) node->detachMovableObject(grip);
        grip->setVisible(false);
        grip->wireEntity.set(nullptr);
    }

    WireEntity* wire = firstSelectedWire();
    if (wire == nullptr) return count;
    const std::pair<TranslateGripWire*, engine3D::SceneNode*> placements[] = {{gripA, wire->gripNode(0)},
                                                                              {gripB, wire->gripNode(1)}};
    for (const auto& placement : placements) {
        TranslateGripWire* grip = placement.first;
        if (grip == nullptr) continue;
        if (placement.second != nullptr) placement.second->attachMovableObject(grip);
        grip->setVisible(true);
        grip->wireEntity.set(wire);
    }
    return count;
}

void SceneManager::WireGrips::translateGripPressed(TranslateGripWire*) {
    WireEntity* entity = firstSelectedWire();
    arch::Wire* wire = entity != nullptr ? entity->wire() : nullptr;
    EditorHost* host = EditorHost::getInstance();
    if (wire == nullptr || host == nullptr) return;
    // Nested: it opens inside the group of the gesture.
    dragGroup = host->beginCommandGroup(kDragGroup, true);
    dragWire = wire->id();
}

void SceneManager::WireGrips::translateGripMoved(TranslateGripWire* grip,
                                                 const math::Vector3<float>& displacement) {
    WireEntity* entity = firstSelectedWire();
    if (grip == nullptr || entity == nullptr || !entity->isSelected()) return;
    EditorHost* host = EditorHost::getInstance();
    // Without the press's group a roll-back would undo the gesture's own work.
    if (host == nullptr || dragGroup == nullptr) return;
    // Back to the wire as it was at the press.
    host->rollbackCommandGroup();
    arch::Wire* wire = entity->wire();
    if (wire == nullptr) return;
    const std::uint8_t end = grip->end();
    if (end > 1) return;

    math::Vector3<float> point = (end == 0 ? wire->startPoint() : wire->endPoint()) + displacement;
    if (SceneManager* scene = SceneManager::instance())
        scene->snapToWireEnds(wire, point, scene->snapTolerance(point));
    // Too short a wire is marked invalid here; the release then drops the drag.
    if (end == 0)
        wire->setPoints(point, wire->endPoint());
    else
        wire->setPoints(wire->startPoint(), point);
}

void SceneManager::WireGrips::translateGripReleased(TranslateGripWire*) {
    if (dragGroup == nullptr) return;
    // Whatever the selection became, the group the press opened is closed here: left open,
    // it would be the one the gesture's own end closes. It is kept only for a wire still
    // first in the selection and valid.
    WireEntity* entity = firstSelectedWire();
    arch::Wire* wire = entity != nullptr ? entity->wire() : nullptr;
    const bool kept = wire != nullptr && wire->id() == dragWire && wire->validity() == arch::eValid;
    if (EditorHost* host = EditorHost::getInstance()) {
        if (kept)
            host->endCommandGroup();
        else
            host->cancelCommandGroup();
    }
    dragGroup = nullptr;
    dragWire = arch::Id();
}

} // namespace core
