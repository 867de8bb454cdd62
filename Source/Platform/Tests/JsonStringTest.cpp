// The one JSON string escaper behind the report files, the cloud record files and the
// script messages: what it escapes, what it keeps as it is, and that a strict reader gets
// the same bytes back.
#include <gtest/gtest.h>

#include <string>

#include "Platform/JsonString.h"
#include "Platform/ScriptMessage.h"

using platform::JsonString;

TEST(JsonString, EscapesQuotesBackslashesAndControlsAndKeepsEveryOtherByte) {
    struct Case {
        const char* name;
        std::string text;
        std::string quoted;
        bool validUtf8;
    };
    const Case cases[] = {
        {"empty", "", R"("")", true},
        {"plain", "Kitchen 2", R"("Kitchen 2")", true},
        {"quotes", R"(say "hi")", R"("say \"hi\"")", true},
        {"backslash", R"(C:\plans\)", R"("C:\\plans\\")", true},
        {"slash kept", "a/b", R"("a/b")", true},
        {"short escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")", true},
        {"other controls", "\x01\x1b\x1f", R"("\u0001\u001b\u001f")", true},
        {"nul", std::string("a\0b", 3), R"("a\u0000b")", true},
        {"first byte past the controls", " ~\x7f", "\" ~\x7f\"", true},
        {"non-ASCII UTF-8", "café – 日本 😀", "\"café – 日本 😀\"", true},
        // Written as it is: the writers never repair what they are given.
        {"invalid UTF-8", "a\xff\xc3", "\"a\xff\xc3\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonString::quote(c.text), c.quoted);
        std::string out = "[";
        JsonString::appendQuoted(out, c.text);
        EXPECT_EQ(out, "[" + c.quoted);
        if (!c.validUtf8) continue;
        std::string error;
        const auto message = platform::ScriptMessage::parse("{\"k\":" + c.quoted + "}", error);
        ASSERT_TRUE(message.has_value()) << error;
        ASSERT_EQ(message->entries().size(), 1u);
        EXPECT_EQ(message->entries()[0].value, c.text);
    }
}
