#pragma once
// What the sign-in screen's tests share: the stand-in community service with its account
// routes (over HTTPS, replies on a queue of the test), the client's settings with the
// test's password key, vector and salt, a stored session in a temporary defaults file
// and a secure store that can refuse, the client's texts read from the same English
// table as the screens', and a window whose root screen "Home" presents the sign-in
// screen inside a navigation stack, as the screens that open it do.

#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/Localization.h"
#include "GUI/CommunityClient/Screens/SignViewController.h"
#include "GUI/CommunityClient/Tests/Support/FakeAccountService.h"
#include "GUI/CommunityClient/Tests/Support/FakeCommunityServer.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientServices.h"
#include "GUI/CommunityClient/Tests/Support/TestSession.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/TempFolder.h"

namespace toolkit {
class TextField;
}

namespace community::testing {

class SignViewControllerTest : public toolkit::testing::UiTestApp {
protected:
    using Answer = FakeCommunityServer::Answer;

    void SetUp() override;
    void TearDown() override;

    // Home in a window of `size`, presenting a new sign-in screen with these options in a
    // navigation stack; returns the screen, loaded and shown.
    SignViewController* openSign(account::SignType type = account::SignType::logIn, bool hideClose = false,
                                 bool vrTheme = false, QSize size = QSize(375, 667));
    // Types into a field of the form as a user does (what it held is selected first).
    void type(toolkit::TextField* field, const QString& text);
    // Clicks the form's sign button.
    void pressSign();
    // Runs the test's queue until `done` holds (`limit` at most), then settles the screens.
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Lets the alert shown finish appearing, presses its button `title`, lets it go.
    bool answer(const QString& title);
    // Runs the queue a short while for anything still coming.
    void drain();

    // The text of a key as the screens show it.
    static QString text(const char* key);

    platform::MainThreadQueue queue;
    velmora_test::TempFolder folder;
    AccountSecrets secrets = testAccountSecrets();
    std::unique_ptr<FakeCommunityServer> server;
    std::unique_ptr<FakeAccountService> service;
    std::unique_ptr<TestSession> session;
    std::unique_ptr<ScopedClientServices> services;
    std::shared_ptr<const InstalledClientServices> previousServices;
    LocalizedTextLookup previousLookup;
    toolkit::ViewController* home = nullptr;
    QPointer<SignViewController> sign;
};

} // namespace community::testing
