/*
 * Turns a platform credential into a plain identity, then into the account record sent to the
 * service. fromCredential works from its arguments alone, so the caller supplies the mail domain,
 * while platformAccountProfileUser reads the password and salt from the installed settings at the
 * time of the call.
 */
#include "GUI/CommunityClient/AppleUser.h"

#include "GUI/CommunityClient/ClientServices.h"

namespace community {

AppleUser AppleUser::fromCredential(const PlatformAccountCredential& credential,
                                    std::string_view mailDomain) {
    AppleUser user;
    user.id = credential.userId;
    user.username = kPlatformAccountLoginPrefix + credential.userId;
    user.firstName = credential.givenName.value_or(std::string());
    user.lastName = credential.familyName.value_or(std::string());
    user.email = credential.email ? *credential.email : credential.userId + "@" + std::string(mailDomain);
    return user;
}

std::string AppleUser::debugDescription() const {
    return "ID: " + id + "\nFirst Name: " + firstName + "\nLast Name: " + lastName + "\nEmail: " + email;
}

ProfileUser platformAccountProfileUser(const AppleUser& appleUser, const ProfileUser& externalRecord) {
    ProfileUser::AccountFields fields;
    fields.login = appleUser.username;
    fields.email = appleUser.email;
    fields.nom = appleUser.lastName;
    fields.prenom = appleUser.firstName;
    fields.gender = "";
    fields.ddn = externalRecord.ddn;
    fields.country = externalRecord.country;
    // 0 is a number for which activityLabel gives no label.
    fields.activity = 0;
    fields.appLang = externalRecord.appLang;
    fields.points = 0;
    fields.pass = "";
    fields.actif = 1;
    fields.appleSigninSubject = appleUser.id;
    return ProfileUser::account(fields, installedExternalSignInPassword(), installedPasscrypteSalt());
}

std::string installedExternalSignInPassword() {
    const InstalledClientServices* installed = installedClientServices();
    // Both the installed services and their settings pointer can be null, so each is tested before
    // the read.
    if (!installed || !installed->services.settings.settings) return std::string();
    return installed->services.settings.settings->externalSignInPassword;
}

std::string installedPasscrypteSalt() {
    const InstalledClientServices* installed = installedClientServices();
    if (!installed || !installed->services.settings.settings) return std::string();
    return installed->services.settings.settings->passcrypteSalt;
}

std::string installedPlatformAccountMailDomain() {
    const InstalledClientServices* installed = installedClientServices();
    // With the empty text as domain, fromCredential's fallback for "u1" would be "u1@".
    if (!installed || !installed->services.settings.settings) return std::string();
    return installed->services.settings.settings->platformAccountMailDomain;
}

} // namespace community
