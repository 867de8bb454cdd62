#pragma once
// The lenient reading of the few replies that no record describes (the password reset's
// "error", "code" and "message", the newsletter's "actif"): each reader gives a value
// whatever the reply holds, and a reply that is no JSON object reads as an empty one.
//   boolean: true for a JSON true, a number other than zero, or a text equal, ignoring
//            ASCII case, to "true", "y", "t", "yes" or "1"; false otherwise and when absent.
//   text:    the JSON text itself, a number in its decimal form, a boolean as "true" or
//            "false"; "" when absent or anything else.
//   integer: a JSON number with its fraction dropped, a text that reads wholly as a
//            number (likewise), a boolean as 1 or 0; 0 otherwise and for a number beyond
//            the int64 range.
// A reply nested deeper than kMaxJsonNesting levels is not parsed (read as empty).
// A plain value; any one thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace community {

class LenientJson {
public:
    explicit LenientJson(std::string_view reply);
    ~LenientJson();
    LenientJson(LenientJson&&) noexcept;
    LenientJson& operator=(LenientJson&&) noexcept;

    bool boolean(std::string_view key) const;
    std::string text(std::string_view key) const;
    int64_t integer(std::string_view key) const;

private:
    struct Object;
    std::unique_ptr<Object> object_;
};

} // namespace community
