/*
 * Logs the request and calls the completion, when there is one, with false before open() returns.
 */
#include "GUI/Toolkit/SystemSettings.h"

#include "Platform/Logger.h"

namespace toolkit {

void SystemSettings::open(std::function<void(bool opened)> completion) {
    VMR_LOG_INFO("System settings requested; this platform has no settings page for the application");
    if (completion) completion(false);
}

} // namespace toolkit
