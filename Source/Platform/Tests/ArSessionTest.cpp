/*
 * Exercises the AR types without a device: camera maths, ray hits on plane anchors, the VELMORA_AR
 * switch and the fake session. The geometry tests build poses and planes by hand and compare
 * results within small tolerances. The switch test changes the environment and then asks for
 * sessions both without and with a facade alive. The last test pushes events through the fake
 * session into a counting listener, then checks what the session recorded of the calls made on it.
 */
#include "Platform/ArSession.h"

#include <gtest/gtest.h>

#include "Platform/Linux/SimulatedArSession.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/ManualClock.h"
#include "Platform/Tests/Support/FakeArSession.h"
#include "PlatformTestSupport.h"

namespace {

using platform::ArCamera;
using platform::ArPlaneAnchor;
using platform::ArSession;
using Vec3 = math::Vector3<float>;

// ---- The camera ----

TEST(ArCamera, ProjectingThenUnprojectingGivesThePointBack) {
    const ArCamera cameras[] = {
        {ArCamera::makeTransform({0, 0, 0}, 0, -0.785f), {}, 1.0471976f},
        {ArCamera::makeTransform({1.5f, 0.3f, -2}, 2.4f, -0.2f, 0.1f), {}, 0.9f},
        {ArCamera::makeTransform({-3, 1, 4}, -1.1f, 0.6f), {}, 1.3f},
    };
    const math::Vector2<float> viewport{1024, 768};
    for (const ArCamera& camera : cameras) {
        // Points in front of each camera, from near to a few metres away.
        const Vec3 local[] = {{0, 0, -0.3f}, {0.4f, -0.2f, -1.5f}, {-1.2f, 0.7f, -4}, {2, 1, -6}};
        for (const Vec3& l : local) {
            // The local points have negative z, which is ahead of the camera, so the pose carries
            // each one to a world point in front of that camera however it is turned.
            const Vec3 world = camera.transform.transformPoint(l);
            const Vec3 screen = camera.projectPoint(world, viewport, 0.01f, 100);
            // The screen point's z carries the depth, so unprojecting needs the same viewport,
            // near and far values as projecting did. The depths used, 0.3 to 6, lie well within
            // 0.01 to 100.
            const Vec3 back = camera.unprojectPoint(screen, viewport, 0.01f, 100);
            EXPECT_NEAR(back.x, world.x, 1e-4);
            EXPECT_NEAR(back.y, world.y, 1e-4);
            EXPECT_NEAR(back.z, world.z, 1e-4);
        }
    }
}

TEST(ArCamera, ProjectionMatrixAgreesWithProjectPoint) {
    const ArCamera camera{ArCamera::makeTransform({0.5f, 0, 1}, 0.3f, -0.4f), {}, 1.0f};
    const math::Vector2<float> viewport{800, 400};
    const Vec3 world{0.2f, -1.4f, -2};
    // The view matrix is the inverse of the camera's pose. In the product below it stands on the
    // right because it acts first, taking world to camera space before the projection.
    const math::Matrix4<float> view = math::Matrix4<float>::inverse(camera.transform, 1e-9f);
    const Vec3 ndc = (camera.projectionMatrix(viewport, 0.1f, 50) * view).transformPoint(world);
    const Vec3 screen = camera.projectPoint(world, viewport, 0.1f, 50);
    // Normalised coordinates run from -1 to 1. An x of 0.5 lands at pixel 600 of 800; y is flipped
    // because screen rows grow downwards, so 0.5 lands at 100 of 400; depth is mapped to 0 to 1.
    EXPECT_NEAR((ndc.x + 1) / 2 * 800, screen.x, 1e-2);
    EXPECT_NEAR((1 - ndc.y) / 2 * 400, screen.y, 1e-2);
    EXPECT_NEAR((ndc.z + 1) / 2, screen.z, 1e-5);
}

TEST(ArCamera, EulerAnglesAreThoseOfThePose) {
    struct Case {
        float yaw, pitch, roll;
    };
    // Yaw stays within ±π and pitch within ±π/2, where a pose has a single set of angles. Values
    // outside could come back as different but equivalent angles and fail the comparison.
    const Case cases[] = {
        {0, -0.785f, 0}, {1.2f, 0.3f, 0}, {-2.9f, -1.3f, 0}, {0.4f, -0.2f, 0.25f}, {3.0f, 0, 0}};
    for (const Case& c : cases) {
        // makeTransform takes yaw, pitch, roll, but the angles come back as x = pitch, y = yaw, z
        // = roll. The non-zero position must not affect them.
        const Vec3 angles =
            ArCamera{ArCamera::makeTransform({1, 2, 3}, c.yaw, c.pitch, c.roll)}.eulerAngles();
        EXPECT_NEAR(angles.x, c.pitch, 1e-5) << c.yaw << " " << c.pitch;
        EXPECT_NEAR(angles.y, c.yaw, 1e-5) << c.yaw << " " << c.pitch;
        EXPECT_NEAR(angles.z, c.roll, 1e-5) << c.yaw << " " << c.pitch;
    }
    // Looking along −z, pitched down: the view's axis goes down and ahead.
    const ArCamera down{ArCamera::makeTransform({}, 0, -0.5f)};
    // The third column of the pose is the camera's +z axis in world space, and its negation is the
    // viewing direction: about (0, -0.48, -0.88) for a pitch of -0.5.
    EXPECT_LT(-down.transform.at(1, 2), 0);
    EXPECT_LT(-down.transform.at(2, 2), 0);
}

// ---- Hit tests against planes ----

ArPlaneAnchor floorAnchor(uint64_t id, Vec3 origin, Vec3 center, float size) {
    ArPlaneAnchor anchor;
    anchor.identifier = id;
    anchor.transform = math::Matrix4<float>::makeTranslation(origin);
    anchor.center = center;
    // The extent holds full side lengths, centred on `center`, which is relative to the anchor's
    // origin. The plane is flat, hence the zero height.
    anchor.extent = {size, 0, size};
    return anchor;
}

TEST(ArPlaneHitTest, RayMeetsAPlaneOnlyInsideItsExtent) {
    // 1 m square at y = −1.4, its centre moved 0.5 m along x from the anchor's origin.
    const std::vector<ArPlaneAnchor> planes{floorAnchor(7, {0, -1.4f, -2}, {0.5f, 0, 0}, 1)};
    struct Case {
        const char* name;
        Vec3 direction;
        size_t hits;
    };
    // The rays start at the origin, so each direction that hits is also the point it hits. The
    // plane covers x from 0 to 1, which admits 0.95 and rejects 1.1 and -0.1. The upward ray would
    // meet the plane only behind its start, and the last one runs parallel to it.
    const Case cases[] = {
        {"to the centre", {0.5f, -1.4f, -2}, 1},
        {"inside near the edge", {0.95f, -1.4f, -2}, 1},
        {"past the extent", {1.1f, -1.4f, -2}, 0},
        {"at the anchor's origin outside the moved extent", {-0.1f, -1.4f, -2}, 0},
        {"upwards", {0.5f, 1.4f, -2}, 0},
        {"along the plane", {1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        const auto results = platform::hitTestPlanes(planes, {0, 0, 0}, c.direction);
        ASSERT_EQ(results.size(), c.hits) << c.name;
        if (!c.hits) continue;
        EXPECT_NEAR(results[0].position.y, -1.4f, 1e-5) << c.name;
        // The directions are not unit length, so the distance must be a true length and not a
        // multiple of the direction: about 2.49 for the first case, not 1.
        EXPECT_NEAR(results[0].distance, c.direction.length(), 1e-4) << c.name;
        EXPECT_EQ(results[0].anchor.identifier, 7u);
    }
}

TEST(ArPlaneHitTest, NearestPlaneComesFirst) {
    // A table top above a floor, both under the ray.
    const std::vector<ArPlaneAnchor> planes{floorAnchor(1, {0, -1.4f, -1}, {}, 4),
                                            floorAnchor(2, {0, -0.7f, -0.4f}, {}, 1)};
    const auto results = platform::hitTestPlanes(planes, {0, 0, 0}, {0, -1, -0.5f});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].anchor.identifier, 2u);
    EXPECT_EQ(results[1].anchor.identifier, 1u);
    EXPECT_LT(results[0].distance, results[1].distance);
}

// ---- Whether the machine has AR ----

TEST(ArSupport, EnvironmentSwitchTurnsSessionsOff) {
    velmora_test::IsolatedEnvironment isolated;
    platform::ManualClock clock;
    platform::MainThreadQueue queue(clock);
    struct Case {
        const char* value; // null: unset
        bool supported;
    };
    // Of these values only "off" disables AR; an empty value counts the same as an unset one.
    const Case cases[] = {{nullptr, true}, {"off", false}, {"on", true}, {"", true}};
    for (const Case& c : cases) {
        if (c.value)
            isolated.env.set("VELMORA_AR", c.value);
        else
            isolated.env.clear("VELMORA_AR");
        // A std::string must not be built from a null pointer, so the unset case gets a printable
        // name.
        const std::string name = c.value ? c.value : "(unset)";
        // Without a facade, and through the facade.
        EXPECT_EQ(ArSession::isSupported(), c.supported) << name;
        EXPECT_EQ(ArSession::create(queue, clock) != nullptr, c.supported) << name;
        // Created inside the loop, so the checks above run with no facade alive in any round. The
        // create() without arguments is called only while this one exists.
        velmora_test::RecordingFacade facade;
        EXPECT_EQ(facade.isARSupported(), c.supported) << name;
        EXPECT_EQ(ArSession::isSupported(), c.supported) << name;
        const std::unique_ptr<ArSession> session = ArSession::create();
        EXPECT_EQ(session != nullptr, c.supported) << name;
        if (session) {
            EXPECT_NE(dynamic_cast<platform::SimulatedArSession*>(session.get()), nullptr);
        }
    }
}

// ---- The fake session of the screens' tests ----

struct ArCountingListener : platform::ArSessionListener {
    void trackingStateChanged(const ArCamera&) override { ++calls["tracking"]; }
    void failed(const platform::ArError& e) override {
        ++calls["failed"];
        lastError = e;
    }
    void interrupted() override { ++calls["interrupted"]; }
    void interruptionEnded() override { ++calls["ended"]; }
    void anchorsAdded(const std::vector<ArPlaneAnchor>&) override { ++calls["added"]; }
    void anchorsUpdated(const std::vector<ArPlaneAnchor>&) override { ++calls["updated"]; }
    void anchorsRemoved(const std::vector<ArPlaneAnchor>&) override { ++calls["removed"]; }
    void frameUpdated(const std::shared_ptr<const platform::ArFrame>&) override { ++calls["frame"]; }

