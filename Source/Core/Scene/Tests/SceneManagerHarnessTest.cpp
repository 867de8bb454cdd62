// The editing harness the later editing tests stand on: its plan view maps 50 pixels to the
// metre around the screen's centre with screen y downwards, both ways through the scene
// manager's camera; zoom and centre move it; walls and rooms built through commands are
// one undo step each; the grip scale is fixed.
#include "Core/Tests/Support/EditingHarness.h"

#include <gtest/gtest.h>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"

namespace {

class SceneManagerHarness : public velmora_test::EditingHarness {};

void expectNear(const math::Vector2<float>& actual, const math::Vector2<float>& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
}

TEST_F(SceneManagerHarness, ThePlanViewMapsFiftyPixelsToTheMetreAroundTheCentre) {
    setMode(arch::eEditionModePlan);
    expectNear(toScreen({0.0f, 0.0f, 0.0f}), {500.0f, 500.0f});
    expectNear(toScreen({0.0f, 1.0f, 0.0f}), {500.0f, 450.0f});
    expectNear(toScreen({2.0f, 0.0f, 0.0f}), {600.0f, 500.0f});
    const math::Vector3<float> back = toPlan({600.0f, 450.0f});
    EXPECT_NEAR(back.x, 2.0f, 1e-4f);
    EXPECT_NEAR(back.y, 1.0f, 1e-4f);
    EXPECT_NEAR(scene().pixelsPerUnit(), 50.0f, 1e-4f);

    setPlanScale(100.0f);
    centreOn(1.0f, 1.0f);
    expectNear(toScreen({1.0f, 1.0f, 0.0f}), {500.0f, 500.0f});
    expectNear(toScreen({2.0f, 1.0f, 0.0f}), {600.0f, 500.0f});
    EXPECT_FLOAT_EQ(cameraManager->computeGripScale({3.0f, 4.0f, 0.0f}, 1.0f), kGripScale);
}

TEST_F(SceneManagerHarness, APerspectiveViewSeesItsTargetInTheMiddle) {
    lookAt({0.0f, -10.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
    setMode(arch::eEditionMode3D);
    expectNear(toScreen({0.0f, 0.0f, 0.0f}), {500.0f, 500.0f});
    const math::Vector3<float> ground = toPlan({500.0f, 500.0f});
    EXPECT_NEAR(ground.x, 0.0f, 1e-3f);
    EXPECT_NEAR(ground.y, 0.0f, 1e-3f);
}

TEST_F(SceneManagerHarness, WallsAndRoomsAreBuiltAsOneUndoStepEach) {
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    arch::Room* room = buildRoom({{0.0f, 2.0f}, {3.0f, 2.0f}, {3.0f, 5.0f}, {0.0f, 5.0f}});
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(storey().rooms().size(), 1u);
    EXPECT_EQ(host->history.children().size(), 2u);
    frame();
    EXPECT_TRUE(host->openGroups().empty());
}

} // namespace
