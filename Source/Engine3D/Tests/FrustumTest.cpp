/*
 * Checks the view-frustum arithmetic against values that can be worked out by hand: projection
 * entries, view boxes, box culling, view rays and blending between two frustums. A frustum has its
 * projection from construction on, but its planes and view-projection product wait for a view, so
 * the culling tests first pass their frustum through lookingDownZ. Changing a parameter afterwards
 * only marks the derived data stale in the dirty flags; a setView with a different matrix, or
 * isVisible for the planes, brings it up to date. Several tests therefore depend on the exact
 * order of their calls. Each test builds its own frustums and needs no GL context.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine3D/SceneGraph/Frustum.h"

using engine3D::Frustum;

namespace {

using Box = math::AABB3<float>;
using Matrix4f = math::Matrix4<float>;
using Vector3f = math::Vector3<float>;

// Compares component by component, so a failure shows which axis is off; the label tells which
// table row it came from.
void expectNear(const Vector3f& actual, const Vector3f& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A frustum looking down −z from the origin, planes computed.
Frustum lookingDownZ(Frustum frustum) {
    // A new frustum holds a zero view, so identity counts as a change and triggers the
    // computation. A frustum whose view is already identity would keep its stale planes here,
    // because setView ignores an equal matrix.
    frustum.setView(Matrix4f::identity());
    return frustum;
}

} // namespace

TEST(Frustum, ProjectionMatrices) {
    struct Entry {
        // Index into the 16 floats, column by column: 0 and 5 scale x and y, 10 and 14 map depth,
        // 11 and 15 form w. A perspective matrix has -1 and 0 in the last two, so w is the depth
        // in front of the eye; an orthographic one has 0 and 1, so w stays 1.
        int index;
        float value;
    };
    struct Case {
        const char* name;
        Frustum frustum;
        std::vector<Entry> entries;
    };
    // For 60 degrees, 1 / tan(30°) = 1.7320508 goes to entry 5 and is divided by the aspect for
    // entry 0. With near 0.1 and far 150, entry 10 is -(150 + 0.1) / (150 - 0.1) and entry 14 is
    // -2 · 150 · 0.1 / 149.9. Orthographic size 10 is half the width, and half the height is 10 /
    // 2 = 5, hence 0.1 and 0.2. A far value of 0 means no far plane.
    const Case cases[] = {
        {"default perspective",
         Frustum(),
         {{0, 1.7320508f / 1.33f},
          {5, 1.7320508f},
          {10, -150.1f / 149.9f},
          {11, -1},
          {14, -30.0f / 149.9f},
          {15, 0}}},
        {"perspective without far plane",
         Frustum(1.0471976f, 1.33f, 0.1f, 0),
         {{10, -0.99999f}, {14, -1.99999f * 0.1f}, {11, -1}}},
        {"orthographic 10 with aspect 2",
         Frustum::orthographic(1, 10, 2, 0.4f, 200),
         {{0, 0.1f}, {5, 0.2f}, {10, -2 / 199.6f}, {14, -200.4f / 199.6f}, {11, 0}, {15, 1}}},
        {"orthographic without far plane",
         Frustum::orthographic(1, 10, 2, 0.5f, 0),
         {{10, -0.00002f}, {14, -1.00001f}}},
    };
    for (const Case& c : cases) {
        for (const Entry& e : c.entries)
            EXPECT_NEAR(c.frustum.getProjection()[e.index], e.value, 1e-6f) << c.name << " index " << e.index;
    }
    // Exactly the float constants when there is no far plane.
    EXPECT_EQ(Frustum(1.0471976f, 1.33f, 0.1f, 0).getProjection()[10], -0.9999899864196777f);
}

TEST(Frustum, ANewFrustumHasItsProjectionButNotItsPlanes) {
    Frustum f;
    EXPECT_FLOAT_EQ(f.getNear(), 0.1f);
    EXPECT_FLOAT_EQ(f.getFar(), 150);
    EXPECT_FLOAT_EQ(f.getFovY(), 1.0471976f);
    EXPECT_FLOAT_EQ(f.getAspect(), 1.33f);
    EXPECT_EQ(f.getType(), Frustum::ePerspective);
    const int flags = f.getDirtyFlags();
    EXPECT_EQ(flags & Frustum::kProjectionDirty, 0);
    EXPECT_NE(flags & Frustum::kPlanesDirty, 0);
    EXPECT_NE(flags & Frustum::kViewProjectionDirty, 0);
    // The zero view lets the first setView be seen as a change, even when it passes identity.
    EXPECT_EQ(f.getView(), Matrix4f::zero());
    // Copying must keep the stale marks, or the copy would pass off planes that were never
    // computed as current.
    EXPECT_EQ(Frustum(f).getDirtyFlags(), flags);
}

TEST(Frustum, ViewBoxes) {
    const Frustum ortho = Frustum::orthographic(1, 10, 2, 0.4f, 200);
    // The box reaches from the eye at z = 0 to the far plane; the near distance of 0.4 does not
    // shorten it.
    EXPECT_EQ(ortho.getViewBox(), (Box{{-10, -5, -200}, {10, 5, 0}}));
    EXPECT_EQ(Frustum::orthographic(1, 10, 2, 0.4f, 0).getViewBox().min.z, -100000);
    // Perspective: the far face, 90 degrees and aspect 1 give half extents equal to the depth.
    const Box p = Frustum(1.5707964f, 1, 1, 50).getViewBox();
    expectNear(p.min, {-50, -50, -50}, 1e-3f, "perspective min");
    expectNear(p.max, {50, 50, 0}, 1e-3f, "perspective max");
}

TEST(Frustum, BoxVisibility) {
    struct Case {
        const char* name;
        // Far distance of the frustum for this row; 0 leaves out the far plane, so a box a million
        // units away still counts as visible.
        float far;
        Box box;
        bool visible;
    };
    // At depth 10 the left side of the default view lies at x = −10·tan(30°)·1.33 = −7.68.
    const Case cases[] = {
        {"empty box", 150, Box{}, false},
        {"inverted on one axis", 150, Box{{-1, -1, -11}, {1, -2, -9}}, false},
        {"on the axis", 150, Box{{-1, -1, -11}, {1, 1, -9}}, true},
        {"straddling the left plane", 150, Box{{-9, -1, -11}, {-7, 1, -9}}, true},
        {"wholly left", 150, Box{{-20, -1, -11}, {-15, 1, -9}}, false},
        {"wholly above", 150, Box{{-1, 20, -11}, {1, 25, -9}}, false},
        {"behind the camera", 150, Box{{-1, -1, 1}, {1, 1, 2}}, false},
        {"beyond the far plane", 150, Box{{-1, -1, -200}, {1, 1, -160}}, false},
        {"far away without a far plane", 0, Box{{-1, -1, -1e6f}, {1, 1, -1e6f + 2}}, true},
    };
    for (const Case& c : cases) {
        Frustum f = lookingDownZ(Frustum(1.0471976f, 1.33f, 0.1f, c.far));
        EXPECT_EQ(f.isVisible(c.box), c.visible) << c.name;
    }
}

TEST(Frustum, VisibilityBringsStalePlanesUpToDate) {
    Frustum f = lookingDownZ(Frustum());
    const Box beyond150{{-1, -1, -200}, {1, 1, -160}};
    ASSERT_FALSE(f.isVisible(beyond150));
    // The box spans depths 160 to 200: outside the old far plane at 150, inside the new one at
    // 300.
    f.setFar(300);
    // The planes wait for the next full test.
    EXPECT_FALSE(f.isVisibleWithoutUpdate(beyond150));
    // Has to come after the check without update, since this call recomputes the planes.
    EXPECT_TRUE(f.isVisible(beyond150));
}

TEST(Frustum, SettingTheSameViewChangesNothing) {
    Frustum f = lookingDownZ(Frustum());
    f.setNear(0.2f);
    const int dirty = Frustum::kProjectionDirty | Frustum::kPlanesDirty | Frustum::kViewProjectionDirty;
    // Guards the test: without stale flags to begin with, the next check would prove nothing.
    ASSERT_EQ(f.getDirtyFlags() & dirty, dirty);
    f.setView(Matrix4f::identity());
    EXPECT_EQ(f.getDirtyFlags() & dirty, dirty);
    // A view that differs refreshes the projection, planes and product together, including the
    // pending near distance.
    f.setView(Matrix4f::makeTranslation({0, 0, -1}));
    EXPECT_EQ(f.getDirtyFlags() & dirty, 0);
    EXPECT_EQ(f.getViewProjection(), f.getProjection() * f.getView());
}

TEST(Frustum, ViewRays) {
    struct Case {
        const char* name;
        Frustum frustum;
        // Screen position from -1 to 1 on each axis, with 0, 0 at the centre.
        float x, y;
        Vector3f direction;
        Vector3f origin;
    };
    const float r = 1 / std::sqrt(2.0f);
    // Orthographic rays run parallel and only their origin moves: x = 1, y = 1 starts at the half
    // extents 10 and 5. Perspective rays start at the eye and tilt: at 90 degrees the right edge
    // is (1, 0, -1), which has length √2 and so normalises to (r, 0, -r). The angle is vertical,
    // so aspect 2 leaves the top edge at 45 degrees.
    const Case cases[] = {
        {"orthographic corner", Frustum::orthographic(1, 10, 2, 0.4f, 200), 1, 1, {0, 0, -1}, {10, 5, 0}},
        {"orthographic centre", Frustum::orthographic(1, 10, 2, 0.4f, 200), 0, 0, {0, 0, -1}, {0, 0, 0}},
        {"perspective centre", Frustum(), 0, 0, {0, 0, -1}, {0, 0, 0}},
        {"perspective right edge at 90 degrees", Frustum(1.5707964f, 1), 1, 0, {r, 0, -r}, {0, 0, 0}},
        {"perspective top edge at 90 degrees, aspect 2", Frustum(1.5707964f, 2), 0, 1, {0, r, -r}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Frustum::Ray ray = c.frustum.viewRay(c.x, c.y);
        expectNear(ray.direction, c.direction, 1e-6f, c.name);
        expectNear(ray.origin, c.origin, 1e-6f, c.name);
    }
}

TEST(Frustum, WorldUnitsPerPixel) {
    Frustum perspective(1.5707964f, 1);
    // 90 degrees: at depth 10 the view is 20 units across 100 pixels.
    expectNear(perspective.worldUnitsPerPixel(100, 100, 10), {0.2f, 0.2f, 0.2f}, 1e-5f, "perspective");
    // Half the pixel rows double the y value: 20 / 50 = 0.4. The z value follows x, not y.
    expectNear(perspective.worldUnitsPerPixel(100, 50, 10), {0.2f, 0.4f, 0.2f}, 1e-5f, "perspective, wide");
    // At the eye the perspective divide is undefined.
    EXPECT_EQ(perspective.worldUnitsPerPixel(100, 100, 0), (Vector3f{0, 0, 0}));
    Frustum ortho = Frustum::orthographic(1, 10, 1, 0.4f, 200);
    for (float depth : {1.0f, 100.0f})
        expectNear(ortho.worldUnitsPerPixel(100, 100, depth), {0.1f, 0.1f, 0.1f}, 1e-6f, "orthographic");
}

TEST(Frustum, InterpolationBlendsMatricesAndParameters) {
    Frustum from(1.0471976f, 1.33f, 0.1f, 150);
    Frustum perspectiveTo(1.5707964f, 2, 1, 50);
    Frustum orthoTo = Frustum::orthographic(1, 20, 2, 0.5f, 100);

    Frustum f = lookingDownZ(Frustum());
    f.interpolate(from, perspectiveTo, 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(f.getProjection()[i], perspectiveTo.getProjection()[i], 1e-6f) << i;
    EXPECT_EQ(f.getType(), Frustum::ePerspective);
    EXPECT_FLOAT_EQ(f.getAspect(), 2);
    EXPECT_FLOAT_EQ(f.getNear(), 1);
    EXPECT_FLOAT_EQ(f.getFar(), 50);
    // Interpolating leaves the view alone, so the identity set by lookingDownZ is still the
    // right-hand factor.
    EXPECT_EQ(f.getViewProjection(), f.getProjection() * Matrix4f::identity());

    Frustum mid = lookingDownZ(Frustum());
    mid.interpolate(from, orthoTo, 0.5f);
    EXPECT_EQ(mid.getType(), Frustum::eInterpolating);
    EXPECT_FLOAT_EQ(mid.getAspect(), (1.33f + 2) / 2);
    EXPECT_FLOAT_EQ(mid.getOrthoSize(), 10);
    // Halfway between the perspective 0 and the orthographic 1. Recomputing from the parameters
    // would give one of those two, which is how the check after updateProjection tells that the
    // blend was kept.
    EXPECT_NEAR(mid.getProjection()[15], 0.5f, 1e-6f);
    // While interpolating, the projection is not recomputed from the parameters.
    mid.updateProjection();
    EXPECT_NEAR(mid.getProjection()[15], 0.5f, 1e-6f);

    Frustum end = lookingDownZ(Frustum());
    end.interpolate(from, orthoTo, 1);
    // At the end of the blend the type becomes that of the target, so the in-between state does
    // not linger.
    EXPECT_EQ(end.getType(), Frustum::eOrthographic);
}

TEST(Frustum, InterpolatedViewBoxGrowsOrIsEmpty) {
    const Frustum small = Frustum::orthographic(1, 10, 2, 0.4f, 200);
    const Frustum large = Frustum::orthographic(1, 20, 2, 0.4f, 200);
    Frustum f;
    // Half extents blend linearly: 10 and 20 give 15, 5 and 10 give 7.5, and the shared far
    // distance stays 200. No view is needed for this.
    f.interpolate(small, large, 0.5f);
    EXPECT_EQ(f.getViewBox(), (Box{{-15, -7.5f, -200}, {15, 7.5f, 0}}));
    // Towards a smaller volume the corners cross over, which gives no box.
    f.interpolate(large, small, 0.5f);
    EXPECT_TRUE(f.getViewBox().isEmpty());
}

TEST(Frustum, AssignCopiesEverything) {
    Frustum source = lookingDownZ(Frustum::orthographic(1, 10, 2, 0.4f, 200));
    // Starts as a perspective frustum with a zero view, so it differs from the source in type,
    // matrices and flags before the assignment.
    Frustum target;
    target.assign(source);
    EXPECT_EQ(target.getType(), Frustum::eOrthographic);
    EXPECT_FLOAT_EQ(target.getOrthoSize(), 10);
    EXPECT_EQ(target.getProjection(), source.getProjection());
    EXPECT_EQ(target.getView(), source.getView());
    EXPECT_EQ(target.getViewBox(), source.getViewBox());
    EXPECT_EQ(target.getDirtyFlags(), source.getDirtyFlags());
    EXPECT_EQ(target.getViewProjection(), source.getViewProjection());
    // Lies left of the orthographic volume, which spans x from -10 to 10. Testing it without an
    // update compares the planes as they were copied, where isVisible could recompute them first.
    const Box leftOfView{{-20, -1, -11}, {-15, 1, -9}};
    EXPECT_EQ(target.isVisibleWithoutUpdate(leftOfView), source.isVisibleWithoutUpdate(leftOfView));
}
