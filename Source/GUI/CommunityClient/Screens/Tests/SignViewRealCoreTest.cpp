// The community client put to work by its start-up hook over the real core: the client's
// texts come from the shipped table in the interface language, and a sign-out resets the
// core's trophies.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "GUI/AppShell/StartupHooks.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "GUI/Bindings/Trophies.h"
#include "GUI/Community/CommunityImageLoading.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/Localization.h"
#include "GUI/CommunityClient/NetworkErrorHandling.h"
#include "GUI/CommunityClient/Screens/ClientSetup.h"
#include "GUI/CommunityClient/SignOut.h"
#include "GUI/CommunityClient/StoredSession.h"
#include "GUI/Toolkit/Defaults.h"
#include "Platform/LogCapture.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/UserDefaults.h"

namespace community::testing {

namespace {

class SignViewRealCore : public bindings::testing::RealCoreTest {
protected:
    // The core started again with the interface in French (the fixture's environment,
    // which puts the locale back at the end, left none).
    void SetUp() override {
        // No session bus: the hook's secure store is then the encrypted file in the
        // test's storage, never the keyring of the user running the tests. The address
        // names a socket that is not there; without any address, D-Bus would launch a
        // bus for the display and wait seconds for it.
        environment_ = std::make_unique<velmora_test::ScopedEnvironment>();
        environment_->set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (noBus_ / "no-bus"));
        RealCoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setenv("LC_ALL", "fr_FR.UTF-8", 1);
        restartApplication();
    }
    void TearDown() override {
        setCommunityImageCache(nullptr);
        restoreClientServices(nullptr);
        StoredSession::install(nullptr);
        shell::UserSettings::resetMigration();
        RealCoreTest::TearDown();
        environment_.reset();
    }

    // Trophies count for a signed-in user; the synchronisation with a service where
    // nothing listens fails at once, and is over once its failure is logged.
    void countTrophies() {
        platform::ScopedLogCapture log;
        app->getTrophies().sync("http://127.0.0.1:9/", 1, "tok-secret");
        platform::MainThreadQueue& queue =
            platform::PlatformSpecifications::getInstance()->getMainThreadQueue();
        const auto failed = [&log] {
            for (const platform::LogEntry& entry : log.at(platform::kLogError))
                if (entry.text.find("trophies list error") != std::string::npos) return true;
            return false;
        };
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!failed() && std::chrono::steady_clock::now() < end) {
            queue.waitForWork(std::chrono::milliseconds(20));
            queue.pump();
        }
        EXPECT_TRUE(failed()) << "the synchronisation did not end";
    }

private:
    velmora_test::TempFolder noBus_;
    std::unique_ptr<velmora_test::ScopedEnvironment> environment_;
};

TEST_F(SignViewRealCore, TheStartUpHookPutsTheClientToWorkOverTheCore) {
    ASSERT_TRUE(shell::StartupHooks::contains(kClientServicesHook));
    ASSERT_EQ(installedClientServices(), nullptr);
    // A token an earlier version left in the plain user defaults.
    platform::UserDefaults& defaults = toolkit::Defaults::standard().store();
    ASSERT_TRUE(defaults.set(StoredSession::kVmraTokenKey, std::string("legacy.token")));
    shell::StartupHooks::runAll(*app);

    ASSERT_NE(installedClientServices(), nullptr);
    ASSERT_NE(StoredSession::installed(), nullptr);
    EXPECT_EQ(&StoredSession::installed()->defaults(), &defaults);
    EXPECT_FALSE(defaults.contains(StoredSession::kVmraTokenKey)) << "moved to the secure store";
    EXPECT_EQ(shell::UserSettings::vmraToken(), "legacy.token");
    EXPECT_EQ(localized("TEXT_ERROR"), "Erreur");
    EXPECT_EQ(handleNetworkError("Invalid credentials."), "L'identifiant ou le mot de passe est incorrect.");
    EXPECT_EQ(localized("PROJECT_MENU_DONE_BUTTON"), "OK");

    // The session is stored through the installed store, and a sign-out ends it with the
    // core's trophies.
    ASSERT_TRUE(shell::UserSettings::setVmraToken("session.token"));
    ASSERT_TRUE(StoredSession::installed()->setProfileType(1));
    countTrophies();
    bindings::Trophies& trophies = app->getTrophies();
    trophies.unlockAllTrophies();
    ASSERT_GT(trophies.getPoints(), 0);
    EXPECT_TRUE(signOut(1));
    EXPECT_EQ(trophies.getPoints(), 0);
    EXPECT_EQ(shell::UserSettings::vmraToken(), "");
    EXPECT_EQ(shell::UserSettings::profileType(), 0);
}

} // namespace

} // namespace community::testing
