// The web screen on the fake page: what an address leads to (nothing, the "not a URL"
// alert, the "cannot be reached" alert after a read through the real network manager, or
// one load of the page), the progress bar along the navigation bar, the page's title in
// place of the spinner, history through the keyboard, and the detail-view bar.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <chrono>
#include <memory>

#include "GUI/AppShell/FadingProgressView.h"
#include "GUI/AppShell/LegalPages.h"
#include "GUI/AppShell/WebViewController.h"
#include "GUI/CommunityClient/Tests/Support/FakeCommunityServer.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/FakeWebPage.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Resources.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/LogCapture.h"

namespace shell::testing {
namespace {

using community::testing::FakeCommunityServer;
using community::testing::RefusingAddress;

// Opens the web screen in a navigation stack with a fake page, while network reads go through a
// real curl manager. A test that needs a server starts it first, then calls open(), and then
// either checks at once or waits with pumpUntil() for an answer from the network.
class WebViewControllerTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        // The factory is static and so shared by all web screens. Counting its calls lets a test
        // show that an address was settled without the network.
        WebViewController::setNetworkFactory([this]() -> std::unique_ptr<platform::NetworkManager> {
            ++managersMade;
            platform::NetworkManagerCurlOptions options;
            options.connectTimeout = std::chrono::seconds(5);
            options.totalTimeout = std::chrono::seconds(10);
            // Always reports a network, so the outcome depends on the connection itself and not on
            // the state of the machine running the test.
            options.hasNetwork = [] { return true; };
            // Looked up when a manager is made, not in SetUp(), so a server created inside the
            // test body is still picked up. Without its authority file the manager has no reason
            // to accept the test server's certificate.
            if (server) options.certificateAuthorityFile = server->authorityFile();
            // The manager works with the environment's queue, which pumpUntil() pumps while it
            // waits.
            return std::make_unique<platform::NetworkManagerCurl>(environment().scheduler().queue(), options);
        });
    }
    void TearDown() override {
        // The factory captures this fixture, so it is cleared before the base class tears down;
        // left in place it would point to a destroyed test.
        WebViewController::setNetworkFactory({});
        UiTestApp::TearDown();
    }

    // The screen at the root of a navigation stack, shown, its view loaded.
    WebViewController& open(const QString& address, bool fromDetailView = false) {
        // Each call builds a new screen and stack and repoints the members, so page() and screen
        // refer to the latest one.
        screen = new WebViewController();
        // A null string means that setUrlString() is not called at all; an empty but non-null
        // string would still be passed on.
        if (!address.isNull()) screen->setUrlString(address);
        screen->setFromDetailView(fromDetailView);
        stack = new toolkit::NavigationController(screen);
        toolkit::Window& host = window(QSize(400, 600), stack);
        settle();
        // Layout is forced because the progress bar is built in a layout pass; the second settle()
        // runs what that pass may have queued.
        toolkit::layoutIfNeeded(&host);
        settle();
        return *screen;
    }
    // Gives null when the web view is not a fake page, which the first test asserts against.
    toolkit::FakeWebPage* page() const { return qobject_cast<toolkit::FakeWebPage*>(screen->webView()); }

