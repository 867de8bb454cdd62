/*
 * Checks the string helpers for splitting, trimming, formatting, paths, letter case, patterns and
 * JSON nesting. Each test calls the static functions directly and shares no state with the others.
 * Where many inputs ask the same question, a table of cases runs through a loop and a failure
 * names its case.
 */
#include "Utilities/StringHelper.h"

#include <gtest/gtest.h>

#include "Platform/LogCapture.h"

namespace {

using utilities::StringHelper;
using Pieces = std::vector<std::string>;

// The text is cut from left to right without overlaps, so "aaa" cut at "aa" gives an empty piece
// and "a". A separator at either end yields an empty piece there, and an empty separator yields
// the whole text.
TEST(StringHelper, Split) {
    struct Case {
        const char* text;
        const char* separator;
        Pieces pieces;
    };
    const Case cases[] = {
        {"a,b,", ",", {"a", "b", ""}},  {"", ",", {""}},
        {",a", ",", {"", "a"}},         {"no separator", ",", {"no separator"}},
        {"a::b:c", "::", {"a", "b:c"}}, {"aaa", "aa", {"", "a"}},
        {"a,b", "", {"a,b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringHelper::split(c.text, c.separator), c.pieces) << c.text << " / " << c.separator;
}

TEST(StringHelper, TrimAndReplace) {
    EXPECT_EQ(StringHelper::trim("///a/b//", "/"), "a/b");
    EXPECT_EQ(StringHelper::trim("////", "/"), "");
    // The token is removed as a whole and as often as it repeats: "ababc" loses "ab" twice. It is
    // not a set of characters, which is why trimEnd below leaves "b" alone.
    EXPECT_EQ(StringHelper::trimStart("ababc", "ab"), "c");
    EXPECT_EQ(StringHelper::trimEnd("cabab", "ab"), "c");
    EXPECT_EQ(StringHelper::trimEnd("b", "ab"), "b");
    EXPECT_EQ(StringHelper::trim("  x  ", ""), "  x  "); // an empty token must not hang

    EXPECT_EQ(StringHelper::replaceAll("aaa", "a", "aa"), "aaaaaa"); // not replaced again
    EXPECT_EQ(StringHelper::replaceAll("a.b.c", ".", ""), "abc");
    EXPECT_EQ(StringHelper::replaceAll("abab", "ab", "b"), "bb");
    EXPECT_EQ(StringHelper::replaceAll("abc", "", "x"), "abc");
}

TEST(StringHelper, Format) {
    EXPECT_EQ(StringHelper::format("%s:%d: %s", "WARNING", 12, "msg"), "WARNING:12: msg");
    // Long enough to be cut short if the text went through a small fixed buffer; the result must
    // have 3002 characters.
    const std::string longText(3000, 'x');
    EXPECT_EQ(StringHelper::format("<%s>", longText.c_str()), "<" + longText + ">");
    EXPECT_EQ(StringHelper::format("%s", ""), "");
}

// What follows the base is expected, without its leading slash. The base may sit inside the path,
// as "root" does in "/a/root/b". When it is not found, only the leading slash goes.
TEST(StringHelper, RelativePath) {
    EXPECT_EQ(StringHelper::makeRelativePath("/root", "/root/x/y.txt"), "x/y.txt");
    EXPECT_EQ(StringHelper::makeRelativePath("/other", "/root/x"), "root/x");
    EXPECT_EQ(StringHelper::makeRelativePath("", "/root/x"), "/root/x");
    EXPECT_EQ(StringHelper::makeRelativePath("root", "/a/root/b"), "b");
}

// The plural functions split the file name at its first dot and the singular ones at its last:
// "chair.big.mod" gives "chair" and "big.mod", or "chair.big" and "mod". Without a dot, the whole
// name is both stem and extension. Dots in a folder name do not count.
TEST(StringHelper, PathPieces) {
    struct Case {
        const char* path;
        const char* fileName;
        const char* parent;
        const char* withoutExtensions;
        const char* withoutExtension;
        const char* extensions;
        const char* extension;
    };
    const Case cases[] = {
        {"Models/chair.big.mod", "chair.big.mod", "Models", "chair", "chair.big", "big.mod", "mod"},
        {"Makefile", "Makefile", "", "Makefile", "Makefile", "Makefile", "Makefile"},
        {"v1.2/readme", "readme", "v1.2", "readme", "readme", "readme", "readme"},
        {"t/a.pvrtc1.lzham", "a.pvrtc1.lzham", "t", "a", "a.pvrtc1", "pvrtc1.lzham", "lzham"},
        {"folder/", "", "folder", "", "", "", ""},
        {"/top", "top", "", "top", "top", "top", "top"},
        {".hidden", ".hidden", "", "", "", "hidden", "hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(StringHelper::getFileName(c.path), c.fileName);
        EXPECT_EQ(StringHelper::getParentPath(c.path), c.parent);
        EXPECT_EQ(StringHelper::getFileNameWithoutExtensions(c.path), c.withoutExtensions);
        EXPECT_EQ(StringHelper::getFileNameWithoutExtension(c.path), c.withoutExtension);
        EXPECT_EQ(StringHelper::getFileExtensions(c.path), c.extensions);
        EXPECT_EQ(StringHelper::getFileExtension(c.path), c.extension);
    }
}

TEST(StringHelper, CaseAndAffixes) {
    EXPECT_EQ(StringHelper::toLower("AbC-Z\xc3\x89"), "abc-z\xc3\x89"); // other bytes untouched
    EXPECT_EQ(StringHelper::lowerFirst("ABC"), "aBC");
    EXPECT_EQ(StringHelper::lowerFirst(""), "");
    EXPECT_TRUE(StringHelper::startsWith("abc", ""));
    EXPECT_TRUE(StringHelper::startsWith("abc", "ab"));
    EXPECT_FALSE(StringHelper::startsWith("ab", "abc"));
    EXPECT_TRUE(StringHelper::endsWith("abc", "bc"));
    EXPECT_FALSE(StringHelper::endsWith("c", "abc"));
    EXPECT_FALSE(StringHelper::endsWith("abc", "B"));
}

TEST(StringHelper, MatchesTheWholeText) {
    EXPECT_TRUE(StringHelper::matches("^iPhone(10,[36])$", "iPhone10,3"));
    EXPECT_TRUE(StringHelper::matches("[a-z]+\\d", "abc1"));
    EXPECT_FALSE(StringHelper::matches("[a-z]+", "abc1"));
    EXPECT_FALSE(StringHelper::matches("b", "abc"));

    platform::ScopedLogCapture capture;
    // An unclosed parenthesis is not a valid pattern: the answer is false, with a single error
    // logged.
    EXPECT_FALSE(StringHelper::matches("(", "("));
    EXPECT_EQ(capture.at(platform::kLogError).size(), 1u);
}

} // namespace

// A depth equal to the limit still passes: 40 nested brackets are within 40 but not within 39.
// Objects and arrays both count, so an array in an object has depth 2.
TEST(StringHelper, JsonNestingCountsBracketsOutsideStringsOnly) {
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    const struct {
        std::string text;
        int maxDepth;
        bool within;
    } cases[] = {
        {"{}", 1, true},
        {"{\"a\": [1]}", 1, false},
        {"{\"a\": [1]}", 2, true},
        {"{\"a\": \"[[[[\"}", 1, true},               // brackets inside a string
        {"{\"a\": \"\\\"[[[\"}", 1, true},            // an escaped quote does not end the string
        {"{\"a\": \"\\\\\", \"b\": [[]]}", 2, false}, // an escaped backslash does
        {deep, 39, false},
        {deep, 40, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::jsonNestingWithin(c.text, c.maxDepth), c.within)
            << c.text << " at " << c.maxDepth;
}
