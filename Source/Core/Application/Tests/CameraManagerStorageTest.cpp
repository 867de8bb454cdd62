// The camera manager's defaults, loading (clamped, converted from older conventions, values
// that are no numbers refused) and saving, on its own and through a whole saved scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "Core/Application/Application.h"
#include "Core/Application/CameraManager.h"
#include "Core/Application/Tests/CameraManagerTestSupport.h"
#include "Core/Application/Tests/RunningApplication.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/SettingsSource.h"
#include "Core/core.pb.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

using namespace camera_test;

// Position stays unset, so a caller that wants one must add it. The yaw and both pitches are
// values that load unchanged in the current format; only the state, zoom and distance arguments
// push a test against a limit.
proto::core::CameraManager storedCamera(int state, float zoom, float distance) {
    proto::core::CameraManager message;
    message.set_perspective_camera_state(state);
    message.set_ortho_zoom(zoom);
    message.set_perspective_yaw(0.5f);
    message.set_orbit_pitch(-0.8f);
    message.set_orbit_distance(distance);
    message.set_fps_pitch(0.1f);
    return message;
}

TEST_F(CameraManagerTest, NewManagerDrawsThePlanFromAboveWithItsDefaults) {
    // Constructing the manager registers it under both types, which is why the fixture puts the
    // fake camera back after the test.
    EXPECT_EQ(CameraManager::getInstance(), manager.get());
    EXPECT_EQ(core::EditorCamera::getInstance(), manager.get());
    manager->update();
    EXPECT_EQ(manager->cameraState.get(), CameraState::Plan);
    expectNear(cameraPosition(), {0, 0, 100});
    // The plan camera looks straight down with +y up on the screen.
    expectNear(manager->getCameraTransform().orientation.rotate({0, 0, -1}), {0, 0, -1});
    expectNear(manager->getCameraTransform().orientation.rotate({0, 1, 0}), {0, 1, 0});
    EXPECT_EQ(manager->getCamera()->getFrustum().getType(), engine3D::Frustum::eOrthographic);
    EXPECT_FLOAT_EQ(manager->orthoSize.get(), 5.0f);
    // The yaw starts at -45 degrees. The orbit pitch starts at -30 degrees, which is also the
    // shallowest pitch setOrbitPitch() accepts.
    EXPECT_FLOAT_EQ(manager->getYaw(), -0.7853982f);
    EXPECT_FLOAT_EQ(manager->orbitPitch, -0.5235988f);
    EXPECT_FLOAT_EQ(manager->orbitDistance, 20.0f);
    const core::SettingsSource* settings = core::SettingsSource::getInstance();
    // Settings give the field of view in degrees and the frustum holds radians; without a settings
    // source 60 degrees is expected, about 1.0472 rad.
    const float fov = settings != nullptr ? const_cast<core::SettingsSource*>(settings)->getFov() : 60.0f;
    EXPECT_FLOAT_EQ(manager->perspectiveFrustum.getFovY(), fov * 0.017453292f);
    // The change reaches the frustum at once, with no update() in between: 45 degrees become about
    // 0.7854 rad.
    manager->fovChanged(nullptr, 45.0f);
    EXPECT_FLOAT_EQ(manager->perspectiveFrustum.getFovY(), 45.0f * 0.017453292f);
}

