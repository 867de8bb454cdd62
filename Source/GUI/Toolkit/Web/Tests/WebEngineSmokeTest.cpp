// The in-app web page on the real browser engine: what loads, what never does, and a
// script message from a page reaching the owner. No network: the allowed site is only
// ever the base of a page given as text.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Web/QtWebViewHost.h"
#include "Platform/UrlPolicy.h"
#include "Platform/WebViewListener.h"

namespace {

using toolkit::QtWebViewHost;

// Its host is the one Owner's policy and the fixture's script senders admit, so a text with this
// base may load and post messages.
const QUrl kAllowedBase(QStringLiteral("https://pages.example/help/"));

// The engine works through the event loop, so waiting means running it. The condition is asked
// once more at the end, so one that comes true in the last round still counts.
template <typename Done> bool processUntil(Done done, int milliseconds = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void processFor(int milliseconds) {
    // A condition that never holds uses up the whole time, which gives an unwanted event the
    // chance to show itself.
    processUntil([] { return false; }, milliseconds);
}

// Records what the host reports, for the tests to compare, and answers navigation questions from
// its own policy. That policy is separate from the setup's scriptSenders, which decides on
// messages.
class Owner : public platform::WebViewListener {
public:
    void onPageCommitted() override { ++commits; }
    void onPageFinished(const std::string& url) override { finished.push_back(url); }
    bool shouldLoadUrl(const std::string& url) override { return policy.allowsUrl(url); }
    void onScriptCall(const std::string& name, const std::string& value) override {
        calls.emplace_back(name, value);
    }
    void onPageFailed() override { ++failures; }

    platform::UrlPolicy policy{{"pages.example"}};
    int commits = 0;
    int failures = 0;
    std::vector<std::string> finished;
    std::vector<std::pair<std::string, std::string>> calls;
};

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // A partial write counts as a failure. The file is closed on return, so the engine finds the
    // full content.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Stands in for the system browser: records the links it is handed.
class Browser : public QObject {
    Q_OBJECT

public:
    // Qt calls the handler by its name, which is why open is a slot. The registration holds for
    // the whole process, so the destructor takes it back before the object is gone.
    Browser() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

class WebEngineSmoke : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        ASSERT_TRUE(data_.isValid() && outside_.isValid());
        ASSERT_TRUE(
            writeFile(data_.filePath("page.html"), "<html><title>Our page</title><body>Help</body></html>"));
        // Lies in a second temporary folder, so a page that shows the title Secret has got out of
        // the data folder.
        ASSERT_TRUE(writeFile(outside_.filePath("secret.html"), "<html><title>Secret</title></html>"));
        toolkit::WebPageSetup setup;
        setup.owner = &owner_;
        setup.scriptSenders = platform::UrlPolicy({"pages.example"});
        setup.dataFolder = data_.path();
        page_ = std::make_unique<QtWebViewHost>(setup);
        page_->view()->resize(400, 300);
        // The host makes its view hidden.
        page_->view()->show();
    }
    void TearDown() override {
        // The page goes while the base fixture is still set up, and before owner_, which it
        // reports to.
        page_.reset();
        UiTestApp::TearDown();
    }

    // Loads through `start` and waits for the end of the load; whether it succeeded.
    template <typename Start> bool loadAndWait(Start start) {
        // The spy is in place before the load starts, so an end reported from within start() is
        // caught too.
        QSignalSpy finished(page_.get(), &toolkit::WebPage::loadFinished);
        start();
        // Running out of time gives the same false as a load that failed.
        if (!processUntil([&] { return !finished.isEmpty(); })) return false;
        return finished.first().first().toBool();
    }

    QTemporaryDir data_;
    QTemporaryDir outside_;
    Owner owner_;
    // Declared last and so destroyed first, ahead of the owner and the folders it uses.
    std::unique_ptr<QtWebViewHost> page_;
};

TEST_F(WebEngineSmoke, LoadsWhatMayLoadAndNothingElse) {
    // about:blank: the owner hears the finish.
    EXPECT_TRUE(loadAndWait([&] { page_->load(QUrl(QStringLiteral("about:blank"))); }));
    ASSERT_FALSE(owner_.finished.empty());
    EXPECT_EQ(owner_.finished.back(), "about:blank");

    // Our own page in the data folder loads, whatever the owner's policy says of files.
    const QUrl ours = QUrl::fromLocalFile(data_.filePath("page.html"));
    EXPECT_TRUE(loadAndWait([&] { page_->load(ours); }));
    EXPECT_EQ(page_->title(), QStringLiteral("Our page"));
    EXPECT_DOUBLE_EQ(page_->progress(), 1.0);

    // Refused, asked directly: nothing starts, the page stays where it was.
    const std::vector<QUrl> refused = {
        QUrl(QStringLiteral("https://elsewhere.example/")),
        QUrl::fromLocalFile(outside_.filePath("secret.html")),
        QUrl::fromLocalFile(data_.filePath("../") + QDir(outside_.path()).dirName() + "/secret.html"),
        QUrl(QStringLiteral("data:text/html,<title>Data</title>")),
        QUrl(QStringLiteral("javascript:document.title='Script'")),
    };
    // The third URL begins with the data folder's path and climbs out through "../" to the folder
    // beside it, so comparing the start of the path would not be enough to refuse it.
    for (const QUrl& url : refused) {
        SCOPED_TRACE(url.toString().toStdString());
        QSignalSpy started(page_.get(), &toolkit::WebPage::loadStarted);
        QSignalSpy refusals(page_.get(), &toolkit::WebPage::refused);
        page_->load(url);
        // Time for a load that should not happen to begin.
        processFor(300);
        EXPECT_TRUE(started.isEmpty());
        // Exactly one: the refusal comes from load itself, and the engine is never asked to repeat
        // it.
        EXPECT_EQ(refusals.count(), 1);
        EXPECT_EQ(page_->title(), QStringLiteral("Our page"));
    }
}

TEST_F(WebEngineSmoke, APageCannotNavigateToAFileOutsideTheDataFolder) {
    // The engine's own navigation path: a script of an allowed page goes elsewhere.
    const QString target = QUrl::fromLocalFile(outside_.filePath("secret.html")).toString();
    QSignalSpy refusals(page_.get(), &toolkit::WebPage::refused);
    // The script waits 50 ms after onload before it jumps, so the first load can end in success
    // and the jump is a navigation of its own.
    EXPECT_TRUE(loadAndWait([&] {
        page_->setHtml(QStringLiteral("<title>Start</title><script>window.onload = function() {"
                                      "setTimeout(function() { location.href = '%1'; }, 50); };</script>")
                           .arg(target),
                       kAllowedBase);
    }));
    EXPECT_TRUE(processUntil([&] { return !refusals.isEmpty(); }));
    processFor(300);
    EXPECT_EQ(page_->title(), QStringLiteral("Start"));
    // The refused jump leaves the base of the text in place as the page's address.
    EXPECT_EQ(page_->url(), kAllowedBase);
}

TEST_F(WebEngineSmoke, APageMessageReachesTheOwnerOnce) {
    EXPECT_TRUE(loadAndWait([&] {
        page_->setHtml(QStringLiteral("<title>Post</title><script>"
                                      "window.webkit.messageHandlers.javascript_native_call.postMessage("
                                      "{action: 'open', count: 2});</script>"),
                       kAllowedBase);
    }));
    // The single posted object reaches the owner as one call per key, with the number as text,
    // hence two calls.
    EXPECT_TRUE(processUntil([&] { return owner_.calls.size() >= 2; }));
    // A message delivered twice would add its calls during this wait and fail the comparison.
    processFor(500);
    const std::vector<std::pair<std::string, std::string>> expected = {{"action", "open"}, {"count", "2"}};
    EXPECT_EQ(owner_.calls, expected);
}

TEST_F(WebEngineSmoke, AMessageFromASiteThePolicyRefusesIsDropped) {
    toolkit::WebPageSetup setup;
    setup.owner = &owner_;
    // Only the senders differ from the fixture's setup. The owner's policy still admits the base,
    // so the page loads and just its message is dropped.
    setup.scriptSenders = platform::UrlPolicy({"other.example"});
    setup.dataFolder = data_.path();
    // This page never gets a view: loading and scripts need only the engine's page.
    page_ = std::make_unique<QtWebViewHost>(setup);
    EXPECT_TRUE(loadAndWait([&] {
        page_->setHtml(
            QStringLiteral("<script>window.webkit.messageHandlers.javascript_native_call.postMessage("
                           "{action: 'open'});</script>"),
            kAllowedBase);
    }));
    processFor(1000);
    EXPECT_TRUE(owner_.calls.empty());
}

TEST_F(WebEngineSmoke, AClickedLinkToARefusedSiteOpensInTheSystemBrowser) {
    // The two targets take different ways to the same result: _self reaches acceptNavigation as a
    // click, while _blank asks for a new window and is recognised through newWindowLink_.
    for (const char* target : {"_self", "_blank"}) {
        SCOPED_TRACE(target);
        // A fresh recorder for each round, so links from the first do not count in the second.
        Browser browser;
        EXPECT_TRUE(loadAndWait([&] {
            page_->setHtml(
                QStringLiteral("<title>Links</title><a href='https://shop.example/app' target='%1' "
                               "style='display: block; width: 400px; height: 300px'>Shop</a>")
                    .arg(QLatin1String(target)),
                kAllowedBase);
        }));
        auto* view = qobject_cast<QWebEngineView*>(page_->view());
        // Input goes to the widget the engine puts inside the view, which may come later than the
        // view.
        ASSERT_TRUE(processUntil([&] { return view->focusProxy() != nullptr; }));
        processFor(200);
        // The link is a block of 400 by 300, so this point lies well inside it.
        toolkit::testing::tap(view->focusProxy(), QPoint(100, 100));
        EXPECT_TRUE(processUntil([&] { return !browser.opened.isEmpty(); }, 5000));
        processFor(300);
        // The whole list is compared, so a link handed over twice fails as well.
        EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://shop.example/app"))});
        EXPECT_EQ(page_->url(), kAllowedBase);
    }
}

TEST_F(WebEngineSmoke, CtrlWheelDoesNotZoomThePage) {
    EXPECT_TRUE(loadAndWait(
        [&] { page_->setHtml(QStringLiteral("<body style='height: 2000px'>Text</body>"), kAllowedBase); }));
    auto* view = qobject_cast<QWebEngineView*>(page_->view());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(processUntil([&] { return view->focusProxy() != nullptr; }));
    // Sent to the engine's inner widget, where ZoomGuard has to have its filter; an event on the
    // outer view would not show that.
    toolkit::testing::wheel(view->focusProxy(), 3, QPoint(200, 150), Qt::ControlModifier);
    processFor(500);
    EXPECT_DOUBLE_EQ(view->page()->zoomFactor(), 1.0);
}

TEST_F(WebEngineSmoke, ALoadThatDoesNotFinishInTimeFails) {
    // A picture from a server that takes the connection and never answers keeps the page
    // loading.
    QTcpServer silent;
    // With no port given, the system picks a free one, which the page's picture then names.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Far below the 20 seconds processUntil allows, so it is the host's timer that ends the load
    // and not the test's patience.
    page_->setTimeout(std::chrono::milliseconds(1500));
    QSignalSpy finished(page_.get(), &toolkit::WebPage::loadFinished);
    // A picture is no navigation, so the owner's policy is not asked about its address and the
    // request goes out.
    page_->setHtml(QStringLiteral("<title>Slow</title><img src=\"https://127.0.0.1:%1/picture.png\">")
                       .arg(silent.serverPort()),
                   kAllowedBase);
    ASSERT_TRUE(processUntil([&] { return !finished.isEmpty(); }));
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_EQ(owner_.failures, 1);
    EXPECT_TRUE(owner_.finished.empty());
    processFor(300);
    // Stopping the page makes the engine report an end too; the host must not pass it on as a
    // second one.
    EXPECT_EQ(finished.count(), 1);
}

} // namespace

#include "WebEngineSmokeTest.moc"
