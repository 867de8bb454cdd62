// Cut caps: grouping cut edges by plane, the orientation of caps on cutting and protecting
// planes, and solids that come out of a cut closed (a slab with a hole, a wall with a door).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CutGeometrySupport.h"
#include "Engine3D/Geometry/CutCaps.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Geometry/VolumeCutting.h"

namespace {

using engine3D::CutPlaneSegments;
using engine3D::testing::areaVectorSum;
using engine3D::testing::boxTriangles;
using engine3D::testing::boxVolume;
using engine3D::testing::signedVolume;
using math::ConvexVolume;
using Vec3 = math::Vector3<float>;
using Seg = math::Segment3<float>;
using Plane = math::Plane<float>;

using CapBuilder = void (*)(const CutPlaneSegments&, std::vector<Vec3>&);

// A closed outline through the points, one segment per side.
std::vector<Seg> outline(const std::vector<Vec3>& points) {
    std::vector<Seg> out;
    for (std::size_t i = 0; i < points.size(); ++i)
        out.push_back({points[i], points[(i + 1) % points.size()]});
    return out;
}

Vec3 unitNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    return (b - a).cross(c - a).normalized();
}

double area(const std::vector<Vec3>& triangles) {
    double sum = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        sum += 0.5 * (triangles[i + 1] - triangles[i]).cross(triangles[i + 2] - triangles[i]).length();
    return sum;
}

