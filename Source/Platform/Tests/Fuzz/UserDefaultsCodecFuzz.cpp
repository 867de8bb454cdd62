// Feeds arbitrary bytes to the user-defaults decoder: it must refuse or accept them
// without reading out of bounds, and what it accepts must encode back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Platform/UserDefaultsCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto entries = platform::UserDefaultsCodec::decode(bytes);
    if (entries && platform::UserDefaultsCodec::encode(*entries) != bytes) std::abort();
    return 0;
}
