// The object grips' layout: the contour band, the minimum size, the box of several
// elements, the rotation handle and the move handle's corner.
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "Core/Entities/SubEntity.h"
#include "Core/Scene/Tests/ObjectGripsTestSupport.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace object_grips_test {
namespace {

using Vec2 = math::Vector2<float>;

// Absolute, applied to each coordinate on its own. Floats near 2 or 3 are about 2.4e-7 apart, so
// this leaves room for some forty rounding steps and still catches a wrong grip-unit factor.
constexpr float kTolerance = 1e-5f;

// Compares coordinate by coordinate, so a failure names the one that is off. The failure is
// reported inside this helper, which is why the loops that call it open a SCOPED_TRACE first.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Reads the first renderable without a check, so a frame must have built the part before this is
// called. The result is a reference to the vertex data, not a snapshot of it.
const std::vector<Vec3>& positions(core::SubEntity* part) {
    return part->renderable(0)->getVertexData()->getPositions();
}

TEST_F(ObjectGrips, DrawsABandNineToNineteenGripUnitsAroundOneTurnedObject) {
    const Quat turn = yaw(30.0f);
    arch::Object* o = box({1.0f, 2.0f, 0.0f}, turn);
    select({o});
    frame();

    const Grips::Layout& layout = grips().layout();
    ASSERT_EQ(layout.count, 1u);
    EXPECT_FLOAT_EQ(layout.s, s);
    const Vec3 at{1.0f, 2.0f, 0.0f};
    // The corner numbering the tests here rely on: the index is 2 for +x plus 1 for +y. So 0 is
    // (-x, -y), 1 is (-x, +y), 2 is (+x, -y) and 3 is (+x, +y), in the object's own frame.
    const std::array<Vec3, 4> model{Vec3{-0.5f, -0.25f, 0.0f}, Vec3{-0.5f, 0.25f, 0.0f},
                                    Vec3{0.5f, -0.25f, 0.0f}, Vec3{0.5f, 0.25f, 0.0f}};
    const Vec3 ax = turn.rotate({1.0f, 0.0f, 0.0f});
    const Vec3 ay = turn.rotate({0.0f, 1.0f, 0.0f});
    std::array<Vec3, 4> outer;
    std::array<Vec3, 4> inner;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Vec3 corner = at + turn.rotate(model[i]);
        expectNear(layout.corners[i], corner);
        // The signs come from the unturned model corner. Taken from the turned world position they
        // could flip, and the offset would then point into the object.
        const float sx = model[i].x < 0.0f ? -1.0f : 1.0f;
        const float sy = model[i].y < 0.0f ? -1.0f : 1.0f;
        // Along each of the object's own axes, not along the diagonal.
        outer[i] = corner + ax * (sx * 19.0f * s) + ay * (sy * 19.0f * s);
        inner[i] = corner + ax * (sx * 9.0f * s) + ay * (sy * 9.0f * s);
        // Nine units along each of two perpendicular axes end 9 * sqrt(2), about 12.7 units, from
        // the corner. Measured square to a side the band still runs from 9 to 19 units, so it is
        // 10 wide.
        EXPECT_NEAR((inner[i] - corner).length(), 9.0f * std::sqrt(2.0f) * s, kTolerance);
        EXPECT_NEAR((outer[i] - corner).length(), 19.0f * std::sqrt(2.0f) * s, kTolerance);
    }

    // Four quads, each as the triangles (q0, q1, q2) and (q2, q3, q0).
    const auto& a = outer;
    const auto& b = inner;
    // The quads are the -x, +x, -y and +y sides. Neighbours meet along the corner diagonals, so
    // they do not overlap, and each runs clockwise seen from +z. The order of quads and points
    // matters, because the drawn vertices are compared index by index.
    const std::array<std::array<Vec3, 4>, 4> quads{{{a[1], b[1], b[0], a[0]},
                                                    {b[3], a[3], a[2], b[2]},
                                                    {b[0], b[2], a[2], a[0]},
                                                    {a[1], a[3], b[3], b[1]}}};
    // Comes to 4 quads of 6 indices, 24 points, with no vertex shared between triangles.
    std::vector<Vec3> fill;
    for (const auto& q : quads)
        for (std::size_t k : {0u, 1u, 2u, 2u, 3u, 0u}) fill.push_back(q[k]);
    // The plain part and its overlay must carry the same vertices, even though only one of the two
    // is visible.
    for (core::SubEntity* part : {grips().contourFill(), grips().contourFillOverlay()}) {
        SCOPED_TRACE(part->name());
        const std::vector<Vec3>& drawn = positions(part);
        ASSERT_EQ(drawn.size(), fill.size());
        for (std::size_t i = 0; i < fill.size(); ++i) expectNear(drawn[i], fill[i]);
    }
    // Pairs of points, one pair for each segment, so every corner appears twice in its loop. The
    // outer border fills indices 0 to 7 and the inner one 8 to 15, both going round as 0, 2, 3, 1.
    const std::vector<Vec3> stroke{a[0], a[2], a[2], a[3], a[3], a[1], a[1], a[0],
                                   b[0], b[2], b[2], b[3], b[3], b[1], b[1], b[0]};
    for (core::SubEntity* part : {grips().contourStroke(), grips().contourStrokeOverlay()}) {
        SCOPED_TRACE(part->name());
        const std::vector<Vec3>& drawn = positions(part);
        ASSERT_EQ(drawn.size(), stroke.size());
        for (std::size_t i = 0; i < stroke.size(); ++i) expectNear(drawn[i], stroke[i]);
    }
    // Only the overlays are drawn.
    EXPECT_FALSE(grips().contourFill()->isVisible());
    EXPECT_FALSE(grips().contourStroke()->isVisible());
    EXPECT_TRUE(grips().contourFillOverlay()->isVisible());
    EXPECT_TRUE(grips().contourStrokeOverlay()->isVisible());
}

