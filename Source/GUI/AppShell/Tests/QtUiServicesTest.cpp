// The platform facade's user-interface requests answered on screen: the core's error
// alert, its loading label as the loading banner, and only web and mail addresses handed
// to the desktop.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/CoreFactory.h"
#include "GUI/AppShell/QtUiServices.h"
#include "GUI/AppShell/Tests/LaunchFixture.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/CrashReporter.h"
#include "Platform/HeadlessUiServices.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/LogCapture.h"

namespace ui_services_test {

using Style = toolkit::AlertController::Action::Style;
using Recorded = toolkit::testing::AlertRecorder::Action;

// Puts a platform facade and a shown window around one QtUiServices, so a test speaks to the
// facade as the core would and then looks at the window, the recorded alerts or the log. The
// services are a plain member declared before the facade, so they outlive it.
class ServicesOnScreen : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        facade = std::make_unique<platform::PlatformSpecificationsLinux>();
        // The facade is given the address of the services and not ownership, which is why TearDown
        // takes it back with a null before the facade goes.
        facade->setUiServices(&services);
        root = new shell::testing::StandIn(QStringLiteral("Root"));
        host = &window(QSize(400, 700), root);
    }
    void TearDown() override {
        // A loading banner left up by a test is taken down while the window still exists, before
        // the base class clears up its screens.
        shell::hideLoadingBanner();
        facade->setUiServices(nullptr);
        facade.reset();
        UiTestApp::TearDown();
    }

    shell::QtUiServices services;
    std::unique_ptr<platform::PlatformSpecificationsLinux> facade;
    shell::testing::StandIn* root = nullptr;
    toolkit::Window* host = nullptr;
};

TEST_F(ServicesOnScreen, TheCoresErrorPopupIsOneAlertOnTheTopScreenAndOneErrorRecord) {
    auto* top = new shell::testing::StandIn(QStringLiteral("Top"));
    root->present(top, toolkit::PresentationStyle::FullScreen, toolkit::Transition::None, false);
    settle();
    // Presenting Top was logged too. With the log emptied here, the comparison below sees the
    // alert's presentation alone.
    clearLog();

    facade->showErrorPopup("ProjectLoader.cpp", 88, "Error", "The project could not be opened.");
    ASSERT_EQ(alerts().alerts().size(), 1);
    const auto& record = *alerts().last();
    EXPECT_EQ(record.title, "Error");
    EXPECT_EQ(record.message, "The project could not be opened.");
    // The popup call names no buttons, so the single OK, in the cancel style, comes from the
    // services.
    EXPECT_EQ(record.actions, (QList<Recorded>{{"OK", Style::Cancel}}));
    EXPECT_EQ(log(QStringLiteral("present")),
              QStringList{"present Alert on Top alert crossDissolve animated"});

    // The same call must also leave a crash reporter record. It is read back from the reporter's
    // file, and counting the source name after ERROR_POPUP catches a missing record as well as a
    // doubled one.
    ASSERT_NE(facade->getCrashReporter(), nullptr);
    QFile reports(QString::fromStdString(facade->getCrashReporter()->path()));
    ASSERT_TRUE(reports.open(QIODevice::ReadOnly));
    const QString recorded = QString::fromUtf8(reports.readAll());
    EXPECT_EQ(recorded.count(QStringLiteral("ERROR_POPUP: ProjectLoader.cpp")), 1) << recorded.toStdString();
    // Nothing went the headless way.
    EXPECT_TRUE(services.headless().requests.empty());
}

