/*
 * Checks that a camera's view matrix, position, direction, rays and frustum follow from the scene
 * node it is attached to and the projection it was given. The fixture supplies one turned node and
 * a camera attached to it, and the tests that need an unattached camera make their own. Results
 * are derived when read: a change to the node or the projection marks the camera's transform as
 * pending, and a later read of the view or the frustum settles it. The order of changes and reads
 * within a test is therefore part of what it checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Utilities/PropertyDirty.h"

using engine3D::Frustum;
using engine3D::SceneNode;

namespace {

using Transform = math::Transform3<float>;
using Vector3f = math::Vector3<float>;
using Vector4f = math::Vector4<float>;
using Matrix4f = math::Matrix4<float>;
using Quaternionf = math::Quaternion<float>;

// Compares within an absolute 1e-5 per component, since the quarter turn in floating point leaves
// small residues where the exact result is 0.
void expectNear(const Vector3f& actual, const Vector3f& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// A camera on a node at (0, −10, 0) turned +90 degrees about x, so that its local −z looks
// along +y.
class Camera : public ::testing::Test {
protected:
    void SetUp() override {
        // A quarter turn about x takes local −z to world +y and local +y to world +z. World +x
        // stays the camera's right.
        node.transform.set(Transform{{0, -10, 0}, Quaternionf::fromAxisAngle({1, 0, 0}, 1.5707964f)});
        camera.setSceneNode(&node);
    }

    // Declared before the camera, which refers to it, so that the node is destroyed after the
    // camera.
    SceneNode node;
    // Qualified because plain Camera inside this class means the fixture.
    engine3D::Camera camera;
};

} // namespace

TEST_F(Camera, DefaultsLookDownMinusZFromTheOrigin) {
    engine3D::Camera fresh; // not on the fixture's node
    expectNear(fresh.getDirection(), {0, 0, -1}, "direction");
    EXPECT_EQ(fresh.getViewMatrix(), Matrix4f::identity());
    EXPECT_EQ(fresh.position.get(), (Vector3f{0, 0, 0}));
    EXPECT_FLOAT_EQ(fresh.getFovY(), 1.2217305f);
    EXPECT_FLOAT_EQ(fresh.getAspect(), 1.3333334f);
    EXPECT_FLOAT_EQ(fresh.getFar(), 150);
    EXPECT_FLOAT_EQ(fresh.getFrustum().getNear(), 0.1f);
    EXPECT_EQ(fresh.getFrustum().getView(), Matrix4f::identity());
}

TEST_F(Camera, FollowsItsNode) {
    expectNear(camera.getDirection(), {0, 1, 0}, "direction");
    expectNear(camera.position.get(), {0, -10, 0}, "position");
    // The view matrix takes the camera's position to the view-space origin and a point ahead
    // of it onto the −z axis.
    const Matrix4f& view = camera.getViewMatrix();
    expectNear((view * Vector4f{0, -10, 0, 1}).xyz(), {0, 0, 0}, "eye");
    // The point is 5 units ahead (from y = −10 to y = −5), so it lands at view z = −5.
    expectNear((view * Vector4f{0, -5, 0, 1}).xyz(), {0, 0, -5}, "ahead");
    expectNear((view * Vector4f{1, -10, 0, 1}).xyz(), {1, 0, 0}, "right");
    expectNear((view * Vector4f{0, -10, 1, 1}).xyz(), {0, 1, 0}, "up");

    // Moving the node does not touch the camera's stored position. The position must be checked
    // before getViewMatrix(), because that read brings it up to date.
    node.translate({0, 0, 2});
    expectNear(camera.position.get(), {0, -10, 0}, "position before a read");
    expectNear((camera.getViewMatrix() * Vector4f{0, -10, 2, 1}).xyz(), {0, 0, 0}, "eye after moving");
    expectNear(camera.position.get(), {0, -10, 2}, "position after a read");
}

TEST_F(Camera, RecomputesOnlyWhenAnInputChanged) {
    // The value counts recomputations, so a second read with nothing changed in between must give
    // the same number.
    const std::uint32_t first = camera.transformDirty.get();
    EXPECT_EQ(camera.transformDirty.get(), first);

    struct Change {
        const char* name;
        // A plain function pointer, which the lambdas convert to because they capture nothing. The
        // camera and node are passed in for that reason.
        void (*apply)(engine3D::Camera&, SceneNode&);
    };
    const Change changes[] = {
        {"node moved",
         [](engine3D::Camera&, SceneNode& n) {
             n.translate({1, 0, 0});
         }},
        {"field of view", [](engine3D::Camera& c, SceneNode&) { c.setFovY(1.0f); }},
        {"aspect", [](engine3D::Camera& c, SceneNode&) { c.setAspect(2.0f); }},
        {"near", [](engine3D::Camera& c, SceneNode&) { c.setNear(0.5f); }},
        {"far", [](engine3D::Camera& c, SceneNode&) { c.setFar(0); }},
        {"frustum replaced",
         [](engine3D::Camera& c, SceneNode&) { c.setFrustum(Frustum::orthographic(1, 10, 2, 0.4f, 200)); }},
    };
    // Changes pile up on the same camera, and the count from one round is the baseline of the
    // next. After the six changes it stands at first + 6.
    std::uint32_t previous = first;
    for (const Change& change : changes) {
        change.apply(camera, node);
        // The state has to be looked at before get(), which settles the pending change.
        EXPECT_NE(camera.transformDirty.state(), utilities::PropertyDirty::State::Clean) << change.name;
        const std::uint32_t now = camera.transformDirty.get();
        // Exactly one step: a missed change would leave the count as it was, and a double
        // recomputation would add 2.
        EXPECT_EQ(now, previous + 1) << change.name;
        previous = now;
    }
}

TEST_F(Camera, WorldToClipCentresTheViewingAxis) {
    for (float distance : {1.0f, 5.0f, 80.0f}) {
        const math::Vector2<float> clip = camera.worldToClip({0, -10 + distance, 0});
        EXPECT_NEAR(clip.x, 0, 1e-5f) << distance;
        EXPECT_NEAR(clip.y, 0, 1e-5f) << distance;
    }
    // Off the axis in perspective the undivided value grows with the distance; the screen
    // position does not.
    const auto nearClip = camera.worldToClip({1, 0, 0});
    // The first point is 1 off the axis at depth 10, the second 2 off at depth 20. The undivided x
    // doubles, while both have the ratio 1/10 and so share a screen position.
    const auto farClip = camera.worldToClip({2, 10, 0});
    EXPECT_NEAR(farClip.x, 2 * nearClip.x, 1e-5f);
    const auto nearScreen = camera.worldToScreen({1, 0, 0});
    const auto farScreen = camera.worldToScreen({2, 10, 0});
    EXPECT_NEAR(farScreen.ndc.x, nearScreen.ndc.x, 1e-5f);
    EXPECT_FALSE(nearScreen.behindCamera);
    EXPECT_GT(nearScreen.ndc.x, 0);
}

TEST_F(Camera, WorldToScreenReportsPointsBehindTheCamera) {
    struct Case {
        const char* name;
        Vector3f point;
        bool behind;
    };
    // The camera's own plane is the limit, not the near plane: a point 0.05 ahead, nearer than the
    // default near distance of 0.1, is still in front, while depth 0 already counts as behind.
    const Case cases[] = {
        {"ahead", {0, 0, 0}, false},
        {"closer than the near plane", {0, -9.95f, 0}, false},
        {"on the camera's plane", {3, -10, 0}, true},
        {"behind", {1, -20, 1}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(camera.worldToScreen(c.point).behindCamera, c.behind) << c.name;
}

TEST_F(Camera, WorldRaysStartAtTheCameraAndTurnWithIt) {
    const Frustum::Ray centre = camera.getWorldRay(0, 0);
    expectNear(centre.origin, {0, -10, 0}, "perspective origin");
    expectNear(centre.direction, {0, 1, 0}, "perspective direction");

    // The view is 10 wide to either side, and the aspect of 2 makes it 10 / 2 = 5 high to either
    // side, which gives the corner used below.
    camera.setFrustum(Frustum::orthographic(1, 10, 2, 0.4f, 200));
    const Frustum::Ray corner = camera.getWorldRay(1, 1);
    // View-space (10, 5, 0): x stays x, view y is world z.
    expectNear(corner.origin, {10, -10, 5}, "orthographic origin");
    // Orthographic rays are parallel, so the corner's ray has the same direction as the centre's
    // and differs in its origin.
    expectNear(corner.direction, {0, 1, 0}, "orthographic direction");

    engine3D::Camera loose;
    const Frustum::Ray local = loose.getWorldRay(0, 0);
    expectNear(local.direction, {0, 0, -1}, "unattached direction");
}

// The scene draws and culls with the frustum's view-projection. A frustum handed to the
// camera brings a projection; its view, if any, is not the camera's. Before each case the
// camera has been read, so nothing of its own is pending, as between two frames.
TEST_F(Camera, KeepsItsOwnViewWhenGivenAFrustum) {
    const Frustum plan = Frustum::orthographic(1, 10, 1, 0.4f, 200);
    Frustum carryingAView = plan;
    // The projection still equals that of `plan`, so comparing projections alone cannot tell the
    // two frustums apart.
    carryingAView.setView(Matrix4f::makeTranslation({100, 0, 0}));
    struct Case {
        const char* name;
        Frustum before;
        Frustum given;
    };
    const Case cases[] = {
        {"the projection it has again", plan, plan},
        {"another projection", Frustum(1.2f, 1, 0.1f, 150), plan},
        {"the projection it has, with another view", plan, carryingAView},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera.setFrustum(c.before);
        // Settles the first frustum, so that what is seen afterwards comes from the second
        // setFrustum() alone.
        camera.getFrustum();
        // Taken as a copy: a reference into the camera would change along with it and the
        // comparison below would prove nothing.
        const Matrix4f view = camera.getViewMatrix();

        camera.setFrustum(c.given);
        Frustum& frustum = camera.getFrustum();
        EXPECT_EQ(frustum.getView(), view);
        // Matrices act on column vectors, so the view is applied first and stands on the right.
        EXPECT_EQ(frustum.getViewProjection(), frustum.getProjection() * view);
        // The camera at (0, −10, 0) looks along +y: the origin is ahead, mid-view.
        const math::Vector2<float> clip = camera.worldToClip({0, 0, 0});
        // Had the given frustum's shift of 100 been kept, the origin would land at 100 / 10 = 10
        // instead of 0.
        EXPECT_NEAR(clip.x, 0, 1e-5f);
        EXPECT_NEAR(clip.y, 0, 1e-5f);
        // This box lies at depths 9 to 11, inside the range 0.4 to 200. The next one lies 9 to 11
        // behind the camera.
        EXPECT_TRUE(frustum.isVisible(math::AABB3<float>{{-1, -1, -1}, {1, 1, 1}}));
        EXPECT_FALSE(frustum.isVisible(math::AABB3<float>{{-1, -21, -1}, {1, -19, 1}})) << "behind";
    }
}
