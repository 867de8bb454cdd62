#pragma once
// The plan view's camera as the benchmarks look through it: an engine camera hung on a node
// of its own, with an orthographic projection (near plane 0.1 m) looking straight down the
// z axis. It stands at the origin until moved. Offered to the scene manager, it is what the
// editor camera the scene manager makes shows (a fake of a stated size in pixels); the offer
// is withdrawn when the camera goes. Main thread.

#include <optional>

#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Vector3.h"

namespace bench {

class PlanCamera {
public:
    PlanCamera();
    ~PlanCamera();
    PlanCamera(const PlanCamera&) = delete;
    PlanCamera& operator=(const PlanCamera&) = delete;

    // Shows `orthoSize` metres across the view's height and `aspect` times that across its
    // width, out to `far` metres.
    void setView(float orthoSize, float aspect = 1.0f, float far = 100.0f);
    // Stands the camera at `position` (metres, z up), looking down.
    void moveTo(const math::Vector3<float>& position);
    // From now on the scene manager's editor camera is a fake of `width` × `height` pixels
    // showing through this camera, on its node, with `fixedGripScale` when given.
    void offerToSceneManager(int width, int height, std::optional<float> fixedGripScale = std::nullopt);

    engine3D::Camera camera;
    engine3D::SceneNode node{"camera"};

private:
    bool mOffered = false;
};

} // namespace bench
