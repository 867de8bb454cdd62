#pragma once
// The camera manager as the entity tests and benchmarks need it: it answers for an engine
// camera drawn into a render target of a stated size in pixels, one screen unit being one
// pixel. The camera transform is the local transform of the camera's node; the screen
// scale is the size of a pixel at the asked depth, from the camera's frustum (orthographic
// or perspective). Both are read with dependency recording: the node's transform, the
// frustum's parameters and the target size. It also records every depth it was asked for.
// The perspective camera's state is a stored value the test sets (aerial at first).
//
// The camera is not owned and must outlive the fake. Registered while it lives. Main
// thread only.

#include <vector>

#include "Core/Scene/EditorCamera.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace engine3D {
class Camera;
}

namespace velmora_test {

class FakeEditorCamera : public core::EditorCamera, public utilities::PropertyOwner {
public:
    FakeEditorCamera(engine3D::Camera& camera, int targetWidth, int targetHeight);

    // ---- core::EditorCamera ----
    // The identity while the camera hangs on no node.
    math::Transform3<float> getCameraTransform() override;
    math::Vector3<float> getScreenScaleAtDistance(float depth) override;
    core::EPerspectiveCameraState getPerspectiveCameraState() override { return perspectiveState.get(); }

    engine3D::Camera& camera;
    utilities::BasicProperty<int, FakeEditorCamera, &FakeEditorCamera::emptySlot> targetWidth;
    utilities::BasicProperty<int, FakeEditorCamera, &FakeEditorCamera::emptySlot> targetHeight;
    utilities::BasicProperty<core::EPerspectiveCameraState, FakeEditorCamera, &FakeEditorCamera::emptySlot>
        perspectiveState{this, core::ePerspectiveCameraAerial};
    // Every depth getScreenScaleAtDistance was asked for, in order.
    std::vector<float> depthsAsked;
};

} // namespace velmora_test
