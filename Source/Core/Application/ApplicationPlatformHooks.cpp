/*
 * Passes the device services' calls on to the application, and answers text lookups from the
 * localization itself. Registration hands the services a pointer to this object and the destructor
 * withdraws it, so the application reference must stay valid in between. Both look the facade and
 * its services up afresh and do nothing when either is null.
 */
#include "Core/Application/ApplicationPlatformHooks.h"

#include "Core/Application/Application.h"
#include "Core/Localization.h"
#include "Platform/Linux/DeviceServices.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

ApplicationPlatformHooks::~ApplicationPlatformHooks() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    platform::DeviceServices* services = facade != nullptr ? facade->getDeviceServices() : nullptr;
    // Clears the registration only while it still points here, so hooks registered later by
    // another object stay in place.
    if (services != nullptr && &services->getApplicationHooks() == this)
        services->setApplicationHooks(nullptr);
}

void ApplicationPlatformHooks::registerWithPlatform() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    if (platform::DeviceServices* services = facade != nullptr ? facade->getDeviceServices() : nullptr)
        services->setApplicationHooks(this);
}

void ApplicationPlatformHooks::filePicked(const std::string& path) {
    mApplication.notifyFilePicked(path);
}

void ApplicationPlatformHooks::importPickedProject(const std::string& path) {
    // True asks for the imported suffix; the application's method also opens the project once
    // imported.
    mApplication.importPickedProject(path, true);
}

void ApplicationPlatformHooks::contactSelected(const platform::ContactMap& contact) {
    mApplication.onContactSelected(contact);
}

void ApplicationPlatformHooks::screenRecordingChanged(bool recording) {
    mApplication.notifyScreenRecordingChanged(recording);
}

void ApplicationPlatformHooks::memoryWarning() {
    mApplication.onMemoryWarning();
}

std::string ApplicationPlatformHooks::productName() {
    return mApplication.getProductName();
}

// Without a localization the key itself comes back, so callers still get a text to show.
std::string ApplicationPlatformHooks::localize(const std::string& key) {
    const Localization* localization = Localization::getInstance();
    return localization != nullptr ? localization->localize(key) : key;
}

} // namespace core
