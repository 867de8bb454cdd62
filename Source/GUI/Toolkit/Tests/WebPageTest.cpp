// What a web page may load, for every backend, and the pages without a browser engine:
// the fake screen tests use and the system-browser page. The system browser is
// intercepted (QDesktopServices' handlers), so nothing leaves the test.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "GUI/Toolkit/FakeWebPage.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "Platform/UrlPolicy.h"
#include "Platform/WebViewListener.h"

namespace {

using toolkit::FakeWebPage;
using toolkit::WebPage;
using Target = WebPage::Target;

// Records what the owner of a page hears; answers with its allow-list.
class Owner : public platform::WebViewListener {
public:
    // The page's reports land in `heard` as text in the order they arrive, so a test can compare a
    // whole sequence with one list.
    void onPageCommitted() override { heard.push_back("committed"); }
    void onPageFinished(const std::string& url) override { heard.push_back("finished " + url); }
    // The address is noted before the policy answers, so `asked` also holds the ones refused. An
    // address missing from it was decided without the owner.
    bool shouldLoadUrl(const std::string& url) override {
        asked.push_back(url);
        return policy.allowsUrl(url);
    }
    void onScriptCall(const std::string& name, const std::string& value) override {
        heard.push_back("script " + name + "=" + value);
    }
    void onPageFailed() override { heard.push_back("failed"); }

    platform::UrlPolicy policy{{"help.example"}};
    std::vector<std::string> asked;
    std::vector<std::string> heard;
};

// Stands in for the system browser: records the links it is handed.
class Browser : public QObject {
    Q_OBJECT

public:
    // Qt calls the handler by its name, "open", through the meta-object, so the method must stay a
    // slot taking a QUrl and the class needs Q_OBJECT. Each scheme has a handler of its own, hence
    // two registrations.
    Browser() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    // Handlers are registered for the whole process, not per test. Removing them here keeps a
    // later test from handing links to an object that is gone.
    ~Browser() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// True only if the file opened and bytes were written. It creates no folders, so the parent has to
// exist first.
bool writeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("<html></html>") > 0;
}

// Gives each test a fresh folder tree on disk with real files and links, because whether a file
// may load depends on where its path really leads.
class WebPageTest : public toolkit::testing::UiTestApp {
protected:
    // Builds data/ (the data folder), data-old/ (a sibling sharing its prefix) and outside/.
    // Folders come before files, and files before the links to them. A failed assertion here keeps
    // the test body from running on a half-built tree.
    void SetUp() override {
        UiTestApp::SetUp();
        ASSERT_TRUE(base_.isValid());
        ASSERT_TRUE(QDir(base_.path()).mkpath("data/help"));
        ASSERT_TRUE(QDir(base_.path()).mkpath("data-old"));
        ASSERT_TRUE(QDir(base_.path()).mkpath("outside"));
        ASSERT_TRUE(writeFile(path("data/index.html")));
        ASSERT_TRUE(writeFile(path("data/help/page.html")));
        ASSERT_TRUE(writeFile(path("data-old/index.html")));
        ASSERT_TRUE(writeFile(path("outside/secret.html")));
        // Both links lie inside data/ but lead out of it, one to a file and one to a folder, so a
        // check of the path's text alone would let them through.
        ASSERT_TRUE(QFile::link(path("outside/secret.html"), path("data/link.html")));
        ASSERT_TRUE(QFile::link(path("outside"), path("data/folder-link")));
    }

    QString path(const QString& relative) const { return base_.filePath(relative); }
    QString data() const { return path("data"); }
    QUrl file(const QString& relative) const { return QUrl::fromLocalFile(path(relative)); }

    // The page gets a plain pointer to `owner`. Tests declare the owner before the page, so that
    // it is destroyed after it.
    std::unique_ptr<WebPage> makePage(Owner& owner) {
        toolkit::WebPageSetup setup;
        setup.owner = &owner;
        // A separate policy from the owner's own: this one says whose script messages are
        // delivered, the owner's says which addresses load.
        setup.scriptSenders = platform::UrlPolicy({"help.example"});
        setup.dataFolder = data();
        return WebPage::create(setup);
    }

