#include "GUI/EditorPanels/ShortestDecimalText.h"

#include <gtest/gtest.h>

#include <QString>
#include <vector>

namespace editorpanels {
namespace {

TEST(ShortestDecimalText, WritesTheFewestDigitsWithAFractionalPart) {
    struct Case {
        float value;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {1.0f, "1.0"},
        {1.5f, "1.5"},
        {0.05f, "0.05"},
        {0.8f, "0.8"},
        {100.0f, "100.0"},
        {2.5f, "2.5"},
        {3.0f, "3.0"},
        // Not the float's exact binary value (0.100000001...), the shortest that reads back.
        {0.1f, "0.1"},
        {0.0f, "0.0"},
        {-2.0f, "-2.0"},
        {1234567.0f, "1234567.0"},
        // Past 2^24 and below 1e-4 the exponent keeps the text short.
        {16777216.0f, "1.6777216e+07"},
        {1e-5f, "1e-05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortestDecimalText(c.value), QString::fromLatin1(c.expected)) << c.expected;
}

TEST(ShortestDecimalText, ReadsBackAsTheSameFloat) {
    for (float value : {0.05f, 0.3f, 1.0f / 3.0f, 123.456f, 16777215.0f, 3.4e38f, 1.17549435e-38f}) {
        const QString text = shortestDecimalText(value);
        EXPECT_EQ(text.toFloat(), value) << text.toStdString();
    }
}

} // namespace
} // namespace editorpanels
