#pragma once
// The social network's login kit as the community client uses it: the current access
// token, a login with read permissions, the current profile and the log-out. No such kit
// exists on Linux, so none is installed by default: a login then ends in an error, the
// profile likewise, there is no current token and the log-out does nothing
// (socialLoginSdk() gives that stand-in). The application may install one through the
// client's services (ClientServices::socialLoginSdk); tests install a recording fake.
// Completions run on the main thread, once. Main thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GUI/CommunityClient/CommunityDate.h"

namespace community {

struct SocialAccessToken {
    std::string text;
    bool expired = false;
};

// How a login ended: without a result, cancelled, done (the kit's current token is then
// the new one), or with an error and its localised description.
struct SocialLoginOutcome {
    enum class Kind { noResult, cancelled, done, failed };
    Kind kind = Kind::noResult;
    std::string errorDescription;
};

// The signed-in member of the social network as the kit describes them.
struct SocialProfile {
    std::string userId;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> email;
    std::optional<CommunityDate> birthday;
    std::optional<std::string> gender;
    std::optional<std::string> location; // the location's text description
};

// The profile, or the error's localised description.
struct SocialProfileOutcome {
    std::optional<SocialProfile> profile;
    std::string errorDescription;
};

class SocialLoginSdk {
public:
    using LoginCompletion = std::function<void(const SocialLoginOutcome&)>;
    using ProfileCompletion = std::function<void(const SocialProfileOutcome&)>;

    virtual ~SocialLoginSdk() = default;

    // Whether the social network's kit is here; the sign-in form shows its button only
    // then. An installed kit is; the stand-in of a system without one is not.
    virtual bool isAvailable() const { return true; }

    // The kit's current access token, expired or not; none when it holds none.
    virtual std::optional<SocialAccessToken> currentAccessToken() = 0;
    virtual void login(const std::vector<std::string>& permissions, LoginCompletion completion) = 0;
    virtual void loadCurrentProfile(ProfileCompletion completion) = 0;
    virtual void logOut() = 0;
};

// The description with which the stand-in's login and profile end.
inline constexpr const char* kSocialLoginUnavailable =
    "The social network's sign-in is not available on this system.";

// The installed kit (ClientServices::socialLoginSdk), else the stand-in above. Its
// completions run from the main queue when the client's services have one.
SocialLoginSdk& socialLoginSdk();

} // namespace community
