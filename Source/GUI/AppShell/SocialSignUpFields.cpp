/*
 * Fills the sign-up texts from a social profile, taking a substitute where an optional value is
 * absent. The only outside state read is the installed community client's settings, for the mail
 * domain. A value that is present but empty counts as present and is kept.
 */
#include "GUI/AppShell/SocialSignUpFields.h"

#include <QDateTime>

#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/ProfileUser.h"
#include "GUI/CommunityClient/SocialLoginSdk.h"

namespace shell {

namespace social_sign_up_detail {

// Empty when no client is installed or it has no settings; callers get no other sign of it.
std::string socialNetworkMailDomain() {
    const community::InstalledClientServices* installed = community::installedClientServices();
    if (!installed || !installed->services.settings.settings) return std::string();
    return installed->services.settings.settings->socialNetworkMailDomain;
}

std::string dateText(const community::CommunityDate& date) {
    // The conversion is in UTC, which is what makes the fixed "+0000" true: 0 seconds gives
    // "1970-01-01 00:00:00 +0000".
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(date.unixSeconds(), Qt::UTC);
    return utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000")).toStdString();
}

} // namespace social_sign_up_detail

using namespace social_sign_up_detail;

SocialSignUpFields facebookUserFields(const community::SocialProfile& profile,
                                      const community::ProfileUser& fallback) {
    SocialSignUpFields fields;
    fields.identifier = profile.userId;
    fields.login = kSocialLoginPrefix + profile.userId;
    fields.firstName = profile.firstName.value_or(std::string());
    fields.lastName = profile.lastName.value_or(std::string());
    // With id "42" and no address or settings, this gives "42@".
    fields.email = profile.email ? *profile.email : profile.userId + "@" + socialNetworkMailDomain();
    // The form's text is taken as it stands, without being put into dateText's format.
    fields.birthDate = profile.birthday ? dateText(*profile.birthday) : fallback.ddn.value_or(std::string());
    fields.gender = profile.gender.value_or(std::string());
    fields.country = profile.location ? *profile.location : fallback.country.value_or(std::string());
    return fields;
}

} // namespace shell
