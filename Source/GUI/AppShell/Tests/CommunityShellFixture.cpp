#include "GUI/AppShell/Tests/CommunityShellFixture.h"

#include <chrono>

#include "GUI/AppShell/CommunityAlerts.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "Platform/Tests/NetworkManagerTestSupport.h"

namespace shell::testing {

namespace {

// Registers once per process. The maker reads Targets::mode each time a screen is asked for, so a
// test can change the mode later without registering again.
void registerUserPageOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(kUserScreen.file), {},
                                            []() -> toolkit::ViewController* {
                                                if (Targets::mode == Registered::Nothing) return nullptr;
                                                if (Targets::mode == Registered::OtherClass)
                                                    return new stub::Other;
                                                return new community::UserViewController;
                                            });
}

} // namespace

void CommunityShellTest::SetUp() {
    NavigationTest::SetUp();
    registerUserPageOnce();
    server = std::make_unique<community::testing::FakeCommunityServer>(folder.path());
    // The address and authority file are read from the server below, so the set-up stops here if
    // it is not running.
    ASSERT_TRUE(server->running());
    session = std::make_unique<community::testing::TestSession>();
    UserSettings::resetMigration();
    community::testing::TestServices test;
    test.baseAddress = server->baseAddress();
    test.authorityFile = server->authorityFile();
    services = std::make_unique<community::testing::ScopedClientServices>(queue, std::move(test));
    // The trophies hook holds this fixture, so TearDown() has to drop it while the fixture still
    // exists.
    hooks = std::make_unique<community::testing::ScopedClientHooks>(
        community::testing::ClientHooks{[this] { ++trophyResets; }, nullptr, {}, kAvatarBase});
    texts = std::make_unique<community::testing::ScopedTexts>(
        std::initializer_list<std::pair<const std::string, std::string>>{
            {"ALERT_ERROR_OCCURED_DESCRITPION", kErrorOccurred}, {"lang_id", "en"}});
    captured = std::make_unique<platform::ScopedLogCapture>();
}

void CommunityShellTest::TearDown() {
    captured.reset();
    // The screens go while the client's texts, hooks and services are still in place; those then
    // go in the reverse order of their making, the server last.
    NavigationTest::TearDown();
    texts.reset();
    hooks.reset();
    services.reset();
    session.reset();
    server.reset();
    UserSettings::resetMigration();
}

// The token is stored twice, in the user and as the vmra token, and both must agree. Returns the
// user as read back from the store, so a caller can compare later reads with it.
community::CommunityUser CommunityShellTest::signIn(std::optional<std::string> avatar) {
    community::CommunityUser user;
    user.id = 7;
    user.login = "mira";
    user.avatar = std::move(avatar);
    user.token = kSessionToken;
    EXPECT_TRUE(UserSettings::setCurrentUser(user));
    EXPECT_TRUE(UserSettings::setVmraToken(kSessionToken));
    EXPECT_TRUE(session->session().setProfileType(1));
    return UserSettings::currentUser();
}

void CommunityShellTest::signOutStored() {
    EXPECT_TRUE(UserSettings::setCurrentUser(community::CommunityUser::signedOutUser()));
    EXPECT_TRUE(UserSettings::setVmraToken(""));
}

bool CommunityShellTest::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // The result is taken before the extra 100 ms, so it tells whether the condition held within
    // the limit; the extra time lets late work show itself.
    const bool held = velmora_test::pumpUntil(queue, done, limit);
    velmora_test::pumpUntil(
        queue, [] { return false; }, std::chrono::milliseconds(100));
    return held;
}

std::vector<std::string> CommunityShellTest::logLines() const {
    std::vector<std::string> lines;
    for (const platform::LogEntry& entry : captured->entries) lines.push_back(entry.text);
    return lines;
}

} // namespace shell::testing
