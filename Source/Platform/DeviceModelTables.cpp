/*
 * Maps a device's model identifier to a screen density and a memory size, and a screen height to a
 * phone or tablet type. Density comes from an ordered chain of prefix and pattern tests, memory
 * from a scan of a constant table. The three lookups share no mutable state and don't call each
 * other: the caller passes the density into the screen test itself.
 */
#include "Platform/DeviceModelTables.h"

#include <string>

#include "Utilities/StringHelper.h"

namespace platform {

namespace {

using utilities::StringHelper;

// Identifiers `family` + major + "," + minor for minor in [first, last].
struct ModelRange {
    const char* family;
    int major;
    int first;
    int last;
    int32_t megabytes;
};

// No two ranges overlap, so row order doesn't affect the result. A gap between ranges is an
// unlisted model: "iPhone8,3" matches neither the 1 to 2 row nor the 4 row.
constexpr ModelRange kMemory[] = {
    {"iPhone", 1, 1, 2, 128},   {"iPod", 1, 1, 1, 128},     {"iPod", 2, 1, 1, 128},

    {"iPhone", 2, 1, 1, 256},   {"iPad", 1, 1, 1, 256},     {"iPod", 3, 1, 1, 256},
    {"iPod", 4, 1, 1, 256},     {"AppleTV", 2, 1, 1, 256},

    {"iPhone", 3, 1, 3, 512},   {"iPhone", 4, 1, 1, 512},   {"iPad", 2, 1, 7, 512},
    {"iPod", 5, 1, 1, 512},     {"AppleTV", 3, 1, 2, 512},

    {"iPhone", 5, 1, 4, 1024},  {"iPhone", 6, 1, 2, 1024},  {"iPhone", 7, 1, 2, 1024},
    {"iPad", 3, 1, 6, 1024},    {"iPad", 4, 1, 9, 1024},    {"iPod", 7, 1, 1, 1024},

    {"iPhone", 8, 1, 2, 2048},  {"iPhone", 8, 4, 4, 2048},  {"iPhone", 9, 1, 1, 2048},
    {"iPhone", 9, 3, 3, 2048},  {"iPhone", 10, 1, 1, 2048}, {"iPhone", 10, 4, 4, 2048},
    {"iPad", 5, 1, 4, 2048},    {"iPad", 6, 3, 4, 2048},    {"iPad", 6, 11, 12, 2048},
    {"iPad", 7, 3, 6, 2048},    {"iPad", 7, 11, 12, 2048},  {"iPad", 8, 1, 4, 2048},
    {"iPad", 8, 9, 10, 2048},   {"iPad", 11, 1, 4, 2048},   {"iPad", 11, 6, 7, 2048},
    {"iPad", 12, 1, 2, 2048},   {"iPad", 13, 1, 2, 2048},   {"iPad", 13, 4, 7, 2048},
    {"iPad", 13, 16, 19, 2048}, {"iPad", 14, 1, 4, 2048},   {"iPod", 9, 1, 1, 2048},
    {"AppleTV", 5, 3, 3, 2048}, {"AppleTV", 6, 2, 2, 2048}, {"AppleTV", 11, 1, 1, 2048},

    {"iPhone", 9, 2, 2, 3072},  {"iPhone", 9, 4, 4, 3072},  {"iPhone", 10, 2, 3, 3072},
    {"iPhone", 10, 5, 6, 3072}, {"iPhone", 11, 2, 2, 3072}, {"iPhone", 11, 4, 4, 3072},
    {"iPhone", 11, 6, 6, 3072}, {"iPhone", 11, 8, 8, 3072}, {"iPhone", 12, 1, 1, 3072},
    {"iPhone", 12, 3, 3, 3072}, {"iPhone", 12, 5, 5, 3072}, {"iPhone", 12, 8, 8, 3072},
    {"iPhone", 13, 1, 4, 3072}, {"iPhone", 14, 2, 8, 3072}, {"iPhone", 15, 2, 5, 3072},
    {"iPhone", 16, 1, 2, 3072},

    {"iPad", 6, 7, 8, 4096},    {"iPad", 7, 1, 2, 4096},    {"iPad", 8, 5, 8, 4096},
    {"iPad", 8, 11, 12, 4096},  {"iPad", 13, 8, 11, 4096},  {"iPad", 14, 5, 6, 4096},
};

// The comma in the head keeps major 1 from matching "iPhone12,1". The rest must equal a minor's
// decimal text, so "iPhone8,12" or "iPhone8,01" doesn't pass as minor 1.
bool inRange(std::string_view id, const ModelRange& range) {
    const std::string head = std::string(range.family) + std::to_string(range.major) + ",";
    if (!StringHelper::startsWith(id, head)) return false;
    for (int minor = range.first; minor <= range.last; ++minor)
        if (id.substr(head.size()) == std::to_string(minor)) return true;
    return false;
}

} // namespace

double dpiForModel(std::string_view modelIdentifier) {
    const std::string id(modelIdentifier);
    if (StringHelper::startsWith(id, "AppleTV")) return 96;
    if (StringHelper::matches("^iPhone(10,[36])$", id)) return 458;
    if (StringHelper::matches("^iPhone(7,1|8,2|9,[24]|10,[25])$", id)) return 401;
    // "iPad2,5" gives 163 and "iPad2,4" gives 132; an iPad not named in the pattern also gets 132,
    // not the general default.
    if (StringHelper::startsWith(id, "iPad"))
        return StringHelper::matches("^iPad(2,[567]|4,[4-9]|5,[12])$", id) ? 163 : 132;
    return 163;
}

int32_t physicalMemoryForModel(std::string_view modelIdentifier) {
    for (const ModelRange& range : kMemory)
        if (inRange(modelIdentifier, range)) return range.megabytes;
    // Well above the 1024 limit, so an unknown model never counts as low-memory.
    return kUnlistedPhysicalMemory;
}

int32_t deviceTypeForScreen(int32_t heightPixels, double dpi) {
    // At 163 dpi, 550 pixels give about 3.374 inches, a phone, and 551 give about 3.380, a tablet.
    const float inches = static_cast<float>(static_cast<double>(heightPixels) / dpi);
    return inches <= 3.375f ? kDeviceTypePhone : kDeviceTypeTablet;
}

} // namespace platform
