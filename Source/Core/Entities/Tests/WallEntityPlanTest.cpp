// The wall entity's plan drawings as geometry: the fill is the top outline at the top
// height, the stroke the outline's lines there, the dash of an invisible piece runs along
// its axis at a size fixed outside the plan and constant on screen in it, and the capture
// outline bands each face; each renderable is made once and refilled in place.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Architecture/Walls/Node.h"
#include "Core/Entities/Tests/WallEntityTestSupport.h"
#include "Math/Ring2.h"

namespace {

using core::WallEntity;
using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

// Checks the vertices a wall entity draws against the model's own outline, axis and face bands. A
// test builds a piece through the fixture, sets the level, camera or capture state, runs frame()
// and reads back the positions of one part. That state has to be set before the frame that should
// show it, and a piece is looked up again after the storey's walls are rebuilt, since a rebuild
// may replace it. Some tests keep a renderable's address across frames to tell a refill from a new
// object.
class WallEntityPlan : public wall_test::WallFrame {
protected:
    static engine3D::Renderable& renderableOf(core::SubEntity* sub) {
        engine3D::Renderable* renderable = sub->renderable(0);
        EXPECT_NE(renderable, nullptr) << sub->name();
        return *renderable;
    }
    // Adds half the absolute cross product of two edges for each vertex triple, in x and y only.
    // For (0,0), (4,0), (0,1) the cross product is 4 and the area 2. The absolute value makes the
    // winding irrelevant, and overlapping triangles add up instead of cancelling, so a fill that
    // covers a spot twice comes out too large.
    static double triangleArea(const std::vector<Vec3>& positions) {
        double area = 0.0;
        // Comparing i + 2 with the size, rather than subtracting from the unsigned size, keeps an
        // empty list from wrapping round. An unfinished triple at the end is left out.
        for (std::size_t i = 0; i + 2 < positions.size(); i += 3) {
            const Vec3 u = positions[i + 1] - positions[i];
            const Vec3 v = positions[i + 2] - positions[i];
            area += 0.5 * std::fabs(static_cast<double>(u.x) * v.y - static_cast<double>(u.y) * v.x);
        }
        return area;
    }
};

TEST_F(WallEntityPlan, TheFillIsTheTopOutlineAtTheTopHeight) {
    arch::Wall* piece = wall({0, 0}, {4, 0}, 0.5f, 2.0f);
    // The piece stands from 0.5 to 2.5, so the level goes up to 1.0 to cut it. At level 0 the
    // piece would lie above the level and be hidden in the plan.
    tools->wallTopSnapped.set(1.0f);
    frame();
    WallEntity* entity = entityOf(piece);
    engine3D::Renderable& fill = renderableOf(entity->fillSubEntity());
    EXPECT_EQ(fill.getName().value_or(""), "WallFill");
    EXPECT_EQ(fill.getRenderLayers(), 8);
    EXPECT_EQ(fill.sortOrder, 2u);
    EXPECT_EQ(fill.getVertexData()->getPrimitiveMode(), static_cast<GLenum>(GL_TRIANGLES));
    const std::vector<Vec3> positions = positionsOf(*entity->fillSubEntity());
    ASSERT_FALSE(positions.empty());
    // The foot at 0.5 plus the height of 2.0 gives 2.5; a fill drawn at the height alone would lie
    // at 2.0.
    for (const Vec3& p : positions) EXPECT_FLOAT_EQ(p.z, 2.5f);
    // The ring's area is signed by its direction, so its absolute value is compared with the
    // unsigned sum of triangles.
    EXPECT_NEAR(triangleArea(positions), std::fabs(piece->geometry().outer.signedArea()), 1e-4);
    EXPECT_TRUE(fill.isEnabled());
}

TEST_F(WallEntityPlan, TheStrokeDrawsTheOutlineLinesAtTheTop) {
    arch::Wall* piece = wall({0, 0}, {4, 0}, 0.0f, 2.5f);
    frame();
    WallEntity* entity = entityOf(piece);
    engine3D::Renderable& stroke = renderableOf(entity->strokeSubEntity());
    EXPECT_EQ(stroke.getName().value_or(""), "WallStroke");
    EXPECT_EQ(stroke.sortOrder, 5u);
    EXPECT_EQ(stroke.getRenderLayers(), 8);
    EXPECT_EQ(stroke.getVertexData()->getPrimitiveMode(), static_cast<GLenum>(GL_LINES));
    std::vector<Vec2> segments;
    piece->appendOutlineSegments(segments);
    const std::vector<Vec3> positions = positionsOf(*entity->strokeSubEntity());
    // With GL_LINES two consecutive positions make one line, so the segment points must arrive one
    // for one and in the same order, with no joining into a strip.
    ASSERT_EQ(positions.size(), segments.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_EQ(positions[i], (Vec3{segments[i].x, segments[i].y, 2.5f})) << i;
    }
}

TEST_F(WallEntityPlan, AnInvisiblePieceIsDashedAlongItsAxisAtAFixedSizeOutsideThePlan) {
    arch::NodeList* list = path({0, 0}, {1, 0}, 0.5f);
    model_test::hide(list);
    arch::Wall* piece = pieceOf(list);
    // Puts the level inside the piece, whose foot is at 0.5, so that it is the invisible flag and
    // not the level that decides what is drawn.
    tools->wallTopSnapped.set(1.0f);
    frame(arch::eEditionMode3D);
    WallEntity* entity = entityOf(piece);
    ASSERT_TRUE(entity->invisibleStrokeSubEntity()->isVisible());
    engine3D::Renderable& dash = renderableOf(entity->invisibleStrokeSubEntity());
    EXPECT_EQ(dash.getName().value_or(""), "WallInvisibilityDash");
    EXPECT_EQ(dash.sortOrder, 4u);

    // At scale 10: 17 dashes 0.04 long every 0.06, the last cut at the axis end, each a quad
    // 0.015 wide at 0.02 above the piece's foot.
    const math::Segment2<float> axis = piece->axisBetweenCaps();
    const Vec2 along = axis.end - axis.start;
    // The dash count below holds for an axis of length 1 only, so a different length stops the
    // test here.
    ASSERT_NEAR(along.length(), 1.0f, 1e-6f);
    const Vec2 d = along.normalized();
    // The direction turned a quarter to the left and scaled to half the width: 0.0075 to each side
    // makes the 0.015 band.
    const Vec2 w{-d.y * 0.0075f, d.x * 0.0075f};
    // Gives the corner at distance t along the axis, with side 1 or -1 choosing the edge. The
    // height is the foot at 0.5 plus 0.02.
    const auto at = [&](float t, float side) {
        const Vec2 p = axis.start + d * t + w * side;
        return Vec3{p.x, p.y, 0.52f};
    };
    const std::vector<Vec3> positions = positionsOf(*entity->invisibleStrokeSubEntity());
    // Dash 16 starts at 16 * 0.06 = 0.96, still on the axis, while dash 17 would start at 1.02,
    // past its end. That makes 17 quads of two triangles, six vertices each.
    ASSERT_EQ(positions.size(), 17u * 6u);
    for (std::size_t k = 0; k < 17; ++k) {
        SCOPED_TRACE(k);
        const float from = 0.06f * static_cast<float>(k);
        // The clamp keeps a dash from running past the axis end; the last one goes from 0.96 to
        // 1.0.
        const float to = std::min(1.0f, from + 0.04f);
        // (start + w), (start - w), (end - w), then (end - w), (end + w), (start + w).
        const Vec3 expected[] = {at(from, 1), at(from, -1), at(to, -1), at(to, -1), at(to, 1), at(from, 1)};
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(positions[k * 6 + i].x, expected[i].x, 1e-5f) << i;
            EXPECT_NEAR(positions[k * 6 + i].y, expected[i].y, 1e-5f) << i;
            EXPECT_FLOAT_EQ(positions[k * 6 + i].z, 0.52f) << i;
        }
    }
}

