// Feeds arbitrary bytes to the cloud record file reader: it must refuse or accept them
// without reading out of bounds, and what it accepts must be storable and write back to
// a file that reads as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Platform/CloudRecordJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::CloudRecordJson;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto parsed = CloudRecordJson::read(bytes, error);
    if (!parsed) {
        if (error.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    if (!parsed->record.whyNotStorable().empty()) std::abort();
    const std::string written = CloudRecordJson::write(parsed->record, parsed->assetSize);
    const auto again = CloudRecordJson::read(written, error);
    if (!again || !(again->record == parsed->record) || again->assetKey != parsed->assetKey ||
        again->assetSize != parsed->assetSize || again->assetFile != parsed->assetFile)
        std::abort();
    if (CloudRecordJson::write(again->record, again->assetSize) != written) std::abort();
    return 0;
}