    // Looking up an event that never arrived inserts it with a count of 0, so the comparison fails
    // with a readable number.
    std::map<std::string, int> calls;
    platform::ArError lastError;
};

TEST(FakeArSession, HandsOverFramesHitsAndEventsExactly) {
    platform::FakeArSession session;
    ArCountingListener listener;
    session.setListener(&listener);
    EXPECT_EQ(session.currentFrame(), nullptr);

    auto frame = std::make_shared<platform::ArFrame>();
    frame->timestamp = 4.5;
    session.sendFrame(frame);
    // Compares pointers: the session must hand back the very frame it was sent, not a copy.
    EXPECT_EQ(session.currentFrame(), frame);

    const ArPlaneAnchor anchor = floorAnchor(3, {}, {}, 1);
    // The answer is canned: a ray straight down from the origin could not reach (1, 2, 3), yet
    // that hit is returned unchanged.
    session.setHitResults({{{1, 2, 3}, 4, anchor}});
    const auto hits = session.hitTestExistingPlanesUsingExtent({0, 0, 0}, {0, -1, 0});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].anchor, anchor);
    EXPECT_EQ(session.hitTestRays.size(), 1u);

    session.sendTrackingState({});
    session.sendFailure({"lost", "dark", std::nullopt, false});
    session.sendInterruption();
    session.sendInterruptionEnd();
    session.sendAnchorsAdded({anchor});
    session.sendAnchorsUpdated({anchor});
    session.sendAnchorsRemoved({anchor});
    // Each event has been sent once by now, the frame near the top, so a lost or doubled delivery
    // shows up here.
    for (const char* event :
         {"frame", "tracking", "failed", "interrupted", "ended", "added", "updated", "removed"})
        EXPECT_EQ(listener.calls[event], 1) << event;
    EXPECT_EQ(listener.lastError, (platform::ArError{"lost", "dark", std::nullopt, false}));

    session.run({true, false}, {true, true});
    session.pause();
    ASSERT_EQ(session.runs.size(), 1u);
    EXPECT_TRUE(session.runs[0].configuration.horizontalPlaneDetection);
    EXPECT_TRUE(session.runs[0].options.removeExistingAnchors);
    EXPECT_EQ(session.pauses, 1);

    // A cleared listener hears nothing more.
    session.setListener(nullptr);
    // The count must stay at the 1 left by the first frame.
    session.sendFrame(frame);
    EXPECT_EQ(listener.calls["frame"], 1);
}

} // namespace
