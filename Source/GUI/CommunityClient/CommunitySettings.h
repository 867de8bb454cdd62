#pragma once
// The settings that the community client shares with the community service: where it
// is, the password cipher's key and vector, the salt of the password digest, the
// placeholder password and mail domains of external sign-ins, and the addresses of the
// avatar images and of the social network's graph service. They belong to a deployment,
// so none ship: they are read from "community.json" under the user's configuration
// folder ($XDG_CONFIG_HOME/velmora, else ~/.config/velmora; the variable
// VELMORA_COMMUNITY_SETTINGS names another file, for tests). The file holds secrets: it
// must be the user's own regular file and closed to group and others (mode 600), or it
// is refused. Without a usable file the client is not configured and every call fails.
//
// The file is one JSON object of texts:
//   serviceBaseAddress        "https://host/..." ending in "/"
//   passwordKey               32 printable ASCII characters
//   passwordVector            16 printable ASCII characters
//   passcrypteSalt            20 characters
//   externalSignInPassword    3 characters
//   platformAccountMailDomain, socialNetworkMailDomain   a host name ("example.org")
//   avatarBaseAddress         "https://host/..." ending in "VMRA_avatars/"
//   graphServiceBaseAddress   "https://host..."
// A refusal is logged as one ERROR line that names the file and the setting, never a
// value. Main thread.

#include <optional>
#include <string>

#include "GUI/CommunityClient/Address.h"

namespace community {

struct CommunitySettings {
    Address serviceBaseAddress;
    std::string passwordKey;
    std::string passwordVector;
    std::string passcrypteSalt;
    std::string externalSignInPassword;
    std::string platformAccountMailDomain;
    std::string socialNetworkMailDomain;
    Address avatarBaseAddress;
    Address graphServiceBaseAddress;

    static constexpr const char* kPathVariable = "VELMORA_COMMUNITY_SETTINGS";

    // The file to read: the variable's absolute path, else the configuration folder's.
    static std::string defaultPath();
};

struct LoadedCommunitySettings {
    std::optional<CommunitySettings> settings;
    // When there are none: "URL is not valid: community service not configured (<path>)",
    // the failure that every call delivers.
    std::string failure;

    // Reads and checks `path`; on a refusal logs its one ERROR line.
    static LoadedCommunitySettings load(const std::string& path);
    // load(CommunitySettings::defaultPath()), read once for the process.
    static const LoadedCommunitySettings& current();
};

} // namespace community
