/*
 * Checks how segments are cut by convex volumes that hide or keep what lies inside them, and how
 * boxes are rejected against one volume. Volumes are lists of planes, built here as axis-aligned
 * boxes. The table fixes the order and direction of the resulting pieces as well as their
 * position, while the oblique case compares only total length.
 */
#include <gtest/gtest.h>

#include "Math/VolumeClipping.h"

namespace math {
namespace {

using V = Vector3<float>;
using Seg = Segment3<float>;

// The box from lo to hi as six planes, positive side outside.
ConvexVolume boxBetween(const V& lo, const V& hi) {
    // A point is outside where normal · p + distance is positive: with lo.x = 0, x = -1 gives 1
    // for the first plane. The order of the planes shows in the order of the clipped pieces.
    return {{{-1, 0, 0}, lo.x}, {{1, 0, 0}, -hi.x}, {{0, -1, 0}, lo.y},
            {{0, 1, 0}, -hi.y}, {{0, 0, -1}, lo.z}, {{0, 0, 1}, -hi.z}};
}

float totalLength(const std::vector<Seg>& segments) {
    float sum = 0;
    for (const Seg& s : segments) sum += (s.end - s.start).length();
    return sum;
}

TEST(clipSegmentsByVolumes, HidingAndKeepingCube) {
    const ConvexVolume cube = boxBetween({0, 0, 0}, {1, 1, 1});
    struct Case {
        const char* name;
        Seg segment;
        std::vector<ConvexVolume> hiding;
        std::vector<ConvexVolume> keeping;
        std::vector<Seg> expected;
    };
    // A piece that merely touches a hiding volume, on a face or at its end, survives whole. A
    // keeping volume adds its inside part after the outside pieces.
    const Case cases[] = {
        {"through a hiding cube: a piece on each side",
         {{-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}},
         {cube},
         {},
         {{{-1, 0.5f, 0.5f}, {0, 0.5f, 0.5f}}, {{2, 0.5f, 0.5f}, {1, 0.5f, 0.5f}}}},
        {"the same cube also keeping: the inside comes back too",
         {{-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}},
         {cube},
         {cube},
         {{{-1, 0.5f, 0.5f}, {0, 0.5f, 0.5f}},
          {{2, 0.5f, 0.5f}, {1, 0.5f, 0.5f}},
          {{1, 0.5f, 0.5f}, {0, 0.5f, 0.5f}}}},
        {"lying on a face of the hiding cube",
         {{0.2f, 0.5f, 1}, {0.8f, 0.5f, 1}},
         {cube},
         {},
         {{{0.2f, 0.5f, 1}, {0.8f, 0.5f, 1}}}},
        {"inside the hiding cube", {{0.2f, 0.5f, 0.5f}, {0.8f, 0.5f, 0.5f}}, {cube}, {}, {}},
        {"outside every volume", {{3, 3, 3}, {4, 4, 4}}, {cube}, {}, {{{3, 3, 3}, {4, 4, 4}}}},
        {"ending on the hiding cube from outside",
         {{-1, 0.5f, 0.5f}, {0, 0.5f, 0.5f}},
         {cube},
         {},
         {{{-1, 0.5f, 0.5f}, {0, 0.5f, 0.5f}}}},
        {"through two hiding cubes in a row",
         {{-1, 0.5f, 0.5f}, {4, 0.5f, 0.5f}},
         {cube, boxBetween({2, 0, 0}, {3, 1, 1})},
         {},
         // Pieces run from the outer end of each split towards the plane.
         {{{-1, 0.5f, 0.5f}, {0, 0.5f, 0.5f}},
          {{1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}},
          {{4, 0.5f, 0.5f}, {3, 0.5f, 0.5f}}}},
        {"no volumes at all", {{0, 0, 0}, {1, 1, 1}}, {}, {}, {{{0, 0, 0}, {1, 1, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Seg> out;
        clipSegmentsByVolumes({c.segment}, c.hiding, c.keeping, out);
        // Stops the case on a wrong count, since the loop below indexes both lists.
        ASSERT_EQ(out.size(), c.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_TRUE(V::isEqual(out[i].start, c.expected[i].start, 1e-5f)) << i;
            EXPECT_TRUE(V::isEqual(out[i].end, c.expected[i].end, 1e-5f)) << i;
        }
    }
}

TEST(clipSegmentsByVolumes, ObliqueSegmentKeepsItsLengthOutsideTheCube) {
    // Enters through x = 0 at (0, 0.75) and leaves through y = 1 at (0.25, 1): two
    // different planes split it.
    const std::vector<Seg> segments{{{-0.5f, 0.25f, 0.5f}, {0.75f, 1.5f, 0.5f}}};
    std::vector<Seg> out;
    clipSegmentsByVolumes(segments, {boxBetween({0, 0, 0}, {1, 1, 1})}, {}, out);
    ASSERT_EQ(out.size(), 2u);
    // The segment spans 1.25 in x and y and the inside part 0.25, so a length of sqrt(2) must
    // remain.
    const float whole = (segments[0].end - segments[0].start).length();
    const float inside = (V{0.25f, 1, 0.5f} - V{0, 0.75f, 0.5f}).length();
    EXPECT_NEAR(totalLength(out), whole - inside, 1e-5f);
}

TEST(boxMayIntersectVolume, RejectsOnlyBoxesWhollyOutsideOnePlane) {
    const ConvexVolume cube = boxBetween({0, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(boxMayIntersectVolume({{2, 0, 0}, {3, 1, 1}}, cube)); // one unit beyond x = 1
    EXPECT_TRUE(boxMayIntersectVolume({{0.5f, 0.5f, 0.5f}, {3, 3, 3}}, cube));
    // A box reaching less than 0.001 into the cube still counts as outside.
    EXPECT_FALSE(boxMayIntersectVolume({{0.9995f, 0, 0}, {2, 1, 1}}, cube));
    // This box reaches 0.002 into the cube, more than the 0.001 margin.
    EXPECT_TRUE(boxMayIntersectVolume({{0.998f, 0, 0}, {2, 1, 1}}, cube));
    // A volume without planes has nothing to reject a box with, so the answer is true.
    EXPECT_TRUE(boxMayIntersectVolume({{5, 5, 5}, {6, 6, 6}}, {}));
}

} // namespace
} // namespace math