// Runs one load per row on a new manager, so that no clamped or converted value carries over into
// the next row.
TEST_F(CameraManagerTest, LoadingClampsAndConvertsTheStoredCamera) {
    struct Case {
        const char* name;
        int state;
        float zoom;
        float distance;
        std::uint32_t protoVersion;
        bool withPosition;
        PerspectiveCameraState expectedState;
        float expectedZoom;
        float expectedDistance;
        Vector3 expectedPosition;
        float expectedYaw;
    };
    // The rows pin a zoom range of 5 to 100, an upper orbit distance of 25, and a fallback to
    // Aerial for states 4, 7 and 9. Version 3 is converted: the stored position (1, 2, 3) becomes
    // (3, 1, 2) and the yaw gains a quarter turn. Version 4 is the first one here that is read as
    // it stands. Rows without a position leave their expected position unchecked.
    const Case cases[] = {
        {"thumbnail state", 4, 20, 10, 9, false, PerspectiveCameraState::Aerial, 20, 10, {0, 0, 0}, 0.5f},
        {"walk-to state", 9, 20, 10, 9, false, PerspectiveCameraState::Aerial, 20, 10, {0, 0, 0}, 0.5f},
        {"unknown state", 7, 20, 10, 9, false, PerspectiveCameraState::Aerial, 20, 10, {0, 0, 0}, 0.5f},
        {"visit kept", 2, 20, 10, 9, false, PerspectiveCameraState::Visit, 20, 10, {0, 0, 0}, 0.5f},
        {"zoom just inside", 1, 99, 10, 9, false, PerspectiveCameraState::Aerial, 99, 10, {0, 0, 0}, 0.5f},
        {"zoom too far", 1, 150, 10, 9, false, PerspectiveCameraState::Aerial, 100, 10, {0, 0, 0}, 0.5f},
        {"zoom too close", 1, 2, 10, 9, false, PerspectiveCameraState::Aerial, 5, 10, {0, 0, 0}, 0.5f},
        {"orbit just inside", 1, 20, 24, 9, false, PerspectiveCameraState::Aerial, 20, 24, {0, 0, 0}, 0.5f},
        {"orbit too far", 1, 20, 40, 9, false, PerspectiveCameraState::Aerial, 20, 25, {0, 0, 0}, 0.5f},
        {"older convention",
         1,
         20,
         10,
         3,
         true,
         PerspectiveCameraState::Aerial,
         20,
         10,
         {3, 1, 2},
         0.5f + 1.5707964f},
        {"current convention", 1, 20, 10, 4, true, PerspectiveCameraState::Aerial, 20, 10, {1, 2, 3}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new manager is built before the assignment destroys the old one, so two of them
        // exist for a moment.
        manager = std::make_unique<CameraManager>();
        // Leaves the plan first, so that finding Plan after the load shows that load() itself went
        // back to it.
        enter3D();
        // load() takes the version from the scene, not from the message, so it has to be set
        // before the call.
        scene().protoVersion = c.protoVersion;
        proto::core::CameraManager message = storedCamera(c.state, c.zoom, c.distance);
        // mutable_position() creates the submessage, so it must not be touched in the rows that
        // test a message without a position.
        if (c.withPosition) {
            message.mutable_position()->set_x(1);
            message.mutable_position()->set_y(2);
            message.mutable_position()->set_z(3);
        }
        manager->load(message);
        EXPECT_EQ(manager->perspectiveCameraState.get(), c.expectedState);
        // The pose index carries the same number as the state, 1 for Aerial and 2 for Visit, and
        // must follow it through the fallback.
        EXPECT_EQ(manager->poseIndex, static_cast<int>(c.expectedState));
        EXPECT_FLOAT_EQ(manager->orthoSize.get(), c.expectedZoom);
        EXPECT_FLOAT_EQ(manager->orbitDistance, c.expectedDistance);
        EXPECT_FLOAT_EQ(manager->orbitPitch, -0.8f);
        EXPECT_FLOAT_EQ(manager->fpsPitch, 0.1f);
        if (c.withPosition) expectNear(manager->getPosition(), c.expectedPosition);
        EXPECT_NEAR(manager->getYaw(), c.expectedYaw, 1e-6f);
        EXPECT_EQ(manager->cameraState.get(), CameraState::Plan);
    }
}

TEST_F(CameraManagerTest, OlderYawIsWrappedAfterTheQuarterTurn) {
    scene().protoVersion = 3;
    proto::core::CameraManager message = storedCamera(1, 20, 10);
    message.set_perspective_yaw(6.0f);
    manager->load(message);
    EXPECT_NEAR(manager->getYaw(), 6.0f + 1.5707964f - 6.2831855f, 1e-5f);
    message.set_perspective_yaw(-6.0f);
    // With a current version the yaw is neither turned nor wrapped: -6.0 comes back as stored.
    scene().protoVersion = 9;
    manager->load(message);
    EXPECT_FLOAT_EQ(manager->getYaw(), -6.0f);
}

// Comparisons with NaN are false, so a clamp built on them can let it through. Infinity is refused
// as well rather than clamped: the distance stays 20 and does not become 25.
TEST_F(CameraManagerTest, ValuesThatAreNotNumbersLeaveTheCameraAsItWas) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    manager->setPosition({2, 3, 1.7f});
    // The position and the zoom are moved off their defaults, so a load that reset them would
    // show: the zoom must stay 30, not 5.
    manager->setOrthoSizeClamped(30.0f);
    proto::core::CameraManager message = storedCamera(1, nan, inf);
    message.set_perspective_yaw(nan);
    message.set_orbit_pitch(nan);
    message.set_fps_pitch(-inf);
    // One bad coordinate refuses the whole position. The y and z of 1 are valid, yet the old point
    // must remain exactly.
    message.mutable_position()->set_x(nan);
    message.mutable_position()->set_y(1);
    message.mutable_position()->set_z(1);
    manager->load(message);
    EXPECT_FLOAT_EQ(manager->orthoSize.get(), 30.0f);
    EXPECT_FLOAT_EQ(manager->getYaw(), -0.7853982f);
    EXPECT_FLOAT_EQ(manager->orbitPitch, -0.5235988f);
    EXPECT_FLOAT_EQ(manager->orbitDistance, 20.0f);
    EXPECT_FLOAT_EQ(manager->fpsPitch, 0.0f);
    expectNear(manager->getPosition(), {2, 3, 1.7f}, 0.0f);
}

