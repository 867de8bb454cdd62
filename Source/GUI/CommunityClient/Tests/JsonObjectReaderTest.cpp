// The strict reader of the community service's records: JSON types, absent and null
// keys, the first failure naming its key path, nested objects and arrays, and the depth
// limit that keeps a hostile reply away from the parser.
#include "GUI/CommunityClient/JsonObjectReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace community {
namespace {

// One row of the integer table: the JSON text and the value that must come out of key "n". The
// name goes only into the trace, so that a failing row can be told from the others.
struct IntegerCase {
    const char* name;
    const char* json;
    std::optional<int64_t> expected; // none: the read fails
};

// A number counts as whole by its value and not by its spelling: 3.0 and 1e3 are read as 3 and
// 1000, while 3.5 is refused. 9223372036854775808 is one more than INT64_MAX and must fail in both
// spellings; converting such a double to int64_t would be undefined behaviour in C++.
TEST(JsonObjectReader, ReadsIntegersOnlyFromWholeNumbersInRange) {
    const IntegerCase cases[] = {
        {"plain", R"({"n":3})", 3},
        {"negative", R"({"n":-42})", -42},
        {"whole float", R"({"n":3.0})", 3},
        {"exponent", R"({"n":1e3})", 1000},
        {"largest", R"({"n":9223372036854775807})", INT64_MAX},
        {"smallest", R"({"n":-9223372036854775808})", INT64_MIN},
        {"fraction", R"({"n":3.5})", std::nullopt},
        {"text", R"({"n":"3"})", std::nullopt},
        {"boolean", R"({"n":true})", std::nullopt},
        {"two to the 63", R"({"n":9223372036854775808})", std::nullopt},
        {"two to the 63 as float", R"({"n":9.223372036854775808e18})", std::nullopt},
        {"huge", R"({"n":1e300})", std::nullopt},
        {"array", R"({"n":[3]})", std::nullopt},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.name);
        JsonObjectReader reader = JsonObjectReader::fromText(c.json);
        // No row expects -1, so a read that reports success without storing anything is noticed.
        int64_t value = -1;
        reader.integer("n", value);
        EXPECT_EQ(reader.ok(), c.expected.has_value()) << reader.error();
        if (c.expected) {
            EXPECT_EQ(value, *c.expected);
        } else {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test. The end of the message differs between rows, because it names the kind
            // of value that was found.
            EXPECT_EQ(reader.error().rfind("n: expected an integer, found ", 0), 0u) << reader.error();
        }
    }
}

