#include "GUI/CommunityClient/Screens/Tests/SignViewFixture.h"

#include <QApplication>

#include "GUI/Account/SignView.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/Tests/NetworkManagerTestSupport.h"

namespace community::testing {

void SignViewControllerTest::SetUp() {
    UiTestApp::SetUp();
    server = std::make_unique<FakeCommunityServer>(folder.path());
    ASSERT_TRUE(server->running());
    service = std::make_unique<FakeAccountService>(*server, secrets);
    session = std::make_unique<TestSession>();
    // Reset at both ends of a test, so migration state held by the settings does not pass from one
    // test to the next.
    shell::UserSettings::resetMigration();
    TestServices test;
    test.baseAddress = server->baseAddress();
    test.authorityFile = server->authorityFile();
    services = std::make_unique<ScopedClientServices>(queue, std::move(test));
    // The same services with the secrets the stand-in shares.
    ClientServices withSecrets = installedClientServices()->services;
    withSecrets.settings.settings->passwordKey = secrets.passwordKey;
    withSecrets.settings.settings->passwordVector = secrets.passwordVector;
    withSecrets.settings.settings->passcrypteSalt = secrets.salt;
    previousServices = installClientServices(std::move(withSecrets));
    // Routes the client's message keys to the toolkit's texts, the same source that text() reads,
    // so alerts can be compared by key.
    previousLookup = installLocalizedTextLookup([](const std::string& key) {
        return toolkit::Texts::get(QString::fromStdString(key)).toStdString();
    });
}

// The app goes first, while the services and server its screens use still exist. The server goes
// after the account service, which was built on a reference to it.
void SignViewControllerTest::TearDown() {
    UiTestApp::TearDown();
    installLocalizedTextLookup(std::move(previousLookup));
    restoreClientServices(std::move(previousServices));
    services.reset();
    session.reset();
    service.reset();
    server.reset();
    shell::UserSettings::resetMigration();
}

SignViewController* SignViewControllerTest::openSign(account::SignType type, bool hideClose, bool vrTheme,
                                                     QSize size) {
    home = new toolkit::ViewController;
    home->setObjectName(QStringLiteral("Home"));
    window(size, home);
    settle();
    sign = new SignViewController;
    // Set before the screen is presented, so it is already configured when it appears.
    sign->setProperty("signType", static_cast<int>(type));
    sign->setProperty("shouldHideCloseButton", hideClose);
    sign->setProperty("shouldDisplayVRTheme", vrTheme);
    home->present(new toolkit::NavigationController(sign), toolkit::PresentationStyle::FullScreen,
                  toolkit::Transition::CrossDissolve, true);
    settle();
    advance(1);
    return sign;
}

void SignViewControllerTest::type(toolkit::TextField* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    // Typing an empty string would send no keys and leave the selected text in place, so the
    // selection is deleted with Backspace instead.
    if (text.isEmpty())
        toolkit::testing::key(field, Qt::Key_Backspace);
    else
        toolkit::testing::keyClicks(field, text);
}

void SignViewControllerTest::pressSign() {
    toolkit::testing::tap(sign->signView()->signButton());
}

// Returns whether the condition held within the limit. The settling afterwards happens either way,
// so a timed-out wait also leaves the screens at rest.
bool SignViewControllerTest::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // The screens' clock moves too, so that a dismissal started meanwhile ends.
    const bool held = velmora_test::pumpUntil(
        queue,
        [&] {
            advance(0.1);
            return done();
        },
        limit);
    settle();
    advance(1);
    return held;
}

bool SignViewControllerTest::answer(const QString& title) {
    // The alert has to finish appearing before its button is pressed, and finish leaving before
    // the caller goes on. The result is false if no button with that title could be pressed.
    advance(toolkit::Presenter::kAlertDuration);
    const bool pressed = alerts().press(title);
    advance(toolkit::Presenter::kAlertDuration);
    return pressed;
}

void SignViewControllerTest::drain() {
    // The condition is never true, so this runs the queue for the full 150 ms on purpose, and the
    // result is ignored. Tests use it to show that something did not happen.
    velmora_test::pumpUntil(
        queue, [] { return false; }, std::chrono::milliseconds(150));
    settle();
    advance(1);
}

QString SignViewControllerTest::text(const char* key) {
    return toolkit::Texts::get(QString::fromLatin1(key));
}

} // namespace community::testing
