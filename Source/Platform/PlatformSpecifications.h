#pragma once
// Despite its name, this is the whole platform facade, not a list of specifications.
// The one object through which the core reaches the operating system: storage roots,
// device and screen facts, the device language, the version, console logging, the local
// crash reporter and analytics, the user-interface services (alerts, loading label,
// sharing), the user defaults and the main-thread queue.
//
// Abstract: this base answers everything that needs no platform (caching, the device
// rules, delegation to the services) and leaves the rest to a platform subclass
// (PlatformSpecificationsLinux). Process-wide: the application creates one before the
// core and keeps it to the end; getInstance() answers it. Main thread, no lock, except
// the main-thread queue, whose post operations any thread may call.
//
// Cached values are computed on first use by the virtual compute operations and kept;
// a string counts as not computed while empty, dpi and device type while 0. The
// temporary path is never cached.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Analytics.h"
#include "Platform/DeviceModelTables.h"
#include "Utilities/BasicProperty.h"

namespace platform {

class CloudMirror;
class CloudProjectHost;
class CloudRecordStore;
class CrashReporter;
class DeviceServices;
class HeadlessUiServices;
class MainThreadQueue;
class PreviousGenerationImporter;
class UiServices;
class UserDefaults;

// A developer override of the device kind; kept and announced to its dependants only.
enum SimulatedDeviceType : int32_t {
    kSimulatedDeviceNone = 0,
    kSimulatedDevicePhone = 1,
    kSimulatedDeviceTablet = 2,
    kSimulatedDeviceDesktop = 3,
};

class PlatformSpecifications {
public:
    PlatformSpecifications();
    virtual ~PlatformSpecifications();
    PlatformSpecifications(const PlatformSpecifications&) = delete;
    PlatformSpecifications& operator=(const PlatformSpecifications&) = delete;

    // The facade, or null before it was constructed and after it was destroyed.
    static PlatformSpecifications* getInstance();

    // ---- Cached values ----
    std::string getResourcePath();
    std::string getUserPath();
    const std::string& getBackupPath();
    std::string getInternalStoragePath();
    // Asked afresh on every call (a changed environment is seen at the next call).
    std::string getTempPath();
    // The language code as the localisation table names its columns; "en" with a
    // WARNING, and not cached, when the device gives none.
    std::string getLanguage();
    std::string getPlatformName();
    std::string getVersionName();
    std::string getVersionCode();
    double getDpi();
    int32_t getDeviceType();
    // "Phone", "Tablet", "Desktop" for types 1, 2, 3; "" otherwise.
    std::string getDeviceTypeName();
    // "Touch", "Touch", "Desktop" for types 1, 2, 3; "" otherwise.
    std::string getInputTypeName();
    // Megabytes, from the model identifier (not cached).
    int32_t getPhysicalMemory();

    // ---- Platform facts ----
    virtual std::string getBundlePath() = 0;
    virtual bool usesMetricSystem() = 0;
    // The screen in pixels.
    virtual void getScreenSize(int32_t& width, int32_t& height) = 0;
    // Points to pixels.
    virtual double getScreenScale() = 0;
    virtual int32_t getScreenHeight() = 0;
    // The machine name the device reports, which the density and memory tables read.
    virtual std::string getModelIdentifier() = 0;
    // The device's user-visible name.
    virtual std::string getDeviceName() = 0;
    // Folder of the previous generation's favourites database.
    virtual std::string getDocumentsPath() = 0;
    // Folder of picked images and the previous generation's user textures.
    virtual std::string getCachesPath() = 0;

    // ---- Device type ----
    // 1 after 3, else one more; logs "[SwitchDeviceType] type : %d".
    virtual void SwitchDeviceType();
    virtual void setSimulatedDeviceType(SimulatedDeviceType type);
    // Keeps the type given; 0 makes the next getDeviceType() compute it again.
    virtual void setDeviceType(int32_t type);

