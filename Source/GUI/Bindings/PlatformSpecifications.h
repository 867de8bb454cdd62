#pragma once
// The platform facade's paths and version for the screens. The first one made (by the
// launch screen, before the Application, whose core reads the facade) creates the Linux
// facade when the process has none and deletes it when it ends; any other one wraps the
// existing facade and never deletes it. Main thread.

#include <memory>
#include <string>

namespace platform {
class PlatformSpecifications;
}

namespace bindings {

class PlatformSpecifications {
public:
    PlatformSpecifications();
    // Wraps this facade (not owned).
    explicit PlatformSpecifications(platform::PlatformSpecifications& facade);
    virtual ~PlatformSpecifications();
    PlatformSpecifications(const PlatformSpecifications&) = delete;
    PlatformSpecifications& operator=(const PlatformSpecifications&) = delete;

    // The folder of the application's own data.
    virtual std::string getBackupPath();
    virtual std::string getVersionName();
    // The build number, as a text.
    virtual std::string getVersionCode();

    bool createdTheFacade() const { return mOwned != nullptr; }

protected:
    struct NoCore {};
    explicit PlatformSpecifications(NoCore);

private:
    friend struct CoreAccess;
    platform::PlatformSpecifications* mFacade = nullptr;
    std::unique_ptr<platform::PlatformSpecifications> mOwned;
};

} // namespace bindings