TEST_F(ObjectGrips, WidensANarrowObjectToSeventyGripUnitsAboutItsCentre) {
    // 1 m wide, 0.1 m deep, turned a quarter: its depth runs along x.
    arch::Object* o = object({-0.5f, -0.05f, 0.0f}, {0.5f, 0.05f, 0.4f}, {2.0f, 0.0f, 0.0f}, yaw(90.0f));
    select({o});
    frame();

    const Grips::Layout& layout = grips().layout();
    const auto& c = layout.corners;
    // The width is kept, the depth widened to 70 s, centred on the object.
    EXPECT_NEAR((c[2] - c[0]).length(), 1.0f, kTolerance);
    // Corners 0 and 1 differ in the object's y, so this edge is the depth. The expectation holds
    // only while 70 s is more than the real 0.1, that is while s is above about 0.00143.
    EXPECT_NEAR((c[1] - c[0]).length(), 70.0f * s, kTolerance);
    EXPECT_NEAR((c[1] - c[3]).length(), 1.0f, kTolerance);
    // The mean of the corners stays put only if both long sides move out equally. Widening one
    // side alone would shift it by half of the added depth.
    const Vec3 centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    expectNear(centre, {2.0f, 0.0f, 0.0f});
    // The band's inner side there is 88 s long.
    const std::vector<Vec3>& stroke = positions(grips().contourStrokeOverlay());
    // Stops the test before the fixed indices below could read past the end.
    ASSERT_EQ(stroke.size(), 16u);
    // B1 B0, the inner border of the -x side in the object's frame.
    EXPECT_NEAR((stroke[14] - stroke[15]).length(), 88.0f * s, kTolerance);
    // Points 8 and 9 are B0 and B2, the inner border along the width: 1 m plus 9 s at either end.
    EXPECT_NEAR((stroke[8] - stroke[9]).length(), 1.0f + 18.0f * s, kTolerance);

    // Corners that coincide are left where they are.
    std::array<Vec3, 4> point{Vec3{1.0f, 1.0f, 0.0f}, Vec3{1.0f, 1.0f, 0.0f}, Vec3{1.0f, 1.0f, 0.0f},
                              Vec3{1.0f, 1.0f, 0.0f}};
    // Equal corners give edges of length zero, which have no direction to widen along. Dividing by
    // that length would yield NaN, and EXPECT_NEAR fails on NaN.
    Grips::widenToMinimum(point, 0.35f);
    for (const Vec3& p : point) expectNear(p, {1.0f, 1.0f, 0.0f});
}

