#pragma once
// The body of a message that a page's scripts post to the native side, read into its
// entries. The body is JSON text whose top level is an object; each of its keys becomes
// one entry, in the order written, with its value as text:
//   - a string as it is (escapes resolved, UTF-8);
//   - a number as its shortest decimal text, laid out as scripts print numbers
//     ("3", "1.5", "1700000000000", "1e+21");
//   - a boolean as "1" or "0";
//   - null as "<null>";
//   - an array or an object as compact JSON (no spaces, keys in their order, strings
//     escaped as scripts escape them, numbers as above).
// The page is outside data, so the reader is strict: the body must be at most
// kMaxBodySize bytes, valid UTF-8 and plain JSON (no comments, trailing commas, lone
// surrogates or numbers beyond the double range), containers may nest at most kMaxDepth
// levels (the top object counts as one), and no object may repeat a key. Stateless; any
// thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ScriptMessage {
public:
    static constexpr std::size_t kMaxBodySize = 64 * 1024;
    static constexpr int kMaxDepth = 32;

    enum class Kind { String, Number, Boolean, Null, Array, Object };

    struct Entry {
        std::string name;
        std::string value;
        Kind kind = Kind::String;
        bool operator==(const Entry&) const = default;
    };

    // The message, or none with `error` saying why the body was refused.
    static std::optional<ScriptMessage> parse(std::string_view body, std::string& error);

    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

} // namespace platform
