/*
 * Hangs a camera on its own node and, once offered, registers a factory whose editor cameras are
 * made from that same pair.
 */
#include "Support/PlanCamera.h"

#include <memory>

#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Math/Transform3.h"

namespace bench {

PlanCamera::PlanCamera() {
    node.attachMovableObject(&camera);
}

PlanCamera::~PlanCamera() {
    // Only an instance that made the offer clears the factory, so one that never offered leaves
    // another's registration in place.
    if (mOffered) core::EditorCameraFactory::set({});
    node.detachMovableObject(&camera);
}

void PlanCamera::setView(float orthoSize, float aspect, float far) {
    camera.setFrustum(engine3D::Frustum::orthographic(1.0f, orthoSize, aspect, 0.1f, far));
}

void PlanCamera::moveTo(const math::Vector3<float>& position) {
    math::Transform3<float> placement;
    placement.position = position;
    node.transform.set(placement);
}

void PlanCamera::offerToSceneManager(int width, int height, std::optional<float> fixedGripScale) {
    // The factory keeps this object's address, and each camera made keeps the node's, so this
    // object must outlive them.
    core::EditorCameraFactory::set(
        [this, width, height, fixedGripScale]() -> std::unique_ptr<core::EditorCamera> {
            auto made = std::make_unique<velmora_test::FakeEditorCamera>(camera, width, height);
            made->cameraNode = &node;
            made->fixedGripScale = fixedGripScale;
            return made;
        });
    mOffered = true;
}

} // namespace bench
