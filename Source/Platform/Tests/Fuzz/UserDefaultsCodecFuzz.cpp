// Fuzzes the user-defaults decoder. The first byte picks the input:
//  - odd: the rest as a whole file, which a checksum almost never lets through, so this
//    tests the outer checks (magic, length, checksum);
//  - even: the rest as the body of a file of the current version, completed with the
//    magic, the version and a valid checksum, which reaches the decoder of the entries.
// The decoder must refuse or accept without reading out of bounds, and what it accepts
// must encode back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Platform/LogCapture.h"
#include "Platform/UserDefaultsCodec.h"
#include "Utilities/Crc32.h"

namespace {

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    platform::ScopedLogCapture quiet;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string bytes;
    if (data[0] & 1) {
        bytes.assign(rest);
    } else {
        bytes = "VMUD";
        put32(bytes, 1); // the format version
        bytes += rest;
        put32(bytes, utilities::crc32(0, bytes.data(), bytes.size()));
    }
    auto entries = platform::UserDefaultsCodec::decode(bytes);
    if (entries && platform::UserDefaultsCodec::encode(*entries) != bytes) std::abort();
    return 0;
}
