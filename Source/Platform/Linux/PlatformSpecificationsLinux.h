#pragma once
// The platform facade on a Linux desktop. Storage roots follow LinuxStorageRoots (XDG
// folders, each with an override); the language and measurement system come from the
// locale variables; the model identifier and the screen come from overrides
// (VELMORA_DEVICE_MODEL, VELMORA_SCREEN_SIZE "WIDTHxHEIGHT", VELMORA_SCREEN_SCALE; the
// screen's read when the facade is made), from
// the user interface through setScreen(), or from the machine itself, whose name the
// device tables do not list. The crash reporter and analytics record into
// <backup path>/Reports. It owns the device services (mail, pickers, contacts, screen
// recording, margins). VELMORA_AR=off says the machine has no AR (the simulated AR
// session is on otherwise). Created once by the application, before the core. Main thread.

#include <memory>

#include "Platform/PlatformSpecifications.h"

namespace platform {

class PlatformSpecificationsLinux : public PlatformSpecifications {
public:
    static constexpr const char* kReportsFolder = "Reports";

    PlatformSpecificationsLinux();
    ~PlatformSpecificationsLinux() override;

    std::string getBundlePath() override;
    bool usesMetricSystem() override;
    void getScreenSize(int32_t& width, int32_t& height) override;
    double getScreenScale() override;
    int32_t getScreenHeight() override;
    std::string getModelIdentifier() override;
    std::string getDeviceName() override;
    std::string getDocumentsPath() override;
    std::string getCachesPath() override;
    bool isARSupported() override;
    bool isVideoRecordingAvailable() override;
    void startScreenRecording() override;
    void stopScreenRecording() override;
    DeviceServices* getDeviceServices() override { return deviceServices_.get(); }

    // The screen the user interface runs on, in pixels and points-to-pixels scale; the
    // device type is derived again at its next use. Overrides in the environment win.
    void setScreen(int32_t width, int32_t height, double scale);

protected:
    void computePlatformName() override;
    void computeUserPath() override;
    void computeBackupPath() override;
    void computeInternalStoragePath() override;
    void computeLanguage() override;
    void computeDpi() override;
    std::string computeTempPath() override;

private:
    void readScreenOverrides();

    int32_t screenWidth_ = 1920;
    int32_t screenHeight_ = 1080;
    double screenScale_ = 1.0;
    // The environment's overrides as read at construction; 0 when absent.
    int32_t screenWidthOverride_ = 0;
    int32_t screenHeightOverride_ = 0;
    double screenScaleOverride_ = 0.0;
    std::unique_ptr<DeviceServices> deviceServices_;
};

} // namespace platform
