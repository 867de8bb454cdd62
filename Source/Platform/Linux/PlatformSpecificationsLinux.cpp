#include "Platform/Linux/PlatformSpecificationsLinux.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/utsname.h>
#include <unistd.h>

#include "Platform/CloudMirror.h"
#include "Platform/Linux/DeviceServices.h"
#include "Platform/Linux/LinuxLocale.h"
#include "Platform/Linux/LinuxStorageRoots.h"
#include "Platform/Linux/SimulatedArSession.h"
#include "Platform/Logger.h"
#include "Platform/PrivateFolder.h"

namespace platform {

PlatformSpecificationsLinux::PlatformSpecificationsLinux()
    : deviceServices_(std::make_unique<DeviceServices>(*this)) {
    readScreenOverrides();
    // Resolved here rather than through the cached backup path, so that a message
    // logged from another thread never races with the first computation of the cache.
    const std::string data = LinuxStorageRoots::backupPath();
    installReporters(data.empty() ? std::string() : data + "/" + kReportsFolder);
    // A change of the cloud account checks it again (a mirror not made yet checks it when made).
    deviceServices_->setCloudAccountCheck([this] {
        if (CloudMirror* mirror = findCloudMirror()) mirror->detectiCloud();
    });
}

PlatformSpecificationsLinux::~PlatformSpecificationsLinux() = default;

// ---- Storage roots ----

std::string PlatformSpecificationsLinux::getBundlePath() {
    std::string path = LinuxStorageRoots::resourcePath();
    if (path.empty()) VMR_LOG_ERROR("no Data folder found; set VELMORA_DATA_PATH");
    return path;
}

void PlatformSpecificationsLinux::computeUserPath() {
    userPath_.clear();
}

void PlatformSpecificationsLinux::computeBackupPath() {
    backupPath_ = LinuxStorageRoots::backupPath();
    VMR_LOG_INFO("[computeBackupPath] path : %s", backupPath_.c_str());
}

void PlatformSpecificationsLinux::computeInternalStoragePath() {
    internalStoragePath_ = LinuxStorageRoots::internalStoragePath();
    VMR_LOG_INFO("[computeInternalStoragePath] path : %s", internalStoragePath_.c_str());
}

std::string PlatformSpecificationsLinux::computeTempPath() {
    for (const std::string& candidate : LinuxStorageRoots::temporaryPathCandidates())
        if (PrivateFolder::ensure(candidate)) return candidate;
    VMR_LOG_ERROR("no private temporary folder");
    return {};
}

std::string PlatformSpecificationsLinux::getDocumentsPath() {
    return LinuxStorageRoots::documentsPath();
}

std::string PlatformSpecificationsLinux::getCachesPath() {
    return LinuxStorageRoots::cachesPath();
}

// ---- Locale ----

void PlatformSpecificationsLinux::computeLanguage() {
    language_ = LinuxLocale::languageCode(LinuxLocale::fromEnvironment("LC_MESSAGES"));
}

bool PlatformSpecificationsLinux::usesMetricSystem() {
    return LinuxLocale::usesMetricSystem(LinuxLocale::fromEnvironment("LC_MEASUREMENT"));
}

void PlatformSpecificationsLinux::computePlatformName() {
    platformName_ = "Linux";
}

// ---- Device and screen ----

std::string PlatformSpecificationsLinux::getModelIdentifier() {
    if (const char* model = std::getenv("VELMORA_DEVICE_MODEL"); model && *model) return model;
    struct utsname names {};
    return ::uname(&names) == 0 ? names.machine : "";
}

std::string PlatformSpecificationsLinux::getDeviceName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

// The overrides are read once, when the facade is made: the screen scale is asked for
// every label and every zoom step, and a look-up in the environment walks all of it.
void PlatformSpecificationsLinux::readScreenOverrides() {
    if (const char* size = std::getenv("VELMORA_SCREEN_SIZE")) {
        int w = 0, h = 0;
        char end = 0;
        if (std::sscanf(size, "%dx%d%c", &w, &h, &end) == 2 && w > 0 && h > 0) {
            screenWidthOverride_ = w;
            screenHeightOverride_ = h;
        }
    }
    if (const char* scale = std::getenv("VELMORA_SCREEN_SCALE")) {
        char* end = nullptr;
        const double value = std::strtod(scale, &end);
        if (end != scale && *end == '\0' && value > 0) screenScaleOverride_ = value;
    }
}

void PlatformSpecificationsLinux::getScreenSize(int32_t& width, int32_t& height) {
    const bool overridden = screenWidthOverride_ > 0;
    width = overridden ? screenWidthOverride_ : screenWidth_;
    height = overridden ? screenHeightOverride_ : screenHeight_;
}

int32_t PlatformSpecificationsLinux::getScreenHeight() {
    int32_t width = 0, height = 0;
    getScreenSize(width, height);
    return height;
}

double PlatformSpecificationsLinux::getScreenScale() {
    return screenScaleOverride_ > 0 ? screenScaleOverride_ : screenScale_;
}

void PlatformSpecificationsLinux::setScreen(int32_t width, int32_t height, double scale) {
    screenWidth_ = width;
    screenHeight_ = height;
    screenScale_ = scale;
    deviceType_ = 0;
}

void PlatformSpecificationsLinux::computeDpi() {
    dpi_ = dpiForModel(getModelIdentifier());
    VMR_LOG_INFO("[computeDpi] dpi : %f", dpi_);
    VMR_LOG_INFO("[computeDpi] devicePixelRatio : %f", getScreenScale());
}

// The augmented-reality screens run on the engine's simulated session here, unless
// VELMORA_AR is "off" (read at every call, as the session's own check is).
bool PlatformSpecificationsLinux::isARSupported() {
    return SimulatedArSession::isEnabledByEnvironment();
}

// ---- Screen recording: there is no recorder here ----

bool PlatformSpecificationsLinux::isVideoRecordingAvailable() {
    return deviceServices_->isVideoRecordingAvailable();
}

void PlatformSpecificationsLinux::startScreenRecording() {
    deviceServices_->startScreenRecording();
}

void PlatformSpecificationsLinux::stopScreenRecording() {
    deviceServices_->stopScreenRecording();
}

} // namespace platform
