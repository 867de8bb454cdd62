#pragma once
// The identity taken from a platform-account credential, and the account record that
// the community service receives for it ("api/oauth"). Every field is set: the parts
// the credential leaves out are empty texts, and a credential without an e-mail gets
// the identifier at the platform's placeholder mail domain (a setting). A plain value;
// any one thread (the record's builder reads the installed settings: main thread).

#include <string>
#include <string_view>

#include "GUI/CommunityClient/AccountSignInProvider.h"
#include "GUI/CommunityClient/ProfileUser.h"

namespace community {

inline constexpr const char* kPlatformAccountLoginPrefix = "apple-";

struct AppleUser {
    std::string id;
    std::string username; // "apple-" and the id
    std::string firstName;
    std::string lastName;
    std::string email;

    static AppleUser fromCredential(const PlatformAccountCredential& credential, std::string_view mailDomain);

    // Four lines: "ID: ", "First Name: ", "Last Name: ", "Email: ", each with its field.
    std::string debugDescription() const;

    friend bool operator==(const AppleUser&, const AppleUser&) = default;
};

// The record of a platform-account sign-in: the identity's login, e-mail and names, no
// gender, the birth date, country and language of `externalRecord` (the form's
// skeleton), and the digest of the installed settings' placeholder password.
ProfileUser platformAccountProfileUser(const AppleUser& appleUser, const ProfileUser& externalRecord);

// The installed settings' shared placeholder password and the digest's salt; empty
// texts without settings (the request then fails as not configured).
std::string installedExternalSignInPassword();
std::string installedPasscrypteSalt();
// The installed settings' placeholder mail domain of the platform account ("" without).
std::string installedPlatformAccountMailDomain();

} // namespace community