    // Pumps the test's queue until `done`, for five seconds at most.
    bool pumpUntil(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        // Measured in real time, since the network does not follow the test's clock.
        while (!done() && timer.elapsed() < 5000) {
            environment().scheduler().queue().pump();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        // Asks once more, so a condition that came true in the last round still counts when the
        // time is up.
        return done();
    }
    void expectAlert(toolkit::TextKey message) {
        advance(toolkit::Presenter::kAlertDuration);
        // Expects exactly one alert, so a test that opens several screens has to clear the list in
        // between. A failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_EQ(alerts().alerts().size(), 1);
        EXPECT_EQ(alerts().last()->title, toolkit::Texts::get(WebViewController::kErrorTitle));
        EXPECT_EQ(alerts().last()->message, toolkit::Texts::get(message));
    }

    // Lives as long as the fixture, so screens opened at any point of a test get a fake page.
    toolkit::FakeWebPage::Installation pages;
    // Null unless a test starts one, which must happen before open() for the factory to use its
    // authority file.
    std::unique_ptr<FakeCommunityServer> server;
    int managersMade = 0;
    WebViewController* screen = nullptr;
    toolkit::NavigationController* stack = nullptr;
};

TEST_F(WebViewControllerTest, WithoutAnAddressNothingLoadsAndTheSpinnerTurnsInTheTitle) {
    // The null string keeps setUrlString() from being called, the state of a screen that was never
    // given an address.
    open(QString());
    ASSERT_NE(page(), nullptr);
    EXPECT_TRUE(page()->requested().isEmpty());
    EXPECT_EQ(managersMade, 0);
    EXPECT_EQ(screen->navigationItem().titleView(), screen->loading());
    EXPECT_TRUE(screen->loading()->isAnimating());
    EXPECT_FALSE(screen->loading()->hidesWhenStopped());
    EXPECT_TRUE(alerts().alerts().isEmpty());
}

// An address the page would refuse is not a page: the first alert, nothing read or
// loaded, and the spinner stops since nothing will come.
TEST_F(WebViewControllerTest, AnAddressThatIsNotALoadablePageGivesTheFirstAlert) {
    const QString outside =
        QUrl::fromLocalFile(environment().folder() + QStringLiteral("/page.html")).toString();
    // The file really exists, so its refusal comes from where it lies and not from a failed read.
    QFile file(environment().folder() + QStringLiteral("/page.html"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<title>Not ours</title>");
    file.close();
    const struct {
        const char* name;
        QString address;
    } cases[] = {
        {"a blank inside", QStringLiteral("a b")},
        {"no scheme", QStringLiteral("example.com/page")},
        {"plain http", QStringLiteral("http://example.com/")},
        {"a script", QStringLiteral("javascript:alert(1)")},
        {"a file outside Data/GUI", outside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // expectAlert() wants a single alert, and the one from the previous case would make two.
        alerts().clear();
        platform::ScopedLogCapture capture;
        open(c.address);
        expectAlert(WebViewController::kNotAUrlMessage);
        EXPECT_TRUE(page()->started().isEmpty());
        // The counter is never reset, so zero here covers the earlier cases too: a refused address
        // does not even create a manager.
        EXPECT_EQ(managersMade, 0);
        EXPECT_FALSE(screen->loading()->isAnimating());
        // The address is logged even when it is refused.
        EXPECT_TRUE(
            capture.contains(platform::kLogInfo, std::string("Url loaded: ") + c.address.toStdString()));
    }
}

TEST_F(WebViewControllerTest, AClosedPortGivesTheSecondAlertAndNothingLoads) {
    RefusingAddress refusing;
    open(QString::fromStdString(refusing.baseAddress() + "privacy-policy/"));
    // The spinner stopping is the sign that the failed read has come back; only then is the alert
    // looked for.
    ASSERT_TRUE(pumpUntil([this] { return !screen->loading()->isAnimating(); }));
    expectAlert(WebViewController::kUnreachableMessage);
    EXPECT_TRUE(page()->started().isEmpty());
}

TEST_F(WebViewControllerTest, AReachablePageIsReadOnceThenLoadedOnce) {
    ASSERT_TRUE(QDir().mkpath(environment().folder() + QStringLiteral("/server")));
    // Created before open(), because the factory reads the server when the screen asks for a
    // manager.
    server = std::make_unique<FakeCommunityServer>(environment().folder().toStdString() + "/server");
    ASSERT_TRUE(server->running());
    // Any answer of the server counts, an error page too.
    server->script("GET", "/legal-terms/", FakeCommunityServer::Answer::json(404, "{}"));
    // The base address ends in a slash, so this path matches the "/legal-terms/" scripted above.
    const QString address = QString::fromStdString(server->baseAddress() + "legal-terms/");
    open(address);
    ASSERT_TRUE(pumpUntil([this] { return !page()->started().isEmpty(); }));
    // The single request is the manager's check; the fake page only records the load and adds no
    // request of its own.
    EXPECT_EQ(server->requests().size(), 1u);
    EXPECT_EQ(page()->started(), QList<QUrl>{QUrl(address)});
    EXPECT_TRUE(alerts().alerts().isEmpty());
    EXPECT_EQ(toolkit::WebPage::kTimeout, std::chrono::seconds(60));
}

TEST_F(WebViewControllerTest, TheShippedPageIsReadFromDiskAndLoaded) {
    const QUrl local = legalPageUrl(LegalPage::PrivacyPolicy, QStringLiteral("en"), QString());
    ASSERT_TRUE(local.isLocalFile());
    open(local.toString());
    // No pumpUntil() is needed: a local file is read without the network, so the load has begun by
    // the time open() returns.
    ASSERT_EQ(page()->started().size(), 1);
    EXPECT_EQ(page()->started().first(), local);
    EXPECT_EQ(managersMade, 0);
}

TEST_F(WebViewControllerTest, TheProgressBarFollowsThePageAndFadesOutWhenFull) {
    open(legalPageUrl(LegalPage::LegalTerms, QStringLiteral("en"), QString()).toString());
    // The fade runs on the test's clock.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    FadingProgressView* bar = screen->progressView();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), stack->navigationBar());
    // QRect::bottom() is the last row inside the rectangle, so a bar flush with the lower edge of
    // a navigation bar 44 high reports 43.
    EXPECT_EQ(bar->geometry().bottom(), stack->navigationBar()->height() - 1);
    EXPECT_EQ(bar->width(), screen->width());
    EXPECT_DOUBLE_EQ(bar->progress(), 0);

    page()->reportProgress(0.5);
    advance(1);
    EXPECT_DOUBLE_EQ(bar->progress(), 0.5);
    EXPECT_DOUBLE_EQ(bar->alpha(), 1);

    page()->reportProgress(1.0);
    // Half of the 0.1 s wait, so the bar must still be fully opaque.
    advance(0.05);
    EXPECT_DOUBLE_EQ(bar->alpha(), 1) << "the fade waits 0.1 s";
    // Brings the clock to 0.45 s after the full value, past both the wait and the fade; the bar
    // has then also gone back to 0 for the next load.
    advance(0.4);
    EXPECT_DOUBLE_EQ(bar->alpha(), 0);
    EXPECT_DOUBLE_EQ(bar->progress(), 0);

    // A layout pass makes a new bar at 0, which the next value moves on.
    page()->reportProgress(0.3);
    advance(1);
    // A change of width forces the layout pass. After it the old bar pointer is only compared,
    // never followed, as that bar may be gone.
    screen->resize(screen->width() - 20, screen->height());
    settle();
    FadingProgressView* rebuilt = screen->progressView();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, bar);
    EXPECT_DOUBLE_EQ(rebuilt->progress(), 0);
    page()->reportProgress(0.7);
    advance(1);
    EXPECT_DOUBLE_EQ(rebuilt->progress(), 0.7);
}

TEST_F(WebViewControllerTest, TheFinishedPagesTitleReplacesTheSpinner) {
    const struct {
        const char* name;
        QString title;
    } cases[] = {{"a title", QStringLiteral("Legal terms")}, {"no title", QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(legalPageUrl(LegalPage::LegalTerms, QStringLiteral("en"), QString()).toString());
        page()->finish(c.title);
        EXPECT_EQ(screen->navigationItem().title(), c.title);
        // The spinner leaves the title even when the page has no title, so an untitled page does
        // not look as if it were still loading.
        EXPECT_EQ(screen->navigationItem().titleView(), nullptr);
        settle();
        // The spinner may already be gone, so the pointer is tested before it is followed.
        EXPECT_TRUE(!screen->loading() || !screen->loading()->isAnimating());
    }
}

TEST_F(WebViewControllerTest, AltLeftAndRightGoThroughTheVisitedPages) {
    const QUrl first = legalPageUrl(LegalPage::PrivacyPolicy, QStringLiteral("en"), QString());
    const QUrl second = legalPageUrl(LegalPage::LegalTerms, QStringLiteral("en"), QString());
    open(first.toString());
    page()->finish(QStringLiteral("Privacy"));
    // Both pages are finished in turn, so the history holds first and then second, with second
    // current.
    page()->followLink(second);
    page()->finish(QStringLiteral("Terms"));
    ASSERT_EQ(page()->url(), second);

    // The key goes to the screen and not to the page, so it is the screen that turns it into a
    // step: left leads from second to first, right back again.
    toolkit::testing::key(screen, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(page()->url(), first);
    toolkit::testing::key(screen, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(page()->url(), second);
}

TEST_F(WebViewControllerTest, FromADetailViewTheBarHasTheGradientAndACloseButton) {
    open(QString(), true);
    toolkit::NavigationBar* bar = stack->navigationBar();
    ASSERT_NE(screen->navigationItem().leftItem(), nullptr);
    const QImage picture = toolkit::testing::picture(bar);
    // Sampled 4 above the lower edge and 2 in from each side, where the gradient is near its end
    // colours but not exactly at them; the tolerance of 30 allows for that.
    const double y = bar->height() - 4;
    EXPECT_TRUE(toolkit::testing::colorNear(toolkit::testing::colorAt(picture, QPointF(2, y)),
                                            WebViewController::kGradientFrom.toQColor(), 30));
    EXPECT_TRUE(toolkit::testing::colorNear(toolkit::testing::colorAt(picture, QPointF(bar->width() - 2, y)),
                                            WebViewController::kGradientTo.toQColor(), 30));
}

TEST_F(WebViewControllerTest, OtherwiseTheBarKeepsItsLookAndHasNoCloseButton) {
    // Built without open(), which always calls setFromDetailView(), so that the default of an
    // untouched controller is what gets tested.
    auto* plain = new toolkit::NavigationController(new WebViewController());
    window(QSize(400, 600), plain);
    settle();
    EXPECT_EQ(plain->topViewController()->navigationItem().leftItem(), nullptr);
    // Compared with a newly made bar instead of a fixed colour, so the test still holds when the
    // default look changes.
    EXPECT_EQ(plain->navigationBar()->backgroundColor(), toolkit::NavigationBar(nullptr).backgroundColor());
}

} // namespace
} // namespace shell::testing
