/*
 * Works on std::string_view input and returns fresh strings, so no result refers into the caller's
 * text. The searching helpers walk the text with a start offset that moves past each match, which
 * is why empty separators, tokens and patterns are turned away before their loops. The file-name
 * functions first cut the path with getFileName and only then look for a dot. format passes its
 * arguments to formatv, which measures the result and repeats the formatting when its stack buffer
 * is too small. No state is kept between calls.
 */
#include "Utilities/StringHelper.h"

#include <cstdio>
#include <regex>

#include "Platform/Logger.h"

namespace utilities {

std::vector<std::string> StringHelper::split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator is found at every position and advances `start` by nothing, so the loop
    // below would not end.
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // The tail is added even when empty: for "a,b," `start` ends at 4, the text's size, where
    // substr is still valid and gives "".
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string StringHelper::trimStart(std::string_view text, std::string_view token) {
    // An empty token equals any empty prefix, so without this test the loop would run forever.
    if (!token.empty())
        while (text.substr(0, token.size()) == token) text.remove_prefix(token.size());
    return std::string(text);
}

std::string StringHelper::trimEnd(std::string_view text, std::string_view token) {
    // The size comparison in the loop comes first because the unsigned subtraction after it would
    // wrap on a text shorter than the token.
    if (!token.empty())
        while (text.size() >= token.size() && text.substr(text.size() - token.size()) == token)
            text.remove_suffix(token.size());
    return std::string(text);
}

std::string StringHelper::trim(std::string_view text, std::string_view token) {
    // The start is trimmed first, which matters when repetitions overlap: "aaa" with token "aa"
    // loses its first two bytes and keeps "a".
    return trimEnd(trimStart(text, token), token);
}

std::string StringHelper::replaceAll(std::string_view text, std::string_view pattern,
                                     std::string_view replacement) {
    if (pattern.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (size_t at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, start)) {
        out.append(text.substr(start, at - start));
        out.append(replacement);
        // Matches do not overlap: in "aaa" with pattern "aa" and replacement "b", the search
        // resumes at 2, finds nothing more, and the result is "ba".
        start = at + pattern.size();
    }
    out.append(text.substr(start));
    return out;
}

std::string StringHelper::format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = formatv(format, args);
    va_end(args);
    return out;
}

// Formats up to twice. Each pass consumes its own va_copy, since vsnprintf leaves a used va_list
// indeterminate; `args` itself stays the caller's to end.
std::string StringHelper::formatv(const char* format, va_list args) {
    if (!format) return {};
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return {};
    // `n` leaves out the terminating NUL, so 511 characters still fit the buffer and 512 go to the
    // second pass.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    // The extra byte is room for the NUL that vsnprintf writes; the resize below drops it again.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    va_copy(copy, args);
    n = std::vsnprintf(out.data(), out.size(), format, copy);
    va_end(copy);
    if (n < 0) return {};
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string StringHelper::makeRelativePath(std::string_view base, std::string_view path) {
    if (base.empty()) return std::string(path);
    // The base may occur anywhere: "assets" in "/data/assets/a.png" is found at 6, leaving
    // "/a.png" and then "a.png".
    size_t at = path.find(base);
    if (at != std::string_view::npos) path.remove_prefix(at + base.size());
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return std::string(path);
}

std::string StringHelper::getFileName(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string StringHelper::getParentPath(std::string_view path) {
    size_t slash = path.rfind('/');
    // A path such as "/a", whose only slash comes first, also gives an empty parent.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string StringHelper::getFileNameWithoutExtensions(std::string_view path) {
    std::string name = getFileName(path);
    // Without a dot, find gives npos and substr keeps the whole name; a name that starts with a
    // dot gives "".
    return name.substr(0, name.find('.'));
}

std::string StringHelper::getFileNameWithoutExtension(std::string_view path) {
    std::string name = getFileName(path);
    return name.substr(0, name.rfind('.'));
}

std::string StringHelper::getFileExtensions(std::string_view path) {
    std::string name = getFileName(path);
    size_t dot = name.find('.');
    // A name ending in its only dot gives "", unlike a name without a dot, which comes back whole.
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

std::string StringHelper::getFileExtension(std::string_view path) {
    std::string name = getFileName(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

std::string StringHelper::toLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string StringHelper::lowerFirst(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z') out[0] = static_cast<char>(out[0] - 'A' + 'a');
    return out;
}

bool StringHelper::startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool StringHelper::endsWith(std::string_view text, std::string_view suffix) {
    // The size test must come first, or the subtraction would wrap and substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool StringHelper::matches(const std::string& pattern, const std::string& text) {
    try {
        // The expression is compiled on each call. The catch also covers a regex_error thrown by
        // the matching itself.
        return std::regex_match(text, std::regex(pattern, std::regex::ECMAScript));
    } catch (const std::regex_error& error) {
        VMR_LOG_ERROR("invalid regular expression %s: %s", pattern.c_str(), error.what());
        return false;
    }
}

// Counts brackets in one pass without recursion and without checking that the text is valid JSON
// or that bracket kinds pair up.
bool StringHelper::jsonNestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string. A backslash as the last
            // byte moves `i` past the size, which simply ends the loop.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Stops at the first bracket that goes too deep: with `maxDepth` 2, "[[[" fails on its
            // third byte.
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

} // namespace utilities