    // Removes the whole tree when the fixture is destroyed.
    QTemporaryDir base_;
};

// classify is static and needs no page and no owner. It sorts an address by kind only, so a Web
// result may still be refused by the owner later.
TEST_F(WebPageTest, OnlyWebAddressesAndFilesInsideTheDataFolderMayLoad) {
    struct Case {
        QUrl url;
        Target expected;
    };
    // QUrl lowercases the scheme, so "HTTP:" counts as web. Of the about: addresses only
    // about:blank itself passes, and even a query after it is refused. A relative address has no
    // scheme and is refused, as is an empty one.
    const Case cases[] = {
        {QUrl("https://help.example/page"), Target::Web},
        {QUrl("HTTP://help.example/"), Target::Web},
        {QUrl("about:blank"), Target::Web},
        {file("data/index.html"), Target::DataFolderPage},
        {file("data/help/page.html"), Target::DataFolderPage},
        {QUrl("about:config"), Target::Refused},
        {QUrl("about:blank?x=1"), Target::Refused},
        {QUrl("data:text/html,<h1>hi</h1>"), Target::Refused},
        {QUrl("javascript:alert(1)"), Target::Refused},
        {QUrl("ftp://help.example/file"), Target::Refused},
        {QUrl("help/page.html"), Target::Refused},
        {QUrl(), Target::Refused},
        // Files outside the folder, however they are reached.
        {file("outside/secret.html"), Target::Refused},
        {QUrl("file://" + path("data") + "/../outside/secret.html"), Target::Refused},
        {file("data/link.html"), Target::Refused},
        {file("data/folder-link/secret.html"), Target::Refused},
        // A sibling whose name begins with the folder's is not inside it.
        {file("data-old/index.html"), Target::Refused},
        // The folder itself, a missing file, a file on another host.
        {file("data"), Target::Refused},
        {file("data/missing.html"), Target::Refused},
        {QUrl("file://server" + path("data/index.html")), Target::Refused},
    };
    for (const Case& c : cases) {
        // Names the address in a failure, since every case shares the same assertion.
        SCOPED_TRACE(c.url.toString().toStdString());
        EXPECT_EQ(WebPage::classify(c.url, data()), c.expected);
    }
    // Without a data folder no file loads.
    EXPECT_EQ(WebPage::classify(file("data/index.html"), QString()), Target::Refused);
}

TEST_F(WebPageTest, TheFakeAsksTheOwnerForWebAddressesAndStartsOnlyWhatMayLoad) {
    // Has to exist before makePage: WebPage::create hands out a fake only while an Installation is
    // in place.
    FakeWebPage::Installation fakes;
    Owner owner;
    std::unique_ptr<WebPage> created = makePage(owner);
    FakeWebPage* page = fakes.last();
    ASSERT_EQ(created.get(), page);
    QSignalSpy refused(page, &WebPage::refused);

    // Indexes 0 and 3 are the ones that may load: an allowed https page and a file in the data
    // folder. The results below refer to these positions.
    const QList<QUrl> urls = {QUrl("https://help.example/a"), QUrl("https://elsewhere.example/"),
                              QUrl("http://help.example/a"),  file("data/help/page.html"),
                              file("outside/secret.html"),    QUrl("javascript:alert(1)")};
    for (const QUrl& url : urls) page->load(url);

    // Requests are recorded whether or not they start, so this list has all six.
    EXPECT_EQ(page->requested(), urls);
    EXPECT_EQ(page->started(), (QList<QUrl>{urls[0], urls[3]}));
    // Only the web addresses reach the owner; our own pages and refused schemes do not.
    EXPECT_EQ(owner.asked, (std::vector<std::string>{"https://help.example/a", "https://elsewhere.example/",
                                                     "http://help.example/a"}));
    // Six requests less the two started: the other host, plain http, the outside file and the
    // script address.
    EXPECT_EQ(refused.count(), 4);
}

TEST_F(WebPageTest, TheFakePlaysTheEnginesPartForThePageInProgress) {
    FakeWebPage::Installation fakes;
    Owner owner;
    std::unique_ptr<WebPage> created = makePage(owner);
    FakeWebPage* page = fakes.last();
    // The spies are attached before the load, so no early signal is missed.
    QSignalSpy progress(page, &WebPage::progressChanged);
    QSignalSpy titles(page, &WebPage::titleChanged);
    QSignalSpy finished(page, &WebPage::loadFinished);

    page->load(QUrl("https://help.example/legal"));
    page->reportProgress(0.4);
    // Only the sites of the script policy reach the owner.
    page->post("https://help.example", R"({"action":"close","count":2})");
    page->post("https://elsewhere.example", R"({"action":"steal"})");
    // One call stands for the rest of a successful load: commit, title, full progress and the
    // finished report.
    page->finish("Legal terms");

    // A message becomes one call per member, with the number 2 arriving as the text "2". Both
    // calls precede "committed" because they were posted before finish. The message from the other
    // site leaves no entry.
    EXPECT_EQ(owner.heard, (std::vector<std::string>{"script action=close", "script count=2", "committed",
                                                     "finished https://help.example/legal"}));
    EXPECT_EQ(page->title(), QStringLiteral("Legal terms"));
    // The two reports are 0.4 from reportProgress and 1.0 from finish. The count is asserted first
    // because at(1) needs a second entry.
    ASSERT_EQ(progress.count(), 2);
    EXPECT_DOUBLE_EQ(progress.at(1).first().toDouble(), 1.0);
    EXPECT_EQ(titles.count(), 1);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.first().first().toBool());

