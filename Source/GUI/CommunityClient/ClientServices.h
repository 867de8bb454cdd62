#pragma once
// What the community client's requests need from the application, installed once for the
// process: the settings (the service's base address), a maker of network managers, the
// main queue on which replies are delivered, the localised-text look-up, the device's
// language (the words of the client's own transport failures), the stored session
// token, and the hooks of sign-out: the reset of the core's trophies and the social
// network's login kit (none on Linux). The application installs its services at start; tests install their
// own and put the previous ones back. The route addresses are built once, from the installed settings. Main
// thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "GUI/CommunityClient/CommunitySettings.h"
#include "GUI/CommunityClient/Localization.h"
#include "GUI/CommunityClient/Routes.h"
#include "Platform/NetworkManager.h"

namespace platform {
class MainThreadQueue;
}

namespace community {

class SocialLoginSdk;

struct ClientServices {
    LoadedCommunitySettings settings;
    // A manager whose replies come on `mainQueue`; null when none can be made.
    std::function<std::unique_ptr<platform::NetworkManager>()> makeNetworkManager;
    platform::MainThreadQueue* mainQueue = nullptr;
    // Installed as the client's localised look-up (Localization.h) when set.
    LocalizedTextLookup localizer;
    // The device's language code; when unset, the platform facade's (English without one).
    std::function<std::string()> deviceLanguage;
    // The stored session token, read at each call that uses it; none when unset.
    std::function<std::optional<std::string>()> storedToken;
    // Sets the core's trophies back to no progress; called once by every sign-out.
    std::function<void()> resetTrophies;
    // The social network's login kit; none installed: socialLoginSdk()'s stand-in.
    std::shared_ptr<SocialLoginSdk> socialLoginSdk;
    // Where request bodies too large to hold are written (SpooledBody); when empty, a
    // folder under the platform facade's caches folder.
    std::string transferFolder;
};

// The installed services with their routes (none when not configured).
struct InstalledClientServices {
    ClientServices services;
    std::optional<Routes> routes;
};

// Installs `services` and returns what was installed before (null: nothing).
std::shared_ptr<const InstalledClientServices> installClientServices(ClientServices services);
// Puts back what an earlier install returned.
void restoreClientServices(std::shared_ptr<const InstalledClientServices> previous);
// The installed services; null before any install.
const InstalledClientServices* installedClientServices();

// The full address of `route` (with its id) under the installed settings; "" when none
// are installed, which the request layer answers with the settings' failure.
std::string installedRouteAddress(Route route);
std::string installedRouteAddress(Route route, int64_t id);
std::string installedRouteAddress(Route route, std::string_view textId);

} // namespace community
