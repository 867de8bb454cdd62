/*
 * Reads paths and version texts through mFacade, which is either borrowed or the object held by
 * mOwned; mOwned is filled only when getInstance returns null.
 */
#include "GUI/Bindings/PlatformSpecifications.h"

#include "Platform/Linux/PlatformSpecificationsLinux.h"

namespace bindings {

PlatformSpecifications::PlatformSpecifications() {
    mFacade = platform::PlatformSpecifications::getInstance();
    if (mFacade == nullptr) {
        mOwned = std::make_unique<platform::PlatformSpecificationsLinux>();
        mFacade = mOwned.get();
    }
}

PlatformSpecifications::PlatformSpecifications(platform::PlatformSpecifications& facade) : mFacade(&facade) {}

// mFacade stays null here, so a subclass using this constructor must override each getter it lets
// callers reach.
PlatformSpecifications::PlatformSpecifications(NoCore) {}

PlatformSpecifications::~PlatformSpecifications() = default;

std::string PlatformSpecifications::getBackupPath() {
    return mFacade->getBackupPath();
}
std::string PlatformSpecifications::getVersionName() {
    return mFacade->getVersionName();
}
std::string PlatformSpecifications::getVersionCode() {
    return mFacade->getVersionCode();
}

} // namespace bindings