TEST_F(ObjectGrips, EnclosesSeveralElementsInOneUnturnedBox) {
    arch::Object* first = box({0.0f, 0.0f, 0.0f});
    arch::Object* second = box({3.0f, 1.0f, 0.0f}, yaw(90.0f));
    select({first, second});
    frame();

    const Grips::Layout& layout = grips().layout();
    EXPECT_EQ(layout.count, 2u);
    // The quarter turn swaps the second box's half sizes to 0.25 by 0.5, so it covers x 2.75 to
    // 3.25 and y 0.5 to 1.5. Joined with the first box, that gives x -0.5 to 3.25 and y -0.25 to
    // 1.5.
    expectNear(layout.corners[0], {-0.5f, -0.25f, 0.0f});
    expectNear(layout.corners[1], {-0.5f, 1.5f, 0.0f});
    expectNear(layout.corners[2], {3.25f, -0.25f, 0.0f});
    expectNear(layout.corners[3], {3.25f, 1.5f, 0.0f});
    expectNear(layout.bottom, {1.375f, 0.625f, 0.0f});
    expectNear(layout.top, {1.375f, 0.625f, 0.8f});
    // The handle and the move grip are not turned with either object.
    const Quat quarter = yaw(-90.0f);
    const Quat handle = grips().rotateGrip()->node()->worldTransform.get().orientation;
    // A quaternion and its negative are the same rotation, hence the absolute value. The product
    // is the cosine of half the angle between the two, so this tolerance lets through about half a
    // degree.
    EXPECT_NEAR(
        std::fabs(handle.w * quarter.w + handle.x * quarter.x + handle.y * quarter.y + handle.z * quarter.z),
        1.0f, kTolerance);
    const Quat move = grips().moveGripNode()->worldTransform.get().orientation;
    EXPECT_NEAR(std::fabs(move.w), 1.0f, kTolerance);
    expectNear(grips().rotateGrip()->node()->worldTransform.get().position,
               layout.corners[3] + Vec3{1.0f, 1.0f, 0.0f} * (14.0f * s));
}

TEST_F(ObjectGrips, PutsTheRotationHandleOnTheBandMiddleAtTheLastCornerTurnedWithTheObject) {
    const Quat turn = yaw(30.0f);
    arch::Object* o = box({1.0f, 2.0f, 0.0f}, turn);
    select({o});
    frame();

    const Grips::Layout& layout = grips().layout();
    const Vec3 d3 = turn.rotate({1.0f, 1.0f, 0.0f});
    // The diagonal is not normalised: its length is sqrt(2). A factor of 14 s therefore moves 14 s
    // along each axis, halfway between the band's 9 and 19.
    expectNear(layout.diagonals[3], d3);
    auto handle = [this] { return grips().rotateGrip()->node()->worldTransform.get(); };
    expectNear(handle().position, layout.corners[3] + d3 * (14.0f * s));
    // The handle has a quarter turn of its own, so an object at 30 degrees leaves it at -60.
    const Quat expected = turn * yaw(-90.0f);
    const Quat actual = handle().orientation;
    EXPECT_NEAR(std::fabs(actual.w * expected.w + actual.x * expected.x + actual.y * expected.y +
                          actual.z * expected.z),
                1.0f, kTolerance);
    // The rotation grip's node sits on the object's placement.
    expectNear(grips().rotateGripNode()->worldTransform.get().position, {1.0f, 2.0f, 0.0f});

    // In scaling mode the handle stands off by 130 times the first scale grip's scale.
    entityOf(o)->setScaling(true);
    frame();
    frame();
    const float k = 130.0f * grips().scaleGrip(0)->scale().x;
    // Ties the measured scale to s. Without this, a grip scale of zero would make the next
    // expectation pass with no stand-off.
    EXPECT_FLOAT_EQ(k, 130.0f * s);
    expectNear(handle().position, layout.corners[3] + d3 * (14.0f * s) + d3 * k);
}

TEST_F(ObjectGrips, PlacesTheScaleGripsOutsideTheBandTurnedOutwards) {
    const Quat turn = yaw(30.0f);
    arch::Object* o = box({1.0f, 2.0f, 0.0f}, turn);
    select({o});
    entityOf(o)->setScaling(true);
    frame();

    const Grips::Layout& layout = grips().layout();
    std::array<Vec3, 4> a;
    // Rebuilds the band's outer corners; the diagonals have one unit along each axis, so 19 s
    // lands on the outer border.
    for (std::size_t i = 0; i < 4; ++i) a[i] = layout.corners[i] + layout.diagonals[i] * (19.0f * s);
    struct Case {
        std::size_t slot;
        Vec3 place;
        Vec3 outwards;
    };
    const Vec3 nx = turn.rotate({1.0f, 0.0f, 0.0f});
    const Vec3 ny = turn.rotate({0.0f, 1.0f, 0.0f});
    const Vec3 nz{0.0f, 0.0f, 1.0f};
    const Vec3 d1 = layout.diagonals[1];
    // Brings a diagonal of length sqrt(2) down to the unit length the grip's axis has.
    const float r = std::sqrt(0.5f);
    // Slots 0 to 3 are the -x, +x, +y and -y sides, 4 to 7 the corners (-x, +y), (+x, +y), (-x,
    // -y) and (+x, -y), 8 the top and 9 the bottom. A side grip ends 19 + 40 = 59 units out from
    // the object's edge, a corner grip 19 + 20 = 39 along each axis.
    for (const Case& c : {
             Case{0, (a[0] + a[1]) * 0.5f - nx * (40.0f * s), nx * -1.0f},
             Case{1, (a[2] + a[3]) * 0.5f + nx * (40.0f * s), nx},
             Case{2, (a[1] + a[3]) * 0.5f + ny * (40.0f * s), ny},
             Case{3, (a[0] + a[2]) * 0.5f - ny * (40.0f * s), ny * -1.0f},
             Case{4, a[1] + d1 * (20.0f * s), d1 * r},
             Case{5, a[3] + layout.diagonals[3] * (20.0f * s), layout.diagonals[3] * r},
             Case{6, a[0] + layout.diagonals[0] * (20.0f * s), layout.diagonals[0] * r},
             Case{7, a[2] + layout.diagonals[2] * (20.0f * s), layout.diagonals[2] * r},
             Case{8, Vec3{1.0f, 2.0f, 0.8f} + nz * (9.0f * s), nz},
             Case{9, Vec3{1.0f, 2.0f, 0.0f} - nz * (9.0f * s), nz * -1.0f},
         }) {
        SCOPED_TRACE(c.slot);
        expectNear(grips().scaleGripNode(c.slot)->worldTransform.get().position, c.place);
        expectNear(grips().scaleGrip(c.slot)->axis(), c.outwards);
    }
}

