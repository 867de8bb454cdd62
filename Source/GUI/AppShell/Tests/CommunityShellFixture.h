#pragma once
// What the tests of the shell's community side share: the navigation tests' stand-ins
// with a stand-in user page, a stored session (signed in through a community account
// with kSessionToken), the stand-in community service over HTTPS on a queue of the test,
// the client's hooks (trophies reset counted, avatar images under kAvatarBase), the
// client's failure texts, and the log captured.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "GUI/AppShell/Tests/NavigationFixture.h"
#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/CommunityClient/Tests/ScopedTexts.h"
#include "GUI/CommunityClient/Tests/Support/FakeCommunityServer.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientHooks.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientServices.h"
#include "GUI/CommunityClient/Tests/Support/TestSession.h"
#include "Platform/LogCapture.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/TempFolder.h"

namespace community {
class UserViewController : public shell::testing::NamedStandIn {
    Q_OBJECT
public:
    UserViewController() : NamedStandIn(QStringLiteral("User")) {}
};
} // namespace community

namespace shell::testing {

class CommunityShellTest : public NavigationTest {
protected:
    static constexpr const char* kSessionToken = "session.token.42";
    static constexpr const char* kAvatarBase = "https://avatars.example/VMRA_avatars/";
    static constexpr const char* kErrorOccurred = "Something went wrong.";

    void SetUp() override;
    void TearDown() override;

    // The stored user, signed in with kSessionToken (profile kind 1), or signed out.
    community::CommunityUser signIn(std::optional<std::string> avatar = std::nullopt);
    void signOutStored();
    // Runs the test's queue until `done` holds (`limit` at most), then a little more.
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));
    // The captured log lines' texts.
    std::vector<std::string> logLines() const;

    int trophyResets = 0;
    platform::MainThreadQueue queue;
    velmora_test::TempFolder folder;
    std::unique_ptr<community::testing::FakeCommunityServer> server;
    std::unique_ptr<community::testing::TestSession> session;
    std::unique_ptr<community::testing::ScopedClientServices> services;
    std::unique_ptr<community::testing::ScopedClientHooks> hooks;
    std::unique_ptr<community::testing::ScopedTexts> texts;
    std::unique_ptr<platform::ScopedLogCapture> captured;
};

} // namespace shell::testing
