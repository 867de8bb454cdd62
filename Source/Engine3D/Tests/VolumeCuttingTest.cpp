// The cut of storages by volumes: attributes of split corners, the copy when no volume has
// a plane, and random triangles against a box (kept and protected areas add up, and the
// storage cut and the position-list cut agree triangle for triangle).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Geometry/VolumeCutting.h"
#include "Math/TriangleClipping.h"

namespace {

using engine3D::DynamicStorage;
using math::ConvexVolume;
using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;
using Seg = math::Segment3<float>;

ConvexVolume box(const Vec3& lo, const Vec3& hi) {
    return {{{-1, 0, 0}, lo.x}, {{1, 0, 0}, -hi.x}, {{0, -1, 0}, lo.y},
            {{0, 1, 0}, -hi.y}, {{0, 0, -1}, lo.z}, {{0, 0, 1}, -hi.z}};
}

std::vector<Vec3> positionsOf(const DynamicStorage& s) {
    std::vector<Vec3> out;
    for (std::size_t v = 0; v < s.vertexCount(); ++v) out.push_back(s.getPosition(v));
    return out;
}

double area(const std::vector<Vec3>& triangles) {
    double sum = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        sum += 0.5 * (triangles[i + 1] - triangles[i]).cross(triangles[i + 2] - triangles[i]).length();
    return sum;
}

std::vector<float> attribute(const DynamicStorage& s, std::size_t v, int index, int components) {
    std::vector<float> value(4, 0.0f);
    s.layout().getAttribute(s.vertexBytes(), v, index, value.data());
    value.resize(static_cast<std::size_t>(components));
    return value;
}

const ConvexVolume kBox = box({0, -1, -1}, {2, 1, 1});

// The triangle with one corner inside kBox and two beyond its +x plane, with a normal and
// texture coordinates of its own at each corner.
void fillOneCornerInside(DynamicStorage& s) {
    s.reset(GL_TRIANGLES, 0, true, true, false);
    s.appendVertices({{1, 0, 0}, {3, -0.5f, 0}, {3, 0.5f, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                     {{0, 0}, {4, 2}, {8, 6}});
}

TEST(subtractVolumes, SplitCornersInterpolateEveryAttribute) {
    DynamicStorage source;
    fillOneCornerInside(source);
    DynamicStorage target;
    math::CutSegmentLists segments;
    engine3D::subtractVolumes(source, {kBox}, {}, target, &segments);

    // T1 = (X_l, V1, V2) and T2 = (X_l, V2, X_m); X_l and X_m half-way along the edges
    // from the inside corner.
    ASSERT_EQ(target.vertexCount(), 6u);
    EXPECT_EQ(target.layout().getAttributeMask(), source.layout().getAttributeMask());
    EXPECT_EQ(target.capacityBytes(), 6u * target.layout().getStride()); // twice the source, exactly
    const Vec3 xl{2, -0.25f, 0}, xm{2, 0.25f, 0};
    EXPECT_EQ(positionsOf(target),
              (std::vector<Vec3>{xl, {3, -0.5f, 0}, {3, 0.5f, 0}, xl, {3, 0.5f, 0}, xm}));
    using engine3D::eVertexAttributeNormal;
    using engine3D::eVertexAttributeTexCoord0;
    EXPECT_EQ(attribute(target, 0, eVertexAttributeTexCoord0, 2), (std::vector<float>{2, 1}));
    EXPECT_EQ(attribute(target, 5, eVertexAttributeTexCoord0, 2), (std::vector<float>{4, 3}));
    // Normals are interpolated as read from their bytes (value / 128), not renormalised,
    // and stored as bytes again: (127 + 0) / 2 / 128 truncates to 63 / 128.
    EXPECT_EQ(attribute(target, 0, eVertexAttributeNormal, 3),
              (std::vector<float>{63.0f / 128, 0, 63.0f / 128}));
    EXPECT_EQ(attribute(target, 5, eVertexAttributeNormal, 3),
              (std::vector<float>{0, 63.0f / 128, 63.0f / 128}));
    // Unchanged corners are the source's records, byte for byte.
    const std::size_t stride = source.layout().getStride();
    EXPECT_EQ(std::memcmp(target.vertexBytes() + 1 * stride, source.vertexBytes() + 1 * stride, 2 * stride),
              0);

    ASSERT_EQ(segments.size(), 1u);
    ASSERT_EQ(segments[0].size(), 6u);
    EXPECT_EQ(segments[0][1], (std::vector<Seg>{{xl, xm}}));

    // One step of the cut on its own: a triangle outside is appended unchanged, a split
    // one is not.
    DynamicStorage pieces;
    pieces.reset(GL_TRIANGLES, 0, true, true, false);
    const math::CutEdgeTags untagged;
    EXPECT_FALSE(engine3D::clipTriangle(source.vertexBytes(), 0, source.layout(), {kBox}, {}, 0, 0, pieces,
                                        nullptr, untagged));
    EXPECT_EQ(pieces.vertexCount(), 6u);
    EXPECT_TRUE(engine3D::clipTriangle(source.vertexBytes(), 0, source.layout(), {box({5, 5, 5}, {6, 6, 6})},
                                       {}, 0, 0, pieces, nullptr, untagged));
    EXPECT_EQ(pieces.vertexCount(), 9u);
}

TEST(subtractVolumes, WithoutPlanesTheTargetBecomesACopy) {
    DynamicStorage source;
    fillOneCornerInside(source);
    const std::size_t bytes = 3u * source.layout().getStride();
    for (const std::vector<ConvexVolume>& noPlanes :
         {std::vector<ConvexVolume>{}, std::vector<ConvexVolume>{{}}}) {
        DynamicStorage fresh;
        engine3D::subtractVolumes(source, noPlanes, noPlanes, fresh);
        ASSERT_EQ(fresh.vertexCount(), 3u);
        EXPECT_EQ(std::memcmp(fresh.vertexBytes(), source.vertexBytes(), bytes), 0);
        EXPECT_EQ(fresh.capacityBytes(), bytes);

        // A target holding vertices is replaced, not appended to.
        DynamicStorage used;
        fillOneCornerInside(used);
        used.appendVertices({{7, 7, 7}, {8, 7, 7}, {7, 8, 7}});
        engine3D::subtractVolumes(source, noPlanes, {}, used);
        ASSERT_EQ(used.vertexCount(), 3u);
        EXPECT_EQ(std::memcmp(used.vertexBytes(), source.vertexBytes(), bytes), 0);
    }
    // A target of another layout takes what it has room for.
    DynamicStorage positionsOnly;
    positionsOnly.reset(GL_TRIANGLES, 0, false, false, false);
    engine3D::subtractVolumes(source, {}, {}, positionsOnly);
    EXPECT_EQ(positionsOf(positionsOnly), positionsOf(source));
}

TEST(subtractVolumes, AStorageCutIntoItselfGainsTheSurvivingPieces) {
    DynamicStorage s;
    fillOneCornerInside(s);
    engine3D::subtractVolumes(s, {kBox}, {}, s);
    ASSERT_EQ(s.vertexCount(), 9u);
    DynamicStorage fresh;
    fillOneCornerInside(fresh);
    DynamicStorage pieces;
    engine3D::subtractVolumes(fresh, {kBox}, {}, pieces);
    const std::size_t stride = s.layout().getStride();
    EXPECT_EQ(std::memcmp(s.vertexBytes(), fresh.vertexBytes(), 3 * stride), 0);
    EXPECT_EQ(std::memcmp(s.vertexBytes() + 3 * stride, pieces.vertexBytes(), 6 * stride), 0);
}

// Random triangles, some with corners on the box's planes, cut by a box: what the box
// removes (K kept) and what it keeps as the only protecting volume against a cutting
// volume that is all of space (R kept) make up the whole. The position-list cut gives
// the same triangles and cut edges as the storage cut.
TEST(subtractVolumes, KeptAndProtectedAreasAddUpAndMatchThePositionCut) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coordinate(-2.0f, 2.0f);
    std::uniform_int_distribution<int> snapped(-4, 4);
    std::bernoulli_distribution onGrid(0.3);
    auto value = [&] { return onGrid(rng) ? 0.5f * static_cast<float>(snapped(rng)) : coordinate(rng); };
    const ConvexVolume cube = box({-1, -0.5f, -1}, {1, 1.5f, 0.5f});

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::vector<Vec3> positions;
        for (int i = 0; i < 3 * 50; ++i) positions.push_back({value(), value(), value()});
        DynamicStorage source;
        source.reset(GL_TRIANGLES, 0, true, true, false);
        source.appendVertices(positions);

        struct Cut {
            std::vector<ConvexVolume> cutting, protecting;
            double kept = 0;
        };
        Cut cuts[] = {{{cube}, {}}, {{{}}, {cube}}};
        for (Cut& cut : cuts) {
            DynamicStorage target;
            math::CutSegmentLists storageSegments, positionSegments;
            engine3D::subtractVolumes(source, cut.cutting, cut.protecting, target, &storageSegments);
            std::vector<Vec3> fromPositions;
            engine3D::subtractVolumesFromPositions(positions, cut.cutting, cut.protecting, fromPositions,
                                                   &positionSegments);
            EXPECT_EQ(positionsOf(target), fromPositions);
            EXPECT_EQ(storageSegments, positionSegments);
            cut.kept = area(fromPositions);
        }
        const double whole = area(positions);
        EXPECT_GT(cuts[0].kept, 0.0);
        EXPECT_GT(cuts[1].kept, 0.0);
        EXPECT_NEAR(cuts[0].kept + cuts[1].kept, whole, 1e-4 * whole);
    }
}

} // namespace
