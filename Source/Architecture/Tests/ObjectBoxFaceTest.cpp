/*
 * Checks which face closestBoxFace picks from a list of candidates for a direction. Faces are
 * numbered by axis, so 0 is -x, 1 is +x, 3 is +y and 4 is -z, and 6 is the answer when no
 * candidate is usable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Architecture/Objects/ObjectBoxFace.h"

namespace {

using V3 = math::Vector3<float>;

TEST(closestBoxFace, PicksTheCandidateFacingTheDirectionMost) {
    const std::vector<int> all{0, 1, 2, 3, 4, 5};
    struct Case {
        const char* name;
        V3 direction;
        std::vector<int> faces;
        int expected;
    };
    // NaN compares false with everything, so no candidate can beat another and the first of {5, 4}
    // is expected.
    const float nan = std::nanf("");
    for (const Case& c : {
             Case{"+y", {0.0f, 1.0f, 0.0f}, all, 3},
             Case{"-x, not unit", {-3.0f, 0.2f, 0.1f}, all, 0},
             Case{"mostly down", {0.3f, 0.2f, -0.9f}, all, 4},
             Case{"+y left out: the nearest of the others", {0.1f, 1.0f, 0.0f}, {0, 1, 2}, 1},
             Case{"a tie keeps the first", {1.0f, 1.0f, 0.0f}, {3, 1}, 3},
             Case{"no candidate", {1.0f, 0.0f, 0.0f}, {}, 6},
             Case{"candidates outside the box's faces are passed over", {1.0f, 0.0f, 0.0f}, {7, -1, 2}, 2},
             Case{"no direction gives the first", {nan, 0.0f, 0.0f}, {5, 4}, 5},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(arch::closestBoxFace(c.direction, c.faces), c.expected);
    }
}

} // namespace
