/*
 * Puts a package where the cloud mirror looks for a waiting copy, then tells the project manager
 * of the conflict. The file comes first, so the manager's listener finds it in place when it
 * hears.
 */
#include "GUI/Bindings/Testing/CloudConflicts.h"

#include <filesystem>
#include <system_error>

#include "Core/Projects/ProjectManager.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "Platform/CloudMirror.h"
#include "Platform/PlatformSpecifications.h"

namespace bindings::testing {

bool registerCloudConflict(Application& app, const std::string& uuid, const std::string& cloudCopy,
                           const std::string& deviceName, const std::string& localDate,
                           const std::string& cloudDate) {
    if (CoreAccess::getCppObject(app) == nullptr) return false;
    core::ProjectManager* manager = CoreAccess::getCppObject(app.getProjectManager());
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    if (manager == nullptr || facade == nullptr) return false;
    const std::string kept = facade->getCloudMirror().temporaryCopyPath(uuid);
    std::error_code error;
    // An earlier copy waiting for the same project is replaced; the error code turns a failed copy
    // into false instead of an exception.
    std::filesystem::copy_file(cloudCopy, kept, std::filesystem::copy_options::overwrite_existing, error);
    if (error) return false;
    // The manager takes the cloud date before the local one, the reverse of this function's
    // parameters.
    manager->addCloudConflict(uuid, deviceName, cloudDate, localDate);
    return true;
}

} // namespace bindings::testing
