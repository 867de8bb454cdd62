// The reader of script-message bodies: what each kind of value becomes, and the bodies
// it refuses.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Platform/ScriptMessage.h"

namespace platform {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// ScriptMessage. Without it a failed comparison would not show the entries in this readable form.
void PrintTo(const ScriptMessage::Entry& entry, std::ostream* out) {
    *out << "{\"" << entry.name << "\", \"" << entry.value << "\", kind " << static_cast<int>(entry.kind)
         << "}";
}

} // namespace platform

namespace {

using platform::ScriptMessage;
using Kind = ScriptMessage::Kind;
using Entries = std::vector<ScriptMessage::Entry>;

// Parses a body that must be accepted. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value; a refused body therefore yields an empty list instead of
// dereferencing a missing message.
Entries entriesOf(const std::string& body) {
    std::string error;
    const auto message = ScriptMessage::parse(body, error);
    EXPECT_TRUE(message) << body << ": " << error;
    EXPECT_TRUE(error.empty());
    return message ? message->entries() : Entries{};
}

// Returns the text left by a refused parse; a body accepted by mistake fails here and again in the
// caller's comparison.
std::string errorOf(const std::string& body) {
    std::string error;
    EXPECT_FALSE(ScriptMessage::parse(body, error)) << body;
    return error;
}

// `levels` containers nested, the top object included.
std::string nested(int levels) {
    // The object is one level and the brackets are the others: nested(3) gives {"a":[[]]}.
    // `levels` must be at least 1, as 0 would turn -1 into a huge string length.
    return R"({"a":)" + std::string(static_cast<std::size_t>(levels - 1), '[') +
           std::string(static_cast<std::size_t>(levels - 1), ']') + "}";
}

TEST(ScriptMessage, EntriesKeepTheirOrderAndTheKindOfTheirValues) {
    struct Case {
        const char* body;
        Entries entries;
    };
    // Values are text whatever they were, so true and the number 1 both read "1" and differ only
    // in their kind. Numbers go through a double and are written out plainly from 1e-6 to below
    // 1e21: 1.0e-6 becomes 0.000001, while 1E-7 becomes 1e-7 and 1e21 becomes 1e+21. Minus zero
    // loses its sign, and the 24 digits of "big" shrink to the 17 that identify its double.
    const Case cases[] = {
        {R"({"action":"open","count":3})", {{"action", "open", Kind::String}, {"count", "3", Kind::Number}}},
        {R"({"z":1,"a":2})", {{"z", "1", Kind::Number}, {"a", "2", Kind::Number}}},
        {" \n{ \"k\" :\t\"v\" }\r\n", {{"k", "v", Kind::String}}},
        {"{}", {}},
        // Booleans and null as their descriptions; a text "true" stays a text.
        {R"({"t":true,"f":false,"n":null,"s":"true"})",
         {{"t", "1", Kind::Boolean},
          {"f", "0", Kind::Boolean},
          {"n", "<null>", Kind::Null},
          {"s", "true", Kind::String}}},
        // Numbers in their shortest text, laid out as scripts print them.
        {R"({"a":1.5,"b":-0.25,"c":1e3,"d":1E-7,"e":1e21,"f":1700000000000,"g":0.1,"h":-0,"i":2.50,"j":1.0e-6})",
         {{"a", "1.5", Kind::Number},
          {"b", "-0.25", Kind::Number},
          {"c", "1000", Kind::Number},
          {"d", "1e-7", Kind::Number},
          {"e", "1e+21", Kind::Number},
          {"f", "1700000000000", Kind::Number},
          {"g", "0.1", Kind::Number},
          {"h", "0", Kind::Number},
          {"i", "2.5", Kind::Number},
          {"j", "0.000001", Kind::Number}}},
        {R"({"big":123456789012345678901234,"tiny":-5e-324})",
         {{"big", "1.2345678901234569e+23", Kind::Number}, {"tiny", "-5e-324", Kind::Number}}},
        // Nested values as compact JSON, keys in their order.
        {R"({"list":[1, "two", [true, null], {}, []], "obj": { "k" : { "z": 2.50e0 } , "a":"b"}})",
         {{"list", R"([1,"two",[true,null],{},[]])", Kind::Array},
          {"obj", R"({"k":{"z":2.5},"a":"b"})", Kind::Object}}},
        // Strings: escapes resolved at the top, escaped again inside compact JSON.
        {R"({"q":"say \"hi\" \\ \/","u":"café – 日本 \ud83d\ude00 \u00e9"})",
         {{"q", R"(say "hi" \ /)", Kind::String}, {"u", "café – 日本 😀 é", Kind::String}}},
        {R"({"o":{"q":"a\"b\\c\nd\u0001é\u20ac"},"l":["\t"]})",
         {{"o", R"({"q":"a\"b\\c\nd\u0001é€"})", Kind::Object}, {"l", R"(["\t"])", Kind::Array}}},
        {R"({"":"empty name","k\u00e9y":""})", {{"", "empty name", Kind::String}, {"kéy", "", Kind::String}}},
        {R"({"nul":"a\u0000b"})", {{"nul", std::string("a\0b", 3), Kind::String}}},
    };
    // The vectors are compared whole, so a wrong order or a missing entry fails as well as a wrong
    // value.
    for (const Case& c : cases) EXPECT_EQ(entriesOf(c.body), c.entries) << c.body;
}

