/*
 * Sets up sign-in tests that go through an outside account and gives them helpers to seed members
 * and read back what was sent and logged. Recorders and placeholder settings are laid over the
 * services that the base fixture installed, and teardown peels them off again. A test seeds a
 * member or scripts a refusal, drives the screen, then inspects the decoded request bodies and the
 * filtered log lines.
 */
#include "GUI/CommunityClient/Screens/Tests/ExternalSignInFixture.h"

#include "GUI/CommunityClient/JsonObjectReader.h"

namespace community::testing {

void ExternalSignInTest::SetUp() {
    SignViewControllerTest::SetUp();
    // The base set-up must have run by now: this copies the services it installed, so the server
    // address and shared secrets carry over.
    ClientServices services = installedClientServices()->services;
    services.settings.settings->externalSignInPassword = kPlaceholderPassword;
    services.settings.settings->platformAccountMailDomain = kPlatformMailDomain;
    services.settings.settings->socialNetworkMailDomain = kSocialMailDomain;
    services.socialLoginSdk = sdk;
    servicesBefore_ = installClientServices(std::move(services));
    providerBefore_ = installAccountSignInProvider(provider);
}

void ExternalSignInTest::TearDown() {
    // Undone in reverse order of installation, before the base fixture restores the services it
    // had replaced itself.
    installAccountSignInProvider(std::move(providerBefore_));
    restoreClientServices(std::move(servicesBefore_));
    SignViewControllerTest::TearDown();
}

int64_t ExternalSignInTest::addPlatformMember(const std::string& identifier) {
    CommunityUser member;
    member.login = "apple-member";
    member.appleSignInSubject = identifier;
    member.avatar = "a7";
    member.rank = 3;
    return service->addMember(member, kPlaceholderPassword);
}

int64_t ExternalSignInTest::addSocialMember(const std::string& userId) {
    CommunityUser member;
    member.login = "facebook-member";
    member.facebookID = userId;
    member.avatar = "a9";
    member.rank = 4;
    return service->addMember(member, kPlaceholderPassword);
}

// A matching request whose body does not decode is left out, so a count of the result covers
// readable bodies only.
std::vector<ProfileUser> ExternalSignInTest::oauthBodies() const {
    std::vector<ProfileUser> out;
    for (const FakeCommunityServer::Request& request : server->requests())
        if (request.method == "POST" && request.path == "/api/oauth")
            if (std::optional<ProfileUser> body = decodeJson<ProfileUser>(request.body)) out.push_back(*body);
    return out;
}

std::vector<platform::LogEntry> ExternalSignInTest::flowLines(const platform::ScopedLogCapture& captured) {
    std::vector<platform::LogEntry> out;
    for (const platform::LogEntry& entry : captured.entries)
        if (entry.file == "PlatformAccountSignIn.cpp" || entry.file == "SocialSignIn.cpp")
            out.push_back(entry);
    return out;
}

std::vector<std::string> ExternalSignInTest::texts(const std::vector<platform::LogEntry>& entries) {
    std::vector<std::string> out;
    for (const platform::LogEntry& entry : entries) out.push_back(entry.text);
    return out;
}

// The text is pasted in without escaping, so neither argument may hold a quote or backslash. With
// "x" and "y" the body is {"code":400,"message":"x","ctr":"y"}; an empty ctr drops that key.
void ExternalSignInTest::refuseOauth(const std::string& message, const std::string& ctr) {
    std::string body = R"({"code":400,"message":")" + message + "\"";
    if (!ctr.empty()) body += R"(,"ctr":")" + ctr + "\"";
    server->script("POST", "/api/oauth", Answer::json(400, body + "}"));
}

} // namespace community::testing
