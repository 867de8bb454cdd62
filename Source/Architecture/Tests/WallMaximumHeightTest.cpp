// The free height above a wall piece: the room it stands in, a room's floor slab above
// it, or a free wall above crossing it.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/Wall.h"

namespace {

using math::Vector2;
using model_test::Building;
using model_test::Sketch;

// Measures the free height above a wall piece by building one small plan per table row and asking
// the finished piece for maximumHeight(). A row draws the measured wall first, lets its callback
// add rooms and paths to the same sketch, and only then builds. Each row has its own Building, so
// no bound carries over to the next. square() lists a room's corners counter-clockwise from (x0,
// y0).
std::vector<Vector2<float>> square(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

TEST(Wall, MaximumHeightTable) {
    struct Case {
        const char* name;
        // The free wall measured runs from (1, 2) to (3, 2) at this altitude.
        float altitude;
        // Everything else in the plan.
        std::function<void(Sketch&)> around;
        // A room above bounds the wall at its altitude less its floor slab: 3 - 0.2 = 2.8, and 0.1
        // - 0.2 = -0.1. With no bound the result is 10, whether the wall stands at 0, 0.5 or 3.
        float expected;
    };
    const Case cases[] = {
        {"nothing around", 0.0f, [](Sketch&) {}, 10.0f},
        {"inside a room 2.5 high", 0.0f, [](Sketch& s) { s.room(square(0, 0, 4, 4)); }, 2.5f},
        {"beside a room on its level, boxes overlapping", 0.0f,
         [](Sketch& s) { s.room(square(2, 2.04f, 6, 6)); }, 10.0f},
        {"half a metre above the room's floor: that room is below", 0.5f,
         [](Sketch& s) { s.room(square(0, 0, 4, 4)); }, 10.0f},
        {"under a room 3 above with a 0.2 floor slab", 0.0f,
         [](Sketch& s) { s.room(square(0, 0, 4, 4), 3.0f)->setBottomSlabThicknessWithoutCommand(0.2f); },
         2.8f},
        {"a room 0.1 above with a 0.2 floor slab: negative, not clamped", 0.0f,
         [](Sketch& s) { s.room(square(0, 0, 4, 4), 0.1f)->setBottomSlabThicknessWithoutCommand(0.2f); },
         -0.1f},
        {"a room 0.01 above counts as above", 0.0f,
         [](Sketch& s) { s.room(square(0, 0, 4, 4), 0.01f)->setBottomSlabThicknessWithoutCommand(0.2f); },
         -0.19f},
        {"a free wall 2.7 above crossing the middle", 0.0f,
         [](Sketch& s) {
             s.path({{2, 1}, {2, 3}}, 2.7f);
         },
         2.7f},
        {"a free wall above touching the end only", 0.0f,
         [](Sketch& s) {
             s.path({{3, 1}, {3, 3}}, 2.7f);
         },
         10.0f},
        {"a free wall above running alongside", 0.0f,
         [](Sketch& s) {
             // Only 0.02 off the measured axis, so the two footprints overlap, but parallel axes
             // do not cross and the wall sets no bound.
             s.path({{1, 2.02f}, {3, 2.02f}}, 2.7f);
         },
         10.0f},
        {"a room and a free wall below", 3.0f,
         [](Sketch& s) {
             s.room(square(0, 0, 4, 4));
             s.path({{2, 1}, {2, 3}}, 1.0f);
         },
         10.0f},
        {"the lowest of several bounds", 0.0f,
         [](Sketch& s) {
             s.room(square(0, 0, 4, 4));
             // Crosses the measured wall at (2, 2), and its 2.4 undercuts the 2.5 of the room
             // around it.
             s.path({{2, 1}, {2, 3}}, 2.4f);
             s.room(square(0, 0, 4, 4), 3.0f);
         },
         2.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        Sketch sketch(building);
        sketch.path({{1, 2}, {3, 2}}, c.altitude);
        c.around(sketch);
        sketch.build();
        arch::Wall* wall = sketch.wall({1, 2}, {3, 2}, c.altitude);
        ASSERT_NE(wall, nullptr);
        // Compared with a tolerance because bounds such as 3.0f - 0.2f are not exact in float.
        EXPECT_NEAR(wall->maximumHeight(), c.expected, 1e-5f);
    }
}

} // namespace
