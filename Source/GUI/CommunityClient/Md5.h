#pragma once
// The MD5 digest (RFC 1321) of a text's bytes, as the account records send it: 32
// lower-case hexadecimal digits, two per byte in order. Used only where the community
// service asks for it (the password digest), never as a protection of its own.
// Stateless; any thread.

#include <string>
#include <string_view>

namespace community {

std::string md5Hex(std::string_view text);

} // namespace community
