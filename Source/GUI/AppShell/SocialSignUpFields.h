#pragma once
// The texts of a sign-up through the social network, from the network's profile of the
// member and from what the sign-in form already holds (its birth date and country stand
// in for those the profile lacks). The sign-in screen builds the community's sign-up
// record from them. Stateless; main thread (the community settings).

#include <string>

namespace community {
struct ProfileUser;
struct SocialProfile;
} // namespace community

namespace shell {

struct SocialSignUpFields {
    std::string identifier; // the member's id in the network
    std::string login;      // "facebook-" and the id
    std::string firstName;
    std::string lastName;
    // The profile's address; without one, the id at the network's mail domain (a setting
    // of the community client installed; the bare id followed by "@" without settings).
    std::string email;
    // "yyyy-MM-dd HH:mm:ss +0000" in UTC; without a birthday, the form's `ddn`.
    std::string birthDate;
    std::string gender;
    // The profile's location; without one, the form's `country`.
    std::string country;

    friend bool operator==(const SocialSignUpFields&, const SocialSignUpFields&) = default;
};

inline constexpr const char* kSocialLoginPrefix = "facebook-";

SocialSignUpFields facebookUserFields(const community::SocialProfile& profile,
                                      const community::ProfileUser& fallback);

// The names the sign-in screen knows these texts by.
using FacebookUser = SocialSignUpFields;
inline FacebookUser makeFacebookUser(const community::SocialProfile& profile,
                                     const community::ProfileUser& fallback) {
    return facebookUserFields(profile, fallback);
}

} // namespace shell
