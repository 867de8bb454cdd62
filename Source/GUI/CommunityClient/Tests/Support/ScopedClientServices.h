#pragma once
// Installs the community client's services for one test and puts the previous ones back
// at the end: the settings with a base address (or none, as without a settings file),
// network managers on the test's queue that trust the fake server's authority alone (their
// requests counted when the test asks), the device language and the stored token. Main
// thread.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "GUI/CommunityClient/ClientServices.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/RequestsInFlight.h"

namespace community::testing {

struct TestServices {
    // The service's base address; empty: not configured (no settings file).
    std::string baseAddress;
    // The authority file that the managers trust alone; empty: the system's.
    std::string authorityFile;
    std::chrono::milliseconds totalTimeout = std::chrono::seconds(10);
    // Whether the machine has a network; always, when unset.
    std::function<bool()> hasNetwork;
    std::string deviceLanguage = "en";
    std::optional<std::string> storedToken;
    // Makes the managers in place of the libcurl ones when set.
    std::function<std::unique_ptr<platform::NetworkManager>()> makeNetworkManager;
    // Where the requests of every manager made (by either maker) are counted, when set.
    std::optional<velmora_test::RequestsInFlight> requests;
    // Where large request bodies are written; empty: the platform facade's caches.
    std::string transferFolder;
};

class ScopedClientServices {
public:
    ScopedClientServices(platform::MainThreadQueue& queue, TestServices services);
    ~ScopedClientServices();
    ScopedClientServices(const ScopedClientServices&) = delete;
    ScopedClientServices& operator=(const ScopedClientServices&) = delete;

    // The device language from now on.
    void setDeviceLanguage(std::string language);

private:
    std::shared_ptr<std::string> language_;
    std::shared_ptr<const InstalledClientServices> previous_;
};

} // namespace community::testing
