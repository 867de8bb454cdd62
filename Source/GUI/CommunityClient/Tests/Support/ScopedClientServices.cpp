/*
 * Builds a full set of client services from a plain description, installs it, and restores the
 * former set on destruction. The settings come first, then the maker of network managers, which is
 * wrapped last if requests are counted. The services capture copies of the test's values, apart
 * from the queue, which is held by reference and must outlive them.
 */
#include "GUI/CommunityClient/Tests/Support/ScopedClientServices.h"

#include "Platform/Linux/NetworkManagerCurl.h"

namespace community::testing {

ScopedClientServices::ScopedClientServices(platform::MainThreadQueue& queue, TestServices test)
    : language_(std::make_shared<std::string>(test.deviceLanguage)) {
    ClientServices services;
    if (test.baseAddress.empty()) {
        services.settings = LoadedCommunitySettings::load("/nonexistent/velmora-test/community.json");
    } else {
        CommunitySettings settings;
        if (const std::optional<Address> base = Address::fromText(test.baseAddress))
            settings.serviceBaseAddress = *base;
        services.settings.settings = settings;
    }
    if (test.makeNetworkManager) {
        services.makeNetworkManager = test.makeNetworkManager;
    } else {
        platform::NetworkManagerCurlOptions options;
        options.connectTimeout = std::chrono::seconds(5);
        options.totalTimeout = test.totalTimeout;
        options.hasNetwork = test.hasNetwork ? test.hasNetwork : [] { return true; };
        options.certificateAuthorityFile = test.authorityFile;
        // The options are captured by value, so each manager made later gets the same time limits
        // and authority file.
        services.makeNetworkManager = [&queue, options]() -> std::unique_ptr<platform::NetworkManager> {
            return std::make_unique<platform::NetworkManagerCurl>(queue, options);
        };
    }
    // Wrapping after the choice above counts the requests of either maker. The former maker is
    // moved into the new closure before the assignment replaces it.
    if (test.requests)
        services.makeNetworkManager = [make = std::move(services.makeNetworkManager),
                                       requests = *test.requests] { return requests.track(make()); };
    services.mainQueue = &queue;
    // The closure shares the string with this object, so setDeviceLanguage() takes effect in
    // services already installed.
    services.deviceLanguage = [language = language_] { return *language; };
    services.storedToken = [token = test.storedToken] { return token; };
    services.transferFolder = test.transferFolder;
    previous_ = installClientServices(std::move(services));
}

ScopedClientServices::~ScopedClientServices() {
    restoreClientServices(std::move(previous_));
}

void ScopedClientServices::setDeviceLanguage(std::string language) {
    *language_ = std::move(language);
}

} // namespace community::testing