    // A second page fails before it commits; back returns to the first.
    page->load(QUrl("https://help.example/privacy"));
    page->fail();
    EXPECT_EQ(owner.heard.back(), "failed");
    // The failed load does not cost the page its history: the first page can still be reached.
    EXPECT_TRUE(page->canGoBack());
    page->goBack();
    EXPECT_EQ(page->url(), QUrl("https://help.example/legal"));
    EXPECT_TRUE(page->canGoForward());
}

TEST_F(WebPageTest, ALinkToASiteTheOwnerRefusesOpensInTheSystemBrowser) {
    Browser browser;
    FakeWebPage::Installation fakes;
    Owner owner;
    std::unique_ptr<WebPage> created = makePage(owner);
    FakeWebPage* page = fakes.last();
    // The links below are followed from a page that has finished loading.
    page->load(QUrl("https://help.example/"));
    page->finish("Help");

    // Four links, three outcomes: an allowed site loads in the page, a web address the owner
    // refuses goes to the system browser, and the script address and the outside file go nowhere.
    page->followLink(QUrl("https://help.example/more"));
    page->followLink(QUrl("https://shop.example/app"));
    page->followLink(QUrl("javascript:alert(1)"));
    page->followLink(file("outside/secret.html"));

    EXPECT_EQ(page->started(),
              (QList<QUrl>{QUrl("https://help.example/"), QUrl("https://help.example/more")}));
    // Exactly one link. Being refused is not enough to reach the browser, the address must also be
    // a web one.
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl("https://shop.example/app")});
}

TEST_F(WebPageTest, WithoutAnEngineAnAllowedPageOpensInTheSystemBrowser) {
    Browser browser;
    Owner owner;
    // No Installation exists here, so create falls back to the page without an engine, which has
    // no view to show.
    std::unique_ptr<WebPage> page = makePage(owner);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(qobject_cast<FakeWebPage*>(page.get()), nullptr);
    EXPECT_EQ(page->view(), nullptr);
    QSignalSpy finished(page.get(), &WebPage::loadFinished);
    QSignalSpy refused(page.get(), &WebPage::refused);

    page->load(QUrl("https://help.example/privacy"));
    page->load(QUrl("https://elsewhere.example/"));
    page->load(QUrl("javascript:alert(1)"));
    // Text cannot be handed to a browser as an address, so it is refused even with an allowed base
    // address.
    page->setHtml("<h1>Text</h1>", QUrl("https://help.example/"));

    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl("https://help.example/privacy")});
    // The owner hears a normal commit and finish although the page opened elsewhere, so code
    // waiting for the load to end goes on.
    EXPECT_EQ(owner.heard, (std::vector<std::string>{"committed", "finished https://help.example/privacy"}));
    EXPECT_EQ(finished.count(), 1);
    // The other host, the script address and the HTML text.
    EXPECT_EQ(refused.count(), 3);
}

} // namespace

#include "WebPageTest.moc"
