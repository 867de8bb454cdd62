#pragma once
// Device facts derived from a model identifier (the machine name a device reports, such
// as "iPhone10,3") and from the screen, as pure functions. Identifiers the tables do not
// list, including every desktop machine name, get the defaults: 163 dpi, 100000 MB.
// Stateless; any thread.

#include <cstdint>
#include <string_view>

namespace platform {

enum DeviceType : int32_t {
    kDeviceTypeUnknown = 0,
    kDeviceTypePhone = 1,
    kDeviceTypeTablet = 2,
    kDeviceTypeDesktop = 3,
};

// Screen density in dots per inch.
double dpiForModel(std::string_view modelIdentifier);

// Physical memory in megabytes; below 1024 counts as a low-memory device.
int32_t physicalMemoryForModel(std::string_view modelIdentifier);
// What physicalMemoryForModel gives an identifier the tables do not list.
constexpr int32_t kUnlistedPhysicalMemory = 100000;

// Phone when the screen height in inches (pixels / dpi, as a float) is at most 3.375,
// else Tablet. Desktop is never derived; it is only ever set.
int32_t deviceTypeForScreen(int32_t heightPixels, double dpi);

} // namespace platform
