// The boolean volume of one sub-mesh: its plane (floor cuts always face up), its plan
// outline (x-z for wall openings) placed by an object's transform and turned
// counter-clockwise, its convex pieces in its own plane, what is left without whole
// triangles, and its plane and outlines carried by a transform.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Core/Scene/Boolean3D.h"
#include "Math/Quaternion.h"
#include "Math/Transform3.h"

namespace {

using core::Boolean3D;
using Vec3 = math::Vector3<float>;
using Vec2 = math::Vector2<float>;
using Quat = math::Quaternion<float>;

constexpr float kPi = 3.14159265f;

// Two triangles of the quad a, b, c, d (counter-clockwise around its normal).
std::vector<Vec3> quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    return {a, b, c, c, d, a};
}

// An L of area 3 (a 2 m square less a 1 m corner) at height z, in four triangles fanning
// from the origin, counter-clockwise from above.
std::vector<Vec3> lShape(float z) {
    const Vec3 o{0, 0, z}, p1{2, 0, z}, p2{2, 1, z}, p3{1, 1, z}, p4{1, 2, z}, p5{0, 2, z};
    return {o, p1, p2, o, p2, p3, o, p3, p4, o, p4, p5};
}

// Twice the vector area of a planar ring (Newell), whose length is twice its area.
Vec3 doubledVectorArea(const std::vector<Vec3>& ring) {
    Vec3 sum{};
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) sum = sum + ring[j].cross(ring[i]);
    return sum;
}

