/*
 * Holds the one set of services that the client's requests use, together with the routes built
 * from its settings. An install hands the earlier set back to its caller, who can later pass it to
 * the restore; the address functions read whatever is installed at the moment of the call.
 */
#include "GUI/CommunityClient/ClientServices.h"

#include "GUI/CommunityClient/SpooledBody.h"

namespace community {

namespace {

std::shared_ptr<const InstalledClientServices>& installed() {
    static std::shared_ptr<const InstalledClientServices> current;
    return current;
}

} // namespace

std::shared_ptr<const InstalledClientServices> installClientServices(ClientServices services) {
    auto made = std::make_shared<InstalledClientServices>();
    // The routes are built here because the next statement moves `services` away. Without settings
    // they stay empty.
    if (services.settings.settings)
        made->routes.emplace(services.settings.settings->serviceBaseAddress.text());
    made->services = std::move(services);
    if (made->services.localizer) installLocalizedTextLookup(made->services.localizer);
    // The client starts here: bodies that an ended run left behind go now.
    SpooledBody::removeStale(SpooledBody::folderOf(made->services));
    std::shared_ptr<const InstalledClientServices> previous = std::move(installed());
    installed() = std::move(made);
    return previous;
}

void restoreClientServices(std::shared_ptr<const InstalledClientServices> previous) {
    // Read before the installed set is replaced below. The look-up is touched only if the set
    // being removed had brought its own.
    const bool hadLookup = installed() && installed()->services.localizer;
    if (hadLookup)
        installLocalizedTextLookup(previous ? previous->services.localizer : LocalizedTextLookup());
    installed() = std::move(previous);
}

const InstalledClientServices* installedClientServices() {
    // A borrowed pointer: it stays valid only while the set is installed or someone holds the
    // shared pointer that an install returned.
    return installed().get();
}

std::string installedRouteAddress(Route route) {
    const InstalledClientServices* installed = installedClientServices();
    return installed && installed->routes ? installed->routes->address(route) : std::string();
}

std::string installedRouteAddress(Route route, int64_t id) {
    const InstalledClientServices* installed = installedClientServices();
    return installed && installed->routes ? installed->routes->address(route, id) : std::string();
}

std::string installedRouteAddress(Route route, std::string_view textId) {
    const InstalledClientServices* installed = installedClientServices();
    return installed && installed->routes ? installed->routes->address(route, textId) : std::string();
}

} // namespace community
