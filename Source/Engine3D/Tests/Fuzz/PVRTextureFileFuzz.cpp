// Fuzzes reading a PVR version 3 texture container from memory: the header and the
// metadata size come from the file, so every byte of level data handed out must lie
// inside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Engine3D/Render/PVRTextureFile.h"
#include "Platform/LogCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::ScopedLogCapture log; // error lines stay out of the fuzzer's output
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine3D::CompressedTextureDescription description;
    if (!engine3D::PVRTextureFile::parse(bytes, "fuzz.pvrtc1", description)) return 0;
    if (description.dataSize > size - engine3D::PVRTextureFile::kHeaderSize) std::abort();
    if (description.dataSize > 0 && !description.data) std::abort();
    return 0;
}