    // ---- Crash reporter, analytics, console ----
    virtual void analyticsLogEvent(const std::string& name, bool timed);
    virtual void analyticsEndTimedEvent(const std::string& name);
    // A crash-reporter trace line (name and kept parameters), then the analytics sink.
    virtual void analyticsLogEvent(const std::string& name, const AnalyticsParameters& parameters,
                                   bool timed);
    // Nothing is recorded for the end of a timed event.
    virtual void analyticsEndTimedEvent(const std::string& name, const AnalyticsParameters& parameters);
    // A crash-reporter log line.
    void crashLog(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A non-fatal error with the domain and code; the formatted text is its "message".
    void recordError(const std::string& domain, int32_t code, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // Writes the text to the console whatever the level; one line per call.
    virtual void log(int level, const std::string& text);

    // ---- User-interface services ----
    // Records the error (domain "CRITICAL_POPUP: " / "ERROR_POPUP: " and the file, code the
    // line, message "title message"), then shows the alert.
    virtual void showCriticalPopup(const std::string& file, int32_t line, const std::string& title,
                                   const std::string& message);
    virtual void showErrorPopup(const std::string& file, int32_t line, const std::string& title,
                                const std::string& message);
    virtual void showPopup(const std::string& title, const std::string& message);
    virtual void showLoadingPopup(const std::string& text);
    virtual void hideLoadingPopup();
    virtual void pickImage();
    virtual void openURL(const std::string& url);
    // Kind 0: web links; 1 project packages, 2 the printable plan, 3 exported models.
    virtual void shareFiles(const std::vector<std::string>& entries, int32_t kind);
    virtual bool isARSupported();
    virtual bool isVideoRecordingAvailable();
    virtual void startScreenRecording();
    virtual void stopScreenRecording();
    virtual void loadOnDemandRessources();
    // The documents folder and "user.sqlite".
    virtual std::string getV2DatabasePath();

    // The user interface registers its services at start-up; null returns to the
    // headless services. Not owned.
    void setUiServices(UiServices* services);
    UiServices& getUiServices();

    // ---- Owned services ----
    // The device services (mail, pickers, contacts, margins, device events); null on a
    // platform that has none.
    virtual DeviceServices* getDeviceServices() { return nullptr; }
    // The local sinks (null until a subclass installs them).
    CrashReporter* getCrashReporter() { return crashReporter_.get(); }
    Analytics* getAnalytics() { return analytics_.get(); }
    // The typed settings store, file-backed under the backup path; created on first use.
    UserDefaults& getUserDefaults();
    // The queue through which other threads hand work to the main thread (tests may answer
    // with a queue of their own, on a manual clock).
    virtual MainThreadQueue& getMainThreadQueue();

    // ---- Cloud storage of projects ----
    // Handed to the cloud mirror (getCloudMirror): the upload of a project's package (by
    // its UUID; with the conflict test, a newer cloud copy is reported as a conflict and
    // not overwritten), the deletion of its cloud copy, the refresh of the projects from
    // the cloud, and whether an upload is running. The thumbnail and the taking of a cloud
    // version come at the end of the class.
    virtual void iCloudUploadProject(const std::string& uuid, bool testConflict);
    virtual void iCloudDeleteProject(const std::string& uuid);
    virtual void iCloudUpdateProjects();
    virtual bool isSavingToCloud();

    // ---- The previous generation's data ----
    // Handed to the registered importer; with none, one WARNING and nothing else. The
    // application calls both at the end of its start.
    virtual void importV2Projects();
    virtual void importV2UserTextures();
    // The core's importer, registered while it may be asked; null unregisters. Not owned.
    void setPreviousGenerationImporter(PreviousGenerationImporter* importer) {
        previousGenerationImporter_ = importer;
    }

    // Change member of simulatedDeviceType (nothing to do).
    void emptySlot() {}
    utilities::BasicProperty<SimulatedDeviceType, PlatformSpecifications, &PlatformSpecifications::emptySlot>
        simulatedDeviceType{this, kSimulatedDeviceNone};

    // ---- Cloud storage of projects: resolving a conflict, and the mirror ----
    // The path of the thumbnail extracted from the cloud copy of a conflict; "" for an
    // empty UUID or when none could be extracted.
    virtual std::string iCloudGetCloudThumbnail(const std::string& uuid);
    // Keeps the cloud version of a conflict; nothing for an empty UUID.
    virtual void iCloudGetCloudVersion(const std::string& uuid);
    // The cloud mirror and its record store (the folder of the CloudRecordStore setting,
    // or its environment override), made at the first cloud request or host registration:
    // the mirror's bookkeeping lives in the user defaults, which follow the backup path,
    // and that is settled only once the facade is fully made. The mirror checks the
    // account when it is made and whenever the store's folder changes.
    CloudMirror& getCloudMirror();
    // Null until the first getCloudMirror().
    CloudMirror* findCloudMirror() { return cloudMirror_.get(); }
    // Destroys the mirror and its store (the next cloud request makes them again). The
    // facade does it when it goes; a subclass that answers getMainThreadQueue with a queue
    // of its own does it in its destructor, while that queue still exists.
    void releaseCloudMirror();
    // The project manager's side of the mirror, registered by the core once the manager
    // exists; null unregisters. Not owned.
    virtual void setCloudProjectHost(CloudProjectHost* host);

protected:
    // ---- Compute operations: each fills its cached member ----
    // "Velmora" build constants: version name and code.
    virtual void computeVersion();
    virtual void computePlatformName() = 0;
    // The bundle path, logged through log() as "[computeResourcePath] path : %s".
    virtual void computeResourcePath();
    virtual void computeUserPath() = 0;
    virtual void computeBackupPath() = 0;
    virtual void computeInternalStoragePath() = 0;
    virtual void computeLanguage() = 0;
    virtual void computeDpi() = 0;
    // The rule of deviceTypeForScreen on getScreenSize's height and getDpi().
    virtual void computeDeviceType();
    // The temporary folder, every time it is asked for.
    virtual std::string computeTempPath() = 0;

    // Creates the crash reporter and the analytics sink, recording under `folder`.
    void installReporters(const std::string& folder);

    std::string resourcePath_;
    std::string internalStoragePath_;
    std::string backupPath_;
    std::string userPath_;
    std::string language_;
    std::string platformName_;
    std::string versionName_;
    std::string versionCode_;
    double dpi_ = 0;
    int32_t deviceType_ = 0;

private:
    std::unique_ptr<CrashReporter> crashReporter_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<HeadlessUiServices> headlessUi_;
    UiServices* ui_ = nullptr;
    PreviousGenerationImporter* previousGenerationImporter_ = nullptr;
    std::unique_ptr<UserDefaults> userDefaults_;
    std::unique_ptr<MainThreadQueue> mainThreadQueue_;
    // After the queue and the defaults they use, so that they go first.
    std::unique_ptr<CloudRecordStore> cloudStore_;
    std::unique_ptr<CloudMirror> cloudMirror_;
};

} // namespace platform
