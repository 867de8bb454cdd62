// Feeds arbitrary bytes, as a cloud package from another machine, to the package
// digest: it must refuse or accept them without reading out of bounds, say why it
// refuses, and give the same digest twice for what it accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Platform/CloudMirrorDigest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::CloudMirrorDigest;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto digest = CloudMirrorDigest::ofPackageBytes(bytes, &error);
    if (!digest) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (digest->size() != 64 || CloudMirrorDigest::ofPackageBytes(bytes) != digest) std::abort();
    return 0;
}