// Whether every corner of a planar ring turns the same way about `normal`.
bool convexAbout(const std::vector<Vec3>& ring, const Vec3& normal) {
    int sign = 0;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 in = ring[(i + 1) % n] - ring[i];
        const Vec3 out = ring[(i + 2) % n] - ring[(i + 1) % n];
        const float turn = in.cross(out).dot(normal);
        if (std::fabs(turn) <= 1e-5f) continue;
        const int side = turn > 0 ? 1 : -1;
        if (sign != 0 && side != sign) return false;
        sign = side;
    }
    return true;
}

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Boolean3D, FloorCutsFaceUpWhateverWayTheirFirstTriangleTurns) {
    const std::vector<Vec3> facingUp = quad({0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1});
    const std::vector<Vec3> facingDown = quad({0, 0, 1}, {0, 2, 1}, {2, 2, 1}, {2, 0, 1});
    struct Case {
        const char* name;
        int type;
        const std::vector<Vec3>& points;
        float normalZ;
    };
    const Case cases[] = {
        {"floor facing down", core::eBooleanTypeFloor, facingDown, 1},
        {"floor facing up", core::eBooleanTypeFloor, facingUp, 1},
        {"ceiling facing down keeps its side", core::eBooleanTypeCeiling, facingDown, -1},
        {"roof facing down keeps its side", core::eBooleanTypeRoof, facingDown, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Boolean3D volume("b", c.type, c.points);
        expectNear(volume.plane().normal, {0, 0, c.normalZ});
        for (const Vec3& p : c.points) EXPECT_NEAR(volume.plane().signedDistance(p), 0.0f, 1e-6f);
        EXPECT_EQ(volume.aabb(), (math::AABB3<float>({0, 0, 1}, {2, 2, 1})));
    }
}

TEST(Boolean3D, WallOpeningOutlineLiesInXZAndIsPlacedAtItsDepth) {
    // A door opening drawn upright at depth y = 0.3: 1 m wide, 2 m high.
    const Boolean3D opening("b_o", core::eBooleanTypeWall,
                            quad({-0.5f, 0.3f, 0}, {0.5f, 0.3f, 0}, {0.5f, 0.3f, 2}, {-0.5f, 0.3f, 2}));
    ASSERT_EQ(opening.polygons2D().size(), 1u);
    const math::Ring2<float>& outline = opening.polygons2D()[0].outer;
    EXPECT_NEAR(outline.signedArea(), 2.0f, 1e-6f) << "(x, z) of the opening, counter-clockwise";
    for (const Vec2& p : outline) {
        EXPECT_NEAR(std::fabs(p.x), 0.5f, 1e-6f);
        EXPECT_TRUE(p.y == 0.0f || p.y == 2.0f) << p.y;
    }
    EXPECT_EQ(opening.polygons2DConvex(), std::vector<bool>{true});

    // Transformed, then turned: stretched twice along x and moved, then laid into the plan
    // (z becomes y) by a quarter turn about x.
    const math::Transform3<float> placed{{10, 20, 0}, {}, {2, 1, 1}};
    const Quat layDown = Quat::fromAxisAngle({1, 0, 0}, -kPi / 2);
    std::vector<math::Polygon<>> plan;
    opening.appendPolygons2D(placed, layDown, plan);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_NEAR(plan[0].outer.signedArea(), 4.0f, 1e-4f);
    for (const Vec2& p : plan[0].outer) {
        EXPECT_NEAR(std::fabs(p.x - 10), 1.0f, 1e-5f);
        EXPECT_TRUE(std::fabs(p.y) < 1e-5f || std::fabs(p.y - 2) < 1e-5f) << p.y;
    }

    // Turned about z instead, the lost depth shows: every point comes out at x = -0.3,
    // after the transform and before the rotation.
    plan.clear();
    opening.appendPolygons2D({{0, 5, 0}, {}, {1, 1, 1}}, Quat::fromAxisAngle({0, 0, 1}, kPi / 2), plan);
    ASSERT_EQ(plan.size(), 1u);
    for (const Vec2& p : plan[0].outer) EXPECT_NEAR(p.x, -5.3f, 1e-5f);
}

TEST(Boolean3D, PlacedOutlinesComeOutCounterClockwise) {
    const Boolean3D hole("b_floor", core::eBooleanTypeFloor,
                         quad({0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}));
    struct Case {
        const char* name;
        math::Transform3<float> transform;
        std::vector<Vec2> corners;
    };
    const Case cases[] = {
        {"turned",
         {{5, 0, 0}, Quat::fromAxisAngle({0, 0, 1}, kPi / 2), {1, 1, 1}},
         {{5, 0}, {5, 2}, {4, 2}, {4, 0}}},
        {"mirrored: found clockwise, reversed", {{}, {}, {-1, 1, 1}}, {{0, 0}, {-2, 0}, {-2, 1}, {0, 1}}},
        {"turned upside down",
         {{}, Quat::fromAxisAngle({1, 0, 0}, kPi), {1, 1, 1}},
         {{0, 0}, {2, 0}, {2, -1}, {0, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<math::Polygon<>> plan(1); // appended after what is there
        hole.appendPolygons2D(c.transform, Quat::fromAxisAngle({1, 0, 0}, 1.0f), plan);
        ASSERT_EQ(plan.size(), 2u);
        const math::Ring2<float>& ring = plan[1].outer;
        EXPECT_NEAR(ring.signedArea(), 2.0f, 1e-5f) << "the rotation is for wall openings only";
        for (const Vec2& corner : c.corners) {
            bool found = false;
            for (const Vec2& p : ring) found = found || Vec2::isEqual(p, corner, 1e-5f);
            EXPECT_TRUE(found) << corner.x << "," << corner.y;
        }
    }
}

TEST(Boolean3D, LShapedCutSplitsIntoConvexPiecesInItsPlane) {
    // The same L flat as a floor cut, and tilted and moved as a roof pan.
    const math::Transform3<float> tilt{{3, -1, 2}, Quat::fromAxisAngle({1, 1, 0}, 0.6f), {1, 1, 1}};
    std::vector<Vec3> tilted = lShape(0);
    tilt.transformPoints(tilted);
    struct Case {
        const char* name;
        int type;
        std::vector<Vec3> points;
    };
    // A face drawn from both sides repeats its triangles, turned the other way.
    std::vector<Vec3> twoSided = lShape(0.5f);
    for (std::size_t i = 0; i < 12; i += 3)
        twoSided.insert(twoSided.end(), {twoSided[i + 1], twoSided[i], twoSided[i + 2]});
    const Case cases[] = {
        {"flat floor cut", core::eBooleanTypeFloor, lShape(0.5f)},
        {"tilted roof pan", core::eBooleanTypeRoof, tilted},
        {"drawn from both sides", core::eBooleanTypeFloor, twoSided},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Boolean3D volume("b", c.type, c.points);
        ASSERT_EQ(volume.polygons2D().size(), 1u);
        EXPECT_EQ(volume.polygons2DConvex(), std::vector<bool>{false});
        ASSERT_EQ(volume.polygons3D().size(), 1u);
        EXPECT_NEAR(doubledVectorArea(volume.polygons3D()[0].outer).length(), 6.0f, 1e-4f);

        const math::Plane<float>& plane = volume.plane();
        ASSERT_GE(volume.convexRings3D().size(), 2u);
        float area = 0;
        for (const math::Ring3<float>& ring : volume.convexRings3D()) {
            EXPECT_TRUE(convexAbout(ring, plane.normal));
            for (const Vec3& p : ring) EXPECT_NEAR(plane.signedDistance(p), 0.0f, 1e-5f);
            area += doubledVectorArea(ring).length() / 2;
        }
        EXPECT_NEAR(area, 3.0f, 1e-4f);
    }
}

TEST(Boolean3D, KeepsOnlyWholeTriangles) {
    struct Case {
        const char* name;
        std::vector<Vec3> points;
    };
    const Case tooFew[] = {
        {"no point", {}}, {"one point", {{1, 2, 3}}}, {"two points", {{1, 2, 3}, {4, 5, 6}}}};
    for (const Case& c : tooFew) {
        SCOPED_TRACE(c.name);
        const Boolean3D volume("b_floor", core::eBooleanTypeFloor, c.points);
        EXPECT_TRUE(volume.triangles().empty());
        EXPECT_TRUE(volume.polygons2D().empty());
        EXPECT_TRUE(volume.polygons2DConvex().empty());
        EXPECT_TRUE(volume.polygons3D().empty());
        EXPECT_TRUE(volume.convexRings3D().empty());
        EXPECT_EQ(volume.plane(), (math::Plane<float>{{0, 0, 0}, 0}));
        EXPECT_TRUE(volume.aabb().isEmpty());
        std::vector<math::Polygon<>> plan;
        volume.appendPolygons2D({}, {}, plan);
        EXPECT_TRUE(plan.empty());
    }

    // A trailing incomplete triangle, far away, changes nothing.
    const std::vector<Vec3> square = quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    std::vector<Vec3> withTail = square;
    withTail.insert(withTail.end(), {{50, 50, 50}, {60, 50, 50}});
    const Boolean3D whole("b_floor", core::eBooleanTypeFloor, square);
    const Boolean3D tailed("b_floor", core::eBooleanTypeFloor, withTail);
    EXPECT_EQ(tailed.triangles(), square);
    EXPECT_EQ(tailed.aabb(), whole.aabb());
    EXPECT_EQ(tailed.polygons2D(), whole.polygons2D());
    EXPECT_EQ(tailed.convexRings3D(), whole.convexRings3D());

    // A degenerate first triangle gives the zero normal.
    const Boolean3D flat("b_floor", core::eBooleanTypeFloor, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(flat.plane().normal, (Vec3{0, 0, 0}));
}

TEST(Boolean3D, PlaneAndOutlinesFollowAScaledAndTurnedTransform) {
    const Vec3 p0{1, 0, 0}, p1{0, 2, 0}, p2{0, 0, 3};
    const Boolean3D pan("b_roof_1", core::eBooleanTypeRoof, {p0, p1, p2});
    const math::Transform3<float> t{{4, -2, 1}, Quat::fromAxisAngle({1, 2, 0.5f}, 0.9f), {2, 0.5f, 3}};

    const math::Plane<float> plane = pan.transformedPlane(t);
    const Vec3 q0 = t.transformPoint(p0), q1 = t.transformPoint(p1), q2 = t.transformPoint(p2);
    const Vec3 normal = (q1 - q0).cross(q2 - q1).normalized();
    expectNear(plane.normal, normal);
    EXPECT_NEAR(plane.distance, -normal.dot(q0), 1e-4f);

    math::MultiPolygon3 outlines;
    pan.transformedPolygons3D(t, outlines);
    ASSERT_EQ(outlines.size(), pan.polygons3D().size());
    ASSERT_EQ(outlines[0].outer.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        expectNear(outlines[0].outer[i], t.transformPoint(pan.polygons3D()[0].outer[i]));

    std::vector<math::Ring3<float>> pieces{{{9, 9, 9}}}; // replaced, not appended to
    pan.transformedConvexRings3D(t, pieces);
    ASSERT_EQ(pieces.size(), pan.convexRings3D().size());
    ASSERT_EQ(pieces.size(), 1u);
    for (std::size_t i = 0; i < pieces[0].size(); ++i)
        expectNear(pieces[0][i], t.transformPoint(pan.convexRings3D()[0][i]));
}

} // namespace
