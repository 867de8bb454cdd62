#pragma once
// Adds to the installed client services, for one test, what sign-out and the avatar
// records use: the trophies reset, the social network's login kit, and the addresses
// of the graph service and of the avatar images. Installs a copy of the current services
// (those of a ScopedClientServices made before, else bare ones) with these set, and puts
// the previous ones back at the end. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "GUI/CommunityClient/ClientServices.h"

namespace community::testing {

struct ClientHooks {
    std::function<void()> resetTrophies;
    std::shared_ptr<SocialLoginSdk> socialLoginSdk;
    // Used only when not empty (the settings then exist, with these addresses).
    std::string graphBaseAddress;
    std::string avatarBaseAddress;
};

class ScopedClientHooks {
public:
    explicit ScopedClientHooks(ClientHooks hooks);
    ~ScopedClientHooks();
    ScopedClientHooks(const ScopedClientHooks&) = delete;
    ScopedClientHooks& operator=(const ScopedClientHooks&) = delete;

private:
    std::shared_ptr<const InstalledClientServices> previous_;
};

} // namespace community::testing
