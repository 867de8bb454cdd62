// The writer of records: declared order, absent fields left out, compact, shortest
// floats, and the refusal of what JSON cannot carry.
#include "GUI/CommunityClient/JsonObjectWriter.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace community {
namespace {

// The keys come out in the order of the calls and are not sorted: "z" is written first and stays
// first.
TEST(JsonObjectWriter, WritesInOrderLeavingAbsentFieldsOut) {
    JsonObjectWriter writer;
    writer.text("z", "last letter first");
    writer.integer("absent", std::optional<int64_t>());
    writer.integer("n", -7);
    writer.text("none", std::optional<std::string>());
    writer.boolean("b", false);
    writer.texts("tags", {"a", "b"});
    // An empty list is still a present value, so it is written as [] and not left out.
    writer.integers("ids", {});
    JsonObjectWriter child;
    // Whether a field is written depends on the optional holding a value, not on what the value
    // is: a present 0 appears in the output.
    child.integer("zero", std::optional<int64_t>(0));
    writer.object("child", child);
    EXPECT_TRUE(writer.ok());
    EXPECT_EQ(writer.text(),
              R"({"z":"last letter first","n":-7,"b":false,"tags":["a","b"],"ids":[],"child":{"zero":0}})");
    EXPECT_EQ(JsonObjectWriter().text(), "{}");
}

TEST(JsonObjectWriter, EscapesTextsIntoValidJson) {
    JsonObjectWriter writer;
    // The first 25 characters end with "nul". The zero character is appended as a string of its
    // own, because building a string from a plain literal would stop at it.
    writer.text("t", std::string("quote \" slash \\ line\n nul", 25) + std::string(1, '\0') + "é");
    writer.text("bad", "\xff");
    const std::string text = writer.text();
    // The zero character becomes an escape, é stays as its UTF-8 bytes, and the lone byte FF is
    // replaced by U+FFFD, whose bytes are EF BF BD. That replacement loses the original byte, so
    // only "t" is read back below.
    EXPECT_EQ(text, "{\"t\":\"quote \\\" slash \\\\ line\\n nul\\u0000é\",\"bad\":\"\xef\xbf\xbd\"}");
    std::string back;
    auto reader = JsonObjectReader::fromText(text);
    reader.text("t", back);
    EXPECT_EQ(back, std::string("quote \" slash \\ line\n nul", 25) + std::string(1, '\0') + "é");
}

// A float must be formatted as a float. Widened to double, 0.1f is about 0.10000000149, and the
// shortest text for that double would be far longer than 0.1.
TEST(JsonObjectWriter, WritesTheShortestFloatThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"}, {1.0f, "1"}, {-2.5f, "-2.5"}, {3.4028235e38f, "3.4028235e+38"}, {1e-7f, "1e-07"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonObjectWriter writer;
        writer.number("f", c.value);
        EXPECT_EQ(writer.text(), std::string("{\"f\":") + c.text + "}");
        float back = 0;
        auto reader = JsonObjectReader::fromText(writer.text());
        reader.number("f", back);
        // Exact equality is intended, since the shortest text still has to identify the same
        // float.
        EXPECT_EQ(back, c.value);
    }
    JsonObjectWriter doubles;
    doubles.number("d", 0.1);
    EXPECT_EQ(doubles.text(), R"({"d":0.1})");
}

// JSON has no spelling for NaN or infinity, so the writer is marked as failed. The mark passes on
// to a parent object, and a single failed writer in a list leaves arrayText without a result.
TEST(JsonObjectWriter, NonFiniteNumberFailsTheWholeObject) {
    for (const double value : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        JsonObjectWriter writer;
        writer.number("d", value);
        EXPECT_FALSE(writer.ok());
        JsonObjectWriter parent;
        parent.object("child", writer);
        EXPECT_FALSE(parent.ok());
        EXPECT_FALSE(JsonObjectWriter::arrayText({JsonObjectWriter(), writer}));
    }
    JsonObjectWriter floats;
    floats.number("f", -std::numeric_limits<float>::infinity());
    EXPECT_FALSE(floats.ok());
    EXPECT_EQ(JsonObjectWriter::arrayText({JsonObjectWriter(), JsonObjectWriter()}), "[{},{}]");
}

// The offset is folded into UTC, so 12:00 at +02:00 is written as 10:00 with a Z.
TEST(JsonObjectWriter, WritesDatesInTheChosenForm) {
    const CommunityDate date = *CommunityDate::fromInternetText("2024-03-01T12:00:00+02:00");
    JsonObjectWriter internet;
    internet.date("d", date);
    EXPECT_EQ(internet.text(), R"({"d":"2024-03-01T10:00:00Z"})");
    JsonObjectWriter stored(DateForm::stored);
    stored.date("d", date);
    // The stored form is a bare number of seconds whose zero lies 978307200 seconds after the Unix
    // epoch.
    EXPECT_EQ(stored.text(), "{\"d\":" + std::to_string(date.unixSeconds() - 978307200) + "}");

    CommunityDate back;
    auto reader = JsonObjectReader::fromText(stored.text(), DateForm::stored);
    reader.date("d", back);
    EXPECT_EQ(back, date);
    // The form is not recognised from the text. A reader left at its default refuses the stored
    // number, so writer and reader must be given the same form.
    auto wrongForm = JsonObjectReader::fromText(stored.text());
    wrongForm.date("d", back);
    EXPECT_FALSE(wrongForm.ok());
}

} // namespace
} // namespace community