TEST(groupSegmentsByPlane, CoplanarVolumesOfOneKindShareAList) {
    // Two cutting boxes side by side share their -x, -z and +z planes; a protecting box
    // shares the -x plane too, but keeps a list of its own.
    const ConvexVolume a = boxVolume({0, 0, 0}, {1, 1, 1});
    const ConvexVolume b = boxVolume({0, 2, 0}, {1, 3, 1});
    const ConvexVolume kept = boxVolume({0, 5, 0}, {1, 6, 1});
    const Seg s1{{0, 0, 0}, {0, 1, 0}}, s2{{0, 2, 0}, {0, 3, 0}}, s3{{0, 5, 0}, {0, 6, 0}},
        s4{{0, 3, 0}, {1, 3, 0}};
    math::CutSegmentLists lists(3, std::vector<std::vector<Seg>>(6));
    lists[0][0] = {s3}; // protecting box, -x
    lists[1][0] = {s1}; // first cutting box, -x
    lists[2][0] = {s2}; // second cutting box, -x
    lists[2][3] = {s4}; // second cutting box, +y

    CutPlaneSegments grouped;
    grouped.planes.push_back({{9, 9, 9}, 9}); // outputs start afresh
    engine3D::groupSegmentsByPlane({a, b}, {kept}, lists, grouped);
    EXPECT_EQ(grouped.planes, (std::vector<Plane>{{{-1, 0, 0}, 0}, {{-1, 0, 0}, 0}, {{0, 1, 0}, -3}}));
    EXPECT_EQ(grouped.protecting, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(grouped.segments, (std::vector<std::vector<Seg>>{{s3}, {s1, s2}, {s4}}));
}

TEST(CutCaps, ACapFacesIntoACuttingVolumeAndOutOfAProtectingOne) {
    const std::vector<Vec3> counterClockwise = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<Vec3> clockwise(counterClockwise.rbegin(), counterClockwise.rend());
    struct Case {
        const char* name;
        CapBuilder build;
        bool protecting;
        const std::vector<Vec3>* square;
        float facing; // z of the caps' normal
    };
    const Case cases[] = {
        {"chaining, cutting plane", engine3D::buildCapsByChaining, false, &counterClockwise, -1},
        {"chaining, cutting plane, clockwise outline", engine3D::buildCapsByChaining, false, &clockwise, -1},
        {"chaining, protecting plane", engine3D::buildCapsByChaining, true, &counterClockwise, 1},
        {"chaining, protecting plane, clockwise outline", engine3D::buildCapsByChaining, true, &clockwise, 1},
        {"along edges, cutting plane", engine3D::buildCapsAlongEdges, false, &counterClockwise, -1},
        {"along edges, protecting plane", engine3D::buildCapsAlongEdges, true, &counterClockwise, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutPlaneSegments planes;
        planes.planes = {{{0, 0, 1}, 0}};
        planes.protecting = {c.protecting};
        planes.segments = {outline(*c.square)};
        std::vector<Vec3> caps;
        c.build(planes, caps);
        ASSERT_EQ(caps.size(), 6u);
        EXPECT_NEAR(area(caps), 1.0, 1e-6);
        for (std::size_t i = 0; i < caps.size(); i += 3)
            EXPECT_EQ(unitNormal(caps[i], caps[i + 1], caps[i + 2]), (Vec3{0, 0, c.facing}));
    }
}

// A 4 × 4 × 0.2 slab (a floor) with a box cut right through it: the four faces of the hole
// come from caps joined along the hole's corners.
TEST(buildCapsAlongEdges, ASlabCutThroughByABoxIsClosed) {
    engine3D::DynamicStorage slab, cut;
    slab.reset(GL_TRIANGLES, 0, true, false, false);
    slab.appendVertices(boxTriangles({0, 0, 0}, {4, 4, 0.2f}));
    const std::vector<ConvexVolume> hole = {boxVolume({1, 1.5f, -1}, {2, 2.5f, 1})};
    math::CutSegmentLists lists;
    engine3D::subtractVolumes(slab, hole, {}, cut, &lists);
    CutPlaneSegments planes;
    engine3D::groupSegmentsByPlane(hole, {}, lists, planes);
    EXPECT_EQ(planes.planes.size(), 4u); // the hole's sides; its top and bottom meet nothing

    std::vector<Vec3> caps;
    engine3D::buildCapsAlongEdges(planes, caps);
    EXPECT_NEAR(area(caps), 4 * 1.0 * 0.2, 1e-5);
    std::vector<Vec3> solid;
    for (std::size_t v = 0; v < cut.vertexCount(); ++v) solid.push_back(cut.getPosition(v));
    solid.insert(solid.end(), caps.begin(), caps.end());
    const math::Vector3<double> open = areaVectorSum(solid);
    EXPECT_NEAR(open.x, 0, 1e-4);
    EXPECT_NEAR(open.y, 0, 1e-4);
    EXPECT_NEAR(open.z, 0, 1e-4);
    EXPECT_NEAR(signedVolume(solid), 4 * 4 * 0.2 - 1 * 1 * 0.2, 1e-4);
}

// A wall 4 m long, 0.2 m thick and 2.5 m high cut by a door that reaches below the wall's
// base: the door's sides and top bridge the front and back faces, giving two jambs and a
// lintel, and the wall stays a closed solid.
TEST(buildCapsByChaining, AWallCutByADoorGetsJambsAndALintelAndIsClosed) {
    engine3D::DynamicStorage wall, cut;
    wall.reset(GL_TRIANGLES, 0, true, true, false);
    wall.appendVertices(boxTriangles({0, 0, 0}, {4, 0.2f, 2.5f}));
    const std::vector<ConvexVolume> door = {boxVolume({1, -1, -1}, {2, 1.2f, 2})};
    math::CutSegmentLists lists;
    engine3D::subtractVolumes(wall, door, {}, cut, &lists);
    CutPlaneSegments planes;
    engine3D::groupSegmentsByPlane(door, {}, lists, planes);

    std::vector<Vec3> caps;
    engine3D::buildCapsByChaining(planes, caps);
    // Cap area by the way it faces: the jamb at x = 1 faces +x (the wall's end left of
    // the door), the one at x = 2 faces -x, the lintel faces down.
    double plusX = 0, minusX = 0, down = 0;
    for (std::size_t i = 0; i < caps.size(); i += 3) {
        const Vec3 n = (caps[i + 1] - caps[i]).cross(caps[i + 2] - caps[i]);
        const double a = 0.5 * n.length();
        if (a < 1e-9) continue;
        const Vec3 u = n.normalized();
        auto facing = [&](const Vec3& direction) { return Vec3::isEqual(u, direction, 1e-5f); };
        if (facing({1, 0, 0}) && std::fabs(caps[i].x - 1) < 1e-5f) {
            plusX += a;
        } else if (facing({-1, 0, 0}) && std::fabs(caps[i].x - 2) < 1e-5f) {
            minusX += a;
        } else if (facing({0, 0, -1}) && std::fabs(caps[i].z - 2) < 1e-5f) {
            down += a;
        } else {
            ADD_FAILURE() << "a cap facing " << u.x << "," << u.y << "," << u.z;
        }
    }
    EXPECT_NEAR(plusX, 0.2 * 2, 1e-5);
    EXPECT_NEAR(minusX, 0.2 * 2, 1e-5);
    EXPECT_NEAR(down, 0.2 * 1, 1e-5);

    std::vector<Vec3> solid;
    for (std::size_t v = 0; v < cut.vertexCount(); ++v) solid.push_back(cut.getPosition(v));
    solid.insert(solid.end(), caps.begin(), caps.end());
    const math::Vector3<double> open = areaVectorSum(solid);
    EXPECT_NEAR(open.x, 0, 1e-4);
    EXPECT_NEAR(open.y, 0, 1e-4);
    EXPECT_NEAR(open.z, 0, 1e-4);
    EXPECT_NEAR(signedVolume(solid), 4 * 0.2 * 2.5 - 1 * 0.2 * 2, 1e-4);
}

// An outline that cannot be closed gets no cap, and does not stop the caps of the other
// planes, before or after it.
TEST(buildCapsByChaining, AnOutlineThatCannotBeClosedIsSkipped) {
    const std::vector<Seg> square = outline({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}});
    const std::vector<Seg> looseEnd = {{{0, 0, 0}, {1, 0, 0}}};
    // Two outlines of one plane whose ends meet within the cap tolerance but not within
    // the chaining one: the first runs into the second.
    const std::vector<Seg> runsIntoAnother = {{{0, 0, 0}, {1, 0, 0}}, {{1.0005f, 0, 0}, {2, 1, 0}}};
    struct Case {
        const char* name;
        std::vector<Seg> broken;
        bool brokenFirst;
    };
    const Case cases[] = {
        {"a loose end, before", looseEnd, true},
        {"a loose end, after", looseEnd, false},
        {"running into another outline of its plane, before", runsIntoAnother, true},
        {"running into another outline of its plane, after", runsIntoAnother, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutPlaneSegments planes;
        const Plane floor{{0, 0, 1}, 0}, top{{0, 0, 1}, -5};
        planes.planes = c.brokenFirst ? std::vector<Plane>{floor, top} : std::vector<Plane>{top, floor};
        planes.protecting = {false, false};
        planes.segments = c.brokenFirst ? std::vector<std::vector<Seg>>{c.broken, square}
                                        : std::vector<std::vector<Seg>>{square, c.broken};
        std::vector<Vec3> caps;
        engine3D::buildCapsByChaining(planes, caps);
        ASSERT_EQ(caps.size(), 6u);
        EXPECT_NEAR(area(caps), 1.0, 1e-6);
        for (const Vec3& p : caps) EXPECT_EQ(p.z, 5.0f);
    }
}

} // namespace
