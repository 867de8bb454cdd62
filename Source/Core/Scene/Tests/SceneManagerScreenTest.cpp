// The scene manager's screen services over the editing harness (1000 × 1000 pixels, the
// plan view 20 m high, so 50 pixels to the metre): rays through screen points, points on
// planes and what a ray that misses its plane gives, distances on screen, the snapping
// distance, and picking, both on scripted pick results and through the scene's picking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Scene/WeightedPickResult.h"
#include "Engine3D/SceneGraph/Camera.h"

namespace {

using Vec3 = math::Vector3<float>;
// The distance expected when the ray runs parallel to its plane. The test compares it exactly, as
// a marker and not as a measured length.
constexpr float kLargest = std::numeric_limits<float>::max();

// Checks the axes one by one, so a failure shows which one is off. A tolerance of 0 demands equal
// values, which the picking tests use for points that should be passed on unchanged.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SceneManagerScreen : public velmora_test::EditingHarness {};

TEST_F(SceneManagerScreen, RaysRunThroughTheDeviceCornersAndTheScreenCentre) {
    setMode(arch::eEditionModePlan);
    struct Case {
        const char* name;
        math::Vector2<float> screen;
        float deviceX;
        float deviceY;
        // Where the plan camera's ray meets the ground.
        Vec3 ground;
    };
    // Device coordinates run from -1 to 1 with y upwards, while pixels grow downwards: x is 2 × sx
    // / 1000 - 1 and y is 1 - 2 × sy / 1000. Pixel (500, 450) gives (0, 0.1), and 0.1 of the 10 m
    // half height puts the ground point at y = 1.
    const Case cases[] = {
        {"the top-left corner", {0.0f, 0.0f}, -1.0f, 1.0f, {-10.0f, 10.0f, 0.0f}},
        {"the bottom-right corner", {1000.0f, 1000.0f}, 1.0f, -1.0f, {10.0f, -10.0f, 0.0f}},
        {"the centre", {500.0f, 500.0f}, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
        {"a point above the centre", {500.0f, 450.0f}, 0.0f, 0.1f, {0.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const math::Ray<float> ray = scene().screenRay(c.screen);
        // The camera's own ray checks the conversion from pixels to device coordinates; the ground
        // point below checks the result against metres worked out by hand.
        const engine3D::Frustum::Ray expected = camera->getWorldRay(c.deviceX, c.deviceY);
        expectNear(ray.direction, expected.direction, 1e-5f);
        expectNear(ray.origin, expected.origin, 1e-4f);
        EXPECT_NEAR(ray.direction.length(), 1.0f, 1e-5f);
        const float t = math::Plane<float>{{0.0f, 0.0f, 1.0f}, 0.0f}.rayDistance(ray);
        expectNear(ray.at(t), c.ground);
    }
}

TEST_F(SceneManagerScreen, ARayMissingItsPlaneGivesThePointAtTheDefaultDepth) {
    // The eye sits 10 m back and 10 m up and looks down at 45 degrees, so the ray through the
    // screen centre reaches the origin after 10 × √2, about 14.14 m.
    const Vec3 eye{0.0f, -10.0f, 10.0f};
    lookAt(eye, {0.0f, 0.0f, 0.0f});
    setMode(arch::eEditionMode3D);
    const Vec3 view = Vec3{0.0f, 1.0f, -1.0f}.normalized();
    // A miss gives the point 100 m along the ray from the eye, here about (0, 60.7, -60.7).
    const Vec3 fallback = eye + view * 100.0f;
    struct Case {
        const char* name;
        math::Plane<float> plane;
        Vec3 point;
        float distance;
    };
    // A plane is a normal and an offset d with normal · p + d = 0, so d = -20 is the level z = 20,
    // above the eye. The view has no x part and cannot meet x = 5. Behind the camera the point
    // falls back, but the distance stays the signed one: 10 - t / √2 = 20 gives t = -14.14.
    const Case cases[] = {
        {"the ground ahead", {{0.0f, 0.0f, 1.0f}, 0.0f}, {0.0f, 0.0f, 0.0f}, 10.0f * std::sqrt(2.0f)},
        {"a plane parallel to the ray", {{1.0f, 0.0f, 0.0f}, -5.0f}, fallback, kLargest},
        {"a plane behind the camera", {{0.0f, 0.0f, 1.0f}, -20.0f}, fallback, -10.0f * std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects zero, so a call that left the distance unwritten would fail.
        float distance = 0.0f;
        expectNear(scene().screenPointOnPlane({500.0f, 500.0f}, c.plane, &distance), c.point);
        if (c.distance == kLargest) {
            EXPECT_EQ(distance, kLargest);
        } else {
            EXPECT_NEAR(distance, c.distance, 1e-3f);
        }
        // The distance is optional.
        expectNear(scene().screenPointOnPlane({500.0f, 500.0f}, c.plane, nullptr), c.point);
    }
}

TEST_F(SceneManagerScreen, ScreenDistancesScaleDeviceCoordinatesByTheTargetSize) {
    setMode(arch::eEditionModePlan);
    // 1 m is 50 pixels, a tenth of the device's width of 2: 0.1 × 1000.
    EXPECT_NEAR(scene().screenDistance({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}), 100.0f, 1e-2f);
    // The points lie 1 m apart in y and 2 m in z; seen from above, the metre in y counts alone.
    EXPECT_NEAR(scene().screenDistance({3.0f, 4.0f, 0.0f}, {3.0f, 5.0f, 2.0f}), 100.0f, 1e-2f)
        << "the height does not show in the plan";
    // A 3-4-5 triangle: 5 m × 100 = 500. The result is twice the length in pixels, as the device
    // difference is scaled by the full target size and not by half of it.
    EXPECT_NEAR(scene().screenDistance({0.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 0.0f}), 500.0f, 1e-1f);
    EXPECT_NEAR(scene().snapDistance({0.0f, 0.0f, 0.0f}), scene().snapTolerance({0.0f, 0.0f, 0.0f}), 0.0f);
    core::EntityScene& seam = scene();
    EXPECT_NEAR(seam.screenDistance({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}), 100.0f, 1e-2f)
        << "the entities get it through their seam";
    EXPECT_NEAR(seam.snapDistance({0.0f, 0.0f, 0.0f}), 0.2f, 1e-6f);
}

TEST_F(SceneManagerScreen, TheSnapToleranceIsHalfAsLargeAgainIn3D) {
    // The harness's grip scale is 0.005 everywhere: 0.01 × 4000 × 0.005 in the plan.
    setMode(arch::eEditionModePlan);
    EXPECT_NEAR(scene().snapTolerance({1.0f, 2.0f, 0.0f}), 0.2f, 1e-6f);
    lookAt({0.0f, -10.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
    setMode(arch::eEditionMode3D);
    // The same point and grip scale as in the plan, so the mode makes the difference: 0.2 × 1.5 =
    // 0.3.
    EXPECT_NEAR(scene().snapTolerance({1.0f, 2.0f, 0.0f}), 0.3f, 1e-6f);
}

// Scripted pick results: renderables owned by sub-entities (or by nothing), grouped into
// results, each with its world point.
class SceneManagerPicking : public velmora_test::EditingHarness {
protected:
    // Becomes one pick result: its renderables are the hits, in the given order, and share the one
    // position.
    struct Scripted {
        std::vector<engine3D::Renderable*> renderables;
        Vec3 position;
    };

    // The fixture owns the renderable through a unique_ptr, so the returned pointer stays valid
    // when the vector grows. Without an owner the renderable reaches the pick filter as a null
    // sub-entity.
    engine3D::Renderable* renderableOf(core::SubEntity* owner) {
        renderables.push_back(std::make_unique<engine3D::Renderable>());
        if (owner != nullptr) renderables.back()->setOwner(owner);
        return renderables.back().get();
    }
    // Replaces the host's picker, so a later call discards the earlier script. The lambda keeps
    // its own copy of the list, because the caller's temporary is gone by the time a pick runs,
    // and it answers the same for every pixel and area.
    void script(const std::vector<Scripted>& scripted) {
        host->picker = [scripted](int, int, const math::Rect<int>&,
                                  velmora_test::FakeEditorHost::PickResults& results) {
            for (const Scripted& s : scripted) {
                auto result = std::make_unique<engine3D::WeightedPickResult>();
                for (engine3D::Renderable* renderable : s.renderables) {
                    engine3D::PickHit hit;
                    hit.renderable = renderable;
                    result->hits.push_back(hit);
                }
                result->position = s.position;
                results.push_back(std::move(result));
            }
        };
    }

    // Declared before the renderables that point at them: members are destroyed in reverse order,
    // so the renderables go first.
    core::SubEntity a{"a", nullptr};
    core::SubEntity b{"b", nullptr};
    core::SubEntity c{"c", nullptr};
    std::vector<std::unique_ptr<engine3D::Renderable>> renderables;
};

TEST_F(SceneManagerPicking, GivesTheFirstCandidateTheFilterKeepsWithItsResultsPoint) {
    engine3D::Renderable* none = renderableOf(nullptr);
    script({{{renderableOf(&a), none, renderableOf(&b)}, {1.0f, 2.0f, 3.0f}},
            {{renderableOf(&c)}, {4.0f, 5.0f, 6.0f}}});
    struct Case {
        const char* name;
        std::vector<core::SubEntity*> refused;
        core::SubEntity* picked;
        Vec3 point;
    };
    const Vec3 untouched{-7.0f, -7.0f, -7.0f};
    // A null pick alone does not tell whether something was hit: the second case accepts a
    // renderable without a sub-entity and gets its point, the last accepts nothing and leaves the
    // point alone.
    const Case cases[] = {
        {"nothing refused", {}, &a, {1.0f, 2.0f, 3.0f}},
        {"the first refused: the renderable without a sub-entity", {&a}, nullptr, {1.0f, 2.0f, 3.0f}},
        {"then the next one of the same result", {&a, nullptr}, &b, {1.0f, 2.0f, 3.0f}},
        {"then the next result's", {&a, nullptr, &b}, &c, {4.0f, 5.0f, 6.0f}},
        {"everything refused", {&a, nullptr, &b, &c}, nullptr, untouched},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<core::SubEntity*> offered;
        Vec3 point = untouched;
        core::SubEntity* picked = scene().pick(
            120, 340,
            [&](core::SubEntity* candidate) {
                offered.push_back(candidate);
                // True means refuse. A null candidate is looked up like the others, so a case can
                // refuse it by listing nullptr.
                return std::find(k.refused.begin(), k.refused.end(), candidate) != k.refused.end();
            },
            &point);
        EXPECT_EQ(picked, k.picked);
        expectNear(point, k.point, 0.0f);
        const std::vector<core::SubEntity*> all{&a, nullptr, &b, &c};
        // The refused lists are prefixes of the candidate order, so one more candidate is asked
        // about than was refused: with {a} refused, a and null are offered and the pick stops.
        // With all four refused the count is min(4, 5) = 4.
        const std::size_t asked = std::min(all.size(), k.refused.size() + 1);
        EXPECT_EQ(offered, std::vector<core::SubEntity*>(all.begin(), all.begin() + asked));
    }
    // Stops the test here if nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(host->pickQuestions.empty());
    EXPECT_EQ(host->pickQuestions.back(),
              (velmora_test::FakeEditorHost::PickQuestion{120, 340, math::Rect<int>{0, 0, 1000, 1000}}))
        << "the whole render target is the pick area";
}

TEST_F(SceneManagerPicking, PickSubEntityTakesTheFirstCandidateEvenWithoutASubEntity) {
    Vec3 point{-7.0f, -7.0f, -7.0f};
    script({{{renderableOf(nullptr), renderableOf(&a)}, {1.0f, 2.0f, 3.0f}}});
    EXPECT_EQ(scene().pickSubEntity(10, 20, &point), nullptr);
    expectNear(point, {1.0f, 2.0f, 3.0f}, 0.0f);

    script({{{renderableOf(&b)}, {4.0f, 5.0f, 6.0f}}});
    EXPECT_EQ(scene().pickSubEntity(10, 20, nullptr), &b) << "the point is optional";

    script({});
    point = {-7.0f, -7.0f, -7.0f};
    EXPECT_EQ(scene().pickSubEntity(10, 20, &point), nullptr);
    // An empty spot leaves the point.
    expectNear(point, {-7.0f, -7.0f, -7.0f}, 0.0f);
}

TEST_F(SceneManagerPicking, TheHarnessPicksTheRoomUnderTheFingerInThePlan) {
    // A 4 m square around the origin, which is where the ray through the centre pixel lands.
    buildRoom({{-2.0f, -2.0f}, {2.0f, -2.0f}, {2.0f, 2.0f}, {-2.0f, 2.0f}});
    setMode(arch::eEditionModePlan);
    frame();
    core::RoomEntity* room = site().roomEntityOf(storey().rooms().front());
    ASSERT_NE(room, nullptr);
    Vec3 point;
    core::SubEntity* picked = scene().pickSubEntity(500, 500, &point);
    ASSERT_NE(picked, nullptr);
    // The pick gives a part of the room, so the comparison is with the part's owner.
    EXPECT_EQ(picked->owner(), room) << picked->name();
    EXPECT_NEAR(point.x, 0.0f, 0.1f);
    EXPECT_NEAR(point.y, 0.0f, 0.1f);
    // Pixel (950, 50) is device (0.9, 0.9), which is (9, 9) on the ground, while the room ends at
    // 2 on both axes.
    EXPECT_EQ(scene().pickSubEntity(950, 50, nullptr), nullptr) << "nothing far from the room";
}

} // namespace
