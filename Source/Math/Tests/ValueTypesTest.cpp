/*
 * Exercises the small value types of the math library, from quaternions and transforms to boxes,
 * rings, polygons and planes. Most tests put named cases in a table and run them through one loop,
 * where the name is reported with a failure. Results that go through rounding are compared within
 * a tolerance, while copied values, sentinels and snapped angles are compared exactly. The tests
 * share no state, only a float pi and a vector comparison.
 */
#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "Math/AABB2.h"
#include "Math/AABB3.h"
#include "Math/Matrix4.h"
#include "Math/Plane.h"
#include "Math/Polygon.h"
#include "Math/Quaternion.h"
#include "Math/Ring2.h"
#include "Math/Transform3.h"

namespace math {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Compares each component on its own, so a failure tells which one is off. The tolerance is
// absolute; a check that chains several float operations passes a wider one.
void expectNear(const Vector3<float>& actual, const Vector3<float>& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Quaternion, ToAxisAngle) {
    struct Case {
        const char* name;
        Quaternion<float> q;
        Vector3<float> axis;
        float angle;
    };
    // Quaternions are written w first. A turn by an angle has w = cos(angle / 2), so a quarter
    // turn about z has w = z = cos 45° = sqrt(0.5).
    const float h = std::sqrt(0.5f);
    // The two nearly-identity rows lie on either side of the float epsilon 2^-23, about 1.19e-7,
    // once their vector part is squared: 1e-4 gives 1e-8, below it, and 1e-3 gives 1e-6, above it.
    // Where no usable axis is left, the axis is +x and the angle 0.
    const Case cases[] = {
        {"identity", Quaternion<float>::identity(), {1, 0, 0}, 0},
        {"quarter turn about z", {h, 0, 0, h}, {0, 0, 1}, kPi / 2},
        {"half turn about -y", {0, 0, -1, 0}, {0, -1, 0}, kPi},
        {"vector part below 2^-23", {1, 1e-4f, 0, 0}, {1, 0, 0}, 0},
        // Not normalised: w rounds above 1 while the vector part is not negligible; the
        // angle must stay a number.
        {"w above one", {1.0000001f, 1e-3f, 0, 0}, {1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3<float> axis;
        // No case expects a negative angle, so a call that leaves the angle unwritten fails.
        float angle = -1;
        c.q.toAxisAngle(axis, angle);
        expectNear(axis, c.axis);
        EXPECT_NEAR(angle, c.angle, 1e-5f);
    }
}

TEST(Quaternion, FromDirectionTurnsTheDirectionOntoZ) {
    const Vector3<float> directions[] = {{1, 0, 0}, {0, -1, 0}, {0.6f, 0, 0.8f}, {1, 1, -1}, {-3, 2, 0.5f}};
    for (const Vector3<float>& raw : directions) {
        // The raw directions have various lengths. A rotation keeps length, so only a unit vector
        // can land on (0, 0, 1).
        const Vector3<float> d = raw.normalized();
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
        const Quaternion<float> q = Quaternion<float>::fromDirection(d);
        expectNear(q.rotate(d), {0, 0, 1});
        // The inverse must lead back from z to the direction, which a quaternion that is not of
        // unit length could miss.
        expectNear(q.inverse().rotate({0, 0, 1}), d);
    }
    // Nearly vertical directions have no look-at orientation: no rotation.
    EXPECT_EQ(Quaternion<float>::fromDirection({0.01f, 0, 0.9995f}), Quaternion<float>::identity());
    // The identity leaves (0, 0, -1) where it is instead of turning it onto +z, so vertical
    // directions cannot join the loop above.
    EXPECT_EQ(Quaternion<float>::fromDirection({0, 0, -1}), Quaternion<float>::identity());
}

// The unequal x and y scales make the order visible: rotating (1, 1, 1) before scaling would give
// (-2, 3, 1) and end at (8, 3, 1).
TEST(Transform3, ScalesThenRotatesThenTranslates) {
    const Transform3<float> t{{10, 0, 0}, Quaternion<float>::fromAxisAngle({0, 0, 1}, kPi / 2), {2, 3, 1}};
    // (1, 1, 1) scaled to (2, 3, 1), turned a quarter about z to (-3, 2, 1), moved by +10 in x.
    expectNear(t.transformPoint({1, 1, 1}), {7, 2, 1});
}

TEST(Transform3, CompositionAndInverseAgreeWithApplyingInTurn) {
    // The scale of a is uniform on purpose. Composition multiplies scales component by component,
    // which matches applying b and then a only if a scales all axes alike or b does not rotate;
    // the inverse of a is exact for the same reason. The scale of b may differ per axis because it
    // is applied first.
    const Transform3<float> a{{1, -2, 3}, Quaternion<float>::fromAxisAngle({1, 2, 3}, 0.7f), {2, 2, 2}};
    const Transform3<float> b{
        {-4, 0.5f, 2}, Quaternion<float>::fromAxisAngle({0, 1, 0}, -1.1f), {1, 3, 0.5f}};
    const Vector3<float> p{0.3f, -1.2f, 2.5f};
    expectNear((a * b).transformPoint(p), a.transformPoint(b.transformPoint(p)), 1e-4f);
    expectNear(a.inverse().transformPoint(a.transformPoint(p)), p, 1e-5f);
}

TEST(Transform3, LookAt) {
    Transform3<float> t;
    // A scale other than the default shows that lookAt leaves it alone.
    t.scale = {2, 2, 2};
    // Looking straight down with up +y needs no rotation.
    t.lookAt({0, 0, 1}, {0, 0, -1}, {0, 1, 0});
    // The position is copied from the eye, so it can be compared exactly.
    EXPECT_EQ(t.position, (Vector3<float>{0, 0, 1}));
    expectNear(t.orientation.rotate({1, 0, 0}), {1, 0, 0});
    expectNear(t.orientation.rotate({0, 0, 1}), {0, 0, 1});
    EXPECT_EQ(t.scale, (Vector3<float>{2, 2, 2}));

    // The local z axis points from the target to the eye; x is up × z.
    t.lookAt({5, 0, 0}, {0, 0, 0}, {0, 0, 1});
    // Eye minus target is (5, 0, 0), so z becomes (1, 0, 0), and up × z = (0, 0, 1) × (1, 0, 0) =
    // (0, 1, 0) becomes x.
    expectNear(t.orientation.rotate({0, 0, 1}), {1, 0, 0});
    expectNear(t.orientation.rotate({1, 0, 0}), {0, 1, 0});

    // Up along the view direction: the x axis falls back to a unit axis, still a rotation.
    t.lookAt({0, 0, 5}, {0, 0, 0}, {0, 0, 1});
    expectNear(t.orientation.rotate({0, 0, 1}), {0, 0, 1});
    // Here up × z is the zero vector. Used as it is, it would leave the basis without an x axis; a
    // unit quaternion shows that the fallback axis took its place.
    EXPECT_NEAR(t.orientation.normSquared(), 1.0f, 1e-6f);
}

TEST(AABB3, EmptyBoxExtendAndTransform) {
    AABB3<float> box;
    // A default box is inside out, with min at the largest float and max at the lowest, so the
    // first point that extends it becomes both corners.
    EXPECT_EQ(box.min, (Vector3<float>{3.4028235e38f, 3.4028235e38f, 3.4028235e38f}));
    EXPECT_EQ(box.max, (Vector3<float>{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f}));
    EXPECT_TRUE(box.isEmpty());
    // An empty box has no centre and answers NaN, so callers must test isEmpty() before they use
    // it.
    EXPECT_TRUE(std::isnan(box.center().x));
    // Moving the inverted corners would turn them into a meaningless box, so an empty box must
    // come back unchanged.
    EXPECT_EQ(box.transform(Transform3<float>{{1, 2, 3}, {}, {1, 1, 1}}), box);
    EXPECT_FALSE(box.intersects(box));

    box.extend({1, 2, 3});
    EXPECT_EQ(box, (AABB3<float>{{1, 2, 3}, {1, 2, 3}}));
    box.extend({-1, 4, 3});
    EXPECT_EQ(box, (AABB3<float>{{-1, 2, 3}, {1, 4, 3}}));
    EXPECT_EQ(box.center(), (Vector3<float>{0, 3, 3}));

    // A quarter turn about z swaps the x and y extents.
    const AABB3<float> unit{{0, 0, 0}, {1, 2, 3}};
    const AABB3<float> moved =
        unit.transform(Transform3<float>{{10, 0, 0}, Quaternion<float>::fromAxisAngle({0, 0, 1}, kPi / 2)});
    // The turn and the move take (x, y) to (10 - y, x): y from 0 to 2 gives x from 8 to 10, and x
    // from 0 to 1 gives y from 0 to 1.
    expectNear(moved.min, {8, 0, 0});
    expectNear(moved.max, {10, 1, 3});
}

TEST(AABB2, IntersectsCountsTouchingButNeverEmpty) {
    const AABB2<float> a{{0, 0}, {1, 1}};
    // The two boxes share just the edge x = 1, which counts as intersecting; the next box starts
    // 0.01 further on and does not.
    EXPECT_TRUE(a.intersects(AABB2<float>{{1, 0}, {2, 1}}));
    EXPECT_FALSE(a.intersects(AABB2<float>{{1.01f, 0}, {2, 1}}));
    EXPECT_FALSE(a.intersects(AABB2<float>{}));
    AABB2<float> merged = a;
    // Merging an empty box must change nothing, so that a union can start from a default box.
    merged.merge(AABB2<float>{});
    EXPECT_EQ(merged, a);
}

TEST(Vector2, AngleBetweenIsUnsignedAndSnapsNearParallels) {
    struct Case {
        const char* name;
        Vector2<float> a;
        Vector2<float> b;
        float angle;
    };
    // Angles run from 0 to pi without a sign. A vector without a usable direction gives pi / 2,
    // the angle whose cosine is 0.
    const Case cases[] = {
        {"same direction", {2, 0}, {5, 0}, 0.0f},
        {"opposite", {1, 1}, {-3, -3}, kPi},
        {"quarter turn, lengths ignored", {3, 4}, {-8, 6}, kPi / 2},
        {"clockwise is not negative", {1, 0}, {1, -1}, kPi / 4},
        {"counter-clockwise", {1, 0}, {1, 1}, kPi / 4},
        // acos would give about 3.5e-4 here: the dot product is one float step below 1.
        {"nearly parallel snaps to 0", {1, 0}, {1, 3e-4f}, 0.0f},
        {"nearly opposite snaps to pi", {1, 0}, {-1, 3e-4f}, kPi},
        {"zero vector", {0, 0}, {1, 0}, kPi / 2},
        {"vector shorter than epsilon counts as zero", {1e-8f, 0}, {1, 0}, kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(angleBetween(c.a, c.b), c.angle, 1e-6f);
        // Compared exactly: swapping the arguments may not change even the last bit.
        EXPECT_EQ(angleBetween(c.a, c.b), angleBetween(c.b, c.a)) << "symmetric";
    }
    // The table allows an error of 1e-6, so the snapped values are checked again here without a
    // tolerance.
    EXPECT_EQ(angleBetween(Vector2<float>{1, 0}, Vector2<float>{1, 3e-4f}), 0.0f) << "exactly 0";
    EXPECT_EQ(angleBetween(Vector2<float>{0, 2}, Vector2<float>{0, -1}), kPi) << "exactly pi";
}

TEST(Ring2, SignedArea) {
    const Ring2<float> ccw{{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    EXPECT_FLOAT_EQ(ccw.signedArea(), 2.0f);
    // The reverse iterators list the same corners clockwise, which flips only the sign.
    EXPECT_FLOAT_EQ(Ring2<float>(ccw.rbegin(), ccw.rend()).signedArea(), -2.0f);
    // A closed copy (first point repeated) has the same area.
    Ring2<float> closed = ccw;
    // The repeated point adds an edge of zero length, which contributes nothing to the area.
    closed.push_back(ccw.front());
    EXPECT_FLOAT_EQ(closed.signedArea(), 2.0f);
    EXPECT_EQ((Ring2<float>{{0, 0}, {1, 1}}).signedArea(), 0.0f);
}

TEST(Ring2, RemoveConsecutiveDuplicates) {
    struct Case {
        const char* name;
        Ring2<float> ring;
        float tolerance;
        Ring2<float> expected;
    };
    // Of two near neighbours the later one stays: (1, 0) goes and (1.0005, 0.0005) remains. Across
    // the ring's end it is the first point that stays and the last that goes. A ring left with
    // fewer than three points becomes empty. The tolerance row uses 1, 1.5 and 0.5, which floats
    // hold exactly, so it really tests equality.
    const Case cases[] = {
        {"clean ring unchanged", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.001f, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"near duplicate dropped, its successor kept",
         {{0, 0}, {1, 0}, {1.0005f, 0.0005f}, {1, 1}, {0, 1}},
         0.001f,
         {{0, 0}, {1.0005f, 0.0005f}, {1, 1}, {0, 1}}},
        {"difference equal to the tolerance counts as equal",
         {{0, 0}, {1, 0}, {1.5f, 0}, {1, 1}},
         0.5f,
         {{0, 0}, {1.5f, 0}, {1, 1}}},
        {"last point equal to the first",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.0001f}},
         0.001f,
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"back-and-forth spike: tip and the point after it dropped",
         {{0, 0}, {2, 0}, {2, 2}, {3, 3}, {2, 2}, {0, 2}},
         0.001f,
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"fewer than three points left", {{0, 0}, {1, 0}, {1.0001f, 0}}, 0.001f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ring2<float> ring = c.ring;
        ring.removeConsecutiveDuplicates(c.tolerance);
        // Compared exactly, because surviving points keep their coordinates and are not averaged
        // with the dropped ones.
        EXPECT_EQ(ring, c.expected);
    }
}

TEST(Ring2, CentroidOfAreaOrOfPointsWhenFlat) {
    struct Case {
        const char* name;
        Ring2<float> ring;
        Vector2<float> expected;
    };
    // The L shape is a 2 × 1 block centred on (1, 0.5) and a unit square centred on (0.5, 1.5), so
    // x = (2 · 1 + 1 · 0.5) / 3 = 5/6, and y comes out the same. The rectangle near 1000 has an
    // area of 8, while products of its raw coordinates are about a million, where floats are
    // 0.0625 apart.
    const Case cases[] = {
        {"rectangle", {{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {2, 1}},
        {"clockwise rectangle", {{0, 0}, {0, 2}, {4, 2}, {4, 0}}, {2, 1}},
        // The area centroid, not the average of the points (which would be (2/3, 1)).
        {"L shape weighted by area", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, {5.0f / 6, 5.0f / 6}},
        {"far from the origin", {{1000, 1000}, {1004, 1000}, {1004, 1002}, {1000, 1002}}, {1002, 1001}},
        {"flat: the average of the points", {{0, 0}, {3, 0}, {6, 0.0001f}}, {3, 0.0001f / 3}},
        {"two points", {{0, 0}, {2, 2}}, {1, 1}},
        {"collinear: the mean of its points", {{0, 0}, {1, 0}, {5, 0}}, {2, 0}},
        {"empty", {}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2<float> centre = c.ring.centroid();
        // Near 1000 neighbouring floats are about 6e-5 apart, so this tolerance leaves the far
        // rectangle one step of error.
        EXPECT_NEAR(centre.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(centre.y, c.expected.y, 1e-4f);
        // Flat and empty rings have next to no area to divide by; NaN would be the sign of
        // dividing anyway.
        EXPECT_FALSE(std::isnan(centre.x) || std::isnan(centre.y));
    }
}

TEST(Ring2, ToStringWritesEveryPointWithSixtyFourDecimals) {
    EXPECT_EQ(Ring2<float>().toString(), "{}");
    const std::string zeros(64, '0');
    // Dropping one zero makes room for the 5, so 0.5 also has 64 decimals.
    EXPECT_EQ((Ring2<float>{{1, -2}, {0.5f, 3}}).toString(),
              "Polygon[(1." + zeros + ",-2." + zeros + "),(0.5" + zeros.substr(1) + ",3." + zeros + ")]");
    EXPECT_EQ((Ring2<float>{{1, 2}}).toString(), "Polygon[(1." + zeros + ",2." + zeros + ")]");
    // A float is written exactly, without rounding to a few digits.
    const std::string tenth = Ring2<float>{{0.1f, 0}}.toString();
    // The float nearest to 0.1 has 27 decimals, and the rest are zeros.
    EXPECT_NE(tenth.find("(0.100000001490116119384765625000000000000000000000000000000000000"),
              std::string::npos)
        << tenth;
    // The largest coordinates fit.
    const std::string big = Ring2<float>{{-3.4028235e38f, 3.4028235e38f}}.toString();
    // The largest float has 39 digits before the point, so each number takes over 100 characters;
    // the closing bracket shows that the text was not cut short.
    EXPECT_EQ(big.substr(0, 10), "Polygon[(-");
    EXPECT_EQ(big.back(), ']');
}

TEST(Ring2, IsConvexIgnoresCollinearPointsAndOrientation) {
    constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
    struct Case {
        const char* name;
        Ring2<float> ring;
        bool convex;
    };
    // At (1, -5e-8) the edges (-1, -5e-8) and (-1, 5e-8) have a cross product of -1e-7, smaller in
    // size than the epsilon of 1.19e-7. At (1, 0.5) it is -1, a true dent. Rings without a corner
    // are not convex.
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, false},
        {"clockwise L shape", {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}, false},
        {"collinear points on its edges", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}, true},
        // Its only reflex turn, at (1, -5e-8), is below the tolerance.
        {"a dent within the tolerance", {{0, -1}, {2, -1}, {2, 0}, {1, -5e-8f}, {0, 0}}, true},
        {"a dent beyond the tolerance", {{0, 0}, {2, 0}, {2, 1}, {1, 0.5f}, {0, 1}}, false},
        {"one point", {{1, 1}}, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ring.isConvex(kEpsilon), c.convex) << c.name;
}

TEST(Polygon, ContainsByTheEvenOddRuleOutsideItsHoles) {
    Polygon<> holed;
    holed.outer = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    holed.inners = {{{1, 1}, {1, 3}, {3, 3}, {3, 1}}};
    Polygon<> clockwise;
    clockwise.outer = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
    Polygon<> onePoint;
    onePoint.outer = {{2, 2}};
    Polygon<> pointHole = clockwise;
    pointHole.inners = {{{2, 2}}};
    struct Case {
        const char* name;
        // Refers to the polygons above without copying them, so they must outlive the table.
        const Polygon<>& polygon;
        Vector2<float> point;
        bool inside;
    };
    const Case cases[] = {
        {"between the outline and the hole", holed, {0.5f, 2}, true},
        {"in the hole", holed, {2, 2}, false},
        {"outside", holed, {5, 2}, false},
        {"clockwise outer ring", clockwise, {2, 2}, true},
        {"outer ring of one point", onePoint, {2, 2}, false},
        {"a hole of one point is ignored", pointHole, {2, 2}, true},
        // On the outline the crossing rule decides: the left edge is in, the right one out.
        {"on the left edge", clockwise, {0, 2}, true},
        {"on the right edge", clockwise, {4, 2}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.polygon.contains(c.point), c.inside) << c.name;
}

TEST(Plane, NormalizeAndTransformKeepTheSamePoints) {
    Plane<float> plane{{0, 0, 2}, -4};
    plane.normalize();
    // Normal and distance are divided by the same length 2, so 2z - 4 = 0 and z - 2 = 0 describe
    // the same plane.
    EXPECT_EQ(plane, (Plane<float>{{0, 0, 1}, -2}));
    Plane<float> zero{{0, 0, 0}, 3};
    zero.normalize();
    EXPECT_EQ(zero, (Plane<float>{{0, 0, 0}, 3})) << "a zero normal stays";

    // A slanted plane through three points, carried by matrices; the carried plane must pass
    // through the three carried points with a unit normal. A non-uniform scale tilts the
    // normal differently from the points, which only the inverse transpose follows.
    const Vector3<float> p0{1, 0, 0}, p1{0, 2, 0}, p2{0, 0, 3};
    const Vector3<float> n = (p1 - p0).cross(p2 - p0).normalized();
    // The distance term makes the signed distance 0 at p0, and also at p1 and p2, since n is
    // perpendicular to both edges from p0.
    const Plane<float> slanted{n, -n.dot(p0)};
    struct Case {
        const char* name;
        Matrix4<float> matrix;
    };
    const Case cases[] = {
        {"translation", Matrix4<float>::makeTranslation({3, -2, 5})},
        {"rotation",
         Matrix4<float>::makeTransform({}, {1, 1, 1}, Quaternion<float>::fromAxisAngle({1, 2, 3}, 0.7f))},
        {"non-uniform scale, rotation and translation",
         Matrix4<float>::makeTransform({-1, 4, 2}, {2, 0.5f, 3},
                                       Quaternion<float>::fromAxisAngle({0, 1, 1}, 1.1f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plane<float> moved = slanted.transformed(c.matrix);
        EXPECT_NEAR(moved.normal.length(), 1.0f, 1e-5f);
        // Three points that are not in line determine a plane, so a distance of 0 at each is
        // enough.
        for (const Vector3<float>& p : {p0, p1, p2})
            EXPECT_NEAR(moved.signedDistance(c.matrix.transformPoint(p)), 0.0f, 1e-4f);
    }
}

TEST(Plane, RayDistanceIsSignedAlongTheRayAndHugeWhenParallel) {
    // The floor z = 2.
    const Plane<float> floor{{0, 0, 1}, -2};
    const float flt = std::numeric_limits<float>::max();
    struct Case {
        const char* name;
        Ray<float> ray;
        float distance;
    };
    // A ray is written direction first, then origin. Distances are lengths, not multiples of the
    // direction: -5 along z still gives 8, and at 45 degrees a drop of 8 takes 8 · sqrt(2).
    const Case cases[] = {
        {"straight down from 10", {{0, 0, -1}, {0, 0, 10}}, 8.0f},
        {"an unnormalised direction", {{0, 0, -5}, {0, 0, 10}}, 8.0f},
        {"slanted at 45 degrees", {{1, 0, -1}, {0, 0, 10}}, 8.0f * std::sqrt(2.0f)},
        {"the plane behind the origin", {{0, 0, 1}, {0, 0, 10}}, -8.0f},
        {"parallel", {{1, 0, 0}, {0, 0, 10}}, flt},
        {"parallel within the float epsilon", {{1, 0, 1e-8f}, {0, 0, 10}}, flt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The largest float marks a ray without a hit and is returned as it is, so it is compared
        // exactly.
        if (c.distance == flt) {
            EXPECT_EQ(floor.rayDistance(c.ray), flt);
        } else {
            EXPECT_NEAR(floor.rayDistance(c.ray), c.distance, 1e-4f);
        }
    }
    // The normal is normalised but the distance is used as stored.
    const Plane<float> unscaled{{0, 0, 2}, -4};
    // The normal becomes (0, 0, 1) but -4 stays, so the plane acts as z = 4 and the answer is 10 -
    // 4 = 6, not the 8 to z = 2. Normalise a plane first to get true distances.
    EXPECT_NEAR(unscaled.rayDistance({{0, 0, -1}, {0, 0, 10}}), 6.0f, 1e-5f);
    const Ray<float> down{{0, 0, -1}, {1, 2, 10}};
    EXPECT_EQ(down.at(8.0f), (Vector3<float>{1, 2, 2}));
}

} // namespace
} // namespace math