TEST_F(WallEntityPlan, InThePlanTheDashKeepsItsSizeOnScreen) {
    arch::NodeList* list = path({0, 0}, {4, 0});
    model_test::hide(list);
    WallEntity* entity = entityOf(pieceOf(list));
    // One entity is drawn at both zooms, so the second pass also shows that the dash follows a
    // camera change although the wall itself did not change.
    for (const float pixelsPerMetre : {100.0f, 25.0f}) {
        SCOPED_TRACE(pixelsPerMetre);
        usePlanCamera(pixelsPerMetre);
        frame();
        // Takes the place of the fixed scale of 10 used outside the plan: 0.004 and 0.0015 times
        // the scale give 0.04 and 0.015 there. It is computed after the frame, from the camera
        // that frame used.
        const float s = editorCamera->computeGripScale(Vec3{0.0f, -0.02f, 0.0f}, 0.97f) * 6000.0f;
        const std::vector<Vec3> positions = positionsOf(*entity->invisibleStrokeSubEntity());
        ASSERT_GE(positions.size(), 6u);
        // Vertices 1 and 2 are the start and end on the same edge, so their distance is the
        // length; vertices 0 and 1 face each other across the start and give the width.
        EXPECT_NEAR((positions[2] - positions[1]).length(), 0.004f * s, 1e-4f) << "the first dash's length";
        EXPECT_NEAR((positions[0] - positions[1]).length(), 0.0015f * s, 1e-4f) << "its width";
    }
}