TEST_F(ObjectGrips, ChoosesTheMoveHandleCornerClosestToDownRightNeverTheHandles) {
    struct Case {
        const char* name;
        // Runs round the box, unlike the layout's corners: index 1 is the (+x, -y) corner, which
        // is corners[2], and index 2 is the rotation handle's corner.
        std::array<Vec2, 4> candidates;
        bool shortSide;
        int expected;
    };
    // Comparisons with NaN are false, so no candidate can beat another and the fallback index 1
    // must come out.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Down is negative y here. In the second case (1, -1) would fit perfectly but sits at index 2,
    // so (0, -1) at index 3 wins. In the fourth, the zero direction at index 0 still beats two
    // candidates pointing away. With a short side, the directions are not considered, though index
    // 1 points up-left.
    for (const Case& c : {
             Case{"down-right wins", {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}, false, 1},
             Case{"the handle's corner is passed over",
                  {Vec2{-1, 0}, Vec2{0, 1}, Vec2{1, -1}, Vec2{0, -1}},
                  false,
                  3},
             Case{"a tie keeps the lower index",
                  {Vec2{1, 0}, Vec2{0, -1}, Vec2{5, -5}, Vec2{-1, 0}},
                  false,
                  0},
             Case{"a zero direction counts as none",
                  {Vec2{0, 0}, Vec2{-1, 0}, Vec2{1, -1}, Vec2{0, 1}},
                  false,
                  0},
             Case{"a short side takes 1", {Vec2{1, -1}, Vec2{-1, 1}, Vec2{1, -1}, Vec2{1, -1}}, true, 1},
             Case{"no number takes 1", {Vec2{nan, 0}, Vec2{nan, 1}, Vec2{nan, 2}, Vec2{nan, 3}}, false, 1},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Grips::chooseMoveGripIndex({0.0f, 0.0f}, c.candidates, c.shortSide), c.expected);
    }
}

TEST_F(ObjectGrips, PutsTheMoveHandleOnTheBandCornerSeenDownRight) {
    // Unturned in the plan view: the (+x, -y) corner is down and right on screen.
    arch::Object* o = box({0.0f, 0.0f, 0.0f});
    select({o});
    frame();
    EXPECT_EQ(grips().layout().moveGripIndex, 1);
    const Grips::Layout& layout = grips().layout();
    // Index 1 stands for corners[2], and the handle sits on the band's middle there, as the
    // rotation handle does at corners[3].
    expectNear(grips().moveGripNode()->worldTransform.get().position,
               layout.corners[2] + layout.diagonals[2] * (14.0f * s));

    // A quarter turn brings the model's (-x, -y) corner there.
    arch::Object* turned = box({3.0f, 0.0f, 0.0f}, yaw(90.0f));
    // A quarter turn takes (x, y) to (-y, x), so the model corner (-0.5, -0.25) lands at (0.25,
    // -0.5), down and right of the centre.
    select({turned});
    frame();
    EXPECT_EQ(grips().layout().moveGripIndex, 0);

    // A small object on a fine grip scale has a short inner side: the (+x, -y) corner.
    cameraManager->fixedGripScale = 0.001f;
    arch::Object* small =
        object({-0.05f, -0.05f, 0.0f}, {0.05f, 0.05f, 0.1f}, {-3.0f, 0.0f, 0.0f}, yaw(90.0f));
    select({small});
    frame();
    EXPECT_EQ(grips().layout().moveGripIndex, 1);
}

} // namespace
} // namespace object_grips_test
