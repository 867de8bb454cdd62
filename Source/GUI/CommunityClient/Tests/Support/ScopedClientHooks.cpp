/*
 * Layers a few replacements over the client services for the lifetime of one object. The
 * constructor copies the current services, changes the copy and installs it, keeping what was
 * installed before for the destructor. Nested scopes must therefore end in reverse order, or an
 * older set comes back too early.
 */
#include "GUI/CommunityClient/Tests/Support/ScopedClientHooks.h"

namespace community::testing {

ScopedClientHooks::ScopedClientHooks(ClientHooks hooks) {
    const InstalledClientServices* current = installedClientServices();
    ClientServices services = current ? current->services : ClientServices();
    services.resetTrophies = std::move(hooks.resetTrophies);
    services.socialLoginSdk = std::move(hooks.socialLoginSdk);
    if (!hooks.graphBaseAddress.empty() || !hooks.avatarBaseAddress.empty()) {
        CommunitySettings settings = services.settings.settings.value_or(CommunitySettings());
        // An address that is empty or does not parse leaves the one already in the settings.
        if (const std::optional<Address> graph = Address::fromText(hooks.graphBaseAddress))
            settings.graphServiceBaseAddress = *graph;
        if (const std::optional<Address> avatars = Address::fromText(hooks.avatarBaseAddress))
            settings.avatarBaseAddress = *avatars;
        services.settings.settings = settings;
    }
    previous_ = installClientServices(std::move(services));
}

ScopedClientHooks::~ScopedClientHooks() {
    restoreClientServices(std::move(previous_));
}

} // namespace community::testing
