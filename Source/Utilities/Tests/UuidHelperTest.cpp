/*
 * Checks that generated identifiers have the version 4 form and do not repeat, and that a random
 * device which cannot be used gives an empty string and one logged error.
 */
#include "Utilities/UuidHelper.h"

#include <gtest/gtest.h>
#include <regex>
#include <unordered_set>

#include "Platform/LogCapture.h"

namespace {

using utilities::UuidHelper;

TEST(UuidHelper, VersionFourIdentifiersAreWellFormedAndDistinct) {
    // The third block must start with 4 and the fourth with 8, 9, a or b, the version and variant
    // marks.
    const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::unordered_set<std::string> seen;
    for (int i = 0; i < 10000; ++i) {
        const std::string id = UuidHelper::generate();
        ASSERT_TRUE(std::regex_match(id, shape)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 10000u);
}

TEST(UuidHelper, UnusableDeviceGivesNoIdentifier) {
    struct Case {
        const char* device;
        const char* logged;
    };
    const Case cases[] = {
        {"/nonexistent/random", "open /nonexistent/random: "},
        {"/dev/null", "read: "}, // a device that ends must not make it spin
    };
    for (const Case& c : cases) {
        platform::ScopedLogCapture capture;
        EXPECT_EQ(UuidHelper::generateFrom(c.device), "") << c.device;
        ASSERT_EQ(capture.at(platform::kLogError).size(), 1u) << c.device;
        // Searching backwards from position 0 tests for a prefix; the rest of the message is left
        // open.
        EXPECT_EQ(capture.at(platform::kLogError)[0].text.rfind(c.logged, 0), 0u) << c.device;
    }
}

} // namespace
