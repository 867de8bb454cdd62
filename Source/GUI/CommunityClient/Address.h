#pragma once
// A text that forms an address: a non-empty URI reference (RFC 3986), absolute
// ("https://host/path") or relative ("images/a.png"). Every character is one that a URI
// may hold (no blank, control, raw non-ASCII, '"', '<', '>', '\', '^', '`', '{', '|' or
// '}'), every "%" is followed by two hexadecimal digits, and a ":" ahead of the first
// "/", "?" or "#" ends a well-formed scheme. Written back as the text it was read from.
// A plain value; any thread.

#include <optional>
#include <string>
#include <string_view>

namespace community {

class Address {
public:
    // The empty text: what a record holds before its address is read. Not an address.
    Address() = default;
    static std::optional<Address> fromText(std::string_view text);

    const std::string& text() const { return text_; }
    // The scheme in lower case ("https"), or "" for a relative reference.
    std::string scheme() const;

    friend bool operator==(const Address&, const Address&) = default;

private:
    explicit Address(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

} // namespace community
