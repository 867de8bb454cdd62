#pragma once
// The file format of the user defaults: "VMUD", a format version, the entries (key and
// typed value, little-endian, lengths as 32-bit counts) and a CRC-32 of everything
// before it, so that a damaged file is recognised instead of half read. Stateless.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/DefaultsValue.h"

namespace platform {

class UserDefaultsCodec {
public:
    using Entries = std::map<std::string, DefaultsValue>;

    static std::string encode(const Entries& entries);
    // None when the bytes are not a whole, undamaged file of this format.
    static std::optional<Entries> decode(std::string_view bytes);
};

} // namespace platform
