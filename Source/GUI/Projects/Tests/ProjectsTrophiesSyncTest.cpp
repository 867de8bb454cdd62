// The projects screen's trophy synchronisation: the stored community user (its token from
// the secure store) and the community service's address go to the core's trophies at each
// appearance; nobody signed in, or an id that is nobody's, goes as user 0 with no token.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/StoredSession.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "Platform/LogCapture.h"
#include "Platform/SecureStore.h"
#include "Platform/UserDefaults.h"

namespace projects::testing {
namespace projects_trophies_sync_test {

// The same text is parsed into the service settings and compared with what the core receives, so
// it has to survive the trip through Address unchanged, trailing slash included.
constexpr const char* kBase = "https://community.test/api/";

struct SyncCall {
    std::string base;
    std::int32_t userId = -1;
    std::string token;
};

// Keeps every synchronisation whole, token included (the recording double leaves it out).
class KeepingTrophies : public bindings::testing::RecordingTrophies {
public:
    using RecordingTrophies::RecordingTrophies;
    void sync(const std::string& base, std::int32_t userId, const std::string& token) override {
        // The base recorder is not called, so a synchronisation here leaves its trace in syncs and
        // the tests read that instead of the call log.
        syncs.push_back({base, userId, token});
    }
    std::vector<SyncCall> syncs;
};

// An application double whose two getters hand out its own members, so a test can read what the
// screen sent by way of the core.
class TrophiesApplication : public bindings::testing::RecordingApplication {
public:
    explicit TrophiesApplication(bindings::testing::CallLog& log)
        : RecordingApplication(log), keeping(log), manager(log) {}
    bindings::Trophies& getTrophies() override { return keeping; }
    bindings::ProjectManager& getProjectManager() override { return manager; }
    KeepingTrophies keeping;
    bindings::testing::RecordingProjectManager manager;
};

class SyncingScreen : public ProjectsViewController {
public:
    using ProjectsViewController::ProjectsViewController;
    using ProjectsViewController::syncTrophies;
};

// SetUp puts the recording application, a stored session and the service settings where the screen
// looks for them. The tests then sign in or not, let the screen synchronise and read what arrived
// in keeping.syncs.
class ProjectsTrophiesSync : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        globals.reset();
        shell::CoreObjects core;
        auto made = std::make_unique<TrophiesApplication>(calls);
        // Taken before ownership moves on. The object itself stays where it is on the heap, so the
        // pointer holds for as long as the core objects do.
        app = made.get();
        core.app = std::move(made);
        globals.adoptCore(std::move(core));
        globals.projectManager = &app->manager;

        sessionDefaults = std::make_unique<platform::UserDefaults>(
            (environment().folder() + QStringLiteral("/session.plist")).toStdString());
        // install returns the session it replaces, which TearDown puts back so that no other test
        // sees this one.
        previousSession = community::StoredSession::install(
            std::make_shared<community::StoredSession>(*sessionDefaults, environment().secureStore()));
        shell::UserSettings::resetMigration();
        community::ClientServices services;
        community::CommunitySettings settings;
        settings.serviceBaseAddress = *community::Address::fromText(kBase);
        services.settings.settings = settings;
        services.transferFolder = (environment().folder() + QStringLiteral("/transfers")).toStdString();
        previousServices = community::installClientServices(std::move(services));
    }
    // The order matters: the installed session was built on sessionDefaults, so the previous
    // session goes back in before those defaults are destroyed. The core objects go last and still
    // exist while the base class tears down.
    void TearDown() override {
        community::restoreClientServices(previousServices);
        community::StoredSession::install(previousSession);
        sessionDefaults.reset();
        shell::UserSettings::resetMigration();
        UiTestApp::TearDown();
        shell::AppGlobals::shared().reset();
    }

    // A failed ASSERT leaves only this helper, not the test that called it; the test then runs on
    // and fails at its own checks.
    void signIn(std::int64_t id, const std::string& token) {
        community::CommunityUser user;
        user.id = id;
        user.login = "marie";
        user.token = token;
        ASSERT_TRUE(shell::UserSettings::setCurrentUser(user));
    }

