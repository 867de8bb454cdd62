// Numbers read and written as the C functions do in the C locale, also while the process
// runs under a locale whose decimal separator is a comma.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Core/Export/CLocaleNumbers.h"
#include "Core/Tests/SketchFabUploaderTestSupport.h"

namespace {

using namespace utilities;

// Holds the checks that two tests share, one under the starting locale and one under a comma
// locale, so the same expectations must pass in both.
void expectCLocaleNumbers() {
    struct DoubleCase {
        const char* text;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Reading stops at the first character that cannot continue the number: "0,5" gives 0 because
    // the comma ends it, and "1e" gives 1 because an exponent without digits is left unread.
    const DoubleCase doubles[] = {
        {"0.5", 0.5},     {" \t0.25", 0.25}, {"+0.75", 0.75}, {"-1.5e2", -150.0}, {"0.5 0.25", 0.5},
        {"0,5", 0.0},     {"abc", 0.0},      {"", 0.0},       {"+-1", 0.0},       {"1e400", inf},
        {"-1e400", -inf}, {"1e-400", 0.0},   {".5", 0.5},     {"7.", 7.0},        {"1e", 1.0},
    };
    for (const DoubleCase& c : doubles) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readDoubleLikeAtof(c.text), c.value);
    }
    // NaN compares unequal even to itself, so it cannot be a row of the table above.
    EXPECT_TRUE(std::isnan(readDoubleLikeAtof("nan")));

    struct IntCase {
        const char* text;
        int32_t value;
    };
    // 99999999999 does not fit in 32 bits and must give 0, neither clamped to 2147483647 nor
    // wrapped to 1215752191.
    const IntCase ints[] = {
        {"42", 42}, {"  12abc", 12}, {"+7", 7}, {"-3", -3}, {"x", 0}, {"", 0}, {"3.9", 3}, {"99999999999", 0},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readIntLikeAtoi(c.text), c.value);
    }

    EXPECT_EQ(formatFixed6(0.5), "0.500000");
    EXPECT_EQ(formatFixed6(1.0), "1.000000");
    // 200/255 is about 0.7843137, so the sixth decimal is rounded up from 3 to 4.
    EXPECT_EQ(formatFixed6(static_cast<double>(200.0f / 255.0f)), "0.784314");
    EXPECT_EQ(formatFixed6(0.0), "0.000000");
}

TEST(CLocaleNumbers, ReadsAndWritesAsTheCLocaleDoes) {
    expectCLocaleNumbers();
}

TEST(CLocaleNumbers, IgnoresTheProcessLocale) {
    sketchfab_test::ScopedLocale locale(sketchfab_test::kCommaLocale);
    ASSERT_TRUE(locale.active()) << sketchfab_test::kCommaLocale << " is missing: run scripts/deps.sh";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%f", 0.5);
    // Proves the comma locale is really in force; without this the checks below could pass while
    // testing nothing new.
    ASSERT_EQ(std::string(printed), "0,500000") << "the locale writes a comma";
    expectCLocaleNumbers();
}

TEST(CLocaleNumbers, TruncatesTowardZeroWithinTheRange) {
    EXPECT_EQ(truncateToInt32(127.9), 127);
    EXPECT_EQ(truncateToInt32(-0.9), 0);
    EXPECT_EQ(truncateToInt32(-127.9), -127);
    // Values beyond the range clamp to the nearest limit and NaN becomes 0; a plain cast of either
    // would be undefined behaviour.
    EXPECT_EQ(truncateToInt32(std::numeric_limits<double>::infinity()), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(truncateToInt32(-1e300), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(truncateToInt32(std::nan("")), 0);
}

} // namespace
