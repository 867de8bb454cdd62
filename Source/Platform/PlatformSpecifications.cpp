/*
 * Answers questions about the device and passes requests on to the services behind it. Paths,
 * names and sizes are mostly computed on first request and kept in a field, where an empty string
 * or 0 means not computed yet. Popups and sharing go to the host's UI services or, without them,
 * to the headless ones. Errors and events go to reporters that exist once installReporters() has
 * run. The cloud store and its mirror are created together on first use and taken down in a fixed
 * order, since the mirror points at the store.
 */
#include "Platform/PlatformSpecifications.h"

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "Platform/CloudMirror.h"
#include "Platform/CloudRecordStore.h"
#include "Platform/CrashReporter.h"
#include "Platform/HeadlessUiServices.h"
#include "Platform/Logger.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/PreviousGenerationImporter.h"
#include "Platform/UserDefaults.h"
#include "Utilities/StringHelper.h"

namespace platform {

using utilities::StringHelper;

namespace {
// Not owned: points at the instance constructed last, and is null once that one is destroyed.
PlatformSpecifications* g_instance = nullptr;
} // namespace

PlatformSpecifications::PlatformSpecifications()
    : headlessUi_(std::make_unique<HeadlessUiServices>()),
      mainThreadQueue_(std::make_unique<MainThreadQueue>()) {
    g_instance = this;
}

PlatformSpecifications::~PlatformSpecifications() {
    // Done while mainThreadQueue_ and userDefaults_ still exist: members are destroyed after this
    // body, and the mirror was given references to both.
    releaseCloudMirror();
    // With A made first and B second, destroying A leaves B registered.
    if (g_instance == this) g_instance = nullptr;
}

PlatformSpecifications* PlatformSpecifications::getInstance() {
    return g_instance;
}

// ---- Cached values ----

std::string PlatformSpecifications::getResourcePath() {
    if (resourcePath_.empty()) computeResourcePath();
    return resourcePath_;
}

std::string PlatformSpecifications::getUserPath() {
    if (userPath_.empty()) computeUserPath();
    return userPath_;
}

const std::string& PlatformSpecifications::getBackupPath() {
    if (backupPath_.empty()) computeBackupPath();
    return backupPath_;
}

std::string PlatformSpecifications::getInternalStoragePath() {
    if (internalStoragePath_.empty()) computeInternalStoragePath();
    return internalStoragePath_;
}

std::string PlatformSpecifications::getTempPath() {
    return computeTempPath();
}

std::string PlatformSpecifications::getLanguage() {
    if (!language_.empty()) return language_;
    computeLanguage();
    if (!language_.empty()) return language_;
    VMR_LOG_WARNING("Can't find the current language of the device!!!\nSwitch to english.");
    // The fallback is not stored in language_, so the next call tries again, and warns again if
    // that fails.
    return "en";
}

std::string PlatformSpecifications::getPlatformName() {
    if (platformName_.empty()) computePlatformName();
    return platformName_;
}

std::string PlatformSpecifications::getVersionName() {
    // computeVersion() fills name and code together, so whichever is asked for first sets both.
    if (versionName_.empty()) computeVersion();
    return versionName_;
}

std::string PlatformSpecifications::getVersionCode() {
    if (versionCode_.empty()) computeVersion();
    return versionCode_;
}

double PlatformSpecifications::getDpi() {
    if (dpi_ == 0) computeDpi();
    return dpi_;
}

int32_t PlatformSpecifications::getDeviceType() {
    // 0 means not computed yet, so a type of 0 cannot be cached.
    if (deviceType_ == 0) computeDeviceType();
    return deviceType_;
}

std::string PlatformSpecifications::getDeviceTypeName() {
    switch (getDeviceType()) {
    case kDeviceTypePhone:
        return "Phone";
    case kDeviceTypeTablet:
        return "Tablet";
    case kDeviceTypeDesktop:
        return "Desktop";
    default:
        return "";
    }
}

std::string PlatformSpecifications::getInputTypeName() {
    switch (getDeviceType()) {
    case kDeviceTypePhone:
    case kDeviceTypeTablet:
        return "Touch";
    case kDeviceTypeDesktop:
        return "Desktop";
    default:
        return "";
    }
}

int32_t PlatformSpecifications::getPhysicalMemory() {
    const int32_t listed = physicalMemoryForModel(getModelIdentifier());
    // A simulated device keeps its table's figure; this machine reports its own memory.
    if (listed != kUnlistedPhysicalMemory) return listed;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf answers -1 when it cannot tell; the caller then gets kUnlistedPhysicalMemory.
    if (pages <= 0 || pageSize <= 0) return listed;
    // Widened before the multiplication, which could overflow a 32-bit long. Example: 4194304
    // pages of 4096 bytes are 17179869184 bytes, which gives 16384.
    const long long megabytes = static_cast<long long>(pages) * pageSize / (1024 * 1024);
    return static_cast<int32_t>(std::min<long long>(megabytes, std::numeric_limits<int32_t>::max()));
}

// ---- Compute operations ----

void PlatformSpecifications::computeVersion() {
    versionName_ = "5.4.1";
    versionCode_ = "829";
}

void PlatformSpecifications::computeResourcePath() {
    resourcePath_ = getBundlePath();
    log(kLogInfo, StringHelper::format("[computeResourcePath] path : %s", resourcePath_.c_str()));
}

void PlatformSpecifications::computeDeviceType() {
    int32_t width = 0, height = 0;
    getScreenSize(width, height);
    // The height and the DPI decide; the width is read because getScreenSize() fills both.
    // getDpi() computes the DPI here if it is not cached yet.
    deviceType_ = deviceTypeForScreen(height, getDpi());
    log(kLogInfo, StringHelper::format("[computeDeviceType] path : %d", deviceType_));
}

// ---- Device type ----

void PlatformSpecifications::SwitchDeviceType() {
    // Steps to the next type and wraps from desktop to phone, which relies on the constants being
    // consecutive with desktop the highest.
    deviceType_ = deviceType_ == kDeviceTypeDesktop ? kDeviceTypePhone : deviceType_ + 1;
    VMR_LOG_INFO("[SwitchDeviceType] type : %d", deviceType_);
}

void PlatformSpecifications::setSimulatedDeviceType(SimulatedDeviceType type) {
    simulatedDeviceType.set(type);
}

void PlatformSpecifications::setDeviceType(int32_t type) {
    // Overrides the computed type; 0 makes the next getDeviceType() compute it again.
    deviceType_ = type;
}

// ---- Crash reporter, analytics, console ----

void PlatformSpecifications::installReporters(const std::string& folder) {
    // Until this has run, both pointers are null and the reporting methods below skip them. On a
    // second call each new object is built before the old one is destroyed.
    crashReporter_ = std::make_unique<CrashReporter>(folder);
    analytics_ = std::make_unique<Analytics>(folder);
}

void PlatformSpecifications::analyticsLogEvent(const std::string& name, bool timed) {
    analyticsLogEvent(name, AnalyticsParameters{}, timed);
}

void PlatformSpecifications::analyticsEndTimedEvent(const std::string& name) {
    analyticsEndTimedEvent(name, AnalyticsParameters{});
}

void PlatformSpecifications::analyticsLogEvent(const std::string& name, const AnalyticsParameters& parameters,
                                               bool timed) {
    // The event also goes into the crash reporter's log, so that the events before a crash can be
    // read there.
    if (crashReporter_) crashReporter_->log(Analytics::traceText(name, parameters));
    if (analytics_) analytics_->logEvent(name, parameters, timed);
}

void PlatformSpecifications::analyticsEndTimedEvent(const std::string&, const AnalyticsParameters&) {}

void PlatformSpecifications::crashLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Formatted before the reporter is checked, so the arguments must match the format even when
    // none is installed.
    std::string text = StringHelper::formatv(format, args);
    va_end(args);
    if (crashReporter_) crashReporter_->log(text);
}

