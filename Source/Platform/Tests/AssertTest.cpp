// The assertion macros: the line they log and the value they make the function return.
// The test build defines NDEBUG (RelWithDebInfo), so these also show that the checks stay.
#include "Platform/Assert.h"

#include <gtest/gtest.h>

#include <string>

#include "Platform/LogCapture.h"

namespace {

int evaluations = 0;
int halveAssertLine = 0;

const char* costly() {
    ++evaluations;
    return "argument";
}

int halve(int value) {
    halveAssertLine = __LINE__ + 1;
    VMR_ASSERT(value % 2 == 0, -1, "halve: %d is odd, %s", value, costly());
    return value / 2;
}

void store(int value, int& out) {
    VMR_ASSERT_VOID(value >= 0, "store: negative value %d", value);
    out = value;
}

} // namespace

TEST(Assert, AFailedCheckLogsItsLineAndReturnsTheFallback) {
    platform::ScopedLogCapture log;
    EXPECT_EQ(halve(7), -1);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, platform::kLogAssert);
    EXPECT_EQ(log.entries[0].file, "AssertTest.cpp");
    EXPECT_EQ(log.entries[0].line, halveAssertLine);
    EXPECT_EQ(log.entries[0].text, "halve: 7 is odd, argument (assertion failed: value % 2 == 0)");

    int out = 5;
    store(-3, out);
    EXPECT_EQ(out, 5);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[1].text, "store: negative value -3 (assertion failed: value >= 0)");
}

TEST(Assert, AHoldingCheckLogsNothingAndEvaluatesNoArgument) {
    platform::ScopedLogCapture log;
    evaluations = 0;
    EXPECT_EQ(halve(8), 4);
    int out = 0;
    store(3, out);
    EXPECT_EQ(out, 3);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(evaluations, 0);
}
