#pragma once
// The account body sent to the community service: to register, to sign in through an
// external account, to change one field of the account (a merge-patch that holds only
// that field) and to ask for a password reset. Every field is optional and a record
// carries exactly the fields that its factory set; absent fields are left out of the
// JSON. A password never travels as typed: a factory given one stores its digest,
// md5Hex(salt + password), in `passcrypte`, the salt being the community settings'
// passcrypteSalt. A plain value; any one thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"

namespace community {

struct ProfileUser {
    // What the full record holds besides the password (which is always given).
    struct AccountFields {
        std::optional<std::string> login;
        std::optional<std::string> email;
        std::optional<std::string> nom;
        std::optional<std::string> prenom;
        std::optional<std::string> gender;
        std::optional<std::string> ddn;
        std::optional<std::string> country;
        std::optional<int64_t> activity;
        std::optional<std::string> appLang;
        std::optional<int64_t> points;
        std::optional<std::string> pass;
        std::optional<int64_t> actif;
        std::optional<std::string> facebookId;
        std::optional<std::string> appleSigninSubject;
    };

    // Registering, and signing in through an external account: every field of `fields`,
    // and the digest of `password`; never the avatar.
    static ProfileUser account(const AccountFields& fields, std::string_view password, std::string_view salt);
    // The one-field changes.
    static ProfileUser withLogin(std::string login);
    static ProfileUser withEmail(std::string email); // also the password-reset request
    static ProfileUser withPassword(std::string_view password, std::string_view salt);
    static ProfileUser withNom(std::string nom);
    static ProfileUser withPrenom(std::string prenom);
    static ProfileUser withGender(std::string gender);
    static ProfileUser withDdn(std::string ddn);
    static ProfileUser withCountry(std::string country);
    static ProfileUser withActivity(int64_t activity);
    static ProfileUser withAvatar(std::string avatar);
    // Turning an external account into one with a login and password.
    static ProfileUser withLoginAndPassword(std::string login, std::string_view password,
                                            std::string_view salt);

    // The password digest: md5Hex of the salt followed by the password's UTF-8 bytes.
    static std::string passwordDigest(std::string_view password, std::string_view salt);

    void read(JsonObjectReader& reader);
    void write(JsonObjectWriter& writer) const;

    std::optional<std::string> login;
    std::optional<std::string> email;
    std::optional<std::string> passcrypte;
    std::optional<std::string> nom;
    std::optional<std::string> prenom;
    std::optional<std::string> avatar;
    std::optional<std::string> gender;
    std::optional<std::string> ddn;
    std::optional<std::string> country;
    std::optional<int64_t> activity;
    std::optional<std::string> appLang;
    std::optional<int64_t> points;
    std::optional<std::string> pass;
    std::optional<int64_t> actif;
    std::optional<std::string> facebookId;
    std::optional<std::string> appleSigninSubject;

    friend bool operator==(const ProfileUser&, const ProfileUser&) = default;
};

} // namespace community
