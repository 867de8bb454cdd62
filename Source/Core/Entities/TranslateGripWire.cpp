/*
 * Draws a square handle at one end of a wire and turns a drag on it into calls to the wire grips'
 * owner. A press stores its point, each move reports the offset from that point, and the release
 * clears it, so the stored point is what tells a running gesture from none. Apart from that, the
 * per-frame update reads three bindings that place, show and colour the square from the wire
 * entity, the camera, the host and the skin. Placement and colour are left as they are while no
 * wire is set.
 */
#include "Core/Entities/TranslateGripWire.h"

#include <GLES3/gl3.h>

#include <array>
#include <memory>
#include <string>

#include "Architecture/Annotations/Wire.h"
#include "Architecture/Validity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WireEntity.h"
#include "Core/Entities/WireGripOwner.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/SkinManager.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Transform3.h"
#include "Math/Vector4.h"

namespace core {

namespace {

using Vec3 = math::Vector3<float>;

const math::Vector4<float> kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Null without an editor host. The constructor asks once, so the renderable gets the scene that
// exists at that moment.
engine3D::Scene* architectureScene() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->getArchitectureScene() : nullptr;
}

} // namespace

TranslateGripWire::TranslateGripWire(std::uint8_t gripEnd) : Entity(eTypeTranslateGripWall), mEnd(gripEnd) {
    const std::string name = "TranslateGripWire_" + std::to_string(static_cast<int>(mEnd));
    mGrip = createSubEntity(name);
    mGrip->material()->setShaderProgram("DiffuseColor");

    engine3D::DynamicStorage square;
    square.addQuad(std::array<Vec3, 4>{Vec3{-kHalfSide, -kHalfSide, 0.0f}, Vec3{kHalfSide, -kHalfSide, 0.0f},
                                       Vec3{kHalfSide, kHalfSide, 0.0f}, Vec3{-kHalfSide, kHalfSide, 0.0f}});
    auto owned = std::make_unique<engine3D::Renderable>(name);
    // Taken before the move below empties `owned`; the scene and layers are still set through it
    // after the part has the renderable.
    engine3D::Renderable* renderable = owned.get();
    renderable->setVertexData(square.createVertexData(false, true, false).release(), true);
    mGrip->addRenderable(std::move(owned));
    // With culling off the square shows from both sides, whichever way its corners wind.
    for (engine3D::Renderable* r : mGrip->renderables())
        if (r != nullptr) r->cullFaceEnabled = false;
    mGrip->setPickable(true);
    renderable->setScene(architectureScene());
    renderable->setRenderLayers(kOverlayMask);
    setDraggable(true);
}

TranslateGripWire::~TranslateGripWire() = default;

void TranslateGripWire::setVisible(bool shown) {
    visible.set(shown);
}

// A press without a position leaves the stored point as it was, which after a release is unset, so
// the moves that follow report nothing. The owner hears of the press either way.
void TranslateGripWire::pressed(SubEntity*, const math::Vector3<float>* position,
                                const engine3D::GUILocatedEvent&) {
    if (position != nullptr) pressedPosition.set(*position);
    if (WireGripOwner* owner = WireGripOwner::getInstance()) owner->translateGripPressed(this);
}

bool TranslateGripWire::moved(SubEntity*, const math::Vector3<float>& point, const math::Vector2<float>&) {
    const Vec3 from = pressedPosition.get();
    // Measured from the unset point, the displacement would be some -3.4e38 in every
    // coordinate, and the owner would move the wire's end by it.
    if (from == kUnsetPoint) return true;
    // The offset is the total so far, not a step: pressed at x = 100, moves to 110 and 130 report
    // 10 and 30. An owner that added them up would get 40.
    if (WireGripOwner* owner = WireGripOwner::getInstance()) owner->translateGripMoved(this, point - from);
    return true;
}

bool TranslateGripWire::released(SubEntity*, const math::Vector3<float>*, const engine3D::GUILocatedEvent&) {
    // Cleared before the owner is told, so the owner already finds the point unset during its
    // call.
    pressedPosition.set(kUnsetPoint);
    if (WireGripOwner* owner = WireGripOwner::getInstance()) owner->translateGripReleased(this);
    return true;
}

void TranslateGripWire::updateApplicationEditionModeState(EEditionModeState mode, float elapsed,
                                                          float spare) {
    transformDirtyBinding.get();
    visibleDirtyBinding.get();
    renderingStateDirtyBinding.get();
    Entity::updateApplicationEditionModeState(mode, elapsed, spare);
}

std::uint32_t TranslateGripWire::transformDirtyBindingFunction() {
    WireEntity* owner = wireEntity.get();
    arch::Wire* wire = owner != nullptr ? owner->wire() : nullptr;
    if (wire == nullptr) return transformDirtyBinding.nextCount();

    // Starting from the current transform keeps the rotation, and also the position when the end
    // is neither 0 nor 1.
    math::Transform3<float> t = mGrip->transform.get();
    engine3D::SceneNode* node = sceneNode.get();
    const Vec3 at = node != nullptr ? node->worldTransform.get().position : Vec3{};
    EditorCamera* camera = EditorCamera::getInstance();
    // Measured at the node's position, not at the wire's end, and 1 without a camera. A scale of 2
    // makes the square 56 wide, while the lift stays 20 because it goes into the position.
    const float s = camera != nullptr ? camera->computeGripScale(at, 1.0f) : 1.0f;
    const Vec3 lift{0.0f, 0.0f, kLift};
    if (mEnd == 1)
        t.position = wire->endPoint() + lift;
    else if (mEnd == 0)
        t.position = wire->startPoint() + lift;
    t.scale = Vec3{s, s, s};
    mGrip->transform.set(t);
    return transformDirtyBinding.nextCount();
}

std::uint32_t TranslateGripWire::visibleDirtyBindingFunction() {
    EditorHost* host = EditorHost::getInstance();
    // Without a host no capture is assumed, so the request alone decides.
    const ECapturingMode capturing = host != nullptr ? host->capturingMode() : eCapturingNone;
    mGrip->setVisible(visible.get() && capturing == eCapturingNone);
    return visibleDirtyBinding.nextCount();
}

std::uint32_t TranslateGripWire::renderingStateDirtyBindingFunction() {
    WireEntity* owner = wireEntity.get();
    arch::Wire* wire = owner != nullptr ? owner->wire() : nullptr;
    if (wire == nullptr) return renderingStateDirtyBinding.nextCount();
    if (wire->validity() != arch::eValid) {
        mGrip->material()->setDiffuseColor(kRed);
    } else if (SkinManager* skin = SkinManager::getInstance()) {
        // Without a skin manager a valid wire's square keeps the colour it had.
        mGrip->material()->setDiffuseColor(skin->accentuationColor.get());
    }
    return renderingStateDirtyBinding.nextCount();
}

} // namespace core
