#include <numbers>
#include <type_traits>

#include <gtest/gtest.h>

#include "Math/Units.h"

namespace math {
namespace {

// Angle constants written in degrees must not drift from the radians they replaced: each
// row holds the float the code base used to spell out, compared bit for bit.
TEST(DegreesToRadians, GivesTheFloatsOnceWrittenOutInRadians) {
    struct Case {
        const char* name;
        float degrees;
        float radians;
    };
    const Case cases[] = {
        {"none", 0.0f, 0.0f},
        {"one degree", 1.0f, 0.017453292f},
        {"two degrees", 2.0f, 0.034906585f},
        {"fifteen degrees", 15.0f, 0.2617994f},
        {"minus thirty degrees", -30.0f, -0.5235988f},
        {"minus forty-five degrees", -45.0f, -0.7853982f},
        {"seventy degrees", 70.0f, 1.2217305f},
        {"right angle", 90.0f, 1.5707964f},
        {"half turn", 180.0f, std::numbers::pi_v<float>},
        {"full turn", 360.0f, 6.2831855f},
    };
    for (const Case& c : cases) EXPECT_EQ(degreesToRadians(c.degrees), c.radians) << c.name;
}

TEST(DegreesToRadians, KeepsTheTypeItIsGiven) {
    static_assert(degreesToRadians(45.0f) == std::numbers::pi_v<float> / 4.0f);
    static_assert(degreesToRadians(90.0) == std::numbers::pi / 2.0);
    static_assert(std::is_same_v<decltype(degreesToRadians(1.0f)), float>);
    static_assert(std::is_same_v<decltype(degreesToRadians(1.0)), double>);
    EXPECT_DOUBLE_EQ(degreesToRadians(-270.0), -1.5 * std::numbers::pi);
    EXPECT_DOUBLE_EQ(degreesToRadians(720.0), 4.0 * std::numbers::pi);
}

} // namespace
} // namespace math