// State 4 is written as it is and only turned into Aerial on loading, so the saved message and the
// reloaded manager differ on purpose.
TEST_F(CameraManagerTest, SavingDuringAThumbnailWritesItsPoseAndReloadsAerial) {
    manager->setPosition({4, -3, 1});
    manager->setOrthoSizeClamped(30.0f);
    manager->setPerspectiveCameraState(4);
    ASSERT_EQ(manager->poseIndex, 4);
    proto::core::CameraManager message;
    manager->save(message);
    EXPECT_EQ(message.perspective_camera_state(), 4);
    EXPECT_FLOAT_EQ(message.ortho_zoom(), 30.0f);
    EXPECT_FALSE(message.has_deprecated_perspective_position());
    EXPECT_FALSE(message.has_deprecated_perspective_initialized());

    // Marks the message as current, so that loading does not turn the position and the yaw as it
    // does for version 3.
    scene().protoVersion = core::SceneManager::kProtoVersion;
    // A second manager starts from the defaults, so the zoom of 30 and the position can only have
    // come from the message.
    CameraManager reloaded;
    reloaded.load(message);
    EXPECT_EQ(reloaded.perspectiveCameraState.get(), PerspectiveCameraState::Aerial);
    EXPECT_EQ(reloaded.poseIndex, 1);
    EXPECT_FLOAT_EQ(reloaded.orthoSize.get(), 30.0f);
    expectNear(reloaded.getPosition(), {4, -3, 1});
    EXPECT_FLOAT_EQ(reloaded.getYaw(), manager->getYaw());
}

// The whole start with the real camera manager in the real scene manager.
class CameraManagerInScene : public application_test::LaunchedApplication<> {
protected:
    // Picks the real manager as the scene's camera, so that the scene's save and load go through
    // it.
    CameraManagerInScene() : LaunchedApplication(800, 600, CameraKind::kManager) {}
    void SetUp() override {
        LaunchedApplication::SetUp();
        // A fatal failure or skip in the base SetUp() only returns from that function, so it has
        // to be checked before launching on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        launch();
    }
};

TEST_F(CameraManagerInScene, ASavedSceneGivesTheCameraBack) {
    core::SceneManager* scene = core::SceneManager::instance();
    CameraManager* cameras = CameraManager::getInstance();
    ASSERT_NE(scene, nullptr);
    // The scene must hold the same object the test changes, or the save below would write another
    // camera.
    ASSERT_EQ(scene->cameraManager(), cameras);
    cameras->setPosition({3, -4, 1.7f});
    cameras->setOrthoSizeClamped(42.0f);
    // Yaw, distance and walking pitch are set directly on the fields. The values used here lie
    // within the limits, so the load has nothing to clamp and must return them as they are.
    cameras->yaw = 1.25f;
    cameras->setOrbitPitch(-1.0f);
    cameras->orbitDistance = 12.0f;
    cameras->fpsPitch = 0.3f;
    cameras->setPerspectiveCameraState(2);

    proto::core::SceneManager written;
    scene->save(written);
    proto::core::SceneManager read;
    // Passing through the serialized bytes makes sure the values survive the stored form, not just
    // a copy in memory.
    ASSERT_TRUE(read.ParseFromString(written.SerializeAsString()));

    // Gives the listed values a different setting, so that the checks below pass only if the load
    // restores them.
    cameras->setPosition({0, 0, 0});
    cameras->setOrthoSizeClamped(5.0f);
    cameras->yaw = 0.0f;
    cameras->setOrbitPitch(-0.6f);
    cameras->orbitDistance = 20.0f;
    cameras->fpsPitch = 0.0f;
    cameras->setPerspectiveCameraState(1);
    ASSERT_TRUE(scene->load(read));

    // Zero tolerance: the coordinates must come back without any rounding.
    expectNear(cameras->getPosition(), {3, -4, 1.7f}, 0.0f);
    EXPECT_FLOAT_EQ(cameras->orthoSize.get(), 42.0f);
    EXPECT_FLOAT_EQ(cameras->getYaw(), 1.25f);
    EXPECT_FLOAT_EQ(cameras->orbitPitch, -1.0f);
    EXPECT_FLOAT_EQ(cameras->orbitDistance, 12.0f);
    EXPECT_FLOAT_EQ(cameras->fpsPitch, 0.3f);
    EXPECT_EQ(cameras->perspectiveCameraState.get(), PerspectiveCameraState::Visit);
    // The camera mode is not restored with the pose; a loaded scene shows the plan even though the
    // stored pose is Visit.
    EXPECT_EQ(cameras->cameraState.get(), CameraState::Plan);
}

} // namespace