// Reads every key with every typed method. The only overlap is the whole number: "i" satisfies
// both integer and number, while 0.5 satisfies number alone.
TEST(JsonObjectReader, EachTypeRefusesTheOthers) {
    const char* json = R"({"t":"x","i":1,"f":0.5,"b":false,"o":{},"a":[]})";
    struct Case {
        const char* key;
        bool text, integer, number, boolean;
    };
    const Case cases[] = {
        {"t", true, false, false, false},  {"i", false, true, true, false},
        {"f", false, false, true, false},  {"b", false, false, false, true},
        {"o", false, false, false, false}, {"a", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string t;
        int64_t i = 0;
        double f = 0;
        bool b = true;
        auto reader = JsonObjectReader::fromText(json);
        reader.text(c.key, t);
        EXPECT_EQ(reader.ok(), c.text);
        // A failure stays with its reader, so each method gets a new one. With a shared reader,
        // the refusal by text would make the following reads fail as well.
        reader = JsonObjectReader::fromText(json);
        reader.integer(c.key, i);
        EXPECT_EQ(reader.ok(), c.integer);
        reader = JsonObjectReader::fromText(json);
        reader.number(c.key, f);
        EXPECT_EQ(reader.ok(), c.number);
        reader = JsonObjectReader::fromText(json);
        reader.boolean(c.key, b);
        EXPECT_EQ(reader.ok(), c.boolean);
    }
}

// An absent key and an explicit null are treated alike. What decides the outcome is the type of
// the target: std::optional accepts the missing value, a plain std::string does not.
TEST(JsonObjectReader, AbsentOrNullOptionalHoldsNoValueButRequiredFails) {
    for (const char* json : {R"({"other":1})", R"({"v":null})"}) {
        SCOPED_TRACE(json);
        // Both targets start with a value, to show that the read clears them and does not merely
        // leave them alone.
        std::optional<std::string> optionalText = "stale";
        std::optional<int64_t> optionalInteger = 7;
        auto reader = JsonObjectReader::fromText(json);
        reader.text("v", optionalText);
        reader.integer("v", optionalInteger);
        EXPECT_TRUE(reader.ok()) << reader.error();
        EXPECT_FALSE(optionalText);
        EXPECT_FALSE(optionalInteger);

        std::string requiredText;
        // The reader is still ok here, so the failure can come only from this read with a required
        // target.
        reader.text("v", requiredText);
        EXPECT_FALSE(reader.ok());
    }
    auto missing = JsonObjectReader::fromText("{}");
    std::string text;
    missing.text("v", text);
    EXPECT_EQ(missing.error(), "v: missing");
}

// The second item holds a number where a text is required. That failure must climb from the item's
// reader through the array and the object to the outermost reader, and stop the later read there.
TEST(JsonObjectReader, FirstFailureEndsTheReadAndNamesTheKeyPath) {
    auto reader = JsonObjectReader::fromText(R"({"me":{"items":[{"id":"1"},{"id":2}]},"later":"x"})");
    std::vector<std::string> ids;
    reader.object("me", [&ids](JsonObjectReader& me) {
        me.objects("items", [&ids](JsonObjectReader& item) {
            std::string id;
            item.text("id", id);
            // The callback also runs for the element that fails, and without this check an id
            // would be added for it too.
            if (item.ok()) ids.push_back(id);
        });
    });
    std::string later = "untouched";
    reader.text("later", later);
    // The path is put together from the outside in, with array positions counted from 0: the
    // second item of "items" inside "me" is me.items[1], and its key follows.
    EXPECT_EQ(reader.error(), "me.items[1].id: expected a text, found a number");
    EXPECT_EQ(ids, std::vector<std::string>{"1"});
    EXPECT_EQ(later, "untouched") << "no read after the first failure";
}

// A wrong type is reported by key and kind only. The value itself must stay out of the message,
// since it may be a credential, as with this key.
TEST(JsonObjectReader, ErrorHoldsNoValueOfTheReply) {
    auto reader = JsonObjectReader::fromText(R"({"token":12345678})");
    // An optional target excuses only an absent or null key; a value of the wrong type still fails
    // the read.
    std::optional<std::string> token;
    reader.text("token", token);
    EXPECT_FALSE(reader.ok());
    EXPECT_EQ(reader.error().find("12345678"), std::string::npos) << reader.error();
}

// Keys nobody asks for, such as "extra", cause no failure, whatever is nested in them.
TEST(JsonObjectReader, IgnoresUnknownKeysAndReadsNestedValues) {
    auto reader = JsonObjectReader::fromText(
        R"({"extra":{"deep":[1,2,{"x":null}]},"tags":["a","b"],"ids":[1,2.0],"f":0.1,"opt":null})");
    std::vector<std::string> tags;
    std::vector<int64_t> ids;
    float f = 0;
    std::optional<std::vector<std::string>> absentTexts = std::vector<std::string>{"stale"};
    reader.texts("tags", tags);
    reader.integers("ids", ids);
    reader.number("f", f);
    reader.texts("opt", absentTexts);
    // A null object gives false without running the callback, which would record a failure here.
    // It is no error either, as the check of ok below shows.
    EXPECT_FALSE(reader.optionalObject("opt", [](JsonObjectReader&) { ADD_FAILURE(); }));
    ASSERT_TRUE(reader.ok()) << reader.error();
    EXPECT_EQ(tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 2}));
    // The comparison needs the float literal: 0.1 as a double is a different number from 0.1f.
    EXPECT_EQ(f, 0.1f);
    EXPECT_FALSE(absentTexts);

    auto mixed = JsonObjectReader::fromText(R"({"ids":[1,"2"]})");
    // Unlike an array of objects, a list of plain values fails under its own key, without the
    // position of the bad element.
    mixed.integers("ids", ids);
    EXPECT_EQ(mixed.error(), "ids: expected an array of integers, found an array");
}

