// A double tap in the visit view on a real wall: the wall's entity is what the scene picks
// under the finger, and the eye walks, at its own height, to 2 units before the point hit,
// turned towards it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Architecture/Storey.h"
#include "Architecture/Tests/WallNodeSnapshot.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Application/CameraManager.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Application/Tests/CameraManagerTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorHost.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Engine3D/Animation/Timer.h"
#include "Engine3D/GUI/GUIGestureEvent.h"

namespace {

using core::CameraManager;
using core::PerspectiveCameraState;
using Vector2 = math::Vector2<float>;
using Vector3 = math::Vector3<float>;

using camera_test::gNow;
using camera_test::kSecond;
using camera_test::manualNow;

constexpr float kEyeHeight = 1.7f;

// The eye at (0, 0, 1.7) looking along +y at a wall 2.5 m high whose near face stands at
// y = 5 (axis at 5.1, 0.1 m to each face), from x = -4 to x = 4.
class CameraManagerVisitTap : public application_test::ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gNow = 1000 * kSecond;
        engine3D::Timer::setClock(&manualNow);
        core::EditorHost::setInstance(host.get());
        manager = std::make_unique<CameraManager>();

        app->beginCommandGroup("wall", false);
        arch::NodeList* list = storey().createNodeList();
        for (const Vector2& p : {Vector2{-4.0f, 5.1f}, Vector2{4.0f, 5.1f}}) {
            const arch::NodeSnapshot snapshot = arch_test::wallNode(p);
            list->addNode(storey().createNode(snapshot));
        }
        app->endCommandGroup();

        host->mode.set(arch::eEditionMode3D);
        manager->update();
        manager->perspectiveCameraState.set(PerspectiveCameraState::Visit);
        manager->setPosition({0.0f, 0.0f, kEyeHeight});
        manager->yaw = 0.0f;
        lookAt({0.0f, 0.0f, kEyeHeight}, {0.0f, 5.0f, kEyeHeight});
        frame();
    }
    void TearDown() override {
        if (app) core::EditorHost::setInstance(app.get());
        manager.reset();
        core::EditorCamera::setInstance(cameraManager);
        engine3D::Timer::setClock(nullptr);
        ApplicationFixture::TearDown();
    }

    arch::Wall* wall() {
        for (arch::Wall* piece : storey().walls())
            if (!piece->isSlab()) return piece;
        return nullptr;
    }
    void advance(double seconds) { gNow += static_cast<std::int64_t>(seconds * kSecond); }

    std::unique_ptr<CameraManager> manager;
};

TEST_F(CameraManagerVisitTap, ATapOnAWallWalksToTwoUnitsBeforeItAtEyeHeight) {
    struct Case {
        const char* name;
        // The point of the wall's near face under the finger.
        Vector3 onWall;
    };
    const Case cases[] = {
        {"straight ahead, 5 units away: the walk ends 3 units ahead", {0.0f, 5.0f, kEyeHeight}},
        {"to the right and lower down", {2.0f, 5.0f, 1.0f}},
    };
    ASSERT_NE(wall(), nullptr);
    core::WallEntity* wallEntity = site().wallEntityOf(wall());
    ASSERT_NE(wallEntity, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->setPosition({0.0f, 0.0f, kEyeHeight});
        const Vector2 finger = toScreen(c.onWall);

        // The scene picks the wall itself under the finger, at that point.
        Vector3 picked{0, 0, 0};
        core::SubEntity* part =
            scene().pickSubEntity(static_cast<int>(finger.x), static_cast<int>(finger.y), &picked);
        ASSERT_NE(part, nullptr);
        ASSERT_EQ(part->owner(), wallEntity) << part->name();
        ASSERT_NEAR(picked.y, 5.0f, 0.01f);

        const auto curve = manager->easing;
        engine3D::GUIGestureEvent tap;
        tap.position = {static_cast<int>(finger.x), static_cast<int>(finger.y)};
        manager->doubleTapped(&tap);
        ASSERT_EQ(manager->perspectiveCameraState.get(), PerspectiveCameraState::VisitWalkTo);
        EXPECT_EQ(manager->easing, curve);

        // 2 units back from the point, towards the eye, at the eye's height.
        const Vector2 back = Vector2{-picked.x, -picked.y} * (1.0f / std::hypot(picked.x, picked.y));
        const Vector3 expected{picked.x + 2.0f * back.x, picked.y + 2.0f * back.y, kEyeHeight};
        EXPECT_NEAR(manager->animationTarget.x, expected.x, 1e-3f);
        EXPECT_NEAR(manager->animationTarget.y, expected.y, 1e-3f);
        EXPECT_NEAR(manager->animationTarget.z, kEyeHeight, 1e-4f);
        // Turned towards the point: yaw 0 looks along +y, a positive yaw turns left, a
        // negative pitch looks down.
        const float reach = std::hypot(2.0f, picked.z - kEyeHeight);
        EXPECT_NEAR(manager->targetPitch, std::asin((picked.z - kEyeHeight) / reach), 1e-3f);
        EXPECT_NEAR(-std::sin(manager->targetYaw), -back.x, 1e-3f);
        EXPECT_NEAR(std::cos(manager->targetYaw), -back.y, 1e-3f);

        // The walk takes one second.
        advance(0.5);
        manager->update();
        EXPECT_EQ(manager->perspectiveCameraState.get(), PerspectiveCameraState::VisitWalkTo);
        advance(0.51);
        manager->update();
        ASSERT_EQ(manager->perspectiveCameraState.get(), PerspectiveCameraState::Visit);
        EXPECT_NEAR(manager->getPosition().x, expected.x, 1e-3f);
        EXPECT_NEAR(manager->getPosition().y, expected.y, 1e-3f);
        EXPECT_NEAR(manager->getPosition().z, kEyeHeight, 1e-4f);
    }
}

} // namespace
