#include "GUI/CommunityClient/Screens/ClientSetup.h"

#include <memory>
#include <optional>
#include <string>

#include "GUI/AppShell/ProfileButton.h"
#include "GUI/AppShell/StartupHooks.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Localizer.h"
#include "GUI/Bindings/Trophies.h"
#include "GUI/Community/CommunityImageLoading.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/CommunitySettings.h"
#include "GUI/CommunityClient/StoredSession.h"
#include "GUI/Toolkit/Defaults.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/SecureStore.h"

namespace community {

namespace client_setup_detail {

// The secure store behind the installed session: it must outlive the session, so it is
// kept here for the process.
std::unique_ptr<platform::SecureStore>& secureStore() {
    static std::unique_ptr<platform::SecureStore> store;
    return store;
}

// The folder of the encrypted-file store, used where no Secret Service answers.
std::string secretsFolder() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    const std::string root = facade ? facade->getInternalStoragePath() : std::string(".");
    return root + "/secrets";
}

const shell::StartupHooks::Registration kHook(kClientServicesHook,
                                              [](bindings::Application& app) { installClientServices(app); });

} // namespace client_setup_detail

using namespace client_setup_detail;

void installClientServices(bindings::Application& app) {
    // The session first: the requests read its token.
    std::unique_ptr<platform::SecureStore> store = platform::SecureStore::open(secretsFolder());
    auto session = std::make_shared<StoredSession>(toolkit::Defaults::standard().store(), *store);
    std::shared_ptr<StoredSession> previous = StoredSession::install(session);
    std::unique_ptr<platform::SecureStore> previousStore = std::move(secureStore());
    secureStore() = std::move(store);
    previous.reset();
    previousStore.reset();
    shell::UserSettings::migrateLegacyCredentials();

    ClientServices services;
    services.settings = LoadedCommunitySettings::current();
    services.makeNetworkManager = [] { return platform::NetworkManagerCurl::create(); };
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        services.mainQueue = &facade->getMainThreadQueue();
    services.localizer = [](const std::string& key) { return bindings::Localizer::qsTr(key); };
    services.storedToken = []() -> std::optional<std::string> {
        const StoredSession* stored = StoredSession::installed();
        if (!stored) return std::nullopt;
        return stored->vmraToken();
    };
    bindings::Application* target = &app;
    services.resetTrophies = [target] { target->getTrophies().resetTrophies(); };
    installClientServices(std::move(services));

    // The community views' pictures go through the avatars' cache, made over the services
    // just installed.
    setCommunityImageCache(shell::avatarImageCache());
}

} // namespace community
