#pragma once
// The camera manager as the entity tests and benchmarks need it: it answers for an engine
// camera drawn into a render target of a stated size in pixels, one screen unit being one
// pixel. The camera transform is the local transform of the camera's node; the screen
// scale is the size of a pixel at the asked depth, from the camera's frustum (orthographic
// or perspective); the grip scale follows the camera manager's formula from that pixel size
// and a density the test sets (1 unless set). All are read with dependency recording: the
// node's transform, the frustum's parameters, the target size and the density. It also
// records every depth it was asked for. The camera states are stored values a test sets
// (the plan camera and aerial at first); the plan camera's view size and zoom are read from
// the camera's frustum.
//
// The camera is not owned and must outlive the fake. Registered while it lives. Main
// thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/Services/EditorCamera.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace engine3D {
class Camera;
class SceneNode;
} // namespace engine3D

namespace velmora_test {

class FakeEditorCamera : public core::EditorCamera, public utilities::PropertyOwner {
public:
    FakeEditorCamera(engine3D::Camera& camera, int targetWidth, int targetHeight);

    // ---- core::EditorCamera ----
    // The identity while the camera hangs on no node.
    math::Transform3<float> getCameraTransform() override;
    math::Vector3<float> getScreenScaleAtDistance(float depth) override;
    std::int32_t getCameraState() override { return cameraState.get(); }
    std::int32_t getPerspectiveCameraState() override { return perspectiveCameraState.get(); }
    // (ortho size × aspect, ortho size) of the camera's frustum, whatever its projection.
    math::Vector2<float> getOrthoFrustumSize() override;
    float getOrthoSize() override;
    float computeGripScale(const math::Vector3<float>& position, float attenuation) override;

    engine3D::Camera& camera;
    utilities::BasicProperty<int, FakeEditorCamera, &FakeEditorCamera::emptySlot> targetWidth;
    utilities::BasicProperty<int, FakeEditorCamera, &FakeEditorCamera::emptySlot> targetHeight;
    utilities::BasicProperty<std::int32_t, FakeEditorCamera, &FakeEditorCamera::emptySlot> cameraState{this,
                                                                                                       0};
    utilities::BasicProperty<std::int32_t, FakeEditorCamera, &FakeEditorCamera::emptySlot>
        perspectiveCameraState{this, 1};
    // The skin's point scale times the screen's scale, as the grip scale sees it.
    utilities::BasicProperty<float, FakeEditorCamera, &FakeEditorCamera::emptySlot> density{this, 1.0f};
    // Every depth getScreenScaleAtDistance was asked for, in order.
    std::vector<float> depthsAsked;

    // ---- What the scene manager drives ----
    engine3D::Camera* getCamera() override { return &camera; }
    engine3D::SceneNode* getCameraNode() override { return cameraNode; }
    // Recorded, not applied: the camera's projection is the test's.
    void setOrthoZoom(float zoom) override { orthoZooms.push_back(zoom); }
    void update(float elapsed) override { updates.push_back(elapsed); }
    void save(proto::core::CameraManager& message) override;
    void load(const proto::core::CameraManager& message) override;
    // The node a test hangs the camera on; not owned.
    engine3D::SceneNode* cameraNode = nullptr;
    std::vector<float> orthoZooms;
    std::vector<float> updates;
    // The ortho zoom written by save and the last one read by load.
    float storedOrthoZoom = 20.0f;
    int loads = 0;
    // When set, the grip scale at any point and zoom.
    std::optional<float> fixedGripScale;
    // The camera gesture flag a test sets.
    bool isCameraGestureActive() override { return cameraGestureActive.get(); }
    utilities::BasicProperty<bool, FakeEditorCamera, &FakeEditorCamera::emptySlot> cameraGestureActive{this,
                                                                                                       false};

    // ---- Auto-pan and the pans the tools leave ----
    // Every auto-pan call, in order: the position and the two flags (invert and anyState, or
    // settle and false).
    struct AutoPanCall {
        std::string what;
        math::Vector2<float> position;
        bool first;
        bool second;
    };
    math::Vector2<float> updateAutoPan(const math::Vector2<float>& position, bool invert,
                                       bool anyState) override {
        autoPanCalls.push_back({"update", position, invert, anyState});
        return {0.0f, 0.0f};
    }
    void stopAutoPan(const math::Vector2<float>& position, bool settle) override {
        autoPanCalls.push_back({"stop", position, settle, false});
    }
    std::vector<AutoPanCall> autoPanCalls;
    // The pan events handed to the camera: "panBegan", "panUpdated", "panEnded".
    void panBegan(engine3D::GUIGestureEvent* /*event*/) override { pans.push_back("panBegan"); }
    void panUpdated(engine3D::GUIGestureEvent* /*event*/) override { pans.push_back("panUpdated"); }
    void panEnded(engine3D::GUIGestureEvent* /*event*/) override { pans.push_back("panEnded"); }
    std::vector<std::string> pans;
    // The heading a test sets, in radians.
    float getYaw() override { return yaw; }
    float yaw = 0.0f;
};

} // namespace velmora_test