// Covers empty, malformed and cut-off text, valid JSON whose root is no object, a byte that is not
// UTF-8, and overflowing numbers. By contrast 1e300 in the integer table fits a double, so there
// the text is accepted and only the integer read fails.
TEST(JsonObjectReader, RefusesTextsThatAreNoObject) {
    const char* cases[] = {"", "not json", "[1]", "\"text\"", "null", R"({"a":1)", "{\"a\":\"\xff\"}",
                           // A number that overflows a double: the parser throws, the reader must not.
                           R"({"a":1e400})", R"({"a":-665e666})"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // The failure is already present after fromText, before any key is read.
        EXPECT_FALSE(JsonObjectReader::fromText(text).ok());
    }
}

// `depth` arrays nested inside one another under the key "a" of an object.
std::string nestedArrays(int depth) {
    // The object itself is one level, so only depth - 1 arrays go inside it: depth 64 gives 63
    // pairs of brackets. The depth must be at least 1, because a negative count would turn into a
    // huge string length.
    return "{\"a\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

// The limit is inclusive: 64 levels are read and 65 are refused.
TEST(JsonObjectReader, RefusesNestingDeeperThanSixtyFourLevels) {
    EXPECT_TRUE(JsonObjectReader::fromText(nestedArrays(kMaxJsonNesting)).ok());
    // The expected message spells out 64, and so do the bracket counts further down. A change of
    // kMaxJsonNesting has to be carried over to them.
    const auto deep = JsonObjectReader::fromText(nestedArrays(kMaxJsonNesting + 1));
    EXPECT_EQ(deep.error(), "the JSON text nests deeper than 64 levels");
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(JsonObjectReader::fromText("{\"a\":\"" + std::string(100, '[') + "\\\"[\"}").ok());
    // The brackets are never closed, yet the check passes: it measures depth only and leaves
    // malformed text to the parser.
    EXPECT_TRUE(jsonNestingWithin(std::string(64, '[')));
    EXPECT_FALSE(jsonNestingWithin(std::string(65, '[')));
    // Closing brackets ahead of the opening ones do not buy extra depth.
    EXPECT_FALSE(jsonNestingWithin("]]]}" + std::string(65, '[')));
    // A million levels are refused without being parsed (a recursive parser or
    // destructor would overflow the stack).
    EXPECT_FALSE(JsonObjectReader::fromText(std::string(1'000'000, '[')).ok());
}

// The smallest record that decodeJsonArray can fill here: it hands each element's reader to the
// member read.
struct ArrayItem {
    int64_t id = 0;
    void read(JsonObjectReader& reader) { reader.integer("id", id); }
};

// Decoding an array is all or nothing: one bad element means no result, even when the elements
// before it were good.
TEST(JsonObjectReader, ArrayFailsWholeOnOneBadElement) {
    std::string error;
    const auto good = decodeJsonArray<ArrayItem>(R"([{"id":1},{"id":2}])", &error);
    ASSERT_TRUE(good) << error;
    // Stops the test here if the size is wrong, because the next line indexes the second element.
    ASSERT_EQ(good->size(), 2u);
    EXPECT_EQ((*good)[1].id, 2);

    EXPECT_FALSE(decodeJsonArray<ArrayItem>(R"([{"id":1},{"id":"2"}])", &error));
    // With an array as the root there is no key to begin with, so the path starts with the
    // position.
    EXPECT_EQ(error, "[1].id: expected an integer, found a text");
    EXPECT_FALSE(decodeJsonArray<ArrayItem>(R"([{"id":1},3])", &error));
    EXPECT_EQ(error, "[1]: expected an object, found a number");
    EXPECT_FALSE(decodeJsonArray<ArrayItem>(R"({"id":1})", &error));
    // An empty array is a success that holds no elements, not a failure. The error argument may be
    // left out.
    ASSERT_TRUE(decodeJsonArray<ArrayItem>("[]"));
}

} // namespace
} // namespace community
