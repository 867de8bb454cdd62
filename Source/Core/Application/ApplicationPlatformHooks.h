#pragma once
// The platform's calls (a picked file, a handed-over project, a chosen contact, screen
// recording, low memory, the product's name and texts), relayed to the application. The
// application registers it with the device services at start-up; it leaves them when it
// goes.

#include <string>

#include "Platform/ApplicationHooks.h"

namespace core {

class Application;

class ApplicationPlatformHooks : public platform::ApplicationHooks {
public:
    explicit ApplicationPlatformHooks(Application& application) : mApplication(application) {}
    ~ApplicationPlatformHooks() override;
    ApplicationPlatformHooks(const ApplicationPlatformHooks&) = delete;
    ApplicationPlatformHooks& operator=(const ApplicationPlatformHooks&) = delete;

    void filePicked(const std::string& path) override;
    void importPickedProject(const std::string& path) override;
    void contactSelected(const platform::ContactMap& contact) override;
    void screenRecordingChanged(bool recording) override;
    void memoryWarning() override;
    std::string productName() override;
    std::string localize(const std::string& key) override;
    // Registers with the facade's device services, when there are any.
    void registerWithPlatform();

private:
    Application& mApplication;
};

} // namespace core
