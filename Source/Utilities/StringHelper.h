#pragma once
// Byte-wise helpers on 8-bit strings: splitting, trimming, replacing, printf-style
// formatting, path and file-name pieces, ASCII lower-casing, prefix tests and whole-text
// regular-expression matching. Stateless; safe on any thread.
//
// Paths use '/' only. Every file-name operation works on getFileName's result, so a '.'
// in a folder name never counts as an extension.

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace utilities {

class StringHelper {
public:
    // The pieces between occurrences of `separator`, always one more than there are
    // occurrences ("a,b," gives "a", "b", ""). An empty separator gives the text itself.
    static std::vector<std::string> split(std::string_view text, std::string_view separator);

    // The text without every repetition of `token` at its start / end / both ends.
    // An empty token leaves the text unchanged.
    static std::string trimStart(std::string_view text, std::string_view token);
    static std::string trimEnd(std::string_view text, std::string_view token);
    static std::string trim(std::string_view text, std::string_view token);

    // Every occurrence of `pattern` replaced, left to right; the search resumes after the
    // inserted replacement, so a replacement holding the pattern is not replaced again.
    // An empty pattern leaves the text unchanged.
    static std::string replaceAll(std::string_view text, std::string_view pattern,
                                  std::string_view replacement);

    // printf formatting into a string; an empty string when the format cannot be applied.
    static std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static std::string formatv(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

    // With an empty base, the path unchanged. Otherwise the part after the first occurrence
    // of the base (the whole path when it does not occur), without one leading '/'.
    static std::string makeRelativePath(std::string_view base, std::string_view path);

    // True when the arrays and objects of a JSON text nest at most `maxDepth` deep (brackets
    // inside strings do not count): checked before a recursive reader, which a body of a
    // million brackets would otherwise drive past the end of the stack.
    static bool jsonNestingWithin(std::string_view text, int maxDepth);

    // After the last '/'; the whole path without '/'; empty when the path ends with '/'.
    static std::string getFileName(std::string_view path);
    // Before the last '/'; empty when there is none.
    static std::string getParentPath(std::string_view path);
    // The file name cut before its first / last '.'; the whole name without '.'.
    static std::string getFileNameWithoutExtensions(std::string_view path);
    static std::string getFileNameWithoutExtension(std::string_view path);
    // The file name after its first / last '.' ("pvrtc1.lzham" / "lzham" for
    // "t.pvrtc1.lzham"); the whole name when it has no '.'.
    static std::string getFileExtensions(std::string_view path);
    static std::string getFileExtension(std::string_view path);

    // ASCII A-Z lowered; other bytes unchanged.
    static std::string toLower(std::string_view text);
    // The first byte lowered as by toLower; an empty text stays empty.
    static std::string lowerFirst(std::string_view text);

    static bool startsWith(std::string_view text, std::string_view prefix);
    static bool endsWith(std::string_view text, std::string_view suffix);

    // True when the whole text matches the ECMAScript regular expression. An invalid
    // pattern is logged at ERROR and matches nothing.
    static bool matches(const std::string& pattern, const std::string& text);
};

} // namespace utilities