TEST_F(WallEntityPlan, APlanCaptureDrawsTheThickOutlineBandsOfTheFaces) {
    arch::Wall* piece = wall({0, 0}, {4, 0});
    WallEntity* entity = entityOf(piece);
    frame();
    EXPECT_EQ(entity->thumbnailStrokeSubEntity()->renderable(0), nullptr) << "made by the first capture";

    // Pixels per metre are the view size over the wanted extent, so this shows 20 m, which the
    // next line confirms before the band width relies on it.
    usePlanCamera(static_cast<float>(kSize) / 20.0f);
    ASSERT_FLOAT_EQ(editorCamera->getOrthoSize(), 20.0f);
    host->capturing.set(core::eCapturingPlan);
    frame();
    engine3D::Renderable& outline = renderableOf(entity->thumbnailStrokeSubEntity());
    EXPECT_EQ(outline.getName().value_or(""), "Thumbnail_WallStroke");
    EXPECT_EQ(outline.sortOrder, 5u);
    std::vector<Vec3> expected;
    for (int side = 0; side < 6; ++side) {
        std::vector<Vec2> band;
        // The band width follows the visible extent: 0.0015 * 20 = 0.03.
        piece->strokeOutline(side, band, 0.0015f * 20.0f);
        // Fewer than four points make no quad, so such a side adds no vertices.
        if (band.size() < 4) continue;
        // Reversed, first four points, two triangles at z = 0.
        const Vec3 c0{band[3].x, band[3].y, 0.0f}, c1{band[2].x, band[2].y, 0.0f};
        const Vec3 c2{band[1].x, band[1].y, 0.0f}, c3{band[0].x, band[0].y, 0.0f};
        expected.insert(expected.end(), {c0, c1, c2, c2, c3, c0});
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(positionsOf(*entity->thumbnailStrokeSubEntity()), expected);

    // A band too large to be a stroke is left out: at this size those of the long faces.
    usePlanCamera(static_cast<float>(kSize) / 2.0e7f);
    frame();
    std::size_t kept = 0;
    std::size_t dropped = 0;
    for (int side = 0; side < 6; ++side) {
        math::Ring2<float> band;
        piece->strokeOutline(side, band, 0.0015f * editorCamera->getOrthoSize());
        if (band.size() < 4) continue;
        (std::fabs(band.signedArea()) < 90000.0f ? kept : dropped) += 1;
    }
    // Without a dropped band the vertex count below would hold even if no limit were applied.
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(positionsOf(*entity->thumbnailStrokeSubEntity()).size(), kept * 6u);
    EXPECT_EQ(entity->thumbnailStrokeSubEntity()->renderable(0), &outline) << "refilled in place";
}

TEST_F(WallEntityPlan, TheDrawingsAreRefilledInPlaceWhenTheWallMoves) {
    arch::NodeList* list = path({0, 0}, {4, 0});
    arch::Wall* piece = pieceOf(list);
    WallEntity* entity = entityOf(piece);
    frame();
    engine3D::Renderable* fill = entity->fillSubEntity()->renderable(0);
    engine3D::Renderable* stroke = entity->strokeSubEntity()->renderable(0);
    ASSERT_NE(fill, nullptr);

    list->lastNode()->setPositionWithoutCommand({6, 0});
    // Has the storey bring its walls up to date with the moved node before the piece is looked up
    // again; the earlier piece pointer is not used after this.
    storey().walls();
    arch::Wall* moved = pieceOf(list);
    frame();
    WallEntity* now = entityOf(moved);
    // The addresses compared below mean a refill only if the same entity still serves the piece.
    ASSERT_EQ(now, entity) << "the entity follows its piece";
    EXPECT_EQ(entity->fillSubEntity()->renderable(0), fill);
    EXPECT_EQ(entity->strokeSubEntity()->renderable(0), stroke);
    float right = 0.0f;
    for (const Vec3& p : positionsOf(*entity->fillSubEntity())) right = std::max(right, p.x);
    // The tolerance is far smaller than the 2 m move, so a drawing left at x = 4 fails.
    EXPECT_NEAR(right, 6.0f, 0.2f);
}

// The plan drawings are built in the plan only: a piece first seen in 3D has none until the
// plan shows, a switch of view with nothing changed builds nothing again, and a piece moved
// while 3D shows is drawn where it went once the plan is back.
TEST_F(WallEntityPlan, TheFillAndStrokeWaitFor3DToEndAndCatchUp) {
    arch::NodeList* list = path({0, 0}, {4, 0});
    WallEntity* entity = entityOf(pieceOf(list));
    // The first frame this entity sees is in 3D, so nothing from an earlier plan frame can be
    // there.
    frame(arch::eEditionMode3D);
    EXPECT_EQ(entity->fillSubEntity()->renderable(0), nullptr);
    EXPECT_EQ(entity->strokeSubEntity()->renderable(0), nullptr);

    frame();
    engine3D::Renderable* fill = entity->fillSubEntity()->renderable(0);
    engine3D::Renderable* stroke = entity->strokeSubEntity()->renderable(0);
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(stroke, nullptr);
    EXPECT_TRUE(fill->isEnabled());
    EXPECT_TRUE(stroke->isEnabled());
    // These values are compared later to tell whether a drawing was built again, which the
    // renderable's address cannot show because a refill keeps it.
    const std::uint32_t fills = entity->fillEntityDirty.cachedValue();
    const std::uint32_t strokes = entity->strokeEntityDirty.cachedValue();

    frame(arch::eEditionMode3D);
    // Leaving the plan disables the renderable but keeps it, so coming back needs no new one.
    EXPECT_FALSE(fill->isEnabled());
    frame();
    EXPECT_TRUE(fill->isEnabled());
    EXPECT_TRUE(stroke->isEnabled());
    EXPECT_EQ(entity->fillEntityDirty.cachedValue(), fills) << "nothing changed";
    EXPECT_EQ(entity->strokeEntityDirty.cachedValue(), strokes) << "nothing changed";

    frame(arch::eEditionMode3D);
    // The node moves while 3D shows, so the change must stay pending through the next 3D frame and
    // be drawn by the plan frame after it.
    list->lastNode()->setPositionWithoutCommand({6, 0});
    storey().walls();
    ASSERT_EQ(entityOf(pieceOf(list)), entity);
    frame(arch::eEditionMode3D);
    EXPECT_EQ(entity->fillEntityDirty.cachedValue(), fills) << "not built in 3D";
    frame();
    EXPECT_EQ(entity->fillSubEntity()->renderable(0), fill);
    EXPECT_EQ(entity->strokeSubEntity()->renderable(0), stroke);
    EXPECT_TRUE(fill->isEnabled());
    // Both parts are measured, since each has its own dirty value and could be left at x = 4 on
    // its own.
    for (const core::SubEntity* sub : {entity->fillSubEntity(), entity->strokeSubEntity()}) {
        float right = 0.0f;
        for (const Vec3& p : positionsOf(*sub)) right = std::max(right, p.x);
        EXPECT_NEAR(right, 6.0f, 0.2f) << sub->name();
    }
}

} // namespace