void PlatformSpecifications::recordError(const std::string& domain, int32_t code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = StringHelper::formatv(format, args);
    va_end(args);
    if (crashReporter_) crashReporter_->recordError(domain, code, text);
}

void PlatformSpecifications::log(int, const std::string& text) {
    std::string line = text;
    if (line.empty() || line.back() != '\n') line += '\n';
    // Text and newline go out in one call, so that lines written by several threads do not mix.
    // Percent signs in the text are plain characters here.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// ---- User-interface services ----

void PlatformSpecifications::setUiServices(UiServices* services) {
    // Not owned: the object must stay alive until it is replaced here. Null brings back the
    // headless services.
    ui_ = services;
}

UiServices& PlatformSpecifications::getUiServices() {
    return ui_ ? *ui_ : static_cast<UiServices&>(*headlessUi_);
}

void PlatformSpecifications::showCriticalPopup(const std::string& file, int32_t line,
                                               const std::string& title, const std::string& message) {
    // Recorded before it is shown, so the record does not depend on the popup. The line number
    // serves as the error code: "Menu.cpp" and 42 give the domain "CRITICAL_POPUP: Menu.cpp" and
    // code 42. The "%s %s" keeps percent signs in the title or message from being read as a
    // format.
    recordError("CRITICAL_POPUP: " + file, line, "%s %s", title.c_str(), message.c_str());
    showPopup(title, message);
}

void PlatformSpecifications::showErrorPopup(const std::string& file, int32_t line, const std::string& title,
                                            const std::string& message) {
    recordError("ERROR_POPUP: " + file, line, "%s %s", title.c_str(), message.c_str());
    showPopup(title, message);
}

void PlatformSpecifications::showPopup(const std::string& title, const std::string& message) {
    getUiServices().showPopup(title, message);
}

void PlatformSpecifications::showLoadingPopup(const std::string& text) {
    getUiServices().showLoadingPopup(text);
}

void PlatformSpecifications::hideLoadingPopup() {
    getUiServices().hideLoadingPopup();
}

void PlatformSpecifications::pickImage() {
    VMR_LOG_DEBUG("pickImage");
    getUiServices().pickImage();
}

void PlatformSpecifications::openURL(const std::string& url) {
    getUiServices().openURL(url);
}

void PlatformSpecifications::shareFiles(const std::vector<std::string>& entries, int32_t kind) {
    getUiServices().shareFiles(entries, kind);
}

bool PlatformSpecifications::isARSupported() {
    return false;
}

bool PlatformSpecifications::isVideoRecordingAvailable() {
    return false;
}

void PlatformSpecifications::startScreenRecording() {
    VMR_LOG_INFO("Start Recording");
}

void PlatformSpecifications::stopScreenRecording() {
    VMR_LOG_INFO("Stop Recording");
}

void PlatformSpecifications::loadOnDemandRessources() {}

std::string PlatformSpecifications::getV2DatabasePath() {
    return getDocumentsPath() + "/user.sqlite";
}

void PlatformSpecifications::importV2Projects() {
    // No result is returned, so the warning is the one sign that nothing was imported.
    if (previousGenerationImporter_ == nullptr) {
        VMR_LOG_WARNING("importV2Projects: no importer of the previous generation's data is registered");
        return;
    }
    previousGenerationImporter_->importV2Projects();
}

void PlatformSpecifications::importV2UserTextures() {
    if (previousGenerationImporter_ == nullptr) {
        VMR_LOG_WARNING("importV2UserTextures: no importer of the previous generation's data is registered");
        return;
    }
    previousGenerationImporter_->importV2UserTextures();
}

// ---- Owned services ----

UserDefaults& PlatformSpecifications::getUserDefaults() {
    // The first call fixes the file's path; a backup path that changes later has no effect on it.
    if (!userDefaults_)
        userDefaults_ = std::make_unique<UserDefaults>(getBackupPath() + "/" + UserDefaults::kFileName);
    return *userDefaults_;
}

MainThreadQueue& PlatformSpecifications::getMainThreadQueue() {
    return *mainThreadQueue_;
}

// ---- Cloud storage of projects ----

CloudMirror& PlatformSpecifications::getCloudMirror() {
    // Built on first use and then reused until releaseCloudMirror(), so a forwarding method below
    // may be the one that creates it.
    if (cloudMirror_) return *cloudMirror_;
    UserDefaults& defaults = getUserDefaults();
    MainThreadQueue& queue = getMainThreadQueue();
    cloudStore_ = std::make_unique<CloudRecordStore>(CloudRecordStore::folderSetting(defaults), queue);
    CloudMirrorOptions options;
    options.temporaryFolder = getTempPath();
    options.deviceName = getDeviceName();
    // The lambda holds `this`; the destructor releases the mirror while the facade's members still
    // exist.
    options.removeLoadingLabel = [this] { hideLoadingPopup(); };
    cloudMirror_ = std::make_unique<CloudMirror>(cloudStore_.get(), queue, defaults, std::move(options));
    // Another folder is another account.
    cloudStore_->setAccountChangedHandler([this] {
        // The mirror is already null while releaseCloudMirror() takes the store down, so a call
        // that arrives then must find the check.
        if (cloudMirror_) cloudMirror_->detectiCloud();
    });
    return *cloudMirror_;
}

// The mirror's pending completions and timers are dropped with it, before the store
// (whose worker may still post to the queue) goes.
void PlatformSpecifications::releaseCloudMirror() {
    // Resetting an empty pointer does nothing, so a repeated call is harmless, and a later
    // getCloudMirror() builds a new pair.
    cloudMirror_.reset();
    cloudStore_.reset();
}

void PlatformSpecifications::setCloudProjectHost(CloudProjectHost* host) {
    getCloudMirror().setProjectHost(host);
}

void PlatformSpecifications::iCloudUploadProject(const std::string& uuid, bool testConflict) {
    getCloudMirror().iCloudUploadProject(uuid, testConflict);
}

void PlatformSpecifications::iCloudDeleteProject(const std::string& uuid) {
    getCloudMirror().iCloudDeleteProject(uuid);
}

void PlatformSpecifications::iCloudUpdateProjects() {
    getCloudMirror().iCloudUpdateProjects();
}

bool PlatformSpecifications::isSavingToCloud() {
    // Without a mirror nothing is being saved through it, so the answer is false and the question
    // does not create the store.
    return cloudMirror_ != nullptr && cloudMirror_->isSavingToCloud();
}

std::string PlatformSpecifications::iCloudGetCloudThumbnail(const std::string& uuid) {
    // Checked before getCloudMirror(), so an empty id does not create the mirror.
    if (uuid.empty()) return {};
    return getCloudMirror().iCloudGetCloudThumbnail(uuid).value_or(std::string());
}

void PlatformSpecifications::iCloudGetCloudVersion(const std::string& uuid) {
    if (uuid.empty()) return;
    getCloudMirror().iCloudGetCloudVersion(uuid);
}

} // namespace platform
