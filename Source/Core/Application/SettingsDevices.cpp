// The device models whose graphics are known to be weaker (Low) or stronger (High) than
// the common case; every other model, desktops included, is Medium.
#include <algorithm>
#include <array>
#include <string_view>

#include "Core/Application/Settings.h"

namespace core {

namespace {

// Each entry is a complete model identifier, compared as a whole and with case, so "iPad2,1" says
// nothing about "iPad2,10" and every variant needs its own entry. Order does not matter, because
// the search walks the list from its start.
constexpr std::string_view kLowModels[] = {
    "iPhone1,1",  "iPhone1,2", "iPhone2,1", "iPhone3,1", "iPhone3,2", "iPhone3,3", "iPhone4,1",  "iPhone5,1",
    "iPhone5,2",  "iPhone5,3", "iPhone5,4", "iPad1,1",   "iPad2,1",   "iPad2,2",   "iPad2,3",    "iPad2,4",
    "iPad2,5",    "iPad2,6",   "iPad2,7",   "iPad3,1",   "iPad3,2",   "iPad3,3",   "iPad3,4",    "iPad3,5",
    "iPad3,6",    "iPod1,1",   "iPod2,1",   "iPod3,1",   "iPod4,1",   "iPod5,1",   "AppleTV2,1", "AppleTV3,1",
    "AppleTV3,2", "Watch1,1",  "Watch1,2",  "Watch2,3",  "Watch2,4",  "Watch2,6",  "Watch2,7",   "Watch3,1",
    "Watch3,2",   "Watch3,3",  "Watch3,4",  "Watch4,1",  "Watch4,2",  "Watch4,3",  "Watch4,4",   "Watch5,1",
    "Watch5,2",   "Watch5,3",  "Watch5,4",  "Watch5,9",  "Watch5,10", "Watch5,11", "Watch5,12",  "Watch6,1",
    "Watch6,2",   "Watch6,3",  "Watch6,4"};

// A model absent from both lists falls to Medium, so a newer device stays there until its
// identifier is added here. No identifier may stand in both lists: the Low list is asked first and
// would win.
constexpr std::string_view kHighModels[] = {
    "iPhone11,2", "iPhone11,4", "iPhone11,6", "iPhone11,8", "iPhone12,1", "iPhone12,3", "iPhone12,5",
    "iPhone12,8", "iPhone13,1", "iPhone13,2", "iPhone13,3", "iPhone13,4", "iPhone14,2", "iPhone14,3",
    "iPhone14,4", "iPhone14,5", "iPhone14,6", "iPhone14,7", "iPhone14,8", "iPhone15,2", "iPhone15,3",
    "iPhone15,4", "iPhone15,5", "iPhone16,1", "iPhone16,2", "iPad7,1",    "iPad7,2",    "iPad7,3",
    "iPad7,4",    "iPad7,5",    "iPad7,6",    "iPad7,11",   "iPad7,12",   "iPad8,1",    "iPad8,2",
    "iPad8,3",    "iPad8,4",    "iPad8,5",    "iPad8,6",    "iPad8,7",    "iPad8,8",    "iPad8,9",
    "iPad8,10",   "iPad8,11",   "iPad8,12",   "iPad11,1",   "iPad11,2",   "iPad11,3",   "iPad11,4",
    "iPad11,6",   "iPad11,7",   "iPad12,1",   "iPad12,2",   "iPad13,1",   "iPad13,2",   "iPad13,4",
    "iPad13,5",   "iPad13,6",   "iPad13,7",   "iPad13,8",   "iPad13,9",   "iPad13,10",  "iPad13,11",
    "iPad13,16",  "iPad13,17",  "iPad13,18",  "iPad13,19",  "iPad14,1",   "iPad14,2",   "iPad14,3",
    "iPad14,4",   "iPad14,5",   "iPad14,6"};

// Taking the array by reference lets the compiler deduce N, so entries can be added without
// keeping a count. The view only borrows the caller's characters for the call. An empty model
// equals no entry and gives false.
template <std::size_t N> bool listed(const std::string_view (&models)[N], std::string_view model) {
    return std::find(std::begin(models), std::end(models), model) != std::end(models);
}

} // namespace

// The Medium list of the device table needs no look-up: it answers what any unlisted
// model answers.
DevicePerformanceType Settings::performanceTypeOf(const std::string& model) {
    // For example, "iPhone5,1" returns Low here, "iPhone12,1" passes this test and returns High at
    // the next, and "iPhone10,3" fails both and ends as Medium.
    if (listed(kLowModels, model)) return DevicePerformanceType::Low;
    if (listed(kHighModels, model)) return DevicePerformanceType::High;
    return DevicePerformanceType::Medium;
}

} // namespace core