TEST_F(ServicesOnScreen, TwoPopupsInARowAreBothShownTheSecondOverTheFirst) {
    facade->showPopup("Export", "The model was written.");
    facade->showPopup("Upload", "The service did not answer.");
    // Both popups are requested before any time passes, so two alert durations are let by, one for
    // each presentation.
    advance(toolkit::Presenter::kAlertDuration);
    advance(toolkit::Presenter::kAlertDuration);
    ASSERT_EQ(alerts().alerts().size(), 2);
    EXPECT_EQ(alerts().current()->title(), "Upload");
    // OK dismisses the upper alert, and once its animation is over the first is current again. A
    // popup that replaced or dropped the earlier one would leave nothing here.
    ASSERT_TRUE(alerts().press(QStringLiteral("OK")));
    advance(toolkit::Presenter::kAlertDuration);
    ASSERT_NE(alerts().current(), nullptr);
    EXPECT_EQ(alerts().current()->title(), "Export");
}

TEST_F(ServicesOnScreen, ASecondLoadingPopupReplacesTheFirstAndHideRemovesIt) {
    const QString banner = QString::fromLatin1(toolkit::OverlayHost::kBanner);
    facade->showLoadingPopup("Importing…");
    facade->showLoadingPopup("Opening the project…");
    settle();
    const QList<QWidget*> shown = host->overlays().overlays(banner);
    ASSERT_EQ(shown.size(), 1);
    // The label is found by its type and object name, so renaming it in the banner makes this
    // lookup return null.
    auto* text = shown.first()->findChild<toolkit::AttributedLabel*>(QStringLiteral("descriptionLabel"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Opening the project…");
    facade->hideLoadingPopup();
    settle();
    EXPECT_TRUE(host->overlays().overlays(banner).isEmpty());
}

TEST_F(ServicesOnScreen, OnlyWebAndMailAddressesReachTheDesktop) {
    QStringList opened;
    // The opener stands in for the desktop: it notes the address and reports success, so no
    // browser or mail program starts during the test.
    services.setOpener([&opened](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    struct Case {
        const char* url;
        bool opens;
    };
    // An upper-case scheme passes because QUrl lower-cases schemes when parsing. The right scheme
    // is not enough, though: a web address without a host and a mail address without a recipient
    // are refused, as are a bare path and the empty string.
    const Case cases[] = {
        {"https://velmora.example/help", true},
        {"http://velmora.example/", true},
        {"HTTPS://velmora.example/terms", true},
        {"mailto:support@velmora.example", true},
        {"file:///etc/passwd", false},
        {"/etc/passwd", false},
        {"ftp://files.example/plan.vmra", false},
        {"javascript:alert(1)", false},
        {"velmora-companion://open?FileName=a.vmra", false},
        {"http:///no-host", false},
        {"mailto:", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        // A new capture per case keeps earlier warnings out, so a refusal must log exactly one
        // warning of its own.
        platform::ScopedLogCapture capture;
        facade->openURL(c.url);
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
        if (!c.opens) {
            ASSERT_EQ(capture.at(platform::kLogWarning).size(), 1u);
            // The refusal names the scheme, never the address (it may carry a token).
            EXPECT_EQ(capture.at(platform::kLogWarning)[0].text.find("passwd"), std::string::npos);
        }
    }
}

// The facade is declared outside the inner block and so outlives the factory. Inside it, the
// services appear with makePlatformSpecifications and not before; after it, the facade must answer
// with its headless services again instead of pointing at the destroyed ones.
TEST(RealCoreFactory, RegistersTheScreensServicesWithTheFacadeWhileItLives) {
    toolkit::testing::UiEnvironment environment;
    platform::PlatformSpecificationsLinux facade;
    {
        shell::RealCoreFactory factory;
        EXPECT_EQ(factory.uiServices(), nullptr);
        std::unique_ptr<bindings::PlatformSpecifications> wrapper = factory.makePlatformSpecifications();
        ASSERT_NE(factory.uiServices(), nullptr);
        EXPECT_EQ(&facade.getUiServices(), factory.uiServices());
    }
    EXPECT_NE(dynamic_cast<platform::HeadlessUiServices*>(&facade.getUiServices()), nullptr);
}

} // namespace ui_services_test
