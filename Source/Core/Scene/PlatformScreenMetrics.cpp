/*
 * Each getter looks up the platform facade for itself and keeps no pointer, so a facade registered
 * after this object was made is used from the next call on, and its absence only selects a
 * constant.
 */
#include "Core/Scene/PlatformScreenMetrics.h"

#include "Platform/PlatformSpecifications.h"

namespace core {

double PlatformScreenMetrics::getDpi() const {
    platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance();
    return platform != nullptr ? platform->getDpi() : kFallbackDpi;
}

double PlatformScreenMetrics::getScreenScale() const {
    platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance();
    return platform != nullptr ? platform->getScreenScale() : 1.0;
}

std::int32_t PlatformScreenMetrics::getDeviceType() const {
    platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance();
    return platform != nullptr ? platform->getDeviceType() : kDeviceDesktop;
}

} // namespace core
