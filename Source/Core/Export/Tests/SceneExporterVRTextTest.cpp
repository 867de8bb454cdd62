// The text pieces of the virtual-reality description that need no scene: the escaping of
// room names, the transform block with its number form, and which gap dimension is edited.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Core/Export/SceneExporter.h"
#include "Core/Export/WallGapChoice.h"

namespace {

using Transform = math::Transform3<float>;

// The order matters when replacements follow one another: with the ampersand last, "<" would
// become "&lt;" and then "&amp;lt;".
TEST(SceneExporterEscapeXml, ReplacesTheFiveMarkupCharactersAmpersandFirst) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"Salon", "Salon"},
        {"Tom & Jerry's <den>", "Tom &amp; Jerry&apos;s &lt;den&gt;"},
        {"\"quoted\"", "&quot;quoted&quot;"},
        // An entity already in the text is escaped again, not kept.
        {"&amp;", "&amp;amp;"},
        {"&lt;&", "&amp;lt;&amp;"},
        // Bytes of other scripts pass untouched.
        {"Séjour d'été", "Séjour d&apos;été"},
    };
    for (const Case& c : cases) EXPECT_EQ(core::SceneExporter::escapeXml(c.text), c.escaped) << c.text;
}

// The text put in first shows that the transform is appended to what `out` holds, and that a block
// left out adds nothing at all.
std::string block(const Transform& transform) {
    core::SceneExporter exporter;
    std::string out = "before\n";
    exporter.writeTransform(out, transform);
    return out;
}

TEST(SceneExporterWriteTransform, WritesPositionScaleThenOrientationWithWLastInSixDecimals) {
    // The orientation is initialised w first, so 0.5 is w and appears last in the expected line.
    // The minus sign of -0.0 is kept.
    const Transform transform{{1.5f, -0.0f, 2.25f}, {0.5f, -0.25f, 0.125f, 1.0f}, {1.0f, 2.0f, 0.1f}};
    EXPECT_EQ(block(transform), "before\n"
                                "\t\t\t<transform>\n"
                                "\t\t\t\t<position>1.500000,-0.000000,2.250000</position>\n"
                                "\t\t\t\t<scale>1.000000,2.000000,0.100000</scale>\n"
                                "\t\t\t\t<orientation>-0.250000,0.125000,1.000000,0.500000</orientation>\n"
                                "\t\t\t</transform>\n");
}

TEST(SceneExporterWriteTransform, NumbersAreTheFloatsInFullWithoutExponent) {
    // The largest float has 39 digits before the point, so with six decimals it takes 46
    // characters, or 47 with its sign.
    const float largest = std::numeric_limits<float>::max();
    Transform transform;
    transform.position = {largest, -largest, 1e-7f};
    // From 2^24 = 16777216 on, floats are 2 apart, so the literal 16777217 is stored as 16777216
    // before the exporter sees it.
    transform.scale = {0.1f, 1e-6f, 16777217.0f};
    const std::string out = block(transform);
    EXPECT_NE(out.find("<position>340282346638528859811704183484516925440.000000,"
                       "-340282346638528859811704183484516925440.000000,0.000000</position>"),
              std::string::npos)
        << out;
    // 0.1f is 0.100000001490116...; 1e-6f rounds to 0.000001; 16777217 is no float.
    EXPECT_NE(out.find("<scale>0.100000,0.000001,16777216.000000</scale>"), std::string::npos) << out;
}

TEST(SceneExporterWriteTransform, ANotANumberAmongTheTenLeavesTheBlockOut) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each of the ten numbers is spoilt in turn in an otherwise default transform. One bad number
    // drops all the lines, the valid ones too, so that the output is just the text put in first.
    for (int at = 0; at < 10; ++at) {
        Transform transform;
        float* numbers[10] = {&transform.position.x,    &transform.position.y,    &transform.position.z,
                              &transform.scale.x,       &transform.scale.y,       &transform.scale.z,
                              &transform.orientation.w, &transform.orientation.x, &transform.orientation.y,
                              &transform.orientation.z};
        *numbers[at] = nan;
        EXPECT_EQ(block(transform), "before\n") << at;
    }
    // Infinities are numbers: the block stays.
    Transform infinite;
    infinite.position.x = std::numeric_limits<float>::infinity();
    EXPECT_NE(block(infinite).find("<position>inf,"), std::string::npos) << block(infinite);
}

// A user's locale with a decimal comma changes what printf writes, never this text.
TEST(SceneExporterWriteTransform, IgnoresTheProcessLocale) {
    const Transform transform{{1.5f, -2.25f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
    const std::string inC = block(transform);
    // With a null argument setlocale only reports the current locale. The answer is copied into a
    // string because a later setlocale call may overwrite the memory it points to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "the fr_FR.UTF-8 locale is not installed";
    char printed[32];
    // Proves that the decimal comma is in force: without it the two texts would match even if the
    // exporter did follow the locale.
    std::snprintf(printed, sizeof(printed), "%f", 1.5);
    const std::string underFrench = block(transform);
    // The locale belongs to the whole process, so it is put back before the checks, and later
    // tests do not run with the comma.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_STREQ(printed, "1,500000") << "the locale does change printf";
    EXPECT_EQ(underFrench, inC);
}

// The result is an index into the lengths, or -1 for none. The rule turns round with the count: of
// {0.3, 0.7} the longer is taken, index 1, while of {0.9, 0.2, 0.4} it is the shortest, also index
// 1. Equal lengths differ too: the second of two, but the first among more. With more than two, a
// length must be strictly below 1000000 to count, so {1000000, 2e6, 0.5} gives index 2.
TEST(ChooseWallGapDimension, TakesTheOnlyTheLongerOfTwoOrTheShortestUsableOfMore) {
    struct Case {
        const char* name;
        std::vector<float> lengths;
        int chosen;
    };
    const Case cases[] = {
        {"none shown", {}, -1},
        {"one", {0.7f}, 0},
        {"two, the second longer", {0.3f, 0.7f}, 1},
        {"two, the first longer", {0.7f, 0.3f}, 0},
        {"two equal: the second", {0.5f, 0.5f}, 1},
        {"three: the shortest", {0.9f, 0.2f, 0.4f}, 1},
        {"four: the shortest, first of equals", {0.6f, 0.3f, 0.3f, 0.8f}, 1},
        {"more: lengths at the limit are passed over", {1000000.0f, 2e6f, 0.5f}, 2},
        {"more: none below the limit", {1000000.0f, 2e6f, 3e6f}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(core::chooseWallGapDimension(c.lengths), c.chosen) << c.name;
}

} // namespace
