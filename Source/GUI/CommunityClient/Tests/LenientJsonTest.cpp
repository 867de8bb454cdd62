// The lenient reading of replies without a record: a value for every key whatever the
// reply holds.
#include "GUI/CommunityClient/LenientJson.h"

#include <cstdint>
#include <string>

namespace community {
namespace {

// A number is true when it is not zero, and 0.5 is not cut down to 0 first. Of the texts here,
// "1", "y", "t", "yes" and "true" count as true, in either case of letters; objects, arrays, null
// and absent keys are false.
TEST(LenientJson, ReadsBooleans) {
    const LenientJson reply(R"({"t":true,"f":false,"one":1,"half":0.5,"zero":0,"yes":"YeS","y":"y","T":"T",
        "true":"TRUE","s1":"1","no":"no","s0":"0","blank":"","null":null,"obj":{},"arr":[1]})");
    for (const char* key : {"t", "one", "half", "yes", "y", "T", "true", "s1"})
        EXPECT_TRUE(reply.boolean(key)) << key;
    for (const char* key : {"f", "zero", "no", "s0", "blank", "null", "obj", "arr", "absent"})
        EXPECT_FALSE(reply.boolean(key)) << key;
}

// Numbers and booleans come back in their JSON spelling, while null and an object give an empty
// text, the same as an absent key.
TEST(LenientJson, ReadsTexts) {
    const LenientJson reply(
        R"({"s":"text","i":42,"neg":-3,"f":3.5,"b":true,"c":false,"n":null,"o":{"a":1}})");
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {{"s", "text"},  {"i", "42"}, {"neg", "-3"}, {"f", "3.5"},  {"b", "true"},
                          {"c", "false"}, {"n", ""},   {"o", ""},     {"absent", ""}};
    for (const Case& c : cases) EXPECT_EQ(reply.text(c.key), c.text) << c.key;
}

// Fractions are cut towards zero, so 3.9 gives 3 and -3.9 gives -3. A text must be a number as a
// whole: "1e2" gives 100, but "12a" gives 0 and not 12. Values beyond int64_t, such as
// 18446744073709551615, also give 0 and not the nearest limit, so a caller cannot tell an
// unreadable value from a real 0.
TEST(LenientJson, ReadsIntegers) {
    const LenientJson reply(
        R"({"i":7,"f":3.9,"neg":-3.9,"s":"12","sf":"2.7","se":"1e2","bad":"12a","blank":"",
        "b":true,"c":false,"n":null,"arr":[1],"huge":1e300,"big":18446744073709551615,"inf":"inf"})");
    struct Case {
        const char* key;
        int64_t value;
    };
    const Case cases[] = {{"i", 7},    {"f", 3},     {"neg", -3}, {"s", 12},    {"sf", 2}, {"se", 100},
                          {"bad", 0},  {"blank", 0}, {"b", 1},    {"c", 0},     {"n", 0},  {"arr", 0},
                          {"huge", 0}, {"big", 0},   {"inf", 0},  {"absent", 0}};
    for (const Case& c : cases) EXPECT_EQ(reply.integer(c.key), c.value) << c.key;
}

// The last two bodies do contain "error":true. One also has a number that overflows a double and
// the other nests 71 levels deep, and in both cases the whole reply is dropped, not just the bad
// part.
TEST(LenientJson, ReplyThatIsNoObjectReadsAsEmpty) {
    for (const std::string& body : {std::string(""), std::string("<html>"), std::string("[true]"),
                                    std::string(R"({"error":true,"n":1e400})"),
                                    "{\"error\":true," + std::string(70, '[') + std::string(70, ']') + "}"}) {
        const LenientJson reply(body);
        EXPECT_FALSE(reply.boolean("error")) << body;
        EXPECT_EQ(reply.text("error"), "");
        EXPECT_EQ(reply.integer("error"), 0);
    }
}

} // namespace
} // namespace community
