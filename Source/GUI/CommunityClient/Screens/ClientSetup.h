#pragma once
// Puts the community client to work in the running application: the stored session over
// the user defaults and the platform's secure store (with the credentials an earlier
// version left in the defaults moved over), the client's services (the settings file,
// network managers on the main queue, the localiser, the trophies reset of sign-out; no
// social network or platform account, which this desktop lacks) and the image cache of
// the community views (the avatars' cache, shared). Registered as a start-up hook, so it
// runs once the core exists and the texts point at its table; before it, or without a
// settings file, every community call fails cleanly. Main thread.

#include <QString>

namespace bindings {
class Application;
}

namespace community {

// The name of the start-up hook that calls installClientServices.
inline const QString kClientServicesHook = QStringLiteral("community.clientServices");

// Installs what is said above for `app` (whose trophies a sign-out resets; it must outlive
// the installed services). A second call replaces what the first installed.
void installClientServices(bindings::Application& app);

} // namespace community
