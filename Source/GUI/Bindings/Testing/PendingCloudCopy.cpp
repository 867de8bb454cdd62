/*
 * Records a waiting cloud copy in the user defaults, as a date and a folder under keys ending in
 * the project's UUID, then registers the conflict itself.
 */
#include "GUI/Bindings/Testing/PendingCloudCopy.h"

#include "GUI/Bindings/Testing/CloudConflicts.h"
#include "Platform/CloudMirror.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/UserDefaults.h"

namespace bindings::testing {

bool registerPendingCloudCopy(Application& app, const std::string& uuid, const std::string& cloudCopy,
                              const std::string& deviceName, std::chrono::system_clock::time_point cloudDate,
                              const std::string& relativeFolder, const std::string& localDateText,
                              const std::string& cloudDateText) {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    if (facade == nullptr) return false;
    platform::UserDefaults& defaults = facade->getUserDefaults();
    // The mirror's own keys, as its update writes them before telling the project manager.
    if (!defaults.set(platform::CloudMirror::kConflictDateKey + uuid, cloudDate) ||
        !defaults.set(platform::CloudMirror::kConflictSubDirKey + uuid, relativeFolder))
        return false;
    // Comes after the two keys are written, because registering notifies the manager's listener,
    // which may already need them. The date texts go in local first, then cloud.
    if (registerCloudConflict(app, uuid, cloudCopy, deviceName, localDateText, cloudDateText)) return true;
    // Registration failed, so both keys are removed and the defaults do not describe a conflict
    // that the manager never received.
    defaults.remove(platform::CloudMirror::kConflictDateKey + uuid);
    defaults.remove(platform::CloudMirror::kConflictSubDirKey + uuid);
    return false;
}

} // namespace bindings::testing
