#pragma once
// What the tests of the external sign-ins add to the sign-in screen's: a recording
// platform-account provider and a recording social login kit installed as the client's,
// the placeholder password and mail domains in the settings, members of the stand-in
// service who signed in that way before, and the log lines of the two flows.

#include <memory>
#include <string>
#include <vector>

#include "GUI/CommunityClient/AccountSignInProvider.h"
#include "GUI/CommunityClient/ProfileUser.h"
#include "GUI/CommunityClient/Screens/Tests/SignViewFixture.h"
#include "GUI/CommunityClient/Tests/Support/RecordingAccountSignInProvider.h"
#include "GUI/CommunityClient/Tests/Support/RecordingSocialLoginSdk.h"
#include "Platform/LogCapture.h"

namespace community::testing {

inline constexpr const char* kPlaceholderPassword = "x9Q";
inline constexpr const char* kPlatformMailDomain = "relay.example.org";
inline constexpr const char* kSocialMailDomain = "social.example.org";

class ExternalSignInTest : public SignViewControllerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A member who signed in before, with an avatar and a rank; its id.
    int64_t addPlatformMember(const std::string& identifier);
    int64_t addSocialMember(const std::string& userId);
    // The bodies of the "api/oauth" requests so far, read back.
    std::vector<ProfileUser> oauthBodies() const;
    // The captured lines written by the flows' own files (not the request layer's).
    static std::vector<platform::LogEntry> flowLines(const platform::ScopedLogCapture& captured);
    static std::vector<std::string> texts(const std::vector<platform::LogEntry>& entries);
    // Answers "api/oauth" with the service's error record of `message` (and `ctr`).
    void refuseOauth(const std::string& message, const std::string& ctr = std::string());

    std::shared_ptr<RecordingAccountSignInProvider> provider =
        std::make_shared<RecordingAccountSignInProvider>();
    std::shared_ptr<RecordingSocialLoginSdk> sdk = std::make_shared<RecordingSocialLoginSdk>();

private:
    std::shared_ptr<const InstalledClientServices> servicesBefore_;
    std::shared_ptr<AccountSignInProvider> providerBefore_;
};

} // namespace community::testing
