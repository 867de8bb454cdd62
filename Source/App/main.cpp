// The headless start-up program: creates the platform facade and the logger as the
// application does, prints what the facade reports (storage roots, language, version),
// and exits 0.
#include <cstdio>
#include <string>

#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/Logger.h"

int main() {
    platform::PlatformSpecificationsLinux facade;
    platform::Logger logger("Tervane");

    auto show = [](const char* label, const std::string& value) {
        std::printf("%-18s %s\n", label, value.c_str());
    };
    std::printf("Velmora %s (%s)\n", facade.getVersionName().c_str(), facade.getVersionCode().c_str());
    show("platform", facade.getPlatformName());
    show("language", facade.getLanguage());
    show("resource path", facade.getResourcePath());
    show("backup path", facade.getBackupPath());
    show("internal storage", facade.getInternalStoragePath());
    show("user path", facade.getUserPath());
    show("temporary path", facade.getTempPath());
    show("documents", facade.getDocumentsPath());
    show("caches", facade.getCachesPath());
    show("crash lock", logger.crashLockPath());
    show("device type", facade.getDeviceTypeName());
    return 0;
}
