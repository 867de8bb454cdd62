#pragma once
// The sign-in with the social network, started by the sign-in screen's social button:
// the kit's access token (the current one while it has not expired, else a login with
// the read permissions below), the member's profile, the account record sent to
// "api/oauth", and the stored session of a social account through the screen. A login
// that ends without a token, and a profile that cannot be loaded, end in log lines only;
// no line carries the access token. Main thread.

#include <array>

#include "GUI/AppShell/SocialSignUpFields.h"
#include "GUI/CommunityClient/ProfileUser.h"

namespace toolkit {
class ViewController;
}

namespace community {

class SignViewController;

// The read permissions the login asks for, in this order.
inline constexpr std::array<const char*, 6> kSocialReadPermissions = {
    "public_profile", "email", "user_birthday", "user_gender", "user_location", "user_hometown"};

// Signs in with the social network from `from`, and continues on `delegate`: the
// member's id stored as "fbUserId" before the request, then the delegate's stored session
// or its error alert.
void signInWithSocialNetwork(toolkit::ViewController& from, SignViewController& delegate);

// The record of a social sign-in: the member's texts, the language of `externalRecord`
// (the form's skeleton), and the digest of the installed settings' placeholder password.
ProfileUser socialProfileUser(const shell::FacebookUser& facebookUser, const ProfileUser& externalRecord);

} // namespace community
