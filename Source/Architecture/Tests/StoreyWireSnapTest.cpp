// Snapping a point to the nearest wire end.

#include <gtest/gtest.h>

#include "Architecture/Annotations/Wire.h"
#include "Architecture/Tests/ModelTestSupport.h"

namespace {

using math::Vector3;

TEST(Storey, SnapToWireEnd) {
    model_test::Building building;
    arch::Storey& storey = building.storey();
    // This wire is created first, and the tie case below relies on that order.
    auto* first = new arch::Wire(&storey, building.architecture.newId());
    first->setPointsWithoutCommand({{0, 0, 0}, {4, 0, 0}});
    auto* second = new arch::Wire(&storey, building.architecture.newId());
    second->setPointsWithoutCommand({{2, 2, 0}, {9, 9, 9}});

    struct Case {
        const char* name;
        const arch::Wire* skip;
        Vector3<float> point;
        float radius;
        Vector3<float> expected;
    };
    // From (2, 0, 0), the ends (0, 0, 0), (4, 0, 0) and (2, 2, 0) all lie 2 away, so the first
    // wire's start wins; with that wire skipped, (2, 2, 0) is left. The radius itself is included,
    // and a point with no end in reach stays unchanged.
    const Case cases[] = {
        {"nearest end", nullptr, {3.9f, 0.1f, 0}, 0.5f, {4, 0, 0}},
        {"exactly at the radius", nullptr, {0.5f, 0, 0}, 0.5f, {0, 0, 0}},
        {"height counts in the distance", nullptr, {0, 0, 0.4f}, 0.3f, {0, 0, 0.4f}},
        {"three ends at the same distance: the first met", nullptr, {2, 0, 0}, 3.0f, {0, 0, 0}},
        {"the skipped wire's ends are ignored", first, {2, 0, 0}, 3.0f, {2, 2, 0}},
        {"nothing within the radius", nullptr, {6, 4, 0}, 1.0f, {6, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The snap writes its result into the point passed in, so each case works on a copy.
        Vector3<float> point = c.point;
        storey.snapToWireEnd(c.skip, point, c.radius);
        EXPECT_EQ(point, c.expected);
    }
}

} // namespace
