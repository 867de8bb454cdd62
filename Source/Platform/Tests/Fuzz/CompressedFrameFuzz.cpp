// Fuzzes decoding the compressed framing of engine assets from memory: the declared
// sizes and the zlib stream come from the file. An accepted frame must give exactly the
// size it declares, and that payload must survive encoding and decoding again. The
// error lines go to a capture, not to the console.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Platform/CompressedFrame.h"
#include "Platform/LogCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::ScopedLogCapture log;
    const std::string_view frame(reinterpret_cast<const char*>(data), size);
    std::string payload;
    if (!platform::CompressedFrame::decode(frame, "fuzz.mod", &payload)) {
        if (!payload.empty() || log.at(platform::kLogError).empty()) std::abort();
        return 0;
    }
    if (!log.entries.empty()) std::abort();
    const uint32_t declared = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                              static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    if (payload.size() != declared) std::abort();
    std::string again;
    std::string back;
    if (!platform::CompressedFrame::encode(payload, &again) ||
        !platform::CompressedFrame::decode(again, "again.mod", &back) || back != payload)
        std::abort();
    return 0;
}
