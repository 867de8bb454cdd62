// The screen scale every screen-constant mark shares: what the camera manager answers, at
// any depth of an orthographic view, following a zoom, a change of projection and another
// camera manager, and telling its readers.
#include <gtest/gtest.h>

#include <memory>

#include "Core/Entities/ScreenScale.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Transform3.h"
#include "Utilities/Property.h"

namespace {

using core::ScreenScale;
using Vec3 = math::Vector3<float>;

// Checks the shared ScreenScale against the answers of a FakeEditorCamera built on the same
// camera, so no expected scale is written out by hand. The fixture owns the camera, its node and
// the manager. The tests change the frustum, the density or the manager, then ask both sides
// again. Two computed properties read the shared scale and count their evaluations, which shows
// what a change makes run again and what it leaves cached.
constexpr float kAttenuation = 0.98f;

// A mark's computed scale, counting its runs.
struct Reader : utilities::PropertyOwner {
    // Runs only when the property has no valid cached value, so `runs` counts evaluations and not
    // calls of get().
    float binding() {
        ++runs;
        return ScreenScale::get().atDepthZero().x;
    }
    int runs = 0;
    utilities::Property<float, Reader, &Reader::binding, &Reader::emptySlot> scale{this};
};

// A computed value that reads whether the view is orthographic, counting its runs.
struct ProjectionReader : utilities::PropertyOwner {
    bool binding() {
        ++runs;
        return ScreenScale::get().sameAtEveryDepth();
    }
    int runs = 0;
    utilities::Property<bool, ProjectionReader, &ProjectionReader::binding, &ProjectionReader::emptySlot>
        orthographic{this};
};

class ScreenScaleTest : public ::testing::Test {
protected:
    // The manager comes last because it is built on the camera, which by then has its node,
    // placement and frustum.
    void SetUp() override {
        node.attachMovableObject(&camera);
        math::Transform3<float> placement;
        placement.position = {18.0f, 18.0f, 50.0f};
        node.transform.set(placement);
        zoom(20.0f);
        manager = std::make_unique<velmora_test::FakeEditorCamera>(camera, 256, 256);
    }
    // Undoes SetUp in reverse. The camera is declared after the node and so is destroyed first;
    // detaching it here keeps the node from holding a camera that is gone.
    void TearDown() override {
        manager.reset();
        node.detachMovableObject(&camera);
    }
    void zoom(float orthoSize) {
        camera.setFrustum(engine3D::Frustum::orthographic(1.0f, orthoSize, 1.0f, 0.1f, 100.0f));
    }

    engine3D::SceneNode node{"camera"};
    engine3D::Camera camera;
    std::unique_ptr<velmora_test::FakeEditorCamera> manager;
};

TEST_F(ScreenScaleTest, AnOrthographicViewHasTheScaleOfDepthZeroAtEveryDepth) {
    ScreenScale& shared = ScreenScale::get();
    EXPECT_TRUE(shared.sameAtEveryDepth());
    for (float depth : {0.0f, 7.5f, 49.9f, 99.0f}) {
        SCOPED_TRACE(depth);
        // EXPECT_EQ allows no tolerance, so the scale must be identical at each depth, not merely
        // close.
        EXPECT_EQ(shared.atDepthZero(), manager->getScreenScaleAtDistance(depth));
    }
    // markScale takes no position, so it can match computeGripScale only if the place of the mark
    // makes no difference.
    for (const Vec3& at : {Vec3{0.0f, 0.0f, 0.0f}, Vec3{3.0f, -4.0f, 12.0f}, Vec3{40.0f, 2.0f, 0.0f}})
        EXPECT_EQ(shared.markScale(kAttenuation), manager->computeGripScale(at, kAttenuation));
    EXPECT_EQ(shared.markScale(1.0f), manager->computeGripScale({1.0f, 1.0f, 0.0f}, 1.0f));
}

TEST_F(ScreenScaleTest, FollowsTheZoomTheProjectionAndTheCameraManager) {
    ScreenScale& shared = ScreenScale::get();
    Reader reader;
    ProjectionReader projection;
    EXPECT_EQ(reader.scale.get(), manager->getScreenScaleAtDistance(0.0f).x);
    EXPECT_TRUE(projection.orthographic.get());
    const float far = shared.markScale(kAttenuation);

    // Halves the orthographic size from 20 to 10, which is why the mark scale must come out below
    // `far` further down.
    zoom(10.0f);
    // Not even marked: a zoom goes through the scale's readers only.
    EXPECT_EQ(projection.orthographic.state(), utilities::IProperty::State::Clean);
    EXPECT_EQ(reader.scale.get(), manager->getScreenScaleAtDistance(0.0f).x) << "a zoom is followed";
    // One run for the first read and one for the read after the zoom.
    EXPECT_EQ(reader.runs, 2);
    EXPECT_TRUE(projection.orthographic.get());
    // Still the run of the first read: the second get() was answered from the cache.
    EXPECT_EQ(projection.runs, 1);
    EXPECT_LT(shared.markScale(kAttenuation), far);
    EXPECT_EQ(shared.markScale(kAttenuation), manager->computeGripScale({}, kAttenuation));
    manager->density.set(2.0f);
    EXPECT_EQ(shared.markScale(kAttenuation), manager->computeGripScale({}, kAttenuation));

    camera.setFrustum(engine3D::Frustum(1.0f, 1.0f));
    EXPECT_FALSE(projection.orthographic.get()) << "perspective";
    zoom(10.0f);
    EXPECT_TRUE(shared.sameAtEveryDepth());

    // Another camera manager, drawing into a target half as wide.
    manager = std::make_unique<velmora_test::FakeEditorCamera>(camera, 128, 256);
    // The assignment builds the new manager before it destroys the old one, so the old one's end
    // must not take away the scale the new one provides.
    EXPECT_EQ(reader.scale.get(), manager->getScreenScaleAtDistance(0.0f).x);
    EXPECT_EQ(shared.markScale(kAttenuation), manager->computeGripScale({}, kAttenuation));

    // The camera keeps its orthographic frustum, so the answers below come from the lack of a
    // manager alone: scale 1, not the same at every depth, and the 0.98 attenuation not applied.
    manager.reset();
    EXPECT_EQ(reader.scale.get(), 1.0f) << "none";
    EXPECT_FALSE(shared.sameAtEveryDepth());
    EXPECT_EQ(shared.markScale(kAttenuation), 1.0f);
}

} // namespace
