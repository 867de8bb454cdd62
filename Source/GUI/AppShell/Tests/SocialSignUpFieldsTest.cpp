// The texts of a social-network sign-up: the profile's own, and where it lacks them the
// placeholder e-mail at the network's mail domain and the sign-in form's birth date and
// country.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "GUI/AppShell/SocialSignUpFields.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/CommunityDate.h"
#include "GUI/CommunityClient/CommunitySettings.h"
#include "GUI/CommunityClient/ProfileUser.h"
#include "GUI/CommunityClient/SocialLoginSdk.h"

namespace shell {
namespace {

TEST(SocialSignUpFields, TheProfileFirstThenTheFormThenNothing) {
    const std::string domain = "social.example";
    community::ClientServices services;
    services.settings.settings = community::CommunitySettings{};
    services.settings.settings->socialNetworkMailDomain = domain;
    // The services are installed for the whole process, so the earlier ones are kept and put back
    // at the end. The checks in the loop are EXPECTs, which do not leave the case early and skip
    // that step.
    const auto previous = community::installClientServices(std::move(services));

    community::SocialProfile full;
    full.userId = "1029";
    full.firstName = "Mira";
    full.lastName = "Okafor";
    full.email = "mira@example.org";
    // The birthday carries an offset of two hours, so the expected text shows it in UTC: 23:30
    // becomes 21:30 on the same day.
    full.birthday = community::CommunityDate::fromInternetText("1990-04-05T23:30:00+02:00");
    full.gender = "female";
    full.location = "Lyon, France";

    community::SocialProfile bare;
    bare.userId = "1029";
    bare.firstName = "Mira";

    community::ProfileUser form;
    form.ddn = "1991-01-02";
    form.country = "FR";

    struct Case {
        const char* name;
        community::SocialProfile profile;
        community::ProfileUser fallback;
        SocialSignUpFields expected;
    };
    // Each missing text falls back separately. Without an e-mail, the user id and the configured
    // domain make "1029@" plus the domain. Without a birthday, the form's date is passed on
    // exactly as typed, with no time added. A last name or gender that is lacking stays empty, as
    // do the date and country when the form has none either.
    const Case cases[] = {
        {"full profile",
         full,
         form,
         {"1029", "facebook-1029", "Mira", "Okafor", "mira@example.org", "1990-04-05 21:30:00 +0000",
          "female", "Lyon, France"}},
        {"bare profile, the form's date and country",
         bare,
         form,
         {"1029", "facebook-1029", "Mira", "", "1029@" + domain, "1991-01-02", "", "FR"}},
        {"neither", bare, {}, {"1029", "facebook-1029", "Mira", "", "1029@" + domain, "", "", ""}},
    };
    // The profile and the form go in together, and comparing the whole struct checks all the
    // fields at once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(facebookUserFields(c.profile, c.fallback), c.expected);
    }
    community::restoreClientServices(previous);
}

} // namespace
} // namespace shell