    // Calls the synchronisation directly on a fresh screen without a window. The exchange empties
    // the record, so each call returns only its own synchronisations and a loop can expect exactly
    // one every time.
    std::vector<SyncCall> sync() {
        SyncingScreen screen(&queue);
        screen.syncTrophies();
        return std::exchange(app->keeping.syncs, {});
    }

    // The application double is built on this log, so the log must outlive it; TearDown resets the
    // globals while the fixture's members still exist.
    bindings::testing::CallLog calls;
    TrophiesApplication* app = nullptr;
    toolkit::FakeWorkQueue queue;
    std::unique_ptr<platform::UserDefaults> sessionDefaults;
    std::shared_ptr<community::StoredSession> previousSession;
    std::shared_ptr<const community::InstalledClientServices> previousServices;
};

TEST_F(ProjectsTrophiesSync, TheSignedInUserAndItsStoredTokenGoToTheCoreAndNoLogLineCarriesIt) {
    signIn(42, "secret-session-token");
    ASSERT_EQ(environment().secureStore().read(community::StoredSession::kCurrentUserTokenKey),
              std::optional<std::string>("secret-session-token"))
        << "the token is the secure store's";
    // Capture starts after the sign-in, so the lines searched below are those logged while
    // synchronising.
    platform::ScopedLogCapture capture;
    const std::vector<SyncCall> syncs = sync();
    ASSERT_EQ(syncs.size(), 1u);
    EXPECT_EQ(syncs[0].base, kBase);
    EXPECT_EQ(syncs[0].userId, 42);
    EXPECT_EQ(syncs[0].token, "secret-session-token");
    for (const platform::LogEntry& entry : capture.entries)
        EXPECT_EQ(entry.text.find("secret-session-token"), std::string::npos) << entry.text;
}

TEST_F(ProjectsTrophiesSync, NobodyOrAnIdOutsideThirtyTwoBitsGoesAsUserZeroWithoutAToken) {
    const std::vector<SyncCall> signedOut = sync();
    ASSERT_EQ(signedOut.size(), 1u) << "sent all the same: the core turns counting off";
    EXPECT_EQ(signedOut[0].base, kBase);
    EXPECT_EQ(signedOut[0].userId, 0);
    EXPECT_EQ(signedOut[0].token, "");

    // Held in 64 bits so that max32 + 1 below is 2147483648 and not an overflow.
    const std::int64_t max32 = std::numeric_limits<std::int32_t>::max();
    // The largest 32-bit id passes unchanged. A plain cast would turn 2^32 + 42 into 42, which is
    // another user's id, so it must become 0. -42 fits in 32 bits but is nobody's id.
    const struct {
        std::int64_t id;
        std::int32_t sent;
    } cases[] = {{max32, static_cast<std::int32_t>(max32)},
                 {max32 + 1, 0},
                 {(std::int64_t{1} << 32) + 42, 0},
                 {-42, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        signIn(c.id, "token");
        const std::vector<SyncCall> syncs = sync();
        ASSERT_EQ(syncs.size(), 1u);
        EXPECT_EQ(syncs[0].userId, c.sent);
        // The token goes only with a real user: whenever the id falls back to 0, the stored
        // "token" must stay behind.
        EXPECT_EQ(syncs[0].token, c.sent == 0 ? "" : "token");
    }
}

TEST_F(ProjectsTrophiesSync, EachAppearanceSynchronises) {
    signIn(7, "token");
    // The plain screen class is used, and nothing calls syncTrophies by hand: the synchronisation
    // has to come from the appearance itself.
    auto* screen = new ProjectsViewController(&queue);
    auto* navigation = new toolkit::NavigationController(screen);
    window(QSize(1024, 768), navigation);
    settle();
    EXPECT_EQ(app->keeping.syncs.size(), 1u);
    // Covered by another screen and uncovered again.
    auto* cover = new toolkit::ViewController();
    navigation->present(cover, toolkit::PresentationStyle::FullScreen, toolkit::Transition::None, false);
    settle();
    cover->dismiss(false);
    settle();
    // Asserted, not just expected, because the next line reads the second entry.
    ASSERT_EQ(app->keeping.syncs.size(), 2u);
    EXPECT_EQ(app->keeping.syncs[1].userId, 7);
}

} // namespace projects_trophies_sync_test
} // namespace projects::testing