TEST(ScriptMessage, RefusesBodiesThatAreNotPlainJsonObjects) {
    struct Case {
        // A std::string here, because the cases for size and depth are put together at run time.
        std::string body;
        const char* error;
    };
    // Offsets count bytes from 0 and mostly name the place where reading stopped: in {"a":1,} the
    // closing brace is byte 7. A malformed number is reported at its first byte, so 1. and 1e400
    // both give 5, but 01 gives 6 because 0 is already a complete number. Bad UTF-8 is reported at
    // the start of its sequence, and a repeated key just after its closing quote. The oversized
    // body has 6 + 65536 + 2 = 65544 bytes; the last case adds two objects to 31 levels, which
    // makes 33.
    const Case cases[] = {
        // Not an object.
        {R"("open")", "the body is not a JSON object"},
        {"[1,2]", "the body is not a JSON object"},
        {"3", "the body is not a JSON object"},
        {"null", "the body is not a JSON object"},
        {"", "the body is not a JSON object"},
        {"  ", "the body is not a JSON object"},
        // Broken JSON, with where it broke.
        {"{", "invalid JSON at byte 1: '\"' expected"},
        {R"({"a":1,})", "invalid JSON at byte 7: '\"' expected"},
        {R"({"a":1} x)", "invalid JSON at byte 8: text after the object"},
        {R"({"a":1}{})", "invalid JSON at byte 7: text after the object"},
        {R"({'a':1})", "invalid JSON at byte 1: '\"' expected"},
        {R"({"a"})", "invalid JSON at byte 4: ':' expected"},
        {R"({"a":1 /*c*/})", "invalid JSON at byte 7: ',' or '}' expected"},
        {R"({"a":[1 2]})", "invalid JSON at byte 8: ',' or ']' expected"},
        {R"({"a":tru})", "invalid JSON at byte 5: a value expected"},
        {R"({"a":NaN})", "invalid JSON at byte 5: a value expected"},
        {R"({"a":+1})", "invalid JSON at byte 5: a value expected"},
        {R"({"a":01})", "invalid JSON at byte 6: ',' or '}' expected"},
        {R"({"a":1.})", "invalid JSON at byte 5: a digit expected after '.'"},
        {R"({"a":1e})", "invalid JSON at byte 5: a digit expected in the exponent"},
        {R"({"a":1e400})", "invalid JSON at byte 5: a number out of range"},
        {R"({"a":"x)", "invalid JSON at byte 7: the string is not closed"},
        {"{\"a\":\"tab\there\"}", "invalid JSON at byte 9: a control character in a string"},
        {R"({"a":"\x"})", "invalid JSON at byte 7: an unknown escape"},
        {R"({"a":"\u12"})", "invalid JSON at byte 8: four hexadecimal digits expected"},
        // Surrogates that make no character, escaped or in UTF-8, and other bad UTF-8.
        {R"({"a":"\ud800"})", "invalid JSON at byte 12: a high surrogate without a low one"},
        {R"({"a":"\ud800\u0041"})", "invalid JSON at byte 12: a high surrogate without a low one"},
        {R"({"a":"\udc00"})", "invalid JSON at byte 12: a low surrogate without a high one"},
        {"{\"a\":\"\xed\xa0\x80\"}", "invalid JSON at byte 6: invalid UTF-8"},
        {"{\"a\":\"\xc3\"}", "invalid JSON at byte 6: invalid UTF-8"},
        {"{\"a\":\"\xc0\xaf\"}", "invalid JSON at byte 6: invalid UTF-8"},
        {"{\"a\":\"\xe0\x80\xaf\"}", "invalid JSON at byte 6: invalid UTF-8"},
        {"{\"a\":\"\xf4\x90\x80\x80\"}", "invalid JSON at byte 6: invalid UTF-8"},
        {"\xef\xbb\xbf{}", "the body is not a JSON object"},
        // A key twice in one object, at the top or inside.
        {R"({"a":1,"a":2})", "invalid JSON at byte 10: a key repeated in one object"},
        {R"({"o":{"b":1,"b":2}})", "invalid JSON at byte 15: a key repeated in one object"},
        // Limits of size and depth.
        {R"({"a":")" + std::string(ScriptMessage::kMaxBodySize, 'x') + R"("})",
         "the body has 65544 bytes, more than 65536"},
        {nested(33), "values are nested deeper than 32 levels"},
        {R"({"a":{"b":)" + nested(31) + "}}", "values are nested deeper than 32 levels"},
    };
    // The whole message is compared, so rewording an error or moving its offset has to be matched
    // in the table.
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.body), c.error) << c.body;
}

TEST(ScriptMessage, AcceptsBodiesAtTheLimits) {
    const std::string prefix = R"({"a":")";
    // The prefix takes 6 bytes and the closing quote and brace 2, which leaves 65528 for the text
    // and makes the body exactly 65536 bytes.
    const std::string largest =
        prefix + std::string(ScriptMessage::kMaxBodySize - prefix.size() - 2, 'x') + R"("})";
    ASSERT_EQ(largest.size(), ScriptMessage::kMaxBodySize);
    EXPECT_EQ(entriesOf(largest).size(), 1u);

    // The 32 levels are the object and 31 arrays, so the value of "a" is 31 brackets each way. One
    // level more is refused in the test above.
    const Entries deepest = entriesOf(nested(32));
    ASSERT_EQ(deepest.size(), 1u);
    EXPECT_EQ(deepest[0].value, std::string(31, '[') + std::string(31, ']'));
}

} // namespace
